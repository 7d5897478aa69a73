// Exports and lists beyond gRPC's default 4 MiB message, and exports of stored results chosen
// by a filter, over a real loopback channel made as every client of the system makes it.
#include "EntityTables.h"
#include "PdfProbe.h"
#include "dbschema/LookupIndexes.h"
#include "UnaryCall.h"
#include "grpcserver/GrpcHost.h"
#include "measurementresults/VexMeasurementResultsServiceImpl.h"
#include "utils/DateTimeUtils.h"
#include "utils/grpc/ClientChannel.h"
#include "utils/grpc/MessageLimits.h"

#include <QSqlQuery>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <cmath>
#include <fstream>
#include <map>
#include <regex>

namespace fs = std::filesystem;
namespace mpb = proto::korvane::ds::measurement;
using korvane::dblayer::DbMeasurementResultsManagement;
using korvane::entitytest::runSql;
using korvane::vex::measurementresults::MeasurementResultsManager;
using Stub = grpc::korvane::vex::measurementresults::MeasurementResultsService::Stub;

namespace {

// Qt registers connections by name for the whole process, so SetUp's clone and TearDown's
// removeDatabase have to use this same name.
const char* const CONNECTION = "LargeExport";
// 4 MiB spread over 20000 entries is about 210 bytes a result. Shortening the texts in phResult
// can therefore pull the CSV request below the limit it has to exceed, which the size assertion in
// the first test would report.
constexpr int kExported = 20000;
// 4 MiB over 100000 entries is about 42 bytes each, and a UUID in braces already takes 38
// characters of that.
constexpr int kListed = 100000;

// Gives each test a manager, a gRPC host and a client stub of its own, on a database that the
// whole suite shares. Results go in through the stub or by plain SQL, exports land below root, and
// the tests read the files back. As both the tables and the folder name are reused, TearDown has
// to empty them.
class LargeExport : public korvane::entitytest::EntityDb {
protected:
    // Runs once for the suite, so the indexes exist before the first row is stored, and rows stay
    // from test to test unless TearDown deletes them.
    static void SetUpTestSuite() {
        createDatabase("large_export");
        QSqlDatabase db = pg->database();
        ASSERT_TRUE(korvane::tessaro::dblayer::ensureLookupIndexes(db));  // as korvane-ledgerd makes them
    }
    void SetUp() override {
        EntityDb::SetUp();
        // The process id keeps test processes running side by side apart. Tests within one process
        // get the same path one after the other.
        root = fs::temp_directory_path() / ("large-export-" + std::to_string(::getpid()));
        fs::create_directories(root / "stick");
        ::setenv("KORVANE_STORAGE_ROOT", (root / "stick").c_str(), 1);
        // The data layer gets an open connection under a separate name and takes ownership of it,
        // while the fixture goes on using db for its direct SQL.
        auto connection = std::make_unique<QSqlDatabase>(QSqlDatabase::cloneDatabase(db, CONNECTION));
        ASSERT_TRUE(connection->open());
        auto layer = std::make_shared<DbMeasurementResultsManagement>(std::move(connection));
        // The manager's three other collaborators are null, so a test added here can use only
        // those calls that work without them.
        manager = std::make_shared<MeasurementResultsManager>(layer, nullptr, nullptr, nullptr);
        host = std::make_shared<korvane::grpcserver::GrpcHost>(korvane::grpcserver::GrpcHostSettings{"Large export"});
        host->addService(std::make_shared<VexMeasurementResultsServiceImpl>(manager, false));
        // Has to succeed before the next line, which asks the host for the address to connect to.
        ASSERT_TRUE(host->initialize());
        // The client's message limits come from makeClientChannel. A channel with gRPC's defaults
        // would refuse to receive an answer above 4 MiB, so building one by hand here would break
        // the test that lists 100000 ids.
        stub = grpc::korvane::vex::measurementresults::MeasurementResultsService::NewStub(korvane::utils::grpc::makeClientChannel(host->address()));
    }
    // Undoes SetUp from the outside in: the host stops first so that no call is still using the
    // manager, then the manager is dropped, and only then is the connection name removed, because
    // Qt expects no user of a connection to be left at that point.
    void TearDown() override {
        host->uninitialize();
        manager.reset();
        QSqlDatabase::removeDatabase(CONNECTION);
        ::unsetenv("KORVANE_STORAGE_ROOT");
        fs::remove_all(root);
        // Several tests export whatever is stored and compare exact row counts, so a row left
        // behind here would make a later test fail.
        runSql(db, "DELETE FROM t_MeasurementResults_version");
        runSql(db, "DELETE FROM t_MeasurementResults");
    }
    // Fills in just the target folder, the file name and the user. The caller adds what to export,
    // either packed entries or a filter for stored results, or both.
    mpb::ResultsList request(const std::string& name) const {
        mpb::ResultsList list;
        list.mutable_resultsavepath()->set_path((root / "stick").string());
        list.set_reportfilename(name);
        list.set_generated_by_user("Erika Muster");
        return list;
    }
    // The only file of the report folder with the extension.
    fs::path written(const std::string& extension) const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::recursive_directory_iterator(root / "stick"))
            if (entry.path().extension() == extension) found.push_back(entry.path());
        // Google Test's ASSERT macros cannot be used in a function that returns a value, so a
        // wrong count is recorded and the test runs on, with an empty path if nothing was found. A
        // test exporting the same type twice has to remove the first file in between.
        EXPECT_EQ(found.size(), 1u);
        return found.empty() ? fs::path() : found.front();
    }

    // Parent of the export folder "stick"; TearDown deletes the whole tree.
    fs::path root;
    // Shared with the service that SetUp adds to the host.
    std::shared_ptr<MeasurementResultsManager> manager;
    std::shared_ptr<korvane::grpcserver::GrpcHost> host;
    std::unique_ptr<Stub> stub;
};

