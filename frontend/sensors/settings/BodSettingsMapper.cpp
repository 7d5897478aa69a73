/*
 * Translates BOD sensor settings between the protobuf messages and the adapters the screens read.
 * One direction fills a settings adapter from the settings, their latest calibration and the cap
 * data; the other writes the editable part back into a fresh message. A third path turns a history
 * reply into history records. The mapper has no fields, so its result depends on the arguments and
 * the shared steps alone.
 */
#include "frontend/sensors/settings/MapperSteps.h"

#include "korvane_datastructures_bodcalibration.pb.h"

namespace korvane::frontend::sensors::settings {

namespace {

using proto::korvane::ds::bodcal::BodCalibrationResultInfo;
using proto::korvane::ds::bodcal::BodPayloadData;
using proto::korvane::ds::sensorsmessages::SENSOR_TYPE;
using namespace steps;

// A valid BOD calibration rates "+++" (3), any other none; its slope is fixed.
constexpr int kValidQuality = 3;
constexpr double kBodSlope = -1.0;

class BodSettingsMapper : public SensorSettingsMapper {
public:
    // The unnamed sensor argument belongs to the common interface and plays no part for BOD.
    std::shared_ptr<SensorSettingAdapter> toAdapter(const SensorSettings& settings,
                                                    const SensorAdapter*) const override {
        const auto& bod = settings.bod();
        auto adapter = newAdapter(bod);
        adapter->setMeasurementMode(text(bod.measurement_mode()));
        fillSalinity(*adapter, bod);
        fillIdentity(*adapter, bod.sensor_setting_info(), SENSOR_TYPE::TYPE_RALVIX);
        adapter->setDecimalPlaces(bod.decimal_point());
        fillInterval(*adapter, bod);
        // Kept in a named local because payload refers into it and is read several times below.
        const auto latest = latestCalibration<BodCalibrationResultInfo>(settings);
        const BodPayloadData& payload = latest.payload();
        // The settings adapter takes the rating as text, "+++" or empty, whereas the history
        // records take it as a number, 3 or 0.
        adapter->setSensorQuality(payload.bvalid() ? QStringLiteral("+++") : QString());
        adapter->setUser(text(payload.username()));
        adapter->setLastCalibration(text(payload.completedat()));
        adapter->setIsOndefaultCalibration(defaultCalibrationText(payload.bdefault(), payload.completedat()));
        adapter->setCalibrationDevice(calibrationPlace(settings));
        adapter->setCalibrationDeviceName(joinWithSpace(payload.device()));
        // Without cap data the three cap fields keep the adapter's initial values.
        if (settings.has_bod_runtime()) {
            const auto& cap = settings.bod_runtime();
            adapter->setCapName(text(cap.cap_name()));
            adapter->setCapNumber(text(cap.cap_serial()));
            adapter->setCapCoeffs(text(cap.cap_coeffs()));
        }
        return adapter;
    }

    // Starts from an empty message and fills in identity, name, salinity and interval. Measurement
    // mode, decimal places, calibration and cap data get no write call of their own here, so a new
    // editable field needs its own step.
    SensorSettings toSettings(const SensorSettingAdapter& adapter) const override {
        SensorSettings settings;
        auto& bod = *settings.mutable_bod();
        writeIdentityAndName(settings, bod, adapter);
        writeSalinity(bod, adapter);
        writeInterval(bod, adapter);
        return settings;
    }

    CalibrationHistory toCalibrationHistory(const SensorSettings& settings,
                                            const CalibrationHistoryReply& reply) const override {
        // mapHistory gets the BOD result type and a function for the BOD fields of one record.
        return mapHistory<BodCalibrationResultInfo>(
            settings.bod(), reply, [](CalibrationHistoryAdapter& entry, const BodCalibrationResultInfo& result) {
                const BodPayloadData& payload = result.payload();
                const int quality = payload.bvalid() ? kValidQuality : 0;
                entry.setQuality(quality);
                entry.setSensorQuality(QVariant(quality));
                entry.setIsDefaultCalibration(payload.bdefault());
                entry.setSlope(kBodSlope);
                entry.setResultTime(text(payload.completedat()));
                entry.setResultUser(text(payload.username()));
                entry.setComment(text(payload.comment()));
                entry.setCapNumber(text(payload.cap_serial()));
                // The point of the run: 0 % (zero point) or 100 %.
                if (payload.has_zero_cal()) {
                    // With zero_cal true the record gets standard 0 and the text "0 %"; with false
                    // it gets 100 and "100 %".
                    const double standard = payload.zero_cal() ? 0.0 : 100.0;
                    entry.setCalibrationPointCount(1);
                    entry.setStandard(standard);
                    entry.setStandardUnit(QStringLiteral("%"));
                    entry.setStandardsText(QString::number(standard) + QStringLiteral(" %"));
                }
            });
    }
};

}  // namespace

std::unique_ptr<SensorSettingsMapper> makeBodSettingsMapper() { return std::make_unique<BodSettingsMapper>(); }

}  // namespace korvane::frontend::sensors::settings
