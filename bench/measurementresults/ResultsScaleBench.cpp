// Results at scale, each figure against a baseline of the same work in the same run:
// - AddNewMeasurementResult over gRPC with 1 000, 10 000 and 100 000 results stored (the
//   look-up indexes made as korvane-ledgerd makes them at start): the time of one add at each
//   size, against the add at 1 000;
// - CSV and PDF exports of 20 000 stored results through the results service over gRPC, against
//   psql's COPY of the same 20 000 rows into a CSV file.
#include <Poco/Message.h>
#include <Poco/TemporaryFile.h>
#include <QCoreApplication>
#include <QProcess>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "ResultsServiceOnLoopback.h"
#include "logging/Logger.h"

namespace {

namespace fs = std::filesystem;
namespace mpb = proto::korvane::ds::measurement;
using Clock = std::chrono::steady_clock;
using Stub = grpc::korvane::vex::measurementresults::MeasurementResultsService::Stub;

constexpr int kExported = 20000;
constexpr int kAddsPerSize = 300;

mpb::MeasurementResults result(int i) {
    mpb::MeasurementResults m;
    m.set_username("user" + std::to_string(i % 7));
    m.set_methodname("Free_Measurement");
    m.set_sample_id("sample" + std::to_string(i));
    m.set_comment("comment");
    m.mutable_csv_export()->set_separator(";");
    m.mutable_csv_export()->set_decimalpoint(",");
    auto* r = m.add_result();
    r->set_deviceserial("DEV1");
    r->set_autoreadenddatetime("2024-01-31T14:25:30Z");
    r->set_sensortype("pH");
    r->set_sensorname("probe");
    r->set_serialnumber("S1");
    r->set_measuredmode("pH");
    r->set_measuredvalue(std::to_string(4 + i % 6) + ".01");
    r->set_measuredunit("pH");
    r->set_measuredtemperature("25.0");
    return m;
}

mpb::MeasurementResultsResponse add(Stub& stub, int i) {
    mpb::AddMeasurementResults request;
    *request.mutable_measurementresults() = result(i);
    grpc::ClientContext context;
    mpb::MeasurementResultsResponse reply;
    if (!stub.AddNewMeasurementResult(&context, request, &reply).ok() || !reply.status().successfull()) std::abort();
    return reply;
}

// Median milliseconds of one add with `stored` results in the table.
double addAt(BenchDatabase& database, Stub& stub, int stored) {
    database.exec("DELETE FROM t_MeasurementResults_version");
    database.exec("DELETE FROM t_MeasurementResults");
    database.exec(QString("INSERT INTO t_MeasurementResults (MeasurementResults_id, current_version_id, "
                          "created_at_ts) SELECT '{' || md5('i' || i)::uuid || '}', '{' || md5('v' || i)::uuid || "
                          "'}', '2024-01-01T00:00:00+0000' FROM generate_series(1, %1) i")
                      .arg(stored));
    database.exec(QString("INSERT INTO t_MeasurementResults_version (MeasurementResults_version_id, version, "
                          "edited_at_ts, results_value, username, method_name, sample_id, MeasurementResults_id) "
                          "SELECT '{' || md5('v' || i)::uuid || '}', '1', '2024-01-01T00:00:00+0000', '{}', 'user', "
                          "'method', 'sample' || i, '{' || md5('i' || i)::uuid || '}' FROM generate_series(1, %1) i")
                      .arg(stored));
    database.exec("ANALYZE t_MeasurementResults");
    database.exec("ANALYZE t_MeasurementResults_version");
    std::vector<double> times;
    for (int i = 0; i < kAddsPerSize; ++i) {
        const auto start = Clock::now();
        add(stub, i);
        times.push_back(secondsSince(start) * 1000.0);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

mpb::ResultsList destination(const fs::path& directory, const std::string& name) {
    mpb::ResultsList list;
    list.mutable_resultsavepath()->set_path(directory.string());
    list.set_reportfilename(name);
    list.set_generated_by_user("bench");
    return list;
}

double exportSeconds(Stub& stub, const mpb::ResultsList& list, bool pdf) {
    const auto start = Clock::now();
    grpc::ClientContext context;
    proto::korvane::ds::status::RequestStatus status;
    const auto call = pdf ? &Stub::ExportReportPDF : &Stub::ExportReportCSV;
    if (!(stub.*call)(&context, list, &status).ok() || !status.successfull()) {
        std::fprintf(stderr, "%s export failed\n", pdf ? "PDF" : "CSV");
        std::abort();
    }
    return secondsSince(start);
}

// psql's client-side COPY of the stored results' rows (as the role may not write server files).
double copySeconds(const BenchDatabase& database, const fs::path& file) {
    const char* bin = std::getenv("PG_BIN");
    QProcess psql;
    const auto start = Clock::now();
    psql.start(QString::fromLocal8Bit(bin ? bin : "/usr/lib/postgresql/15/bin") + "/psql",
               {"-q", "-h", qEnvironmentVariable("KORVANE_PG_HOST"), "-p", qEnvironmentVariable("KORVANE_PG_PORT"), "-U",
                qEnvironmentVariable("PGUSER", "dbuser"), "-d", QString::fromStdString(database.name()), "-c",
                QString("\\copy (SELECT v.* FROM t_MeasurementResults i JOIN t_MeasurementResults_version v ON "
                        "i.current_version_id = v.MeasurementResults_version_id) TO '%1' WITH (FORMAT csv, HEADER, "
                        "DELIMITER ';')")
                    .arg(QString::fromStdString(file.string()))});
    psql.waitForFinished(120000);
    if (psql.exitCode() != 0) {
        std::fprintf(stderr, "psql: %s\n", psql.readAllStandardError().constData());
        std::abort();
    }
    return secondsSince(start);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    Poco::TemporaryFile logDirectory;
    logDirectory.createDirectories();
    korvane::logging::Logger::instance().initialize("resultsscalebench", logDirectory.path(), false,
                                                    Poco::Message::PRIO_WARNING, Poco::Message::PRIO_WARNING, "10 M",
                                                    "2", logDirectory.path(), "");
    const fs::path out = fs::temp_directory_path() / ("results-scale-bench-" + std::to_string(::getpid()));
    fs::create_directories(out);
    ::setenv("KORVANE_STORAGE_ROOT", out.c_str(), 1);
    {
        BenchDatabase database("results_scale_bench");
        ResultsServiceOnLoopback service(database, "Scale", "Results scale bench", false);
        if (!service.ready()) return 1;
        Stub& stub = service.stub();

        std::vector<std::pair<int, double>> adds;
        for (int stored : {1000, 10000, 100000}) adds.emplace_back(stored, addAt(database, stub, stored));
        std::printf("AddNewMeasurementResult over gRPC, median of %d adds\n", kAddsPerSize);
        for (const auto& [stored, ms] : adds)
            std::printf("  %6d stored: %.3f ms (%.2f of the add at 1000; aim at most 1.50)\n", stored, ms,
                        ms / adds.front().second);

        // 20 000 stored results, read back and exported as a user exports them.
        database.exec("DELETE FROM t_MeasurementResults_version");
        database.exec("DELETE FROM t_MeasurementResults");
        auto csv = destination(out, "Csv_");
        for (int i = 0; i < kExported; ++i) {
            const auto stored = add(stub, i);
            csv.add_genericrequest()->mutable_data()->PackFrom(stored.measurementresults());
        }
        auto pdf = destination(out, "Pdf_");
        mpb::PrintStandardColumnList print;
        print.set_single_report_title("Results");
        for (int i = 0; i < kExported; ++i) {
            const auto m = result(i);
            auto* row = print.add_standard_columns();
            row->set_column_one(m.sample_id());
            row->set_column_two(m.result(0).measuredvalue() + " pH");
            row->set_column_three("25.0 \u00B0C");
            row->set_column_four(m.username());
        }
        pdf.add_genericrequest()->mutable_data()->PackFrom(print);
        const double csvTime = exportSeconds(stub, csv, false);
        const double pdfTime = exportSeconds(stub, pdf, true);
        const double copyTime = copySeconds(database, out / "copy.csv");
        std::printf("%d stored results (CSV request %.1f MiB)\n", kExported, csv.ByteSizeLong() / 1048576.0);
        std::printf("  CSV export over gRPC: %.3f s (%.2f x COPY)\n", csvTime, csvTime / copyTime);
        std::printf("  PDF export over gRPC: %.3f s (%.2f x COPY)\n", pdfTime, pdfTime / copyTime);
        std::printf("  psql COPY of the same rows: %.3f s\n", copyTime);
    }
    QSqlDatabase::removeDatabase("Scale");
    fs::remove_all(out);
    korvane::logging::Logger::instance().shutdown();
    return 0;
}
