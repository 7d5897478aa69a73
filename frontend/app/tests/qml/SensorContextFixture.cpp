/*
 * Builds fake sensors for the QML tests out of a property map and puts them into the list model
 * the screens show. addSensor assembles a whole SensorAdapter and hands its pointer back to the
 * test, which passes it to setValue for a new reading or to setReadAge to make the last one look
 * old. Both depend on the parameter order addSensor lays down, the main value first and the
 * temperature second.
 */
#include "frontend/app/tests/qml/SensorContextFixture.h"

#include "calculation/ValueCurrency.h"
#include "frontend/sensors/SensorAdapter.h"

#include <QQmlEngine>

#include <memory>

SensorContextFixture::SensorContextFixture(QQmlContext* context) : ContextWriter(context) {
    sensors.setMaxSensorsCount(4);
}

// Missing keys fall back to a pH sensor on slot A, channel 1, reading 7.0 at 25 °C; {"uuid": "s1"}
// alone gives the serial number SN-s1.
QObject* SensorContextFixture::addSensor(const QVariantMap& p) {
    auto adapter = std::make_shared<SensorAdapter>();
    SensorAdapter::MeasureInfo info;
    info.mutable_sensor_info()->set_unique_id(p.value("uuid").toString().toStdString());
    info.mutable_sensor_info()->set_type(p.value("type", "pH").toString().toStdString());
    info.mutable_sensor_info()->set_serial_no("SN-" + p.value("uuid").toString().toStdString());
    info.mutable_sensor_info()->set_model(p.value("model").toString().toStdString());
    info.mutable_sensor_settings()->set_sensor_name(p.value("name").toString().toStdString());
    info.set_slot(p.value("slot", "A").toString().toStdString());
    info.set_channel_type(static_cast<proto::korvane::ds::sensorsmessages::CHANNEL_TYPE>(p.value("channel", 1).toInt()));
    adapter->updateMeasureInfo(info);
    SensorAdapter::Parameters parameters;
    auto* parameter = parameters.Add();
    // Without a "parameter" key the main parameter takes the type's name, and "pH" when that is
    // missing too.
    parameter->set_parameter_name(p.value("parameter", p.value("type", "pH")).toString().toStdString());
    auto* mode = parameter->add_parameter_modes();
    mode->set_mode_name(p.value("mode", "pH").toString().toStdString());
    mode->set_mode_unit(p.value("unit", "pH").toString().toStdString());
    mode->set_value(p.value("value", 7.0).toDouble());
    auto* temperature = parameters.Add();
    temperature->set_parameter_name("Temperature");
    auto* celsius = temperature->add_parameter_modes();
    celsius->set_mode_name("Temperature");
    celsius->set_mode_unit("\u00B0C");
    celsius->set_value(p.value("temperature", 25.0).toDouble());
    adapter->updateReadTime(korvane::calculation::monotonicNowMs(), true);
    adapter->updateParameters(parameters);
    // Takes the same key and default as the mode name above, so the current mode names one the
    // parameters hold.
    adapter->setCurrentSensorMode(p.value("mode", "pH").toString());
    adapter->setSensorConnected(true);
    adapter->setIsAvailable(true);
    adapter->setCalibrationIsValid(true);
    adapter->setCalibrationAcceptable(true);
    adapter->setCapSerial(p.value("cap", "CAP-1").toString());
    adapter->setVirtualChannelType(p.value("channel", 1).toInt());
    QVector<double> buffers;
    for (const QVariant& value : p.value("buffers").toList()) buffers << value.toDouble();
    adapter->assignCalibrationBuffers(buffers);
    sensors.addOrUpdateSensor(adapter);
    emit sensors.virtualModelChanged();
    // The model owns it; the script engine must not collect it.
    QQmlEngine::setObjectOwnership(adapter.get(), QQmlEngine::CppOwnership);
    return adapter.get();
}

void SensorContextFixture::setValue(QObject* sensor, double value) {
    auto* adapter = qobject_cast<SensorAdapter*>(sensor);
    SensorAdapter::Parameters parameters = adapter->parameters();
    // Index 0 is the main parameter with its single mode; working on a copy of the parameters
    // leaves the temperature as it was.
    parameters.Mutable(0)->mutable_parameter_modes(0)->set_value(value);
    adapter->updateReadTime(korvane::calculation::monotonicNowMs(), true);
    adapter->updateParameters(parameters);
}

void SensorContextFixture::setReadAge(QObject* sensor, int ageMs, bool reportedConnected) {
    // Moves the time stamp alone: an ageMs of 60000 makes the unchanged values one minute old.
    qobject_cast<SensorAdapter*>(sensor)->updateReadTime(korvane::calculation::monotonicNowMs() - ageMs,
                                                         reportedConnected);
}

void SensorContextFixture::clearSensors() {
    sensors.clearSensors();
    emit sensors.virtualModelChanged();
}