// Builds a complete pH result in which only the sample id depends on the index; tests change
// single fields of it for their special cases. The ids sort as text, so "river sample 10" comes
// before "river sample 2".
mpb::MeasurementResults phResult(int index) {
    mpb::MeasurementResults m;
    m.set_username("ada");
    m.set_sample_id("river sample " + std::to_string(index));
    m.set_comment("taken at the upper weir, second bottle of the morning round");
    // These CSV settings travel inside the result itself. The filter test clears them before
    // storing and then expects a tab after the sample id.
    m.mutable_csv_export()->set_separator(";");
    m.mutable_csv_export()->set_decimalpoint(",");
    auto* r = m.add_result();
    r->set_deviceserial("DEV-000123456");
    // The export tests expect this instant as 2024-01-31T14:25:30+00:00 in the CSV and as
    // 2024-01-31 14:25 in the PDF.
    r->set_autoreadenddatetime("2024-01-31T14:25:30Z");
    r->set_sensortype("pH");
    r->set_sensorname("pH probe with temperature");
    r->set_serialnumber("P-000987654");
    r->set_measuredmode("pH");
    r->set_measuredvalue("7.01");
    r->set_measuredunit("pH");
    // The field is text, not a number, which is why later tests can store values such as "n/a" or
    // "nan" in it.
    r->set_measuredtemperature("25.0");
    return m;
}

TEST_F(LargeExport, TwentyThousandResultsGoToCsvAndPdfInOneRequestEach) {
    auto csv = request("Results_");
    // For CSV each result is packed into an entry of its own, unlike the PDF request below.
    for (int i = 0; i < kExported; ++i) csv.add_genericrequest()->mutable_data()->PackFrom(phResult(i));
    // The two bounds show that the request is too large for gRPC's default yet within the system's
    // own limit, so a failing call cannot be blamed on a request that is simply too big.
    ASSERT_GT(csv.ByteSizeLong(), 4u * 1024 * 1024);
    ASSERT_LT(csv.ByteSizeLong(), static_cast<size_t>(korvane::utils::grpc::MAX_MESSAGE_BYTES));
    const auto csvStatus = korvane::testsupport::unaryCall(*stub, &Stub::ExportReportCSV, csv);
    ASSERT_TRUE(csvStatus.successfull()) << csvStatus.DebugString();
    std::ifstream file(written(".csv"));
    int lines = 0;
    for (std::string line; std::getline(file, line);) ++lines;
    EXPECT_EQ(lines, kExported + 1);  // the header and one row a result

    // The PDF request has a single entry, which holds one column list with three rows for each
    // result, 60000 rows in total.
    auto pdf = request("Report_");
    mpb::PrintStandardColumnList print;
    print.set_single_report_title("Results");
    for (int i = 0; i < kExported; ++i) {  // a result's block: its sample, its value, its sensor
        auto* title = print.add_standard_columns();
        title->set_bold_text(true);
        title->set_column_one("river sample " + std::to_string(i) + " taken at the upper weir");
        title->set_column_two("2024-01-31 14:25:30");
        auto* value = print.add_standard_columns();
        value->set_column_one("pH");
        value->set_column_two("7.01 pH");
        value->set_column_three("25.0 \u00B0C");
        value->set_column_four("stable");
        auto* sensor = print.add_standard_columns();
        sensor->set_column_one("pH probe with temperature");
        sensor->set_column_two("P-000987654");
        sensor->set_column_three("ada");
    }
    pdf.add_genericrequest()->mutable_data()->PackFrom(print);
    const auto pdfStatus = korvane::testsupport::unaryCall(*stub, &Stub::ExportReportPDF, pdf);
    ASSERT_TRUE(pdfStatus.successfull()) << pdfStatus.DebugString();
    // A rough floor of five bytes a result; it tells a filled report from an almost empty one
    // without depending on the exact layout.
    EXPECT_GT(fs::file_size(written(".pdf")), 100000u);
}

