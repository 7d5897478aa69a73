// The results history and the export of results chosen by the history's filter, at 10 000 and
// 100 000 stored results, on the real results service over gRPC. Each figure alternates the
// program and its baseline in rounds and gives the median and the range of its rounds; the
// baselines run in one long-lived database session, timing only the statement:
// - opening the history (filterListByDate until its first page is shown), aim at most 300 ms;
// - the list call (a page with its count, and the whole list as old callers ask) against the
//   same statements in the session, aim at most 1.5 x;
// - CSV and PDF export of every result the filter matches, in one call each, against COPY of
//   the same rows in the same order (newest edit first) into a file: CSV at most 3 x, PDF at
//   most 3 x at 10 000 and 4 x at 100 000; the export the history's tap makes (select every
//   match, export: PDF, CSV and JSON of the selection, from the controller call to the files on
//   disk) is held to the PDF's aim, as its exports run together;
// - libharu alone drawing the same table to a file (no database, no messages), against the same
//   COPY, to show what the library itself costs of the PDF export; and the PDF's read alone
//   beside PostgreSQL's own time for it (EXPLAIN ANALYZE), the export's other floor.
// Pass a number of rounds per figure (default 5) and, after it, one number of stored results to
// run at that size alone.
#include <Poco/Message.h>
#include <Poco/TemporaryFile.h>
#include <QCoreApplication>
#include <QEventLoop>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "InSessionStatements.h"
#include "AlternatedRounds.h"
#include "MedianTiming.h"
#include "PdfTableAlone.h"
#include "ResultsServiceOnLoopback.h"
#include "constants/ExportNames.h"
#include "constants/ReportTemperatureUnit.h"
#include "export/StoredResultsTable.h"
#include "frontend/clients/VexMeasurementResultsServiceClient.h"
#include "frontend/measurement/MeasurementExportController.h"
#include "frontend/measurement/MeasurementPdfReport.h"
#include "frontend/results/ResultsController.h"
#include "helpers/MeasurementResultsPayload.h"
#include "logging/Logger.h"

