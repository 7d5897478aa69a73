/*
 * Maps the settings of ORP sensors to an adapter and back. Since there is nothing to calibrate,
 * the interval fields get fixed values and the history stays empty whatever the reply holds.
 */
#include "frontend/sensors/settings/MapperSteps.h"

namespace korvane::frontend::sensors::settings {

namespace {

using proto::korvane::ds::sensorsmessages::SENSOR_TYPE;
using namespace steps;

// ORP sensors have no calibration: no calibration property, no history.
class OrpSettingsMapper : public SensorSettingsMapper {
public:
    std::shared_ptr<SensorSettingAdapter> toAdapter(const SensorSettings& settings,
                                                    const SensorAdapter*) const override {
        const auto& orp = settings.orp();
        auto adapter = newAdapter(orp);
        adapter->setMeasurementMode(text(orp.measurement_mode()));
        fillIdentity(*adapter, orp.sensor_setting_info(), SENSOR_TYPE::TYPE_ORP);
        adapter->setDecimalPlaces(orp.decimal_point());
        // No interval is read from the message: 0 and inactive are set explicitly, so the
        // adapter's initial values don't matter.
        adapter->setCalibrationInterval(0);
        adapter->setCalibrationIntervalActiveStatus(false);
        return adapter;
    }

    SensorSettings toSettings(const SensorSettingAdapter& adapter) const override {
        SensorSettings settings;
        auto& orp = *settings.mutable_orp();
        // Uuid, name and measurement mode are the whole update; the decimal places that toAdapter
        // reads are not written back.
        writeIdentityAndName(settings, orp, adapter);
        return settings;
    }

    CalibrationHistory toCalibrationHistory(const SensorSettings&, const CalibrationHistoryReply&) const override {
        return {};
    }
};

}  // namespace

std::unique_ptr<SensorSettingsMapper> makeOrpSettingsMapper() { return std::make_unique<OrpSettingsMapper>(); }

}  // namespace korvane::frontend::sensors::settings
