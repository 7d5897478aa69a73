#pragma once

#include "frontend/calibration/execution/SensorCalibrationData.h"
#include "frontend/sensors/TlEnums.h"
#include "frontend/sensors/settings/SensorCalibrationInfoModel.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>

class DateTimeController;
class ISensorCalibrationInfo;

namespace korvane::frontend {

class PhCalibrationExecutionController;
class O2CalibrationExecutionController;
class CondCalibrationExecutionController;
class TurbCalibrationExecutionController;
namespace sensors {
class SensorSettingsController;
}

// The labelled rows of one sensor calibration for the report, the calibration pages, the sensor
// settings page and the history page: the page kind picks the source, one formatting path per
// sensor family writes the rows, and the model shows them.
class SensorCalibrationInfoController : public QObject {
    Q_OBJECT
    Q_PROPERTY(SensorCalibrationInfoModel* sensorCalibrationInfoModel READ sensorCalibrationInfoModel NOTIFY
                   sensorCalibrationInfoModelChanged)

public:
    using HistoryInfoFactory = std::function<std::shared_ptr<ISensorCalibrationInfo>()>;

    // The parent is not used. Without a date/time controller result times show in the local zone.
    SensorCalibrationInfoController(QObject* parent, DateTimeController* dateTime,
                                    std::shared_ptr<sensors::SensorSettingsController> settings,
                                    HistoryInfoFactory historyInfoFactory,
                                    std::shared_ptr<PhCalibrationExecutionController> ph,
                                    O2CalibrationExecutionController* o2, CondCalibrationExecutionController* cond,
                                    TurbCalibrationExecutionController* turb);
    ~SensorCalibrationInfoController() override;

    SensorCalibrationInfoModel* sensorCalibrationInfoModel() const { return model.get(); }

    Q_INVOKABLE void setData(const QVariantList& dataList);
    Q_INVOKABLE QVariantList getData();
    Q_INVOKABLE void clearData();
    Q_INVOKABLE void loadpHCalibrationData(TlEnums::QmlPageTypeInUi page);
    Q_INVOKABLE void loadO2CalibrationData(TlEnums::QmlPageTypeInUi page);
    Q_INVOKABLE void loadCondCalibrationData(TlEnums::QmlPageTypeInUi page);
    Q_INVOKABLE void loadTurbidityCalibrationData(TlEnums::QmlPageTypeInUi page);

signals:
    void sensorCalibrationInfoModelChanged();

private:
    using Data = ::utils::SensorUtils::SensorCalibrationData;

    // The source of a pH, oxygen or conductivity load; null when the page kind has none.
    std::shared_ptr<ISensorCalibrationInfo> sourceFor(TlEnums::QmlPageTypeInUi page,
                                                      const std::function<std::shared_ptr<ISensorCalibrationInfo>()>& calibrationPage);

    std::unique_ptr<Data> pHCalibrationInfoToData(ISensorCalibrationInfo& info);
    std::unique_ptr<Data> o2CalibrationInfoToData(ISensorCalibrationInfo& info);
    std::unique_ptr<Data> condCalibrationInfoToData(ISensorCalibrationInfo& info);
    void pHCalibrationDataDisplayToUi(std::unique_ptr<Data> data);
    void o2CalibrationDataDisplayToUi(std::unique_ptr<Data> data);
    void condCalibrationDataDisplayToUi(std::unique_ptr<Data> data);
    void turbidityCalibrationDataDisplayToUi(ISensorCalibrationInfo& info);

    void fillCommon(ISensorCalibrationInfo& info, Data& data) const;
    QString localDateTime(const QString& iso) const;
    void reloadModel();

    QList<QPair<QString, QString>> calibrationInfoRows;
    DateTimeController* dateTime;
    std::shared_ptr<sensors::SensorSettingsController> settings;
    HistoryInfoFactory historyInfoFactory;
    std::shared_ptr<PhCalibrationExecutionController> ph;
    O2CalibrationExecutionController* o2;
    CondCalibrationExecutionController* cond;
    TurbCalibrationExecutionController* turb;
    std::shared_ptr<SensorCalibrationInfoModel> model;
    const QString manualTemperatureMark = QStringLiteral("(m)");
};

}  // namespace korvane::frontend