namespace {

namespace fs = std::filesystem;
namespace mpb = proto::korvane::ds::measurement;
using Stub = grpc::korvane::vex::measurementresults::MeasurementResultsService::Stub;
using korvane::dblayer::DbMeasurementResultsManagement;

constexpr double kOpenAimMs = 300.0;
constexpr double kListAim = 1.5;
constexpr double kExportAim = 3.0;
constexpr double kPdfAimAtLarge = 4.0;  // from 100 000 results
const char* const kFrom = "2024-01-01T00:00:00+0000";
const char* const kTo = "2026-12-31T23:59:59+0000";

std::string payload() {
    mpb::MeasurementResults m;
    m.set_comment("taken at the upper weir");
    auto* r = m.add_result();
    r->set_deviceserial("DEV1");
    r->set_autoreadenddatetime("2024-01-31T14:25:30Z");
    r->set_sensortype("pH");
    r->set_sensorname("probe");
    r->set_serialnumber("S1");
    r->set_measuredmode("pH");
    r->set_measuredvalue("7.01");
    r->set_measuredunit("pH");
    r->set_measuredtemperature("25.0");
    return korvane::vex::ConvertMeasurementResultsToPayloadJson(m);
}

void store(BenchDatabase& database, int count) {
    database.exec("DELETE FROM t_MeasurementResults_version");
    database.exec("DELETE FROM t_MeasurementResults");
    const QString at = "to_char(timestamp '2024-01-01' + g * interval '1 minute', 'YYYY-MM-DD\"T\"HH24:MI:SS') || '+0000'";
    database.exec(QString("INSERT INTO t_MeasurementResults (MeasurementResults_id, current_version_id, "
                          "created_by_user_uuid, created_at_ts) SELECT '{' || md5('i' || g)::uuid || '}', '{' || "
                          "md5('v' || g)::uuid || '}', '{' || md5('u')::uuid || '}', %2 FROM generate_series(1, %1) g")
                      .arg(count)
                      .arg(at));
    QString json = QString::fromStdString(payload());
    json.replace("'", "''");
    database.exec(QString("INSERT INTO t_MeasurementResults_version (MeasurementResults_version_id, version, "
                          "edited_by_user_uuid, edited_at_ts, results_value, username, method_name, sample_id, "
                          "MeasurementResults_id) SELECT '{' || md5('v' || g)::uuid || '}', '1', '{' || md5('u')::uuid "
                          "|| '}', %2, '%3', 'user' || (g % 7), 'Free_Measurement', 'sample ' || g, '{' || md5('i' || "
                          "g)::uuid || '}' FROM generate_series(1, %1) g")
                      .arg(count)
                      .arg(at, json));
    database.exec("ANALYZE t_MeasurementResults");
    database.exec("ANALYZE t_MeasurementResults_version");
}

// The PDF table's cell texts of the rows store() wrote, newest first.
std::vector<std::vector<std::string>> tableCells(int count) {
    mpb::MeasurementResultsResponse parsed;
    korvane::vex::ConvertPayloadJsonToMeasurementResults(payload(), parsed);
    mpb::MeasurementResults record = parsed.measurementresults();
    const bool fahrenheit = korvane::constants::ReportTemperatureUnit();
    std::vector<std::vector<std::string>> cells;
    for (int g = count; g >= 1; --g) {
        record.set_username("user" + std::to_string(g % 7));
        record.set_sample_id("sample " + std::to_string(g));
        for (auto& row : korvane::report::storedResultRows(record, fahrenheit)) cells.push_back(std::move(row));
    }
    return cells;
}

// The history's filter: newest first, the whole window.
mpb::ResultFilters historyFilter() {
    mpb::ResultFilters filters;
    filters.set_datafrom(kFrom);
    filters.set_datato(kTo);
    filters.set_sortbydate(true);
    return filters;
}

// A statement with the filter's values written in, as the session is given it.
QString literal(QString sql, const mpb::ResultFilters& filters) {
    sql.replace(":start_date", QString("'%1'").arg(QString::fromStdString(filters.datafrom())));
    sql.replace(":end_date", QString("'%1'").arg(QString::fromStdString(filters.datato())));
    sql.replace(":page_limit", QString::number(filters.page_limit()));
    sql.replace(":page_offset", QString::number(filters.page_offset()));
    return sql;
}

// The server's own time for the statement: the execution time EXPLAIN ANALYZE gives.
double serverMilliseconds(InSessionStatements& session, const QString& statement) {
    const std::string plan = session.text("EXPLAIN (ANALYZE, TIMING OFF) " + statement.toStdString());
    const QRegularExpressionMatch found =
        QRegularExpression("Execution Time: ([0-9.]+) ms").match(QString::fromStdString(plan));
    return found.hasMatch() ? found.captured(1).toDouble() : 0;
}

mpb::UniqueRsultsListResponse list(Stub& stub, const mpb::ResultFilters& filters) {
    grpc::ClientContext context;
    mpb::UniqueRsultsListResponse reply;
    if (!stub.GetFilterMeasurementResult(&context, filters, &reply).ok() || !reply.status().successfull()) std::abort();
    return reply;
}

using ExportCall = grpc::Status (Stub::*)(grpc::ClientContext*, const mpb::ResultsList&,
                                          proto::korvane::ds::status::RequestStatus*);

void exportByFilter(Stub& stub, ExportCall call, const fs::path& out, const mpb::ResultFilters& filters) {
    mpb::ResultsList request;
    request.mutable_resultsavepath()->set_path(out.string());
    request.set_reportfilename("Chosen_");
    request.set_generated_by_user("bench");
    *request.mutable_stored_results() = filters;
    grpc::ClientContext context;
    proto::korvane::ds::status::RequestStatus status;
    if (!(stub.*call)(&context, request, &status).ok() || !status.successfull()) {
        std::fprintf(stderr, "export failed: %s\n", status.error().text().c_str());
        std::abort();
    }
}

// The export's read of every match on a layer of its own, the rows made into messages and dropped.
void readEveryMatch(DbMeasurementResultsManagement& reader, const mpb::ResultFilters& filters) {
    proto::korvane::ds::status::RequestStatus status;
    reader.ReadFilteredMeasurementResults(
        filters, [](DbMeasurementResultsManagement::Batch&&) {}, &status, DbMeasurementResultsManagement::MethodChoice::AllBut,
        korvane::constants::OXYGEN_UPTAKE_METHOD_NAME);
    if (!status.successfull()) std::abort();
}

// The history's tap: every match chosen, then the export to one target until it finished.
void exportFromTheTap(ResultsController& results, korvane::sensor::MeasurementExportController& exporter,
                      const fs::path& out) {
    results.selectAllResults();
    QEventLoop loop;
    QVariantMap answer;
    QObject::connect(&exporter, &korvane::sensor::MeasurementExportController::exportFinished, &loop,
                     [&](const QVariantMap& finished) {
                         answer = finished;
                         loop.quit();
                     });
    exporter.exportToLocations(QStringList{QString::fromStdString(out.string())},
                               korvane::sensor::MeasurementExportController::ReportType::Historical_Measurement_Type);
    loop.exec();
    if (!answer.value("status").toBool()) {
        std::fprintf(stderr, "the export from the tap failed\n");
        std::abort();
    }
    results.unselectAll();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    Poco::TemporaryFile logDirectory;
    logDirectory.createDirectories();
    korvane::logging::Logger::instance().initialize("historyscalebench", logDirectory.path(), false,
                                                    Poco::Message::PRIO_WARNING, Poco::Message::PRIO_WARNING, "10 M",
                                                    "2", logDirectory.path(), "");
    const fs::path out = fs::temp_directory_path() / ("history-scale-bench-" + std::to_string(::getpid()));
    fs::create_directories(out);
    ::setenv("KORVANE_STORAGE_ROOT", out.c_str(), 1);
    {
        BenchDatabase database("history_scale_bench");
        ResultsServiceOnLoopback service(database, "History", "History scale bench", true);
        if (!service.ready()) return 1;
        Stub& stub = service.stub();
        DbMeasurementResultsManagement reader(
            std::make_unique<QSqlDatabase>(QSqlDatabase::cloneDatabase(database.connection(), "HistoryRead")));
        ResultsController controller(nullptr, nullptr, nullptr, nullptr, nullptr, service.address());
        korvane::sensor::MeasurementExportDependencies dependencies;
        dependencies.resultSelection = &controller;
        dependencies.report = std::make_shared<korvane::sensor::MeasurementPdfReport>(nullptr, nullptr);
        dependencies.currentUserName = [] { return QString("bench"); };
        dependencies.resultsClient = std::make_shared<VexMeasurementResultsServiceClient>(service.address());
        korvane::sensor::MeasurementExportController exporter(std::move(dependencies));
        const QVariantMap options{{"startDate", "1.1.2024"}, {"endDate", "31.12.2026"}, {"sortDate", true}};

        InSessionStatements session(database.name());
        using korvane::bench::alternatedRounds;
        using korvane::bench::noAim;
        using korvane::bench::ratioAtMost;
        std::printf("Results history and exports, median and range (min-max) of %d alternated rounds\n", rounds);
        std::vector<int> sizes{10000, 100000};
        if (argc > 2) sizes = {std::max(1, std::atoi(argv[2]))};
        for (int stored : sizes) {
            store(database, stored);
            auto page = historyFilter();
            page.set_page_limit(controller.numberOfResultsPerPage());
            const auto whole = historyFilter();
            if (list(stub, page).total_count() != static_cast<unsigned>(stored)) {
                std::fprintf(stderr, "the filter does not count %d results\n", stored);
                return 1;
            }
            std::printf("%d stored results\n", stored);
            const std::string pageCount = literal(DbMeasurementResultsManagement::countStatement(page), page).toStdString();
            const std::string pageRows = literal(DbMeasurementResultsManagement::filterStatement(page), page).toStdString();
            const auto pageInSession = [&] {
                session.run(pageCount);
                session.run(pageRows);
            };
            alternatedRounds("opening the history (first page shown), against the page in a session", rounds,
                             [&] { controller.filterListByDate(options); }, pageInSession, ratioAtMost(0, kOpenAimMs));
            if (controller.results()->rowCount() != 100 || controller.getMaxNumberOfResults() != stored) {
                std::fprintf(stderr, "the history did not show its first page\n");
                return 1;
            }
            alternatedRounds("list call, one page and its count, against the same in a session", rounds,
                             [&] { list(stub, page); }, pageInSession, ratioAtMost(kListAim));
            const std::string wholeRows = literal(DbMeasurementResultsManagement::filterStatement(whole), whole).toStdString();
            alternatedRounds("list call, every id (old callers), against the same in a session", rounds,
                             [&] { list(stub, whole); }, [&] { session.run(wholeRows); }, ratioAtMost(kListAim));

            // COPY of the rows the export reads, newest edit first as the export orders them.
            const std::string copied =
                "SELECT v.* FROM t_MeasurementResults i JOIN t_MeasurementResults_version v ON i.current_version_id = "
                "v.MeasurementResults_version_id ORDER BY v.edited_at_ts DESC, i.MeasurementResults_id DESC";
            const QString read =
                literal(DbMeasurementResultsManagement::readStatement(whole, DbMeasurementResultsManagement::MethodChoice::AllBut),
                        whole)
                    .replace(":method", QString("'%1'").arg(QString::fromStdString(korvane::constants::OXYGEN_UPTAKE_METHOD_NAME)));
            const std::string copyFile = (out / "copy.csv").string();
            const auto copy = [&] { session.copyToFile(copied, "FORMAT csv, HEADER, DELIMITER ';'", copyFile); };
            const double pdfAim = stored >= 100000 ? kPdfAimAtLarge : kExportAim;
            alternatedRounds("CSV export of every match, one call, against COPY", rounds,
                             [&] { exportByFilter(stub, &Stub::ExportReportCSV, out, whole); }, copy, ratioAtMost(kExportAim));
            const auto pdf = alternatedRounds("PDF export of every match, one call, against COPY", rounds,
                                              [&] { exportByFilter(stub, &Stub::ExportReportPDF, out, whole); }, copy,
                                              ratioAtMost(pdfAim));
            std::vector<double> server;
            for (int i = 0; i < 3; ++i) server.push_back(serverMilliseconds(session, read));
            std::sort(server.begin(), server.end());
            alternatedRounds("the PDF's read alone, rows into messages, against COPY", rounds,
                             [&] { readEveryMatch(reader, whole); }, copy, noAim());
            std::printf("  the read's own time in PostgreSQL (EXPLAIN ANALYZE): %.1f ms\n", server[1]);
            const auto cells = tableCells(stored);
            const auto alone = alternatedRounds(
                "libharu alone, the same PDF table, against COPY", rounds,
                [&] {
                    if (!drawTableWithLibharuAlone(cells, "Measurement results", (out / "alone.pdf").string())) std::abort();
                },
                copy, noAim());
            std::printf("  the PDF export against libharu alone: ratio %.2f\n", pdf.program.median() / alone.program.median());
            alternatedRounds("tap to files: every match, PDF + CSV + JSON, against COPY", rounds,
                             [&] { exportFromTheTap(controller, exporter, out); }, copy, ratioAtMost(pdfAim));
        }
    }
    QSqlDatabase::removeDatabase("History");
    QSqlDatabase::removeDatabase("HistoryRead");
    fs::remove_all(out);
    korvane::logging::Logger::instance().shutdown();
    return 0;
}
