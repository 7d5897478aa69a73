#pragma once

#include "frontend/methodeditor/DeviceChannelRegistry.h"
#include "frontend/core/models/GenericListModel.h"
#include "frontend/methodeditor/MethodModuleControllerBase.h"

#include <QHash>
#include <QList>
#include <QVariantList>

class IdValueList;

namespace korvane::tessaro::frontend::methodeditor {

class MeasuredValueMethodModuleAdapter;

// What a method measures: its mode and one to four measured values, each bound to a channel.
class MeasurementMethodModuleController : public MethodModuleControllerBase {
    Q_OBJECT
    Q_PROPERTY(QString mode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(QVariantList measuredValues READ measuredValues NOTIFY measuredValuesChanged)
    Q_PROPERTY(int measuredValueCount READ measuredValueCount NOTIFY measuredValuesChanged)
    Q_PROPERTY(bool allValuesConfigured READ allValuesConfigured NOTIFY allValuesConfiguredChanged)
    Q_PROPERTY(GenericListModel* modeModel READ modeModel CONSTANT)
    Q_PROPERTY(GenericListModel* channelModel READ channelModel NOTIFY channelModelChanged)
    Q_PROPERTY(GenericListModel* measuredValueTypeModel READ measuredValueTypeModel CONSTANT)
    Q_PROPERTY(GenericListModel* measurementModeModel READ measurementModeModel NOTIFY measurementModeModelChanged)
    Q_PROPERTY(GenericListModel* timeUnitModel READ timeUnitModel CONSTANT)
    Q_PROPERTY(GenericListModel* filteredSpeedModel READ filteredSpeedModel NOTIFY filteredSpeedModelChanged)

public:
    static constexpr int MAX_MEASURED_VALUES = 4;

    MeasurementMethodModuleController(QObject* parent = nullptr, DeviceChannelRegistry* channels = nullptr);

    QString mode() const { return modeText; }
    void setMode(const QString& value);
    QVariantList measuredValues() const;
    int measuredValueCount() const { return values.size(); }
    bool allValuesConfigured() const;
    GenericListModel* modeModel() const { return modes; }
    GenericListModel* channelModel() const { return channels; }
    GenericListModel* measuredValueTypeModel() const { return types; }
    GenericListModel* measurementModeModel() const { return measurementModesModel; }
    GenericListModel* timeUnitModel() const { return timeUnits; }
    GenericListModel* filteredSpeedModel() const { return filteredSpeeds; }
    MeasuredValueMethodModuleAdapter* measuredValueAt(int index) const { return values.value(index); }

    Q_INVOKABLE void addMeasuredValue();
    Q_INVOKABLE void removeMeasuredValue(int index);
    Q_INVOKABLE void updateMeasurementModeModel(const QString& measuredValueType, const QString& sensorType = QString());
    Q_INVOKABLE void updateFilteredSpeedModel(const QString& measuredValueType);
    Q_INVOKABLE bool typeSupportsAllSpeeds(const QString& measuredValueType) const;
    Q_INVOKABLE void refreshChannels(int measuredValueIndex = -1);
    Q_INVOKABLE void populateAdapterFromDevice(int measuredValueIndex, const QString& channelId);

    QVariantMap getConfiguration() const override;
    QStringList getSummaryItems() const override;
    GenericMethodModule toProto() const override;
    void fromProto(const GenericMethodModule& module) override;
    MethodModuleInfo moduleInfo() const override;
    MethodModuleName moduleName() const override;

public slots:
    void onLanguageChanged() override;

signals:
    void modeChanged();
    void measuredValuesChanged();
    void allValuesConfiguredChanged();
    void channelModelChanged();
    void measurementModeModelChanged();
    void filteredSpeedModelChanged();

private:
    void connectValue(MeasuredValueMethodModuleAdapter* value);

    QString modeText = QStringLiteral("continuous");
    QList<MeasuredValueMethodModuleAdapter*> values;
    QHash<QString, DeviceChannelInfo> connectedSensors;
    DeviceChannelRegistry* registry;
    IdValueList* modeList;
    IdValueList* channelList;
    IdValueList* typeList;
    IdValueList* measurementModeList;
    IdValueList* speedList;
    IdValueList* timeUnitList;
    IdValueList* filteredSpeedList;
    GenericListModel* modes;
    GenericListModel* channels;
    GenericListModel* types;
    GenericListModel* measurementModesModel = nullptr;
    GenericListModel* timeUnits;
    GenericListModel* filteredSpeeds = nullptr;
};

}  // namespace korvane::tessaro::frontend::methodeditor
