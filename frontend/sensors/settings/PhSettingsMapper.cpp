/*
 * Maps pH settings to an adapter and back, and turns calibration results into history records. The
 * latest calibration reaches the adapter as single values and as a text with one line per measured
 * point, while a history record gets its points as a model. Temperatures in the text go through
 * the temperature controller, so they follow the unit chosen there; those in the model are passed
 * on as stored. In HMK mode a quality is shown as it is, otherwise on the standard scale or as the
 * live sensor's own text.
 */
#include "frontend/calibration/settings/CalibrationResultPoints.h"
#include "frontend/calibration/settings/TemperatureController.h"
#include "frontend/sensors/SensorAdapter.h"
#include "frontend/sensors/settings/MapperSteps.h"

#include "sensors/utils/SensorUtils.h"

#include "korvane_datastructures_phcalibration.pb.h"

#include <QCoreApplication>

namespace korvane::frontend::sensors::settings {

namespace {

using proto::korvane::ds::phcal::CalibPoint;
using proto::korvane::ds::phcal::PhCalibrationResultInfo;
using proto::korvane::ds::phcal::PhPayloadData;
using proto::korvane::ds::sensorsmessages::SENSOR_TYPE;
using namespace steps;

class PhSettingsMapper : public SensorSettingsMapper {
public:
    // The controller may be null; calibrationInformation then shows the stored temperatures
    // without a unit.
    explicit PhSettingsMapper(TemperatureController* controller) : temperatureController(controller) {}

    std::shared_ptr<SensorSettingAdapter> toAdapter(const SensorSettings& settings,
                                                    const SensorAdapter* liveSensor) const override {
        const auto& ph = settings.ph();
        auto adapter = newAdapter(ph);
        // Without a live sensor the adapter holds only the default flag and the display name. The
        // identity is filled below, so an adapter meant for toSettings, which writes its uuid,
        // needs a live sensor here.
        if (!liveSensor) return adapter;

        adapter->setMeasurementMode(text(ph.measurement_mode()));
        fillIdentity(*adapter, ph.sensor_setting_info(), SENSOR_TYPE::TYPE_PH);
        const auto latest = latestCalibration<PhCalibrationResultInfo>(settings);
        // A reference into latest, which therefore has to stay in scope until the adapter is
        // filled.
        const PhPayloadData& payload = latest.payload();
        adapter->setLastCalibration(text(payload.completedat()));
        adapter->setIsOndefaultCalibration(defaultCalibrationText(payload.bdefault(), payload.completedat()));
        // Here the mode is the live sensor's present one; the history takes it from the flag
        // stored with each calibration instead.
        const bool hmk = liveSensor->qualityMode() == TlEnums::SensorQualityModeType::HmkMode;
        // In HMK mode the text is the number with its unit, for example "85 %" for a value of 85.
        adapter->setSensorQuality(hmk ? QString::number(liveSensor->hmkQualityValue()) + QStringLiteral(" %")
                                      : liveSensor->sensorQuality());
        adapter->setUser(text(payload.username()));
        adapter->setSlope(payload.dslope());
        adapter->setZeroPoint(payload.doffset());
        // The first point's temperature stands for the whole calibration. The check is needed
        // because index 0 is out of range in an empty list, as with an absent calibration.
        adapter->setCalibrationTemperatur(payload.measurements().empty() ? 0.0
                                                                         : payload.measurements(0).dtemperature());
        adapter->setDecimalPlaces(ph.decimal_point());
        fillInterval(*adapter, ph);
        adapter->setCalibrationresultmeasurementSize(payload.measurements_size());
        adapter->setCalibrationDevice(calibrationPlace(settings));
        adapter->setCalibrationDeviceName(joinWithSpace(payload.device()));
        adapter->setCalibrationInformation(calibrationInformation(payload));
        // The second argument is the lookup key, the third only a hint for translators: without a
        // matching translation the text shown is "T_on" or "T_off".
        adapter->setHMK(hmk ? QCoreApplication::translate("SensorSetting", "T_on", "on")
                            : QCoreApplication::translate("SensorSetting", "T_off", "off"));
        return adapter;
    }

