#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <google/protobuf/message.h>

#include "sensors/SensorTypeHandler.h"

#include "korvane_datastructures_calibration.pb.h"
#include "korvane_datastructures_common.pb.h"
#include "korvane_datastructures_measurement.pb.h"

namespace korvane::sensorsettings {
class SensorSettingsManager;
}
namespace korvane::phcal {
class PhCalibrationManager;
}
namespace korvane::condcal {
class CondCalibrationManager;
}

namespace korvane::sensor {

class SensorCalibrationDataManager;

// What every handler works through.
struct SensorTypeHandlerDependencies {
    std::shared_ptr<sensorsettings::SensorSettingsManager> settingsManager;
    std::shared_ptr<SensorCalibrationDataManager> calibrationDataManager;
    std::shared_ptr<phcal::PhCalibrationManager> phCalibrationManager;
    std::shared_ptr<condcal::CondCalibrationManager> condCalibrationManager;
    // The instrument's model name and serial number, either may be empty.
    std::function<std::pair<std::string, std::string>()> instrumentIdentityProvider;
};

// The steps the handlers share: a sensor's settings read and written through the
// sensor-settings manager, stored as versioned records, and the calibration bookkeeping.
class BaseSensorTypeHandler : public SensorTypeHandler {
public:
    using Message = google::protobuf::Message;
    using UniqueIDListResponse = proto::korvane::ds::common::UniqueIDListResponse;
    using CalibrationResult = proto::korvane::ds::calibration::CalibrationResult;

    BaseSensorTypeHandler(SensorTypeHandlerDependencies dependencies, int32_t payloadSensorType);

protected:
    bool readSettingsFromSensor(const std::string& sensorId, Message& settings) const;
    bool writeSettingsToSensor(const Message& settings) const;
    bool loadKnownSensorSettings(const std::string& sensorId, Message& settings) const;
    bool storeSettings(const std::string& sensorId, const Message& settings, const std::string& userUuid) const;
    std::optional<sspb::SensorSettingsPayload> buildDbPayload(int32_t sensorType, const Message& settings, bool known,
                                                               const std::string& userUuid) const;
    template <class T>
    void ensureKnownSensor(const std::string& sensorId, const std::string& userUuid,
                           const std::function<void(T&)>& initialiser) const {
        T current;
        ensureKnownSensorOf(sensorId, userUuid, current, [&initialiser](Message& m) {
            initialiser(static_cast<T&>(m));
        });
    }
    std::string resetCalibrationResultJson(Message& result) const;
    void updateCalibrationVersion(const std::string& sensorId, const std::string& versionUuid) const;
    bool isLatestCalibrationExternal(const UniqueIDListResponse& calibrationList) const;
    static std::string settingsSensorId(const Message& settings);
    std::pair<std::string, std::string> instrumentIdentity() const;

    // The shared shapes; the type supplies its steps. The settings message of the type is the
    // oneof member of SensorSettings with the case of the handler.
    int updateSettingsShape(const sspb::SensorSettings& request, const sspb::SensorSettingsRequestContext& context,
                            const std::function<void(const Message& requested, Message& current)>& copy,
                            const std::function<void(const Message& written, Message& readBack)>& merge);
    int resetSettingsShape(const std::string& sensorId, const sspb::SensorSettingsRequestContext& context,
                           const std::function<bool()>& resetCalibration);
    // A summary request's payload: the type's empty settings carrying only the sensor id.
    sspb::SensorSettingsPayload calibrationDataRequest(const std::string& sensorId) const;
    // History records of a filter-data operation, appended as returned; 3 when it failed
    // without records, 0 for a count of 0 or less.
    using FilterData = std::function<void(const proto::korvane::ds::measurement::CalibrationResultFilters&,
                                          proto::korvane::ds::common::GenericResponses&)>;
    static int historyShape(const std::string& sensorId, int32_t count, sspb::CalibrationHistoryReply* reply,
                            const FilterData& fetch);

    // A fresh message of the same type as prototype.
    static std::unique_ptr<Message> freshLike(const Message& prototype);
    // Sets unique_id of the message's sensor_setting_info, when it has one.
    static void setSettingsSensorId(Message& settings, const std::string& sensorId);

    const SensorTypeHandlerDependencies deps;
    const int32_t payloadSensorType;

private:
    void ensureKnownSensorOf(const std::string& sensorId, const std::string& userUuid, Message& current,
                             const std::function<void(Message&)>& initialiser) const;
};

// The interval as reported: the type's default and inactive while the sensor holds 0.
struct ReportedInterval {
    int32_t days;
    bool active;
};
ReportedInterval reportedInterval(int32_t sensorInterval, int32_t defaultDays);

// The readable JSON of a message (indented, declared names, defaults printed).
std::optional<std::string> readableJson(const google::protobuf::Message& message);

}  // namespace korvane::sensor
