// Results at scale, each figure against a baseline of the same work in the same run:
// - AddNewMeasurementResult over gRPC with 1 000, 10 000 and 100 000 results stored (the
//   look-up indexes made as korvane-ledgerd makes them at start): the time of one add at each
//   size, against the add at 1 000;
// - CSV and PDF exports of the 20 000 stored results a filter chooses, read from the database
//   and written to their files by the results service over gRPC, against COPY of the same rows
//   in the same order into a file, timed in one long-lived database session; the two sides
//   alternate in rounds (default 5, or the number passed), each figure with its median and
//   range. Aims: CSV at most 3 x, PDF at most 3 x;
// - the same exports by 1, 8 and 64 concurrent clients (a channel and a folder each, one export
//   each a round): exported rows a second and the p50/p99 of a call, counting only exports whose
//   file holds every chosen row; reported, no aim.
#include <Poco/Message.h>
#include <Poco/TemporaryFile.h>
#include <QCoreApplication>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "InSessionStatements.h"
#include "AlternatedRounds.h"
#include "MedianTiming.h"
#include "ResultsServiceOnLoopback.h"
#include "logging/Logger.h"
#include "utils/grpc/ClientChannel.h"

namespace {

namespace fs = std::filesystem;
namespace mpb = proto::korvane::ds::measurement;
using Clock = std::chrono::steady_clock;
using Stub = grpc::korvane::vex::measurementresults::MeasurementResultsService::Stub;

constexpr int kExported = 20000;
constexpr int kAddsPerSize = 300;
constexpr double kCsvAim = 3.0;
constexpr double kPdfAim = 3.0;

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

// Every stored result, newest edit first, as the history chooses them.
mpb::ResultFilters everyResult() {
    mpb::ResultFilters filters;
    filters.set_datafrom("2000-01-01T00:00:00+0000");
    filters.set_datato("2099-12-31T23:59:59+0000");
    filters.set_sortbydate(true);
    return filters;
}

// The export of every stored result into the folder, as CSV or PDF.
mpb::ResultsList exportRequest(const fs::path& directory, bool pdf) {
    mpb::ResultsList request;
    request.mutable_resultsavepath()->set_path(directory.string());
    request.set_reportfilename(pdf ? "Pdf_" : "Csv_");
    request.set_generated_by_user("bench");
    *request.mutable_stored_results() = everyResult();
    return request;
}

void exportChosen(Stub& stub, const fs::path& directory, bool pdf) {
    const mpb::ResultsList request = exportRequest(directory, pdf);
    grpc::ClientContext context;
    proto::korvane::ds::status::RequestStatus status;
    const auto call = pdf ? &Stub::ExportReportPDF : &Stub::ExportReportCSV;
    if (!(stub.*call)(&context, request, &status).ok() || !status.successfull()) {
        std::fprintf(stderr, "%s export failed\n", pdf ? "PDF" : "CSV");
        std::abort();
    }
}

// Whether the folder (with the export's own subfolders) holds exactly one export file and it holds every chosen result (a CSV line
// each below its header, or a PDF's whole file); the file is removed.
bool exportHeldEveryRow(const fs::path& directory, bool pdf) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(directory))
        if (entry.is_regular_file()) files.push_back(entry.path());
    bool held = files.size() == 1;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (pdf)
            held = held && text.rfind("%PDF-", 0) == 0 && text.find("%%EOF") != std::string::npos;
        else
            held = held && std::count(text.begin(), text.end(), '\n') >= kExported + 1;
        fs::remove(file);
    }
    return held;
}

struct ClientsFigure {
    double rowsPerSecond = 0;
    double p50Ms = 0;
    double p99Ms = 0;
    int wrong = 0;
};

