/*
 * Ties the shared import/export handler to the log data type and builds its translated action
 * list.
 */
#include "frontend/core/features/data_transfer/LogExport.h"

#include <QCoreApplication>

namespace common = proto::korvane::ds::common;

LogExport::LogExport(QObject* parent) : DataImportExport(parent, common::kLog) {}

void LogExport::loadData() {
    // Cleared first, so a repeated call leaves one entry, not two.
    actionEntries()->clear();
    actionEntries()->append("EXPORT", QCoreApplication::translate("LogExport", "T_Export", "Export"));
    dataActionModel()->setList(actionEntries()->list());
    dataActionModel()->setSelectedIndex(0);
}
