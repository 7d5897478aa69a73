/*
 * Keeps the choices behind a data-transfer page and turns them into the values a request needs.
 * onLanguageChanged fills the action and interval lists with translated texts; the constructor
 * leaves them empty, so it has to run before there is anything to choose. The row selected in the
 * interval model is an index into one fixed table, which gives the schedule type. The export model
 * shows only names, and the name-to-id map filled together with it leads back to the record
 * identifiers.
 */
#include "frontend/core/features/data_transfer/DataImportExport.h"

#include <QCoreApplication>

#include <array>

namespace common = proto::korvane::ds::common;

namespace {

// The interval entries in list order with their schedule types; the list order is not the
// enumeration's.
struct IntervalEntry {
    const char* id;
    common::DataScheduleType type;
};
// A position here is also the row in the interval list, the case number in intervalText and the
// meaning of m_defaultIntervalIndex, so a reordering has to change all of them together. NONE
// stays last because intervalIndexOf falls back to the last entry.
constexpr std::array<IntervalEntry, 6> kIntervals{{
    {"DAILY", common::kDaily},
    {"WEEKLY", common::kWeekly},
    {"MONTHLY", common::kMonthly},
    {"QUATERLY", common::kQuaterly},
    {"YEARLY", common::kYearly},
    {"NONE", common::kNone},
}};

QString intervalText(int index) {
    switch (index) {
        case 0: return QCoreApplication::translate("DataImportExport", "T_Daily", "Daily");
        case 1: return QCoreApplication::translate("DataImportExport", "T_Weekly", "Weekly");
        case 2: return QCoreApplication::translate("DataImportExport", "T_Monthly", "Monthly");
        case 3: return QCoreApplication::translate("DataImportExport", "T_Quaterly", "Quarterly");
        case 4: return QCoreApplication::translate("DataImportExport", "T_Yearly", "Yearly");
        default: return QCoreApplication::translate("DataImportExport", "T_None", "None");
    }
}

}  // namespace

DataImportExport::DataImportExport(QObject* parent, int dataType)
    : QObject(parent),
      m_actions(new IdValueList),
      m_intervals(new IdValueList),
      m_nameIds(new QMap<QString, QString>),
      m_dataType(static_cast<common::DataType>(dataType)),
      m_actionModel(new GenericListModel(this)),
      m_intervalModel(new GenericListModel(this)),
      m_exportModel(new GenericMultiSelectListModel(this)) {}

// The models are children of this object, but deleting them here takes them off its child list, so
// the QObject destructor does not delete them a second time.
DataImportExport::~DataImportExport() {
    delete m_actionModel;
    delete m_intervalModel;
    delete m_exportModel;
    delete m_nameIds;
    delete m_actions;
    delete m_intervals;
}

void DataImportExport::setDatalocation(const QString& location) {
    if (location == m_datalocation) return;
    m_datalocation = location;
    emit datalocationChanged();
}

void DataImportExport::onLanguageChanged() {
    m_actions->clear();
    m_actions->append("IMPORT", QCoreApplication::translate("DataImportExport", "T_Import", "Import"));
    m_actions->append("EXPORT", QCoreApplication::translate("DataImportExport", "T_Export", "Export"));
    m_actionModel->setList(m_actions->list());
    // Only a negative index gets the default, so a selection still present after setList outlives
    // a change of language.
    if (m_actionModel->selectedIndex() < 0) m_actionModel->setSelectedIndex(m_defaultActionIndex);

    m_intervals->clear();
    for (int i = 0; i < static_cast<int>(kIntervals.size()); ++i) m_intervals->append(kIntervals[i].id, intervalText(i));
    m_intervalModel->setList(m_intervals->list());
    // The default index 4 is the YEARLY row.
    if (m_intervalModel->selectedIndex() < 0) m_intervalModel->setSelectedIndex(m_defaultIntervalIndex);
}

void DataImportExport::setExportsList(const QMap<QString, QString>& nameIdMap) {
    *m_nameIds = nameIdMap;
    QList<MultiSelectItem> items;
    for (auto it = m_nameIds->cbegin(); it != m_nameIds->cend(); ++it) items.append({it.key(), false});
    m_exportModel->setListData(items);
}

common::DataScheduleType DataImportExport::scheduleTypeAt(int intervalIndex) {
    if (intervalIndex < 0 || intervalIndex >= static_cast<int>(kIntervals.size())) return common::kNone;
    return kIntervals[intervalIndex].type;
}

int DataImportExport::intervalIndexOf(common::DataScheduleType type) {
    for (int i = 0; i < static_cast<int>(kIntervals.size()); ++i) {
        if (kIntervals[i].type == type) return i;
    }
    // A type without an entry lands on index 5, the NONE row.
    return static_cast<int>(kIntervals.size()) - 1;
}

common::DataScheduleType DataImportExport::selectedScheduleType() const {
    return scheduleTypeAt(m_intervalModel->selectedIndex());
}

QStringList DataImportExport::selectedExportIds() const {
    QStringList ids;
    if (m_nameIds->isEmpty()) return ids;
    for (const QString& name : m_exportModel->getSelectedItems()) {
        // A name the map does not hold has no record to export.
        auto found = m_nameIds->constFind(name);
        if (found != m_nameIds->cend()) ids.append(found.value());
    }
    return ids;
}
