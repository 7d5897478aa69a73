/*
 * Maps the settings of the LYR sensor type to an adapter and back, and builds its calibration
 * history. toAdapter works in two stages: the settings, the identity and the calibration time are
 * filled in any case, the remaining calibration details only when a live sensor is given.
 * toSettings writes the editable part back, with the uuid that the adapter got from the identity.
 */
#include "frontend/sensors/SensorAdapter.h"
#include "frontend/sensors/settings/MapperSteps.h"

#include "sensors/utils/SensorUtils.h"

namespace korvane::frontend::sensors::settings {

namespace {

using proto::korvane::ds::measurement::vex::LyrCalibrationDetails;
using proto::korvane::ds::sensorsmessages::SENSOR_TYPE;
using namespace steps;

class LyrSettingsMapper : public SensorSettingsMapper {
public:
    std::shared_ptr<SensorSettingAdapter> toAdapter(const SensorSettings& settings,
                                                    const SensorAdapter* liveSensor) const override {
        const auto& lyr = settings.lyr();
        auto adapter = newAdapter(lyr);
        adapter->setMeasurementMode(text(lyr.measurement_mode()));
        fillSalinity(*adapter, lyr);
        // An empty stored response time leaves the adapter's initial value in place instead of
        // blanking it.
        if (!lyr.response_time().empty()) adapter->setResponseTime(text(lyr.response_time()));
        fillIdentity(*adapter, lyr.sensor_setting_info(), SENSOR_TYPE::TYPE_LYR);
        const auto calibration = latestCalibration<LyrCalibrationDetails>(settings);
        adapter->setLastCalibration(text(calibration.ts()));
        adapter->setIsOndefaultCalibration(defaultCalibrationText(calibration.is_default(), calibration.ts()));
        // Without a live sensor the quality, user, slope, cap number, interval and calibration
        // device keep the adapter's initial values. A field needed in that case too has to be set
        // above this line.
        if (!liveSensor) return adapter;

        adapter->setSensorQuality(liveSensor->sensorQuality());
        adapter->setUser(text(calibration.user_name()));
        adapter->setSlope(calibration.slope());
        // The cap serial recorded with the latest calibration comes first; the one in the
        // settings' calibration part serves when that is empty, as it is when no calibration could
        // be unpacked.
        adapter->setCapNumber(text(calibration.sensor_cap_serial().empty() ? settings.calibration().cap_serial()
                                                                           : calibration.sensor_cap_serial()));
        fillInterval(*adapter, lyr);
        adapter->setCalibrationresultmeasurementSize(calibration.measurements_size());
        adapter->setCalibrationDevice(calibrationPlace(settings));
        adapter->setCalibrationDeviceName(joinWithSpace(calibration.calib_device_info()));
        return adapter;
    }

    SensorSettings toSettings(const SensorSettingAdapter& adapter) const override {
        SensorSettings settings;
        auto& lyr = *settings.mutable_lyr();
        writeIdentityAndName(settings, lyr, adapter);
        // The manual salinity is parsed from the adapter's text, and text that is no number is
        // written as 0.
        writeSalinity(lyr, adapter);
        lyr.set_response_time(adapter.responseTime().toStdString());
        writeInterval(lyr, adapter);
        return settings;
    }

    CalibrationHistory toCalibrationHistory(const SensorSettings& settings,
                                            const CalibrationHistoryReply& reply) const override {
        return mapHistory<LyrCalibrationDetails>(
            settings.lyr(), reply, [](CalibrationHistoryAdapter& entry, const LyrCalibrationDetails& result) {
                // The enum value is converted once, as both the raw quality and the standard
                // quality below take it as a number.
                const int quality = static_cast<int>(result.quality());
                entry.setResultTime(text(result.ts()));
                entry.setSlope(result.slope());
                entry.setQuality(quality);
                entry.setSensorQuality(QVariant(utils::SensorUtils::o2QualityToStandardQuality(quality)));
                entry.setIsDefaultCalibration(result.is_default());
                entry.setResultUser(text(result.user_name()));
                entry.setComment(text(result.comment()));
                entry.setCapNumber(text(result.sensor_cap_serial()));
            });
    }
};

}  // namespace

std::unique_ptr<SensorSettingsMapper> makeLyrSettingsMapper() { return std::make_unique<LyrSettingsMapper>(); }

}  // namespace korvane::frontend::sensors::settings
