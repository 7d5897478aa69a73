#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
namespace korvane::o2cal {
class O2CalibrationManager;
}

namespace korvane::sensor {

class SensorCalibrationDataManager;

// The interval as reported: the type's default and inactive while the sensor holds 0.
struct ReportedInterval {
    int32_t days;
    bool active;
};
ReportedInterval reportedInterval(int32_t sensorInterval, int32_t defaultDays);

// The interval rule applied to a summary's interval_days and interval_active.
void setSummaryInterval(CalibrationSummary& summary, int32_t sensorInterval, int32_t defaultDays);

// The interval rule applied to settings read from a sensor.
template <class S>
void applyIntervalRule(S& settings, int32_t defaultDays) {
    const ReportedInterval interval = reportedInterval(settings.calibration_interval(), defaultDays);
    settings.set_calibration_interval(interval.days);
    settings.set_calibration_interval_active_status(interval.active);
}

// What every handler works through.
struct SensorTypeHandlerDependencies {
    std::shared_ptr<sensorsettings::SensorSettingsManager> settingsManager;
    std::shared_ptr<SensorCalibrationDataManager> calibrationDataManager;
    std::shared_ptr<phcal::PhCalibrationManager> phCalibrationManager;
    std::shared_ptr<condcal::CondCalibrationManager> condCalibrationManager;
    std::shared_ptr<o2cal::O2CalibrationManager> o2CalibrationManager;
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

    // The summary of a type that rates a listed calibration by its validity (conductivity,
    // BOD): the current calibration's data asked for, unpacked by readCurrent; a listed,
    // non-default one gets the completion time, the interval rule and the quality of
    // qualityOf(3 when valid, else 0). A failed list call leaves the summary unkept.
    struct CurrentCalibration {
        bool valid = false;
        bool isDefault = false;
        std::string completedAt;
    };
    void summariseRatedByValidity(const std::string& sensorId, CalibrationSummaryBuild& build,
                                  const std::function<CurrentCalibration(const google::protobuf::Any&)>& readCurrent,
                                  const std::function<UniqueIDListResponse()>& calibrationList, int32_t defaultDays,
                                  int (*qualityOf)(int)) const;

    // The record of a reset stored through the calibration-data manager: the sensor, the type,
    // the acting user as creator and editor, the method, the data and the sensor's current
    // calibration id (empty, with handlerName's warning, when its list is empty).
    CalibrationResult resetRecord(const std::string& sensorId, const sspb::SensorSettingsRequestContext& context,
                                  proto::korvane::ds::calibration::CalibrationType type, std::string_view methodName,
                                  const Message& data, const UniqueIDListResponse& list,
                                  const std::string& handlerName) const;

    // The calibration-data manager's operations of one type.
    using ListFetch = void (SensorCalibrationDataManager::*)(const proto::korvane::ds::common::UniqueID&,
                                                             UniqueIDListResponse&);
    using RecordsFetch = void (SensorCalibrationDataManager::*)(
        const proto::korvane::ds::measurement::CalibrationResultFilters&, proto::korvane::ds::common::GenericResponses&);
    // The calibration ids the sensor keeps, with the call's status.
    UniqueIDListResponse calibrationListOf(const std::string& sensorId, ListFetch fetch) const;
    // The first count records unpacked as Info (those that do not unpack are skipped); false
    // only when the call failed without records.
    template <class Info>
    bool fetchDetailsOf(const std::string& sensorId, int32_t count, RecordsFetch fetch, std::vector<Info>& details) const {
        proto::korvane::ds::common::GenericResponses records;
        if (!fetchRecords(sensorId, count, filterData(fetch), records)) return false;
        for (const auto& record : records.data()) {
            Info info;
            if (record.UnpackTo(&info)) details.push_back(std::move(info));
        }
        return true;
    }
    FilterData filterData(RecordsFetch fetch) const;

    // The settings as getSettings reports them: identity and the handler's oneof member.
    void showSettings(sspb::SensorSettings* out, const Message& settings) const;
    // The copy step every type starts with: default flag cleared, name and mode as requested.
    template <class S>
    static void copyNameAndMode(const S& requested, S& current) {
        current.set_is_on_default(false);
        current.set_sensor_name(requested.sensor_name());
        current.set_measurement_mode(requested.measurement_mode());
    }
    // The requested interval switch; the sensor holds interval 0 for a switched-off interval.
    template <class S>
    static void copyInterval(const S& requested, S& current) {
        current.set_calibration_interval_active_status(requested.calibration_interval_active_status());
        current.set_calibration_interval(requested.calibration_interval_active_status() ? requested.calibration_interval() : 0);
    }
    // What the stored record keeps as written: the interval switch and the sensor info.
    template <class S>
    static void keepWrittenInterval(const S& written, S& record) {
        record.set_calibration_interval_active_status(written.calibration_interval_active_status());
        *record.mutable_sensor_setting_info() = written.sensor_setting_info();
    }
    // The record stored after a write: the read-back settings with the values only the backend
    // knows kept as written.
    static void mergeForStorage(const sspb::SensorSettingsPh& written, sspb::SensorSettingsPh& readBack);
    static void mergeForStorage(const sspb::SensorSettingsLyr& written, sspb::SensorSettingsLyr& readBack);
    static void mergeForStorage(const sspb::SensorSettingsConductivity& written,
                                sspb::SensorSettingsConductivity& readBack);
    static void mergeForStorage(const sspb::SensorSettingsOrp& written, sspb::SensorSettingsOrp& readBack);
    static void mergeForStorage(const sspb::SensorSettingsTurbidity& written, sspb::SensorSettingsTurbidity& readBack);
    static void mergeForStorage(const sspb::SensorSettingsBod& written, sspb::SensorSettingsBod& readBack);
    // updateSettingsShape on the type's settings message.
    template <class S>
    int updateSettingsOf(const sspb::SensorSettings& request, const sspb::SensorSettingsRequestContext& context,
                         std::function<void(const S&, S&)> copy) {
        return updateSettingsShape(
            request, context,
            [&copy](const Message& requested, Message& current) {
                copy(static_cast<const S&>(requested), static_cast<S&>(current));
            },
            [](const Message& written, Message& readBack) {
                mergeForStorage(static_cast<const S&>(written), static_cast<S&>(readBack));
            });
    }

    // Stores a reset record through the calibration-data manager and links its version into the
    // sensor's settings; false, with handlerName's error line, when it was not stored.
    bool addResetRecord(const CalibrationResult& record, const std::string& handlerName) const;
    // A summary as every calibrated type starts it: standard quality mode, quality unknown, no
    // initial HMK values.
    static CalibrationSummaryBuild startSummary();

    static proto::korvane::ds::common::UniqueID uniqueId(const std::string& id);
    // The first records of a filter-data operation; false only when it failed without records.
    static bool fetchRecords(const std::string& sensorId, int32_t count, const FilterData& fetch,
                             proto::korvane::ds::common::GenericResponses& records);
    // An empty settings message of the handler's own type.
    std::unique_ptr<google::protobuf::Message> ownSettingsMessage() const;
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

// The readable JSON of a message (indented, declared names, defaults printed).
std::optional<std::string> readableJson(const google::protobuf::Message& message);

}  // namespace korvane::sensor
