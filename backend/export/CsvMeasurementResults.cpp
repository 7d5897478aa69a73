// The measurement-result file: one line per sensor result with its calibration summary.
#include "export/CsvCells.h"
#include "export/CsvExport.h"

#include "constants/ResultUnits.h"
#include "constants/ReportLabels.h"
#include "constants/ReportTemperatureUnit.h"
#include "constants/SensorTypeNames.h"
#include "helpers/ReportedValues.h"
#include "logging/Logger.h"
#include "sensors/utils/SensorUtils.h"
#include "utils/ProtoJsonReader.h"

#include "korvane_datastructures_bodcalibration.pb.h"
#include "korvane_datastructures_condcalibration.pb.h"
#include "korvane_datastructures_phcalibration.pb.h"

#include <cmath>
#include <deque>
#include <optional>
#include <future>
#include <string>

namespace korvane::csvDataExportRowWise::qtApi {

namespace {

namespace su = ::utils::SensorUtils;
namespace vexpb = proto::korvane::ds::measurement::vex;

// The result's calibration as the message of its kind: its JSON text when there is one, else
// its packed payload (none packed: the defaults). Nothing, logged, for a JSON text that does not read.
template <typename Message>
std::optional<Message> calibrationOf(const proto::korvane::ds::measurement::Result& result) {
    Message message;
    const auto& calibration = result.calibrationresult();
    if (calibration.jsoncalibresult().empty()) {
        (void)calibration.calibrationdata().calib_data().UnpackTo(&message);
        return message;
    }
    if (const auto read = utils::readProtoJson(calibration.jsoncalibresult(), message); !read) {
        logging::logWarning() << "CsvExport: the stored calibration of a " << result.sensortype() << " result of sensor "
                              << result.serialnumber() << " does not read: " << read.why;
        return std::nullopt;
    }
    return message;
}

}  // namespace

// The rows of a few batches are made at a time, each batch on a thread of its own, while the
// stored results are still read.
constexpr std::size_t kBatchesMaking = 4;

bool CsvExport::exportMeasurementResults(const vex::ReportData& data, const QString& base) {
    tableHeader.clear();
    tableRows.clear();
    using Records = std::vector<proto::korvane::ds::measurement::MeasurementResults>;
    std::deque<std::future<CsvRows>> making;
    const auto takeFirst = [&] {
        tableRows += making.front().get();
        making.pop_front();
    };
    const auto addRecords = [&](const Records& records) {
        if (records.empty()) return;
        // The settings of each set are taken here, in order: the one fetch of the settings in
        // force must not run on the threads.
        std::vector<std::shared_ptr<CSVBuilder>> builders;
        builders.reserve(records.size());
        for (const auto& results : records) {
            useSettingsOf(results.csv_export());
            builders.push_back(currentBuilder);
        }
        tableHeader = constants::CSV_HEADER_MEASUREMENT;
        while (making.size() >= kBatchesMaking) takeFirst();
        making.push_back(std::async(std::launch::async, [this, &records, builders = std::move(builders)] {
            CsvRows rows;
            for (std::size_t i = 0; i < records.size(); ++i) addMeasurementResultRows(records[i], *builders[i], rows);
            return rows;
        }));
    };
    addRecords(data.measurementResults);
    bool read = true;
    if (data.storedMeasurementResults) read = data.storedMeasurementResults->forEachBatch(addRecords);
    while (!making.empty()) takeFirst();
    // A failed read writes no file; the caller reports it.
    if (!read) return false;
    return writeCsvFile(base + utf8(constants::REPORT_FILE_EXTENSION_CSV), tableHeader, tableRows);
}

void CsvExport::addMeasurementResultRows(const proto::korvane::ds::measurement::MeasurementResults& results,
                                         const CSVBuilder& builder, CsvRows& rows) const {
    const IDecimalFormatter& formatter = *builder.formatter();
    for (const auto& r : results.result()) {
        // A temperature that is no number, or none in the report unit, gives an empty cell.
        const auto celsius = vex::reportedTemperature(r.measuredtemperature());
        const std::optional<double> temperature =
            celsius ? std::optional<double>(constants::toReportTemperature(fahrenheit, *celsius)) : std::nullopt;
        const QString temperatureCell = temperature && std::isfinite(*temperature)
                                            ? formatter.format(fixedText(1, *temperature))
                                            : QString();
        const CalibrationSummary summary = calibrationSummary(r, formatter);
        const QString mode = utf8(r.measuredmode());
        rows << CsvRow{utf8(r.deviceserial()),
                       utcTimeText(vex::measuredAt(results, r)),
                       utf8(r.sensortype()),
                       utf8(r.sensorname()),
                       utf8(r.serialnumber()),
                       mode,
                       formatter.format(utf8(r.measuredvalue())),
                       korvane::constants::resultUnit(mode, utf8(r.measuredunit())),
                       temperatureCell,
                       temperatureUnitText(r.ismanualtemperaturecomp()),
                       summary.quality,
                       utf8(results.username()),
                       utf8(results.sample_id()),
                       utf8(results.comment()),
                       summary.firstSpec,
                       summary.secondSpec};
    }
    // A set whose stored results do not read still has its row, with what reads, as in the PDF;
    // a set holding nothing has none.
    const bool anythingReads = !results.header().createdatts().empty() || !results.username().empty() ||
                               !results.sample_id().empty() || !results.comment().empty();
    if (results.result().empty() && anythingReads) {
        const QString none;
        rows << CsvRow{none, utcTimeText(results.header().createdatts()), none, none, none, none, none, none, none,
                       none, none, utf8(results.username()), utf8(results.sample_id()), utf8(results.comment()),
                       none, none};
    }
}

CsvExport::CalibrationSummary CsvExport::calibrationSummary(const proto::korvane::ds::measurement::Result& r,
                                                          const IDecimalFormatter& formatter) const {
    const auto format = [&formatter](const QString& number) { return formatter.format(number); };
    // The summary of the calibration read as Message; a text that does not read is marked in
    // the quality cell, the others left empty.
    const auto summaryOf = [&r](auto read, auto summarize) -> CalibrationSummary {
        const auto calibration = read(r);
        if (!calibration)
            return {utf8(utils::unreadableTextMark(r.calibrationresult().jsoncalibresult().size())), {}, {}};
        return summarize(*calibration);
    };
    switch (constants::sensorTypeFromName(utf8(r.sensortype()))) {
    case vexpb::kSensor_Ph:
        return summaryOf(calibrationOf<proto::korvane::ds::phcal::PhCalibrationResultInfo>, [&](const auto& info) {
            const auto& p = info.payload();
            QString quality;
            if (!p.bdefault())
                quality = p.bhmkactive() ? numberRatingText(p.nquality())
                                         : standardRatingText(su::phQualityToStandardQuality(p.nquality()));
            return CalibrationSummary{quality, format(fixedText(1, p.dslope())) + constants::CSV_PH_SLOPE_UNIT,
                                      format(fixedText(1, p.doffset())) + constants::CSV_PH_OFFSET_UNIT};
        });
    case vexpb::kSensor_Turbidity:
        return summaryOf(calibrationOf<vexpb::TurbidityCalibrationResultInfo>, [&](const auto& info) {
            const auto& p = info.payload();
            const QString quality =
                p.is_default() ? QString() : standardRatingText(su::turbQualityToStandardQuality(p.quality()));
            return CalibrationSummary{quality, turbidityStandardsText(p, true, formatter),
                                      p.completed_at().empty() ? QString() : utcTimeText(p.completed_at())};
        });
    case vexpb::kSensor_Lyr:
        return summaryOf(calibrationOf<vexpb::LyrCalibrationDetails>, [&](const auto& d) {
            const QString quality = d.is_default() ? QString()
                                                   : standardRatingText(su::o2QualityToStandardQuality(static_cast<int>(d.quality())));
            return CalibrationSummary{quality, utf8(d.sensor_cap_serial()), format(fixedText(2, d.slope()))};
        });
    case vexpb::kSensor_Conductivity:
        return summaryOf(calibrationOf<proto::korvane::ds::condcal::CondCalibrationResultInfo>, [&](const auto& info) {
            const auto& p = info.payload();
            return CalibrationSummary{validityRatingText(p.bdefault(), p.bvalid()), format(fixedText(3, p.cellconstant())), {}};
        });
    case vexpb::kSensor_Bod:
        return summaryOf(calibrationOf<proto::korvane::ds::bodcal::BodCalibrationResultInfo>, [&](const auto& info) {
            const auto& p = info.payload();
            return CalibrationSummary{validityRatingText(p.bdefault(), p.bvalid()), utf8(p.cap_serial()), {}};
        });
    default: return {};
    }
}

}  // namespace korvane::csvDataExportRowWise::qtApi
