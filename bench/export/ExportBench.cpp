// CsvExport of 100 000 measurement results against COPY ... TO of 100 000 rows of 16 text
// columns into a CSV file; JsonExport of 1 000 results against the protobuf JSON printer alone.
#include "BenchDatabase.h"
#include "export/CsvExport.h"
#include "export/JsonExport.h"
#include "logging/Logger.h"

#include <Poco/Message.h>
#include <Poco/TemporaryFile.h>
#include <QCoreApplication>
#include <QProcess>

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

    korvane::vex::ReportData many;
    for (int i = 0; i < 100000; ++i) many.measurementResults.push_back(result(i));
    auto start = Clock::now();
    korvane::csvDataExportRowWise::qtApi::CsvExport csv(nullptr);
    if (!csv.exportReport(destination(out, "Bench_"), nullptr, many)) return 1;
    const double csvSeconds = secondsSince(start);

    double copySeconds = 0;
    {
        BenchDatabase database("report_export_bench");
        QString columns;
        for (int c = 1; c <= 16; ++c) columns += QString("%1c%2 text").arg(c == 1 ? "" : ", ").arg(c);
        database.exec("CREATE TABLE export_rows (" + columns + ")");
        QString values;
        for (int c = 1; c <= 16; ++c) values += QString("%1'cell%2-' || i").arg(c == 1 ? "" : ", ").arg(c);
        database.exec("INSERT INTO export_rows SELECT " + values + " FROM generate_series(1, 100000) i");
        const fs::path copyFile = out / "copy.csv";
        // Client-side COPY through psql, as the role may not write server files.
        QProcess psql;
        const QString psqlPath = QString::fromLocal8Bit(std::getenv("PG_BIN") ? std::getenv("PG_BIN") : "/usr/lib/postgresql/15/bin") + "/psql";
        start = Clock::now();
        psql.start(psqlPath, {"-q", "-h", qEnvironmentVariable("KORVANE_PG_HOST"), "-p", qEnvironmentVariable("KORVANE_PG_PORT"),
                              "-U", qEnvironmentVariable("PGUSER", "dbuser"), "-d", QString::fromStdString(database.name()), "-c",
                              QString("\\copy export_rows TO '%1' WITH (FORMAT csv, HEADER, DELIMITER ';')")
                                  .arg(QString::fromStdString(copyFile.string()))});
        psql.waitForFinished(120000);
        copySeconds = secondsSince(start);
        if (psql.exitCode() != 0) {
            std::fprintf(stderr, "psql: %s\n", psql.readAllStandardError().constData());
            return 1;
        }
    }

    korvane::vex::ReportData thousand;
    thousand.measurementResults.assign(many.measurementResults.begin(), many.measurementResults.begin() + 1000);
    start = Clock::now();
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

    std::printf("CSV export of 100000 results: %.3f s; COPY TO of 100000 rows x 16 text columns: %.3f s; ratio %.2f\n",
                csvSeconds, copySeconds, copySeconds > 0 ? csvSeconds / copySeconds : 0.0);
    std::printf("JSON export of 1000 results: %.3f s; protobuf printer alone: %.3f s (%zu bytes); ratio %.2f\n",
                jsonSeconds, printerSeconds, printed, printerSeconds > 0 ? jsonSeconds / printerSeconds : 0.0);
    fs::remove_all(out);
    return 0;
}
