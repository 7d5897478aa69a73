/*
 * Maps conductivity settings from the backend message to the adapter and back, and turns a history
 * reply into records. The steps common to the sensor types come from MapperSteps.h; the code here
 * adds the conductivity fields and the scaling of the temperature coefficient, which toAdapter
 * applies and toSettings reverses. Calibration values flow one way, from the message to the
 * adapter or to a history record.
 */
#include "frontend/sensors/settings/MapperSteps.h"

#include "sensors/utils/SensorUtils.h"

#include "korvane_datastructures_condcalibration.pb.h"

namespace korvane::frontend::sensors::settings {

namespace {

using proto::korvane::ds::condcal::CondCalibrationResultInfo;
using proto::korvane::ds::condcal::CondPayloadData;
using proto::korvane::ds::sensorsmessages::SENSOR_TYPE;
using namespace steps;

// The message carries the temperature coefficient as a fraction per kelvin, the screen in %/K.
constexpr double kPercent = 100.0;

class ConductivitySettingsMapper : public SensorSettingsMapper {
public:
    // The live sensor is not used: quality, user and calibrated cell constant come from the latest
    // calibration in the settings.
    std::shared_ptr<SensorSettingAdapter> toAdapter(const SensorSettings& settings,
                                                    const SensorAdapter*) const override {
        const auto& cond = settings.conductivity();
        auto adapter = newAdapter(cond);
        adapter->setMeasurementMode(text(cond.measurement_mode()));
        adapter->setManuallySetCellConstant(cond.use_manual_set_cell_constant());
        adapter->setRefTemperature(text(cond.reference_temp()));
        adapter->setTemperaturCompensation(text(cond.en_temp_compensation()));
        adapter->setTDSFactor(cond.tds_factor());
        // A stored 0.02 per kelvin becomes 2 %/K; toSettings has to divide by the same factor, or
        // the value would change with each save.
        adapter->setCompensationFactorPk(cond.compensation_factor_per_kelvin() * kPercent);
        adapter->setMinCellConstant(cond.min_cell_constant());
        adapter->setMaxCellConstant(cond.max_cell_constant());
        adapter->setDefaultCellConstant(cond.default_cell_constant());
        adapter->setAutoCalibSupported(cond.automatic_calib_supported());
        fillIdentity(*adapter, cond.sensor_setting_info(), SENSOR_TYPE::TYPE_CONDUCTIVITY);
        fillInterval(*adapter, cond);
        // The payload reference below points into this local message, so it has to live until the
        // last read. Without a calibration the message is empty: the quality text is then empty,
        // and the default calibration text is "true" because there is no completion time.
        const auto latest = latestCalibration<CondCalibrationResultInfo>(settings);
        const CondPayloadData& payload = latest.payload();
        adapter->setSensorQuality(payload.bvalid() ? QStringLiteral("+++") : QString());
        adapter->setUser(text(payload.username()));
        adapter->setLastCalibration(text(payload.completedat()));
        adapter->setIsOndefaultCalibration(defaultCalibrationText(payload.bdefault(), payload.completedat()));
        // The manual constant wins over the calibrated one. With the manual flag off and no
        // calibration present, the result is 0, the default of the empty payload.
        adapter->setCellConstant(cond.use_manual_set_cell_constant() ? cond.manual_set_cell_constant()
                                                                     : payload.cellconstant());
        adapter->setCalibrationDevice(calibrationPlace(settings));
        return adapter;
    }

    // Starts from an empty message, so it carries only what is written here. The cell constants,
    // the manual flag and the calibration data that toAdapter reads are not sent back.
    SensorSettings toSettings(const SensorSettingAdapter& adapter) const override {
        SensorSettings settings;
        auto& cond = *settings.mutable_conductivity();
        writeIdentityAndName(settings, cond, adapter);
        cond.set_reference_temp(adapter.refTemperature().toStdString());
        cond.set_en_temp_compensation(adapter.temperaturCompensation().toStdString());
        cond.set_tds_factor(adapter.tDSFactor());
        cond.set_compensation_factor_per_kelvin(adapter.compensationFactorPk() / kPercent);
        writeInterval(cond, adapter);
        return settings;
    }

    CalibrationHistory toCalibrationHistory(const SensorSettings& settings,
                                            const CalibrationHistoryReply& reply) const override {
        // Name and identity of a record come from the current settings; the lambda adds what
        // belongs to the single calibration.
        return mapHistory<CondCalibrationResultInfo>(
            settings.conductivity(), reply,
            [](CalibrationHistoryAdapter& entry, const CondCalibrationResultInfo& result) {
                const CondPayloadData& payload = result.payload();
                entry.setQuality(payload.nquality());
                // The record keeps both the quality number as stored, set above, and its
                // conversion to the standard scale.
                entry.setSensorQuality(QVariant(utils::SensorUtils::condQualityToStandardQuality(payload.nquality())));
                entry.setCellConstant(payload.cellconstant());
                entry.setStandard(payload.calibstandard());
                entry.setStandardTemperature(payload.calibstandardtemp());
                entry.setStandardUnit(text(payload.calibstandardunit()));
                entry.setIsAutoCalibration(payload.bautocal());
                entry.setIsDefaultCalibration(payload.bdefault());
                entry.setTemperatureCompensation(text(payload.temperaturecompensation()));
                entry.setTemperatureRef(text(payload.reftemperature()));
                entry.setResultTime(text(payload.completedat()));
                entry.setResultUser(text(payload.username()));
                entry.setComment(text(payload.comment()));
            });
    }
};

}  // namespace

std::unique_ptr<SensorSettingsMapper> makeConductivitySettingsMapper() {
    return std::make_unique<ConductivitySettingsMapper>();
}

}  // namespace korvane::frontend::sensors::settings
