#include "frontend/sensors/settings/MapperSteps.h"

#include "sensors/utils/SensorUtils.h"

#include <QStringList>

namespace korvane::frontend::sensors::settings {

namespace {

using proto::korvane::ds::measurement::vex::TurbidityCalibrationResultInfo;
using proto::korvane::ds::measurement::vex::TurbidityPayloadData;
using proto::korvane::ds::sensorsmessages::SENSOR_TYPE;
using namespace steps;

class TurbiditySettingsMapper : public SensorSettingsMapper {
public:
    std::shared_ptr<SensorSettingAdapter> toAdapter(const SensorSettings& settings,
                                                    const SensorAdapter*) const override {
        const auto& turbidity = settings.turbidity();
        auto adapter = newAdapter(turbidity);
        adapter->setMeasurementMode(text(turbidity.measurement_mode()));
        fillIdentity(*adapter, turbidity.sensor_setting_info(), SENSOR_TYPE::TYPE_TURBIDITY);
        adapter->setDecimalPlaces(turbidity.decimal_point());
        fillInterval(*adapter, turbidity);
        const auto latest = latestCalibration<TurbidityCalibrationResultInfo>(settings);
        const TurbidityPayloadData& payload = latest.payload();
        adapter->setLastCalibration(text(payload.completed_at()));
        adapter->setUser(text(payload.user_name()));
        adapter->setIsOndefaultCalibration(defaultCalibrationText(payload.is_default(), payload.completed_at()));
        adapter->setCalibrationDevice(payload.completed_at().empty() ? QStringLiteral("-")
                                                                     : calibrationPlace(settings));
        return adapter;
    }

    SensorSettings toSettings(const SensorSettingAdapter& adapter) const override {
        SensorSettings settings;
        auto& turbidity = *settings.mutable_turbidity();
        writeIdentityAndName(settings, turbidity, adapter);
        writeInterval(turbidity, adapter);
        return settings;
    }

    CalibrationHistory toCalibrationHistory(const SensorSettings& settings,
                                            const CalibrationHistoryReply& reply) const override {
        return mapHistory<TurbidityCalibrationResultInfo>(
            settings.turbidity(), reply,
            [](CalibrationHistoryAdapter& entry, const TurbidityCalibrationResultInfo& result) {
                const TurbidityPayloadData& payload = result.payload();
                entry.setQuality(payload.quality());
                entry.setSensorQuality(QVariant(
                    payload.is_default() ? 0 : utils::SensorUtils::turbQualityToStandardQuality(payload.quality())));
                entry.setIsDefaultCalibration(payload.is_default());
                entry.setResultTime(text(payload.completed_at()));
                entry.setResultUser(text(payload.user_name()));
                entry.setComment(text(payload.comment()));
                entry.setCalibrationPointCount(payload.cal_points_size());
                entry.setStandardsText(standardsText(payload));
            });
    }

private:
    // The standards of the points, "20 / 1000 FNU"; empty without points.
    static QString standardsText(const TurbidityPayloadData& payload) {
        QStringList standards;
        for (const auto& point : payload.cal_points()) standards << generalText(point.standard_in_ntu());
        return standards.isEmpty() ? QString() : standards.join(QStringLiteral(" / ")) + QStringLiteral(" FNU");
    }
};

}  // namespace

std::unique_ptr<SensorSettingsMapper> makeTurbiditySettingsMapper() {
    return std::make_unique<TurbiditySettingsMapper>();
}

}  // namespace korvane::frontend::sensors::settings
