#pragma once

#include "frontend/core/models/GenericListModel.h"
#include "frontend/core/models/GenericMultiSelectListModel.h"
#include "frontend/core/models/IdValueList.h"
#include "korvane_datastructures_common.pb.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

// One kind of data transfer as a page drives it: the data type, the location, the chosen action
// (import or export), the interval of the scheduled export and the records picked for an export.
class DataImportExport : public QObject {
    Q_OBJECT
    Q_PROPERTY(int dataType READ dataTypeValue CONSTANT)
    Q_PROPERTY(GenericListModel* dataActionModel READ dataActionModel CONSTANT)
    Q_PROPERTY(GenericListModel* dataIntervalModel READ dataIntervalModel CONSTANT)
    Q_PROPERTY(GenericMultiSelectListModel* dataExports READ dataExports CONSTANT)
    Q_PROPERTY(QString datalocation READ datalocation WRITE setDatalocation NOTIFY datalocationChanged)

public:
    DataImportExport(QObject* parent, int dataType);
    ~DataImportExport() override;

    proto::korvane::ds::common::DataType dataType() const { return m_dataType; }
    int dataTypeValue() const { return m_dataType; }
    GenericListModel* dataActionModel() const { return m_actionModel; }
    GenericListModel* dataIntervalModel() const { return m_intervalModel; }
    GenericMultiSelectListModel* dataExports() const { return m_exportModel; }

    QString datalocation() const { return m_datalocation; }
    void setDatalocation(const QString& location);

    // The record names, ordered by name, become the export list, every entry unpicked.
    Q_INVOKABLE void setExportsList(const QMap<QString, QString>& nameIdMap);
    Q_INVOKABLE virtual void loadData() {}

    // The schedule type of the selected interval entry; kNone when nothing is selected.
    proto::korvane::ds::common::DataScheduleType selectedScheduleType() const;
    // The record identifiers of the picked export entries, in list order.
    QStringList selectedExportIds() const;

    // The schedule type of an interval entry by its position, kNone for any other position.
    static proto::korvane::ds::common::DataScheduleType scheduleTypeAt(int intervalIndex);
    // The position of the interval entry of a schedule type.
    static int intervalIndexOf(proto::korvane::ds::common::DataScheduleType type);

public slots:
    void onLanguageChanged();

signals:
    void datalocationChanged();

protected:
    IdValueList* actionEntries() const { return m_actions; }

private:
    IdValueList* m_actions;
    IdValueList* m_intervals;
    QMap<QString, QString>* m_nameIds;
    proto::korvane::ds::common::DataType m_dataType;
    GenericListModel* m_actionModel;
    GenericListModel* m_intervalModel;
    GenericMultiSelectListModel* m_exportModel;
    QString m_datalocation;
    int m_defaultActionIndex = 0;
    int m_defaultIntervalIndex = 4;
};

Q_DECLARE_METATYPE(DataImportExport*)
