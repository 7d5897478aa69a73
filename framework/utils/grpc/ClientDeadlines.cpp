/*
 * Chooses how long a call may take by looking its names up in three fixed tables, two of method
 * names and one of services. A name found in none of them gets the default, so a new call needs an
 * entry here only when 5 s does not suit it.
 */
#include "ClientDeadlines.h"

#include <algorithm>
#include <array>

namespace korvane::utils::grpc {

namespace {

constexpr std::array<std::string_view, 7> kLongTransfers{"ImportData",       "ExportData",       "ExportReportPDF",
                                                         "ExportReportCSV",  "ExportReportJSON", "FactoryReset",
                                                         "ImportPhBuffers"};

// The calls the interface makes on its own thread over and over: its polls and the switch of
// the sensor discovery that follows every activity.
constexpr std::array<std::string_view, 8> kPolls{"AutoReadCommand",
                                                 "AutoReadCheckState",
                                                 "GetSensorDiscoveryState",
                                                 "SetSensorDiscoveryActive",
                                                 "GetCurrentPhCalibrationStatus",
                                                 "GetCurrentO2CalibrationStatus",
                                                 "GetCurrentCondCalibrationStatus",
                                                 "GetCurrentTurbCalibrationStatus"};

constexpr std::array<std::string_view, 3> kSensorServices{
    "grpc.korvane.measurement.MeasurementService",
    "grpc.korvane.vex.measurementresults.MeasurementResultsService",
    "grpc.korvane.sensorsettings.SensorSettingsService",
};

template <std::size_t N>
bool contains(const std::array<std::string_view, N>& names, std::string_view name) {
    // Whole names are compared, case included, so an entry must be spelt exactly as the gRPC name.
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

std::chrono::milliseconds callDeadline(std::string_view service, std::string_view rpc) {
    // The method tables come before the service table, since the first match wins: a poll such as
    // AutoReadCommand gets 2 s even when its service is listed with 30 s.
    if (contains(kLongTransfers, rpc)) return LONG_TRANSFER_DEADLINE;
    if (contains(kPolls, rpc)) return POLL_CALL_DEADLINE;
    if (contains(kSensorServices, service)) return SENSOR_CALL_DEADLINE;
    return DEFAULT_CALL_DEADLINE;
}

}  // namespace korvane::utils::grpc