// One round: every client exports once at the same time, each on a channel and into a folder of
// its own. Rows a second count only the exports whose file held every row.
ClientsFigure exportByClients(const std::string& address, const fs::path& out, int clients, bool pdf) {
    std::vector<double> callMs(clients);
    std::vector<char> right(clients);
    std::vector<std::thread> threads;
    const auto start = Clock::now();
    for (int c = 0; c < clients; ++c)
        threads.emplace_back([&, c] {
            const fs::path directory = out / ("client" + std::to_string(c));
            fs::create_directories(directory);
            auto stub = grpc::korvane::vex::measurementresults::MeasurementResultsService::NewStub(
                korvane::utils::grpc::makeClientChannel(address));
            const mpb::ResultsList request = exportRequest(directory, pdf);
            grpc::ClientContext context;
            proto::korvane::ds::status::RequestStatus status;
            const auto call = pdf ? &Stub::ExportReportPDF : &Stub::ExportReportCSV;
            const auto began = Clock::now();
            const bool ok = ((*stub).*call)(&context, request, &status).ok() && status.successfull();
            callMs[c] = secondsSince(began) * 1000.0;
            right[c] = exportHeldEveryRow(directory, pdf) && ok;
        });
    for (auto& t : threads) t.join();
    const double seconds = secondsSince(start);
    ClientsFigure figure;
    std::sort(callMs.begin(), callMs.end());
    figure.p50Ms = callMs[callMs.size() / 2];
    figure.p99Ms = callMs[std::min(callMs.size() - 1, static_cast<size_t>(callMs.size() * 0.99))];
    const int rightCount = static_cast<int>(std::count(right.begin(), right.end(), 1));
    figure.wrong = clients - rightCount;
    figure.rowsPerSecond = static_cast<double>(rightCount) * kExported / seconds;
    return figure;
}

// The stored results' rows, newest edit first as the export orders them.
const char* const kCopied =
    "SELECT v.* FROM t_MeasurementResults i JOIN t_MeasurementResults_version v ON i.current_version_id = "
    "v.MeasurementResults_version_id ORDER BY v.edited_at_ts DESC, i.MeasurementResults_id DESC";

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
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

        // 20 000 stored results, chosen by a filter and exported as a user exports them.
        database.exec("DELETE FROM t_MeasurementResults_version");
        database.exec("DELETE FROM t_MeasurementResults");
        for (int i = 0; i < kExported; ++i) add(stub, i);
        InSessionStatements session(database.name());
        const std::string copyFile = (out / "copy.csv").string();
        const auto copy = [&] { session.copyToFile(kCopied, "FORMAT csv, HEADER, DELIMITER ';'", copyFile); };
        std::printf("%d stored results exported over gRPC against COPY in a session, median and range (min-max) of "
                    "%d alternated rounds\n",
                    kExported, rounds);
        using korvane::bench::alternatedRounds;
        using korvane::bench::ratioAtMost;
        alternatedRounds("CSV export of the chosen results, against COPY", rounds, [&] { exportChosen(stub, out, false); },
                         copy, ratioAtMost(kCsvAim));
        alternatedRounds("PDF export of the chosen results, against COPY", rounds, [&] { exportChosen(stub, out, true); },
                         copy, ratioAtMost(kPdfAim));
        for (const bool pdf : {false, true})
            for (const int clients : {1, 8, 64}) {
                std::vector<ClientsFigure> figures;
                for (int round = 0; round < rounds; ++round)
                    figures.push_back(exportByClients(service.address(), out, clients, pdf));
                std::sort(figures.begin(), figures.end(),
                          [](const auto& a, const auto& b) { return a.rowsPerSecond < b.rowsPerSecond; });
                const ClientsFigure& median = figures[figures.size() / 2];
                int wrong = 0;
                for (const auto& f : figures) wrong += f.wrong;
                std::printf("%s export by %2d clients: median %.0f rows/s (%.0f-%.0f), call p50 %.1f ms p99 %.1f ms, "
                            "%d rounds, %d wrong exports\n",
                            pdf ? "PDF" : "CSV", clients, median.rowsPerSecond, figures.front().rowsPerSecond,
                            figures.back().rowsPerSecond, median.p50Ms, median.p99Ms, rounds, wrong);
            }
    }
    QSqlDatabase::removeDatabase("Scale");
    fs::remove_all(out);
    korvane::logging::Logger::instance().shutdown();
    return 0;
}
