// JsonExport of 200 results (a file each) against the protobuf JSON printer writing the same texts
// to a file each and syncing it, as the export does, in five alternated rounds (the CSV export against COPY of the same stored rows is results_scale_bench).
#include "AlternatedRounds.h"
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

#include <fcntl.h>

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

// A file written as the export writes its files: a temporary beside it, synced, renamed onto it.
bool writeSynced(const std::string& path, const std::string& text) {
    const std::string temporary = path + ".part";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
    ::close(fd);
    return ok && ::rename(temporary.c_str(), path.c_str()) == 0;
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

    korvane::vex::ReportData results;
    for (int i = 0; i < 200; ++i) results.measurementResults.push_back(result(i));
    google::protobuf::util::JsonPrintOptions options;
    options.add_whitespace = true;
    options.always_print_primitive_fields = true;
    options.preserve_proto_field_names = true;
    bool exported = true;
    std::size_t printed = 0;
    korvane::bench::alternatedRounds(
        "JSON export of 200 results", 5,
        [&] {
            korvane::report::JsonExport json;
            exported = json.exportReport(destination(out, "Json_"), nullptr, results) && exported;
        },
        [&] {
            printed = 0;
            int n = 0;
            for (const auto& m : results.measurementResults) {
                std::string text;
                (void)google::protobuf::util::MessageToJsonString(m, &text, options);
                exported = writeSynced((out / ("printer" + std::to_string(n++) + ".json")).string(), text) && exported;
                printed += text.size();
            }
        },
        korvane::bench::noAim());
    std::printf("printer wrote %zu bytes a round; every export succeeded: %s\n", printed, exported ? "yes" : "no");
    if (!exported) return 1;
    fs::remove_all(out);
    return 0;
}
