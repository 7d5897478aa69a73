// JsonExport of 1 000 results against the protobuf JSON printer alone (the CSV export against
// COPY of the same stored rows is results_scale_bench).
#include "BenchDatabase.h"
#include "export/JsonExport.h"
#include "logging/Logger.h"

#include <Poco/Message.h>
#include <Poco/TemporaryFile.h>
#include <QCoreApplication>

#include <google/protobuf/util/json_util.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
namespace mpb = proto::korvane::ds::measurement;
using Clock = std::chrono::steady_clock;

mpb::MeasurementResults result(int i) {
    mpb::MeasurementResults m;
    m.set_username("user" + std::to_string(i % 7));
    m.set_sample_id("sample" + std::to_string(i));
    m.set_comment("comment");
    m.mutable_csv_export()->set_separator(";");
    m.mutable_csv_export()->set_decimalpoint(",");
    auto* r = m.add_result();
    r->set_deviceserial("DEV1");
    r->set_autoreadenddatetime("2024-01-31T14:25:30Z");
    r->set_sensortype("ORP");
    r->set_sensorname("probe");
    r->set_serialnumber("S1");
    r->set_measuredmode("mV");
    r->set_measuredvalue(std::to_string(100 + i % 50) + ".25");
    r->set_measuredunit("mV");
    r->set_measuredtemperature("25.0");
    return m;
}

mpb::ResultsList destination(const fs::path& directory, const std::string& name) {
    mpb::ResultsList list;
    list.mutable_resultsavepath()->set_path(directory.string());
    list.set_reportfilename(name);
    return list;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    Poco::TemporaryFile logDirectory;
    logDirectory.createDirectories();
    korvane::logging::Logger::instance().initialize("exportbench", logDirectory.path(), false,
                                                    Poco::Message::PRIO_DEBUG, Poco::Message::PRIO_WARNING, "10 M", "2",
                                                    logDirectory.path(), "");
    const fs::path out = fs::temp_directory_path() / ("export-bench-" + std::to_string(::getpid()));
    fs::create_directories(out);
    fs::permissions(out, fs::perms::all);
    ::setenv("KORVANE_STORAGE_ROOT", out.c_str(), 1);

    korvane::vex::ReportData thousand;
    for (int i = 0; i < 1000; ++i) thousand.measurementResults.push_back(result(i));
    auto start = Clock::now();
    korvane::report::JsonExport json;
    if (!json.exportReport(destination(out, "Json_"), nullptr, thousand)) return 1;
    const double jsonSeconds = secondsSince(start);
    start = Clock::now();
    google::protobuf::util::JsonPrintOptions options;
    options.add_whitespace = true;
    options.always_print_primitive_fields = true;
    options.preserve_proto_field_names = true;
    std::size_t printed = 0;
    for (const auto& m : thousand.measurementResults) {
        std::string text;
        (void)google::protobuf::util::MessageToJsonString(m, &text, options);
        printed += text.size();
    }
    const double printerSeconds = secondsSince(start);

    std::printf("JSON export of 1000 results: %.3f s; protobuf printer alone: %.3f s (%zu bytes); ratio %.2f\n",
                jsonSeconds, printerSeconds, printed, printerSeconds > 0 ? jsonSeconds / printerSeconds : 0.0);
    fs::remove_all(out);
    return 0;
}
