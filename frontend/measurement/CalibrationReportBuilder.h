#pragma once

#include "korvane_datastructures_calibration.pb.h"
#include "korvane_datastructures_measurement.pb.h"

#include <string>

namespace korvane::sensor {

class MeasurementPdfReport;

// Builds the printable report of one stored calibration record: its table into the report
// list, the record (carrying the given comment) into the data list, and the file-name stem of
// both. Reads the calibration setting, buffer set and sensor settings from the backend while it
// builds; a look-up that fails shows "-" where its values belong.
class CalibrationReportBuilder {
public:
    using Record = proto::korvane::ds::calibration::CalibrationResult;
    using ResultsList = proto::korvane::ds::measurement::ResultsList;
    using PrintList = proto::korvane::ds::measurement::PrintStandardColumnList;

    // The report is not owned and outlives the builder.
    explicit CalibrationReportBuilder(const MeasurementPdfReport* report);

    void addPhCalibrationReport(Record& record, ResultsList& report, ResultsList& data, const std::string& comment);
    // Oxygen (type 2) and BOD-probe (type 5) calibrations.
    void addOxygenCalibrationReport(Record& record, ResultsList& report, ResultsList& data,
                                    const std::string& comment);
    void addConductivityCalibrationReport(Record& record, ResultsList& report, ResultsList& data,
                                          const std::string& comment);
    void addTurbidityCalibrationReport(Record& record, ResultsList& report, ResultsList& data,
                                       const std::string& comment);

    void buildPhContent(const Record& record, PrintList& rows) const;
    void buildOxygenContent(const Record& record, PrintList& rows) const;
    void buildBodContent(const Record& record, PrintList& rows) const;
    void buildConductivityContent(const Record& record, PrintList& rows) const;
    void buildTurbidityContent(const Record& record, PrintList& rows) const;

private:
    // Steps every kind shares: the title, the content, the footer, both lists and the stem.
    template <class Content>
    void finishReport(Record& record, ResultsList& report, ResultsList& data, const std::string& title,
                      Content content, const std::string& prefix) const;
    template <class SensorSettings>
    void addSensorInformation(const Record& record, PrintList& rows, const std::string& parameter) const;
    void addClosingRows(PrintList& rows, const std::string& time, const std::string& user,
                        const std::string& comment) const;

    const MeasurementPdfReport* report;
};

}  // namespace korvane::sensor
