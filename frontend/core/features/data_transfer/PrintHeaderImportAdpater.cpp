/*
 * Sets the import folder, without its constant's first character, and starts the logo path from
 * it.
 */
#include "frontend/core/features/data_transfer/PrintHeaderImportAdpater.h"

#include "constants/ExportNames.h"

PrintHeaderImportAdpater::PrintHeaderImportAdpater()
    : importDirectory(QString::fromStdString(korvane::constants::REPORT_HEADER_IMPORT_DIR).mid(1)),
      m_logoPath(importDirectory) {}