TEST_F(LargeExport, ResultsChosenByAFilterAreReadAndExportedInOneCall) {
    constexpr int kStored = 300;
    for (int i = 0; i < kStored; ++i) {
        mpb::AddMeasurementResults add;
        *add.mutable_measurementresults() = phResult(i);
        add.mutable_measurementresults()->clear_csv_export();  // the settings in force apply
        ASSERT_TRUE(korvane::testsupport::unaryCall(*stub, &Stub::AddNewMeasurementResult, add).status().successfull());
    }
    mpb::ResultFilters matching;
    // An end date far in the future, so that the date range does not shut out results stored
    // during the test.
    matching.set_datato("2100-01-01T00:00:00+0000");
    // In text order the matches run 1, 10, 100 to 109, 11, 110 and so on up to 199, which is why
    // the checks below expect sample 1 first and sample 199 last.
    matching.set_sortbysampleid(true);
    matching.set_ascsort(true);
    matching.set_searchtext("sample 1");  // 1, 10-19, 100-199: 111 results
    matching.set_page_limit(5);           // a page of the screen does not narrow an export

    // An entry sent along is written first, then the stored ones in the list's order.
    auto csv = request("Chosen_");
    csv.add_genericrequest()->mutable_data()->PackFrom(phResult(9999));
    *csv.mutable_stored_results() = matching;
    const auto status = korvane::testsupport::unaryCall(*stub, &Stub::ExportReportCSV, csv);
    ASSERT_TRUE(status.successfull()) << status.DebugString();
    std::ifstream file(written(".csv"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    // The header, the entry sent along and the 111 stored matches. It must be fatal, as the lines
    // are indexed next.
    ASSERT_EQ(lines.size(), 1u + 1u + 111u);
    EXPECT_NE(lines[1].find("river sample 9999"), std::string::npos) << lines[1];
    // The tab right after the 1 tells sample 1 from samples 10 to 19 and 100 to 199, which begin
    // with the same text.
    EXPECT_NE(lines[2].find("river sample 1\t"), std::string::npos) << lines[2];
    EXPECT_NE(lines.back().find("river sample 199"), std::string::npos) << lines.back();
    // The checks below demand a folder without a single regular file, so the successful export has
    // to go first.
    fs::remove(written(".csv"));

    struct Refused {
        const char* name;
        mpb::ResultFilters filters;
    };
    // Each refused filter is a copy of the one that has just worked with its data type, start date
    // or sort key changed, so the refusal can be put down to that change.
    auto calibrations = matching;
    calibrations.set_datatype(1);
    auto badDate = matching;
    badDate.set_datafrom("no date");
    auto badSort = matching;
    badSort.set_sortbysampleid(false);
    badSort.set_sortbyserialno(true);
    for (const Refused& c : {Refused{"calibration results", calibrations}, Refused{"a date that is no date", badDate},
                             Refused{"a sort key results lack", badSort}}) {
        SCOPED_TRACE(c.name);
        auto refused = request("Refused_");
        *refused.mutable_stored_results() = c.filters;
        // The three calls share one signature, so their member pointers fit in one list, and each
        // filter is tried with each export format.
        for (auto rpc : {&Stub::ExportReportCSV, &Stub::ExportReportPDF, &Stub::ExportReportJSON})
            EXPECT_FALSE(korvane::testsupport::unaryCall(*stub, rpc, refused).successfull());
        // Looks for regular files only, since a refused export may leave folders behind but not a
        // partly written report.
        for (const auto& entry : fs::recursive_directory_iterator(root / "stick"))
            EXPECT_FALSE(entry.is_regular_file()) << entry.path();
    }
}

// A gRPC client or an import may store any text as the measured temperature: such a result is
// written with an empty temperature cell beside the others.
TEST_F(LargeExport, StoredResultsWithoutATemperatureNumberGiveEmptyCellsBesideTheOthers) {
    // The position in this list is also the sample number and, with single digits sorted as text,
    // the row in the file. Only index 2 holds a number.
    const std::vector<std::string> temperatures{"", "n/a", "25.0", " "};
    for (std::size_t i = 0; i < temperatures.size(); ++i) {
        mpb::AddMeasurementResults add;
        *add.mutable_measurementresults() = phResult(static_cast<int>(i));
        add.mutable_measurementresults()->mutable_result(0)->set_measuredtemperature(temperatures[i]);
        ASSERT_TRUE(korvane::testsupport::unaryCall(*stub, &Stub::AddNewMeasurementResult, add).status().successfull());
    }
    mpb::ResultFilters all;
    all.set_datato("2100-01-01T00:00:00+0000");
    all.set_sortbysampleid(true);
    all.set_ascsort(true);
    auto csv = request("Temperatures_");
    *csv.mutable_stored_results() = all;
    const auto status = korvane::testsupport::unaryCall(*stub, &Stub::ExportReportCSV, csv);
    ASSERT_TRUE(status.successfull()) << status.DebugString();
    std::ifstream file(written(".csv"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    // A result without a usable temperature must still get its row: four results and the header
    // make five lines.
    ASSERT_EQ(lines.size(), 1u + temperatures.size());
    const std::string header = "Serial number(device)";
    // Takes the separator from the file itself, as the character that follows this column title,
    // so the test does not depend on the CSV settings in force.
    const char separator = lines[0][lines[0].find(header) + header.size()];
    for (std::size_t i = 0; i < temperatures.size(); ++i) {
        SCOPED_TRACE(temperatures[i]);
        const std::string& line = lines[1 + i];
        EXPECT_NE(line.find("river sample " + std::to_string(i)), std::string::npos) << line;
        const QStringList cells = QString::fromStdString(line).split(QChar(separator));
        // Cells 8 and 9 are read below, so at least ten are needed.
        ASSERT_GT(cells.size(), 9) << line;
        QString temperature = cells[8];
        // Reduces the cell to its bare number: zero-width spaces and quotes go, and a decimal
        // comma becomes a point, so "25,0" in quotes compares as 25.0.
        temperature.remove(QChar(0x200B)).remove('"').replace(',', '.');
        EXPECT_EQ(temperature, i == 2 ? "25.0" : "") << line;
        // The unit stands in a cell of its own and is expected even where the temperature beside
        // it is empty.
        EXPECT_EQ(cells[9], QString::fromUtf8("\u00B0C")) << line;
    }
}

// Results as a gRPC client may store them, through the CSV and the PDF table alike: a temperature
// that is no finite number gives an empty CSV cell and "-" in the PDF, beside the others; any
// finite one is printed, also outside the range of pH and ORP sensors; a result without an
// AutoRead end time is dated by the creation time stored with it.
TEST_F(LargeExport, StoredResultsPrintFiniteTemperaturesAndTheirStoredTimeWithoutAnEndTime) {
    // Pairs of the stored text and the text expected in the CSV. 1e999 is too large for a double
    // and so counts as not finite, and -40 shows that one decimal is added.
    const std::vector<std::pair<std::string, std::string>> temperatures{
        {"25.0", "25.0"}, {"nan", ""}, {"inf", ""}, {"1e999", ""}, {"130.5", "130.5"}, {"-40", "-40.0"}, {"21.5", "21.5"}};
    // The last entry, index 6, is the one stored without an end time.
    const std::size_t undated = temperatures.size() - 1;
    for (std::size_t i = 0; i < temperatures.size(); ++i) {
        mpb::AddMeasurementResults add;
        auto& results = *add.mutable_measurementresults() = phResult(static_cast<int>(i));
        // An id without spaces is a single word in the PDF, so findWords can locate the row by it.
        // T0 to T6 also sort in the order of the list.
        results.set_sample_id("T" + std::to_string(i));
        results.mutable_result(0)->set_measuredtemperature(temperatures[i].first);
        if (i == undated) results.mutable_result(0)->clear_autoreadenddatetime();
        ASSERT_TRUE(korvane::testsupport::unaryCall(*stub, &Stub::AddNewMeasurementResult, add).status().successfull());
    }
    QSqlQuery created(db);
    // The creation time belongs to the result but the sample id to its version, hence the join
    // through the current version.
    ASSERT_TRUE(created.exec("SELECT i.created_at_ts FROM t_MeasurementResults i JOIN t_MeasurementResults_version v "
                             "ON i.current_version_id = v.MeasurementResults_version_id WHERE v.sample_id = 'T" +
                             QString::number(undated) + "'"));
    ASSERT_TRUE(created.next());
    const std::string storedTime = korvane::utils::toUtcIsoDateTime(created.value(0).toString()).toStdString();
    // Without this check, a stored time that cannot be converted could match the same error text
    // in the export, and the test would pass.
    ASSERT_NE(storedTime, "Invalid datetime");
    // The six dated rows share phResult's end time; only the undated row expects the creation time
    // read from the database.
    std::vector<std::string> times(temperatures.size(), "2024-01-31T14:25:30+00:00");
    times[undated] = storedTime;

    mpb::ResultFilters all;
    all.set_datato("2100-01-01T00:00:00+0000");
    all.set_sortbysampleid(true);
    all.set_ascsort(true);
    auto csv = request("Stored_");
    *csv.mutable_stored_results() = all;
    ASSERT_TRUE(korvane::testsupport::unaryCall(*stub, &Stub::ExportReportCSV, csv).successfull());
    std::ifstream file(written(".csv"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 1u + temperatures.size());
    const std::string header = "Serial number(device)";
    const char separator = lines[0][lines[0].find(header) + header.size()];

    auto pdf = request("Stored_");
    *pdf.mutable_stored_results() = all;
    ASSERT_TRUE(korvane::testsupport::unaryCall(*stub, &Stub::ExportReportPDF, pdf).successfull());
    const auto words = korvane::report::test::readWords(written(".pdf").string());

    for (std::size_t i = 0; i < temperatures.size(); ++i) {
        const auto& [stored, printed] = temperatures[i];
        SCOPED_TRACE(stored);
        QStringList cells = QString::fromStdString(lines[1 + i]).split(QChar(separator));
        ASSERT_GT(cells.size(), 9) << lines[1 + i];
        EXPECT_EQ(cells[1].toStdString(), times[i]);
        QString temperature = cells[8];
        temperature.remove(QChar(0x200B)).remove('"').replace(',', '.');
        EXPECT_EQ(temperature.toStdString(), printed);

        // Exactly one hit is required, because the position of this word decides which line of the
        // PDF is checked.
        const auto sample = korvane::report::test::findWords(words, "T" + std::to_string(i));
        ASSERT_EQ(sample.size(), 1u);
        // Fetches the whole printed line the sample id stands on, so that its start and its end
        // can be compared with the expected time and temperature.
        const std::string row = korvane::report::test::lineAt(
            words, sample[0].page, korvane::report::test::baselineOf(sample[0], sample[0].top - sample[0].bottom));
        // The first 16 characters are the date, hour and minute: 2024-01-31T14:25 becomes
        // 2024-01-31 14:25 once the T at index 10 is replaced.
        std::string minute = times[i].substr(0, 16);
        minute[10] = ' ';
        // rfind with position 0 tests for a prefix. The space after the minute makes sure that no
        // seconds follow.
        EXPECT_EQ(row.rfind(minute + " ", 0), 0u) << row;
        // The leading space makes the dash or the number a word of its own, so a longer value that
        // merely ends in the same characters does not pass.
        const std::string end = " " + (printed.empty() ? std::string("-") : printed + " \u00B0C");
        EXPECT_TRUE(row.size() > end.size() && row.compare(row.size() - end.size(), end.size(), end) == 0) << row;
    }
}

TEST_F(LargeExport, ResultsChosenByAFilterPrintAsATableAndOxygenUptakeRunsGoToJsonAlone) {
    constexpr int kStored = 120;  // over three pages of table rows
    // Indexes 0 to 119 are plain pH results; 120 and 121 become the oxygen-uptake runs.
    for (int i = 0; i < kStored + 2; ++i) {
        mpb::AddMeasurementResults add;
        *add.mutable_measurementresults() = phResult(i);
        if (i >= kStored) {  // oxygen-uptake runs carry no measured temperature
            add.mutable_measurementresults()->set_methodname("Our and Sour");
            add.mutable_measurementresults()->mutable_result(0)->clear_measuredtemperature();
        }
        ASSERT_TRUE(korvane::testsupport::unaryCall(*stub, &Stub::AddNewMeasurementResult, add).status().successfull());
    }
    mpb::ResultFilters every;
    every.set_datato("2100-01-01T00:00:00+0000");
    every.set_sortbydate(true);
    // Counts files where written() would insist on exactly one, as the JSON export is expected to
    // give two and later none in addition.
    const auto count = [&](const std::string& extension) {
        int files = 0;
        for (const auto& entry : fs::recursive_directory_iterator(root / "stick"))
            files += entry.path().extension() == extension;
        return files;
    };

    auto pdf = request("Chosen_");
    *pdf.mutable_stored_results() = every;
    pdf.mutable_stored_results_table()->set_title("Messergebnisse");
    ASSERT_TRUE(korvane::testsupport::unaryCall(*stub, &Stub::ExportReportPDF, pdf).successfull());
    std::ifstream in(written(".pdf"), std::ios::binary);
    const std::string document((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int pages = 0;
    // "/Type /Page" is also the start of "/Type /Pages", the node of the page tree, so a hit
    // counts only if the 12 characters from there are not that longer name. Moving on by one after
    // each hit keeps the search from finding the same place again.
    for (std::size_t at = 0; (at = document.find("/Type /Page", at)) != std::string::npos; ++at)
        pages += document.compare(at, 12, "/Type /Pages") != 0;
    EXPECT_GE(pages, 3);
    // The upper bound catches a layout that wastes space: 120 rows on at most 8 pages are 15 or
    // more a page on average.
    EXPECT_LE(pages, 8);
    // This searches the raw bytes of the file, so it holds only while the title stands there as
    // plain, uncompressed text.
    EXPECT_NE(document.find("Messergebnisse"), std::string::npos);

    auto csv = request("Chosen_");
    *csv.mutable_stored_results() = every;
    ASSERT_TRUE(korvane::testsupport::unaryCall(*stub, &Stub::ExportReportCSV, csv).successfull());
    std::ifstream file(written(".csv"));
    int lines = 0;
    for (std::string line; std::getline(file, line);) ++lines;
    // The filter matches 122 results, but the two oxygen-uptake runs must not get a CSV row.
    EXPECT_EQ(lines, 1 + kStored);

    auto json = request("Chosen_");
    *json.mutable_stored_results() = every;
    ASSERT_TRUE(korvane::testsupport::unaryCall(*stub, &Stub::ExportReportJSON, json).successfull());
    // One JSON file for each of the two runs; the 120 pH results add none.
    EXPECT_EQ(count(".json"), 2);

    // A filter without oxygen-uptake runs: nothing to write as JSON, and no failure.
    auto none = request("None_");
    *none.mutable_stored_results() = every;
    // Matches samples 5 and 50 to 59 but neither 120 nor 121, so no run is left. The count below
    // stays at 2 because the earlier files are still in the folder.
    none.mutable_stored_results()->set_searchtext("sample 5");
    ASSERT_TRUE(korvane::testsupport::unaryCall(*stub, &Stub::ExportReportJSON, none).successfull());
    EXPECT_EQ(count(".json"), 2);
}

// 500 stored results as a PDF table: the titles head every page, no time runs into the user's
// cell (each text ends a padding before the border the next cell's text starts a padding after),
// and the tab and line feed of a sample id print as spaces.
TEST_F(LargeExport, StoredResultsPrintTitlesOnEveryPageAndColumnsThatHoldTheirTexts) {
    constexpr int kStored = 500;
    for (int i = 0; i < kStored; ++i) {
        mpb::AddMeasurementResults add;
        *add.mutable_measurementresults() = phResult(i);
        // Both control characters are put inside the sample id, where they could otherwise split a
        // cell or a line of the table.
        add.mutable_measurementresults()->set_sample_id("river\tsample\n" + std::to_string(i));
        ASSERT_TRUE(korvane::testsupport::unaryCall(*stub, &Stub::AddNewMeasurementResult, add).status().successfull());
    }
    auto pdf = request("Table_");
    pdf.mutable_stored_results()->set_datato("2100-01-01T00:00:00+0000");
    for (const char* title : {"Time", "User", "Sample", "Sensor", "Serial", "Value", "Temperature"})
        pdf.mutable_stored_results_table()->add_column_titles(title);
    ASSERT_TRUE(korvane::testsupport::unaryCall(*stub, &Stub::ExportReportPDF, pdf).successfull());
    const auto words = korvane::report::test::readWords(written(".pdf").string());
    ASSERT_FALSE(words.empty());

    // Pages are numbered from 1, and the words come in page order, so the last word gives the
    // number of pages.
    const int pages = words.back().page;
    // Integer division makes this 17 pages, a floor that fails if far more than 28 rows are
    // squeezed onto a page.
    EXPECT_GE(pages, kStored / 28);
    std::map<int, int> titlesOnPage;
    int rows = 0;
    for (const auto& user : words) {
        // The capital letter matters: the sensor name in each row contains "temperature" in lower
        // case, which must not count as a title.
        if (user.text == "Temperature") ++titlesOnPage[user.page];
        // The user name occurs once in a row and in no title, so it serves both to count the rows
        // and to mark where the second column starts.
        if (user.text != "ada") continue;
        ++rows;
        const double line = user.bottom;
        for (const auto& word : words) {
            // Keeps the words on the same line, within half a unit, that begin left of the user,
            // which are those of the time column.
            if (word.page != user.page || std::abs(word.bottom - line) > 0.5 || word.xMin >= user.xMin) continue;
            // Between the two texts lie two paddings of 5, one on each side of the border, with
            // 0.5 allowed for rounding: if the user starts at 120, the time has to end by 110.5.
            EXPECT_LE(word.xMax, user.xMin - 2 * 5 + 0.5) << word.text << " on page " << word.page;
            // An ellipsis would mean that the time had been cut to fit its column.
            EXPECT_EQ(word.text.find("..."), std::string::npos) << word.text;
        }
    }
    EXPECT_EQ(rows, kStored);
    // The map's index operator yields 0 for a page without the title, so such a page fails here
    // and is not passed over.
    for (int page = 1; page <= pages; ++page) EXPECT_EQ(titlesOnPage[page], 1) << "page " << page;
    // Needs the pdftotext program on the machine; the final "-" sends the text to standard output,
    // where the test picks it up.
    const auto text = korvane::report::test::runProgram("pdftotext", {"-raw", written(".pdf").string(), "-"});
    ASSERT_EQ(text.exitCode, 0) << text.errors;
    EXPECT_NE(text.text.find("river sample 499 "), std::string::npos);
    EXPECT_EQ(text.text.find('\t'), std::string::npos);
}

// A read that hands over its first batch of rows and then fails, as a lost link would.
class FailingAfterFirstBatch : public DbMeasurementResultsManagement {
public:
    using DbMeasurementResultsManagement::DbMeasurementResultsManagement;
    // Runs the real read to its end but passes on just the first batch, then replaces the status.
    // The caller thus sees genuine rows followed by a failure.
    void ReadFilteredMeasurementResults(const ResultFilters& filters, const std::function<void(Batch&&)>& onBatch,
                                        RequestStatus* status, MethodChoice choice, const std::string& method) override {
        bool first = true;
        DbMeasurementResultsManagement::ReadFilteredMeasurementResults(
            filters,
            [&](Batch&& batch) {
                if (first) onBatch(std::move(batch));
                first = false;
            },
            status, choice, method);
        // If the read gave no batch at all, the test would cover a plain early failure and not one
        // in the middle of an export.
        EXPECT_FALSE(first) << "the read gave no batch";
        // Has to come after the base call, which reports its own result through the same status
        // object.
        status->set_successfull(false);
        status->mutable_error()->set_text("Connection error: the link broke");
    }
};

// More results than one batch of the read: the PDF prints them all in the list's order while
// they are read, and a read failing after its first batch leaves no file and answers as a read
// that failed before the export began.
TEST_F(LargeExport, ResultsReadInBatchesPrintInOrderAndAReadFailingMidwayWritesNothing) {
    // Has to stay above the batch size of the read. Otherwise one batch would hold everything, and
    // neither the order across batches nor a failure between them would be tested.
    constexpr int kStored = 2100;
    std::vector<std::string> samples;
    for (int i = 0; i < kStored; ++i) {
        mpb::AddMeasurementResults add;
        *add.mutable_measurementresults() = phResult(i);
        samples.push_back("river sample " + std::to_string(i));
        ASSERT_TRUE(korvane::testsupport::unaryCall(*stub, &Stub::AddNewMeasurementResult, add).status().successfull());
    }
    // Sorted as text, like the list: "river sample 1000" comes before "river sample 101".
    std::sort(samples.begin(), samples.end());
    mpb::ResultFilters every;
    every.set_datato("2100-01-01T00:00:00+0000");
    every.set_sortbysampleid(true);
    every.set_ascsort(true);
    auto pdf = request("Chosen_");
    *pdf.mutable_stored_results() = every;
    ASSERT_TRUE(korvane::testsupport::unaryCall(*stub, &Stub::ExportReportPDF, pdf).successfull());
    const auto text = korvane::report::test::runProgram("pdftotext", {"-raw", written(".pdf").string(), "-"});
    ASSERT_EQ(text.exitCode, 0) << text.errors;
    std::vector<std::string> printed;
    const std::regex sample("river sample [0-9]+");
    for (auto match = std::sregex_iterator(text.text.begin(), text.text.end(), sample); match != std::sregex_iterator();
         ++match)
        printed.push_back(match->str());
    // Comparing the whole lists finds missing, repeated and misplaced rows alike, also where one
    // batch meets the next.
    EXPECT_EQ(printed, samples);
    // The failing exports below must leave the folder without files, so the finished report is
    // removed first.
    fs::remove(written(".pdf"));

    auto connection = std::make_unique<QSqlDatabase>(QSqlDatabase::cloneDatabase(db, "LargeExportFailing"));
    ASSERT_TRUE(connection->open());
    {
        // The failing data layer cannot be reached through the stub, so this manager is called
        // directly. The enclosing block destroys it, and with it the connection, before
        // removeDatabase is called for that name.
        MeasurementResultsManager failing(std::make_shared<FailingAfterFirstBatch>(std::move(connection)), nullptr,
                                          nullptr, nullptr);
        proto::korvane::ds::status::RequestStatus fromPdf, fromCsv;
        failing.ExportReportPDF(pdf, fromPdf);
        failing.ExportReportCSV(pdf, fromCsv);  // the CSV export takes the rows as they are read too
        EXPECT_FALSE(fromPdf.successfull());
        // The same request goes to both exports, and equal statuses show that the failure is
        // reported alike whatever the format.
        EXPECT_EQ(fromPdf.DebugString(), fromCsv.DebugString());
        for (const auto& entry : fs::recursive_directory_iterator(root / "stick"))
            EXPECT_FALSE(entry.is_regular_file()) << entry.path();
    }
    QSqlDatabase::removeDatabase("LargeExportFailing");
}

// Reads in edit-time order, newest or oldest first, and in the list's own order (newest creation
// first) give every match once in the order of the instants (a text with another UTC offset
// sorts by its instant, equal instants by id), for counts on both sides of the one up to which
// the read walks the index instead of sorting.
TEST_F(LargeExport, ResultsReadInTimeOrderComeOnceEachInTheOrderOfTheirInstants) {
    // Integer division groups the rows: g = 3, 4 and 5 all fall on 00:01, so their order is
    // decided by the id alone.
    const QString edited = "timestamp '2024-01-01' + (g / 3) * interval '1 minute'";  // three of each instant
    // Every fifth row writes the same instant in another offset. For g = 5 the text is
    // 01:01:00+0100, which equals the 00:01:00+0000 of g = 3 and 4 but would sort an hour later as
    // plain text.
    const QString text = QString("CASE WHEN g % 5 = 0 THEN to_char(%1 + interval '1 hour', "
                                 "'YYYY-MM-DD\"T\"HH24:MI:SS') || '+0100' ELSE to_char(%1, "
                                 "'YYYY-MM-DD\"T\"HH24:MI:SS') || '+0000' END")
                             .arg(edited);
    // The ids are hashes of g, so both inserts arrive at matching ids independently and the id
    // order has nothing to do with the insertion order. Creation times take just seven values, g %
    // 7 hours back, so the list's own order rests heavily on the id as tie-breaker.
    ASSERT_EQ(runSql(db, "INSERT INTO t_MeasurementResults (MeasurementResults_id, current_version_id, created_by_user_uuid, "
                         "created_at_ts) SELECT '{' || md5('i' || g)::uuid || '}', '{' || md5('v' || g)::uuid || '}', 'u', "
                         "to_char(timestamp '2024-01-01' - (g % 7) * interval '1 hour', 'YYYY-MM-DD\"T\"HH24:MI:SS') || "
                         "'+0000' FROM generate_series(1, 15010) g"),
              "");
    // The sample id is g itself, which lets the loop below cut the rows down by number.
    ASSERT_EQ(runSql(db, QString("INSERT INTO t_MeasurementResults_version (MeasurementResults_version_id, version, "
                                 "edited_at_ts, results_value, username, method_name, sample_id, MeasurementResults_id) "
                                 "SELECT '{' || md5('v' || g)::uuid || '}', '1', %1, '{}', 'ada', 'pH', g::text, '{' || "
                                 "md5('i' || g)::uuid || '}' FROM generate_series(1, 15010) g")
                             .arg(text)),
              "");
    auto connection = std::make_unique<QSqlDatabase>(QSqlDatabase::cloneDatabase(db, "LargeExportInOrder"));
    ASSERT_TRUE(connection->open());
    {
        DbMeasurementResultsManagement layer(std::move(connection));
        // The larger count has to come first, because the loop only deletes: the second round
        // removes rows 14991 to 15010 from the first one's data.
        for (const int stored : {15010, 14990}) {
            // Versions go first; the next statement then finds the results to delete by their no
            // longer having one.
            runSql(db, QString("DELETE FROM t_MeasurementResults_version WHERE sample_id::int > %1").arg(stored));
            runSql(db, "DELETE FROM t_MeasurementResults WHERE MeasurementResults_id NOT IN (SELECT "
                       "MeasurementResults_id FROM t_MeasurementResults_version)");
            const struct {
                const char* name;
                bool own, oldestFirst;
            } orders[] = {{"newest edit first", false, false}, {"oldest edit first", false, true}, {"own order", true, false}};
            for (const auto& [name, own, oldestFirst] : orders) {
                SCOPED_TRACE(std::to_string(stored) + " " + name);
                const std::string direction = oldestFirst ? " ASC" : " DESC";
                QSqlQuery expected(db);
                // The expected order comes from a full sort in the database on the instant and
                // then the id, both in the same direction, so it does not depend on how the read
                // under test walks its rows.
                ASSERT_TRUE(expected.exec(QString::fromStdString(
                    own ? "SELECT MeasurementResults_id FROM t_MeasurementResults ORDER BY text_instant(created_at_ts) "
                          "DESC, MeasurementResults_id DESC"
                        : "SELECT MeasurementResults_id FROM t_MeasurementResults_version ORDER BY "
                          "text_instant(edited_at_ts)" + direction + ", MeasurementResults_id" + direction)));
                std::vector<std::string> ids;
                while (expected.next()) ids.push_back(expected.value(0).toString().toStdString());
                ASSERT_EQ(ids.size(), static_cast<std::size_t>(stored));

                mpb::ResultFilters filters;
                filters.set_datato("2100-01-01T00:00:00+0000");
                // Leaving the date sort off, with no other sort key set, is what asks for the
                // list's own order.
                filters.set_sortbydate(!own);
                filters.set_ascsort(oldestFirst);
                std::vector<std::string> read;
                proto::korvane::ds::status::RequestStatus status;
                layer.ReadFilteredMeasurementResults(
                    filters,
                    [&](DbMeasurementResultsManagement::Batch&& batch) {
                        // Collects the ids across batches, so a row lost or repeated at a batch
                        // border shows up in the comparison.
                        for (const auto& result : batch) read.push_back(result.header().itemuuid());
                    },
                    &status);
                ASSERT_TRUE(status.successfull()) << status.DebugString();
                // Must be fatal: std::mismatch with a single iterator for the second range would
                // run past the end of ids if more had been read.
                ASSERT_EQ(read.size(), ids.size());
                const auto differs = std::mismatch(read.begin(), read.end(), ids.begin());
                EXPECT_TRUE(differs.first == read.end()) << "first out of order at " << (differs.first - read.begin());
            }
        }
    }
    QSqlDatabase::removeDatabase("LargeExportInOrder");
}

TEST_F(LargeExport, AHundredThousandResultIdsAreListedInOneAnswer) {
    ASSERT_EQ(runSql(db, QString("INSERT INTO t_MeasurementResults (MeasurementResults_id, current_version_id, "
                                 "created_by_user_uuid, created_at_ts) SELECT '{' || gen_random_uuid() || '}', "
                                 "'v' || n, 'u', '2024-01-31T14:25:30Z' FROM generate_series(1, %1) AS n")
                             .arg(kListed)),
              "");
    // Builds the versions from the rows just inserted, so each result gets exactly one version and
    // the ids agree although they are random.
    ASSERT_EQ(runSql(db, "INSERT INTO t_MeasurementResults_version (MeasurementResults_version_id, version, "
                         "edited_at_ts, username, method_name, sample_id, MeasurementResults_id) SELECT "
                         "current_version_id, '1', created_at_ts, 'ada', 'pH', 's', MeasurementResults_id FROM "
                         "t_MeasurementResults"),
              "");
    mpb::ResultFilters filters;
    filters.set_sortbydate(true);
    filters.set_datato("2100-01-01T00:00:00+0000");
    const auto reply = korvane::testsupport::unaryCall(*stub, &Stub::GetFilterMeasurementResult, filters);
    ASSERT_TRUE(reply.status().successfull()) << reply.status().DebugString();
    // All 100000 results share one timestamp, so the listing must not drop any for having an equal
    // sort key.
    EXPECT_EQ(reply.uniqueresult_size(), kListed);
    EXPECT_GT(reply.ByteSizeLong(), 4u * 1024 * 1024);
}

}  // namespace