    // Writes back the identity, name, mode, decimal places and interval. Slope, zero point and the
    // other calibration values are results and stay out of the update.
    SensorSettings toSettings(const SensorSettingAdapter& adapter) const override {
        SensorSettings settings;
        auto& ph = *settings.mutable_ph();
        writeIdentityAndName(settings, ph, adapter);
        ph.set_decimal_point(adapter.decimalPlaces());
        writeInterval(ph, adapter);
        return settings;
    }

    CalibrationHistory toCalibrationHistory(const SensorSettings& settings,
                                            const CalibrationHistoryReply& reply) const override {
        const auto& ph = settings.ph();
        // Capturing ph by reference is sound because mapHistory calls the lambda before it
        // returns, while settings still exists.
        return mapHistory<PhCalibrationResultInfo>(
            ph, reply, [&ph](CalibrationHistoryAdapter& entry, const PhCalibrationResultInfo& result) {
                const PhPayloadData& payload = result.payload();
                const bool hmk = payload.bhmkactive();
                entry.setPHDecimalPoint(ph.decimal_point());
                // An HMK quality is kept unconverted, so readers need the flag set next to know
                // which scale the number is on.
                entry.setSensorQuality(QVariant(
                    hmk ? payload.nquality() : utils::SensorUtils::phQualityToStandardQuality(payload.nquality())));
                // Replaces the false that historyEntry has put into both HMK fields.
                entry.setSensorQualityHmk(QVariant(hmk));
                entry.setIsHmkCalibration(hmk);
                entry.setIsDefaultCalibration(payload.bdefault());
                entry.setResultTime(text(payload.completedat()));
                entry.setSlope(payload.dslope());
                entry.setOffset(payload.doffset());
                entry.setQuality(payload.nquality());
                entry.setResultUser(text(payload.username()));
                entry.setComment(text(payload.comment()));
                entry.setIsManualTemperatureComp(payload.ismanualtemperaturecomp());
                entry.setHmkCalibration(hmk);
                entry.setCalibPointsModel(calibrationPoints(payload));
            });
    }

private:
    // One line per point: reference pH, voltage and temperature in the display unit.
    QString calibrationInformation(const PhPayloadData& payload) const {
        // Read once, as the unit is the same for all lines; the conversion below has to use the
        // same controller so that number and unit agree.
        const QString unit = temperatureController ? temperatureController->temperatureUnit() : QString();
        QString lines;
        for (const auto& measurement : payload.measurements()) {
            const double temperature = temperatureController
                                           ? temperatureController->temperatureValue(measurement.dtemperature())
                                           : measurement.dtemperature();
            // A line ends with a line break, the last one too: two points give two breaks, no
            // points an empty text.
            lines += QStringLiteral("pH ") + formatRounded(3, measurement.drefphvalue()) + QStringLiteral(", ") +
                     formatRounded(1, measurement.drawvalue()) + QStringLiteral(" mV, ") +
                     formatRounded(1, temperature) + QLatin1Char(' ') + unit + QLatin1Char('\n');
        }
        return lines;
    }

    static std::shared_ptr<CalibrationResultPoints> calibrationPoints(const PhPayloadData& payload) {
        std::vector<CalibPoint> points;
        for (const auto& measurement : payload.measurements()) {
            // The reference is valid only until the next emplace_back, which may move the
            // elements, so the point is filled completely within this pass.
            CalibPoint& point = points.emplace_back();
            // Reference values go to the assumed fields and readings to the measured ones;
            // drawvalue is the voltage, shown in mV by calibrationInformation.
            point.set_assumed_ph_value(measurement.drefphvalue());
            point.set_assumed_temp(measurement.dreftemperature());
            point.set_measured_ph_voltage(measurement.drawvalue());
            point.set_measured_temp(measurement.dtemperature());
        }
        auto model = std::make_shared<CalibrationResultPoints>();
        model->append(points);
        return model;
    }

    // Not owned: the mapper never deletes the controller, which has to outlive it.
    TemperatureController* temperatureController;
};

}  // namespace

std::unique_ptr<SensorSettingsMapper> makePhSettingsMapper(TemperatureController* temperatureController) {
    return std::make_unique<PhSettingsMapper>(temperatureController);
}

}  // namespace korvane::frontend::sensors::settings
