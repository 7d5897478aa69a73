/*
 * Asks the backend for a sensor's settings and takes the pH decimal places from the answer. An
 * empty optional tells a caller that the call itself failed, which currentSensorPhDecimalPlaces
 * folds into the default.
 */
#include "frontend/sensors/settings/PhDecimalPlaces.h"

#include "frontend/clients/SensorSettingsSerivceClient.h"

#include <QDebug>

namespace korvane::frontend::sensors {

namespace {
constexpr int DEFAULT_DECIMAL_PLACES = 2;
}

std::optional<int> readPhDecimalPlaces(SensorSettingsSerivceClient& client, const QString& sensorUuid,
                                       const char* caller) {
    proto::korvane::ds::common::UniqueID id;
    id.set_uuid(sensorUuid.toStdString());
    proto::korvane::ds::sensorsetting::SensorSettingResponse response;
    if (!client.GetSettingOfSpecificKnownSensor(id, &response)) {
        qCritical() << caller << "error";
        return std::nullopt;
    }
    if (!response.status().successfull()) {  // an answer: the sensor has no places of its own
        qCritical() << caller << "error";
        return DEFAULT_DECIMAL_PLACES;
    }
    proto::korvane::ds::sensorsetting::SensorSettingsPh ph;
    // A payload of another type leaves ph at its defaults, so decimal_point() is 0 and the default
    // is returned. A stored 0 can't be told from an unset one and gives 2 as well.
    response.sensor_setting_payload().sensor_setting().UnpackTo(&ph);
    return ph.decimal_point() > 0 ? ph.decimal_point() : DEFAULT_DECIMAL_PLACES;
}

int currentSensorPhDecimalPlaces(SensorSettingsSerivceClient& client, const QString& sensorUuid, const char* caller) {
    return readPhDecimalPlaces(client, sensorUuid, caller).value_or(DEFAULT_DECIMAL_PLACES);
}

}  // namespace korvane::frontend::sensors
