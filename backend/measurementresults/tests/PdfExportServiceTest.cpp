// PDF exports through the measurement results service over a real loopback channel; the files
// are read back with poppler-utils.
#include "PdfProbe.h"
#include "UnaryCall.h"
#include "audittrail/AuditEventNames.h"
#include "grpcserver/GrpcHost.h"
#include "measurementresults/VexMeasurementResultsServiceImpl.h"

#include <grpcpp/create_channel.h>
#include <grpcpp/security/credentials.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <tuple>

namespace fs = std::filesystem;
namespace mpb = proto::korvane::ds::measurement;
namespace atpb = proto::korvane::ds::audittrail;
using korvane::vex::measurementresults::MeasurementResultsManager;
using Stub = grpc::korvane::vex::measurementresults::MeasurementResultsService::Stub;
using namespace korvane::report::test;

namespace {

// Baselines of the body rows: row r of a page stands at 695 - 20 r.
double bodyBaseline(int row) { return 695 - 20 * row; }

// Gives every test its own storage folder, manager, gRPC host and client stub. A test fills a list
// from request() through add(), sends it with exportPdf() and then finds the result on disk with
// pdfFiles() or onlyPdf(), because the reply is used for its success flag alone.
class PdfExportService : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        root = fs::temp_directory_path() / ("pdf-export-service-" + std::to_string(::getpid()));
        fs::create_directories(root / "stick");
        ::setenv("KORVANE_STORAGE_ROOT", (root / "stick").c_str(), 1);
        manager = std::make_shared<MeasurementResultsManager>(nullptr, nullptr, nullptr, nullptr);
        host = std::make_shared<korvane::grpcserver::GrpcHost>(korvane::grpcserver::GrpcHostSettings{"PDF export test"});
        host->addService(std::make_shared<VexMeasurementResultsServiceImpl>(manager, false));
        // The host must be up before its address is asked for in the next step. If this fails, the
        // test body is skipped but TearDown still runs, so host is already set by then.
        ASSERT_TRUE(host->initialize());
        stub = grpc::korvane::vex::measurementresults::MeasurementResultsService::NewStub(::grpc::CreateChannel(host->address(), ::grpc::InsecureChannelCredentials()));
    }
    void TearDown() override {
        // The host stops before its storage folder is deleted, so no call is served from a folder
        // that is vanishing.
        host->uninitialize();
        ::unsetenv("KORVANE_STORAGE_ROOT");
        fs::remove_all(root);
    }
    mpb::ResultsList request(const std::string& name) const {
        mpb::ResultsList list;
        list.mutable_resultsavepath()->set_path((root / "stick").string());
        list.set_reportfilename(name);
        list.set_generated_by_user("Erika Muster");
        return list;
    }
    // Packs the message into a protobuf Any, whose type URL is what lets one request carry print
    // lists, audit lists and other messages side by side. The order of the add() calls is the
    // order in the request.
    static void add(mpb::ResultsList& list, const google::protobuf::Message& message) {
        list.add_genericrequest()->mutable_data()->PackFrom(message);
    }
    bool exportPdf(const mpb::ResultsList& list) {
        return korvane::testsupport::unaryCall(*stub, &Stub::ExportReportPDF, list).successfull();
    }
    // Lists the PDFs directly inside the reports folder, in no particular order. The folder may
    // not exist before a successful export, and directory_iterator would throw on it, hence the
    // exists() check; a missing folder counts as no files.
    std::vector<fs::path> pdfFiles() const {
        std::vector<fs::path> found;
        const fs::path dir = root / "stick" / "Orvel/tessaro/reports";
        if (fs::exists(dir))
            for (const auto& entry : fs::directory_iterator(dir))
                if (entry.path().extension() == ".pdf") found.push_back(entry.path());
        return found;
    }
    // The only PDF file written.
    fs::path onlyPdf() const {
        const auto found = pdfFiles();
        // EXPECT rather than ASSERT, because a fatal gtest assertion can't be used in a function
        // that returns a value. With no file the result is an empty path, which a caller can test
        // before it reads the PDF.
        EXPECT_EQ(found.size(), 1u);
        return found.empty() ? fs::path() : found.front();
    }

    fs::path root;
    std::shared_ptr<MeasurementResultsManager> manager;
    std::shared_ptr<korvane::grpcserver::GrpcHost> host;
    std::unique_ptr<Stub> stub;
};

// Builds a print list that takes six body rows: one bold, one plain and a chart four rows high.
// After three space rows they stand on rows 3, 4 and 5 to 8, and the row numbers expected in the
// tests rest on this.
mpb::PrintStandardColumnList printList(const std::string& title, const std::string& firstCell) {
    mpb::PrintStandardColumnList list;
    list.set_single_report_title(title);
    list.set_footer_device_details("Details");
    list.set_footer_type("Model");
    list.set_footer_serial_number("Serial");
    list.set_footer_software_version("Release");
    auto* bold = list.add_standard_columns();
    bold->set_bold_text(true);
    bold->set_column_one(firstCell);
    bold->set_column_two("Value");
    auto* row = list.add_standard_columns();
    row->set_column_one("pH");
    row->set_column_two("7.01");
    row->set_column_three("25.0");
    row->set_column_four("mV");
    auto* chart = list.add_standard_columns()->mutable_chart();
    chart->set_png(makePng(400, 100));
    chart->set_height_rows(4);
    return list;
}

// The time carries an offset of +0200, so the report shows 10:00 as 08:00 in UTC. The details get
// values without keys, and an empty vector leaves the entry without details.
atpb::AuditTrail auditEntry(const std::string& id, const std::vector<std::string>& values) {
    atpb::AuditTrail entry;
    entry.set_log_id(id);
    entry.set_ts_at("2026-03-29T10:00:00+0200");
    entry.set_user_name("zeta");
    entry.set_item("Session");
    entry.set_event(atpb::kUserLogin);
    entry.set_comments("ok");
    for (const auto& value : values) entry.mutable_detailslist()->add_detailskeyvaluelist()->set_value(value);
    return entry;
}

// The line of the page that holds the word.
std::string lineWith(const std::vector<PdfWord>& words, int page, const std::string& word) {
    // Takes the first match on the page and derives its baseline from the height of its box, then
    // gathers the whole line there. A missing word gives a text that can't match the expected
    // line, so the failing EXPECT_EQ shows which word was absent.
    const auto found = findWords(words, word, page);
    if (found.empty()) return "no word " + word;
    return lineAt(words, page, baselineOf(found.front(), found.front().top - found.front().bottom));
}

// Two print lists and one audit list go into a single request. The file takes its title from the
// first list, and the absence of the word "Sorted" at the end shows that the audit list's filter
// rows were not printed.
TEST_F(PdfExportService, PrintListsShareOneFileEachWithItsOwnPagesAndAuditListsAreLeftOut) {
    auto list = request("Report_");
    add(list, printList("First report", "Sample"));
    add(list, printList("Second report", "Blank"));
    atpb::AuditTrailListResponse audit;
    audit.set_used_sort("ID");
    *audit.add_audittrail() = auditEntry("1", {});
    add(list, audit);
    ASSERT_TRUE(exportPdf(list));

    const fs::path pdf = onlyPdf();
    ASSERT_FALSE(pdf.empty());
    // rfind with position 0 is a test for the prefix; what the service appends to the requested
    // name is left open.
    EXPECT_EQ(pdf.filename().string().rfind("Report_", 0), 0u) << pdf;
    const std::string info = pdfinfo(pdf);
    EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
    // A4 in points.
    EXPECT_NE(info.find("595.276 x 841.89"), std::string::npos) << info;
    EXPECT_NE(info.find("Title:           First report"), std::string::npos) << info;
    EXPECT_NE(info.find("Author:          Erika Muster"), std::string::npos) << info;
    EXPECT_NE(pdfinfo(pdf, true).find("pdfaid:part"), std::string::npos);

    const auto words = readWords(pdf);
    // Three space rows, then the bold row, the plain row and the chart. The second list's first
    // space row still closes the filled first page; a continued page starts at row 2.
    for (int page : {1, 2}) {
        // Page 1 has its three space rows on rows 0 to 2, so the bold row is row 3 at 695 - 60 =
        // 635. On page 2 the two remaining space rows take rows 2 and 3, and the bold row is row 4
        // at 615.
        const int first = page == 1 ? 3 : 4;
        EXPECT_EQ(lineAt(words, page, bodyBaseline(first)), std::string(page == 1 ? "Sample" : "Blank") + " Value");
        EXPECT_EQ(lineAt(words, page, bodyBaseline(first + 1)), "pH 7.01 25.0 mV");
        // The footer values are looked up by word, not by position, and must stand alone on their
        // line.
        EXPECT_EQ(lineWith(words, page, "Model"), "Model");
        EXPECT_EQ(lineWith(words, page, "Release"), "Release");
    }
    EXPECT_EQ(lineWith(words, 1, "First"), "First report");
    EXPECT_EQ(lineWith(words, 2, "Second"), "Second report");
    EXPECT_TRUE(findWords(words, "Sorted").empty());
    const std::string images = pdfimagesList(pdf);
    // pdfimages lists width and height in pixels, so this is the chart's PNG at its full 400 x
    // 100.
    EXPECT_NE(images.find("400   100"), std::string::npos) << images;
}

// A report's blocks (rows up to a blank one) stay on one page: one that would cross the page's
// end starts the next page, and a block above it keeps its place.
TEST_F(PdfExportService, AReportBlockThatDoesNotFitStartsTheNextPage) {
    mpb::PrintStandardColumnList report = printList("Blocks", "Sample");  // rows 3 to 8
    const auto addRow = [&](const std::string& text) { report.add_standard_columns()->set_column_one(text); };
    report.add_standard_columns();  // row 9
    // Fourteen filler rows, 10 to 23, bring the page close to its end. The blank row 24 closes
    // their block, so the five rows that follow would need rows 25 to 29.
    for (int row = 10; row < 24; ++row) addRow("Earlier" + std::to_string(row));
    report.add_standard_columns();  // row 24
    for (const char* text : {"Turbidity", "Sensor", "Serial", "Quality", "Calibrated"}) addRow(text);  // 5 rows
    auto list = request("Blocks_");
    add(list, report);
    ASSERT_TRUE(exportPdf(list));
    const auto words = readWords(onlyPdf());
    EXPECT_EQ(lineAt(words, 1, bodyBaseline(23)), "Earlier23");
    // The moved block starts on row 2 of the new page, at 695 - 40 = 655, and its fifth row is row
    // 6 at 575.
    EXPECT_EQ(lineAt(words, 2, bodyBaseline(2)), "Turbidity");
    EXPECT_EQ(lineAt(words, 2, bodyBaseline(6)), "Calibrated");
    // The block's first row must be gone from page 1; a block split across the pages would leave
    // it there.
    EXPECT_TRUE(findWords(words, "Turbidity", 1).empty());
}

TEST_F(PdfExportService, AuditTrailReportHasItsFilterRowsTableAndDefaultFooter) {
    auto list = request("Audit_");
    atpb::AuditTrailListResponse audit;
    audit.set_used_sort("Date");
    audit.set_date_interval("2026-03-01 - 2026-03-31");
    audit.set_text_search("zeta");
    *audit.add_audittrail() = auditEntry("41", {"A", "B", "C"});
    auto withProductEvent = auditEntry("42", {});
    // A product event is printed in the Event column in place of the name of the event id, as the
    // row of entry 42 shows.
    withProductEvent.set_product_event("Probe");
    *audit.add_audittrail() = withProductEvent;
    add(list, audit);
    ASSERT_TRUE(exportPdf(list));

    const fs::path pdf = onlyPdf();
    ASSERT_FALSE(pdf.empty());
    EXPECT_NE(pdfinfo(pdf).find("Title:           Audit Trail"), std::string::npos);
    const auto words = readWords(pdf);
    // The filter rows start on row 3, after the same three space rows that a print list has.
    EXPECT_EQ(lineAt(words, 1, bodyBaseline(3)), "Sorted By Column: Date");
    EXPECT_EQ(lineAt(words, 1, bodyBaseline(4)), "Date Interval: 2026-03-01 - 2026-03-31");
    EXPECT_EQ(lineAt(words, 1, bodyBaseline(5)), "Full text search: zeta");
    EXPECT_EQ(lineWith(words, 1, "Description"), "ID Date / Time User Item Event Description Comment");

    std::string login;
    // The expected name comes from the same lookup table as the program's event names, so the test
    // doesn't depend on its wording. The details A, B, C are expected in reverse order, and an
    // entry without details prints a dash.
    korvane::audittrail::auditEventName(atpb::kUserLogin, login);
    // The columns fit their texts: the time prints whole on one line.
    EXPECT_EQ(lineWith(words, 1, "41"), "41 2026-03-29T08:00:00+00:00 zeta Session " + login + " C, B, A ok");
    EXPECT_EQ(lineWith(words, 1, "42"), "42 2026-03-29T08:00:00+00:00 zeta Session Probe - ok");
    // An audit list sets no footer labels, unlike printList(), so these words come from the
    // service's defaults.
    for (const char* label : {"Device", "Type", "Serial", "Software"}) EXPECT_FALSE(findWords(words, label, 1).empty()) << label;
}

// The user's logo and header file below /home: the login name leads into the test's folder. A
// header file that does not read is marked in the header's first row.
TEST_F(PdfExportService, HeaderRowsAndLogoComeFromTheUsersFiles) {
    // With a root of /tmp/x the login name becomes "../tmp/x/user", which below /home resolves to
    // /tmp/x/user. This keeps the test away from real home folders.
    const fs::path home = root / "user";
    fs::create_directories(home / ".app/logo");
    fs::create_directories(home / ".app/report-header");
    writeJpeg((home / ".app/logo/logo.jpeg").string(), 300, 100);
    ::setenv("SUDO_USER", ("../" + home.relative_path().string()).c_str(), 1);
    // The first case mixes camelCase and snake_case keys, and both are read. The second has the
    // key "fax", which makes the whole file unreadable: even its company name is not printed, and
    // the marker gives the length of the JSON text, 41 bytes. Unused header rows are expected
    // empty.
    struct {
        const char* json;
        std::vector<std::string> rows;
    } cases[] = {
        {R"({"companyName":"Orvel Labs","addressLine1":"Main Street 1","address_line_2":"12345 Town"})",
         {"Orvel Labs", "Main Street 1", "12345 Town", ""}},
        // A file that does not read says so in the first row.
        {R"({"companyName":"Orvel Labs","fax":"none"})", {"[unreadable: 41 bytes stored]", "", "", ""}},
    };
    for (const auto& c : cases) {
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the export reads it.
        std::ofstream(home / ".app/report-header/header.json", std::ios::trunc) << c.json;
        // The previous case's PDF has to go first, as onlyPdf() expects exactly one file.
        for (const auto& old : pdfFiles()) fs::remove(old);
        auto list = request("Header_");
        add(list, printList("Header report", "Sample"));
        ASSERT_TRUE(exportPdf(list)) << c.json;
        const fs::path pdf = onlyPdf();
        const auto words = readWords(pdf);
        // The four header rows have their baselines at 795, 775, 755 and 735, above the body.
        for (int row = 0; row < 4; ++row) EXPECT_EQ(lineAt(words, 1, 795 - 20 * row), c.rows[row]) << c.json;
        EXPECT_NE(pdfimagesList(pdf).find("300   100"), std::string::npos) << c.json;
    }
    ::unsetenv("SUDO_USER");
}

// The text of the file as pdftotext reads it, without any white space.
std::string textWithoutSpaces(const fs::path& pdf) {
    // The raw mode keeps the text in the order of the content stream, so the wrapped lines of one
    // cell stay together instead of mixing with the cells beside it.
    std::string text = runProgram("pdftotext", {"-raw", pdf.string(), "-"}).text;
    // The lambda takes unsigned char because isspace is undefined for negative values, which the
    // bytes of UTF-8 text can have where char is signed.
    text.erase(std::remove_if(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); }), text.end());
    return text;
}

// The counterpart of textWithoutSpaces() for expected texts, which hold no white space other than
// blanks.
std::string withoutSpaces(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

// Every font line of pdffonts (after its two heading lines) says "emb yes" and "uni yes".
bool fontsEmbeddedWithUnicodeMaps(const std::string& listing) {
    std::istringstream lines(listing);
    std::string line;
    int fonts = 0;
    for (int n = 0; std::getline(lines, line); ++n) {
        if (n < 2 || line.empty()) continue;
        std::istringstream fields(line);
        std::vector<std::string> field{std::istream_iterator<std::string>(fields), {}};
        if (field.size() < 5) return false;
        // Counted from the end, because a font type such as "CID TrueType" is two fields. A line
        // ends in emb, sub, uni and the two numbers of the object id, so uni is third from last
        // and emb fifth from last. The size check above keeps the unsigned subtraction from
        // wrapping round.
        const std::size_t uni = field.size() - 3, emb = field.size() - 5;
        if (field[emb] != "yes" || field[uni] != "yes") return false;
        ++fonts;
    }
    // A listing without fonts fails too, so an empty output can't pass as embedded.
    return fonts > 0;
}

// An entry's cells wrap instead of being cut; a taller row pushes the next one down.
TEST_F(PdfExportService, AuditTrailEntriesPrintWholeInWrappedCells) {
    const std::string comment = "Buffer set replaced after the yearly check of every probe ok";
    ASSERT_EQ(comment.size(), 60u);
    auto list = request("Audit_");
    atpb::AuditTrailListResponse audit;
    auto entry = auditEntry("41", {"Buffer 4.01 replaced by the imported buffer of the same name"});
    entry.set_comments(comment);
    *audit.add_audittrail() = entry;
    *audit.add_audittrail() = auditEntry("42", {});
    add(list, audit);
    ASSERT_TRUE(exportPdf(list));

    const fs::path pdf = onlyPdf();
    // Wrapping may break a text at any place, so both sides are compared without white space.
    const std::string text = textWithoutSpaces(pdf);
    for (const std::string& whole : {std::string("2026-03-29T08:00:00+00:00"), comment,
                                     std::string("Buffer 4.01 replaced by the imported buffer of the same name")})
        EXPECT_NE(text.find(withoutSpaces(whole)), std::string::npos) << whole << " in " << text;
    EXPECT_EQ(text.find("..."), std::string::npos);

    const auto words = readWords(pdf);
    const auto next = findWords(words, "42", 1);
    // Entry 42 has the comment "ok" as well; the first match is the one that belongs to entry 41.
    const auto last = findWords(words, "ok", 1);  // the comment's last word
    ASSERT_EQ(next.size(), 1u);
    ASSERT_FALSE(last.empty());
    // PDF coordinates grow upwards, so lying below means a top smaller than the other's bottom.
    EXPECT_LT(next.front().top, last.front().bottom) << "the next entry starts below the wrapped one";
    for (const auto& word : words)
        EXPECT_LT(word.xMax, 575) << word.text << " stays inside the table";
}

// Rows of wrapped entries run on to new pages whole: every entry on one page, between the
// header and the footer rules, below the table's titles; a comment's tabs and line feeds print
// as spaces.
TEST_F(PdfExportService, WrappedEntriesRunOnToNewPagesWhole) {
    auto list = request("Audit_");
    atpb::AuditTrailListResponse audit;
    // The ids 100 to 139 all have three digits, and each comment ends in its own entry's id, so
    // that both ends of an entry can be found by one search.
    for (int n = 100; n < 140; ++n) {
        auto entry = auditEntry(std::to_string(n), {});
        entry.set_comments("A comment long enough\tto wrap onto\nthree lines of its cell " + std::to_string(n));
        *audit.add_audittrail() = entry;
    }
    add(list, audit);
    ASSERT_TRUE(exportPdf(list));

    const fs::path pdf = onlyPdf();
    const auto words = readWords(pdf);
    int lastPage = 1;
    for (int n = 100; n < 140; ++n) {
        // Searched over all pages; the first match gives the page on which the entry must also
        // end.
        const auto id = findWords(words, std::to_string(n));
        ASSERT_GE(id.size(), 1u) << n;
        // The entry's number closes its comment on the same page as its id.
        const auto ends = findWords(words, std::to_string(n), id.front().page);
        // Id and closing number make two. An entry broken across pages would leave its closing
        // number on the next page and count one here.
        EXPECT_EQ(ends.size(), 2u) << n;
        lastPage = std::max(lastPage, id.front().page);
    }
    // Without a second page the checks on page breaks would prove nothing.
    EXPECT_GT(lastPage, 1);
    for (int page = 1; page <= lastPage; ++page) {
        ASSERT_EQ(findWords(words, "Description", page).size(), 1u) << "page " << page;
        EXPECT_EQ(lineWith(words, page, "Description"), "ID Date / Time User Item Event Description Comment");
    }
    // One match for each of the 40 entries: nothing was lost or printed twice, and the tab after
    // "enough" and the line feed after "onto" still part the words.
    EXPECT_EQ(findWords(words, "enough").size(), 40u);
    EXPECT_EQ(findWords(words, "onto").size(), 40u);
    for (const auto& word : words) {
        // The test for c >= 0 leaves out the bytes of multi-byte UTF-8 characters, which are
        // negative where char is signed and would otherwise count as control characters.
        EXPECT_TRUE(std::none_of(word.text.begin(), word.text.end(), [](char c) { return c >= 0 && c < 0x20; }))
            << word.text;
        // Header and footer rows, and the title above the body.
        if (word.top > 720 || word.bottom < 100 || word.text == "Audit" || word.text == "Trail") continue;
        // What remains is table text, which must lie between 135 and 700.
        EXPECT_LT(word.top, 700) << word.text << " on page " << word.page;
        EXPECT_GT(word.bottom, 135) << word.text << " on page " << word.page;
    }
}

// Every report is what its PDF/A-1b claim says: metadata and maps back to Unicode that the
// readers take without a warning, fonts embedded, streams compressed.
TEST_F(PdfExportService, ReportsReadWithoutWarningsAndOnePageStaysSmall) {
    auto measurement = request("Measured_");
    // The µ, ° and ü are outside ASCII, so the text can be read back only if the fonts' Unicode
    // maps are right.
    auto print = printList("Conductivity µS/cm at 25 °C", "Mühle");
    add(measurement, print);
    auto trail = request("Trail_");
    atpb::AuditTrailListResponse audit;
    *audit.add_audittrail() = auditEntry("7", {"Grüße"});
    add(trail, audit);
    for (const auto& [name, list, word] : {std::tuple{"measurement", measurement, std::string("Mühle")},
                                           std::tuple{"audit trail", trail, std::string("Grüße")}}) {
        for (const auto& old : pdfFiles()) fs::remove(old);
        ASSERT_TRUE(exportPdf(list)) << name;
        const fs::path pdf = onlyPdf();
        // The limit is 204800 bytes, for a page with its embedded fonts and, in the measurement
        // report, a chart.
        EXPECT_LT(fs::file_size(pdf), 200u * 1024) << name;
        for (const auto& [program, arguments] :
             {std::pair<std::string, std::vector<std::string>>{"pdfinfo", {"-meta", pdf.string()}},
              {"pdftotext", {pdf.string(), "-"}},
              {"pdffonts", {pdf.string()}},
              {"qpdf", {"--check", pdf.string()}}}) {
            const ProgramOutput read = runProgram(program, arguments);
            EXPECT_EQ(read.exitCode, 0) << name << ", " << program << ": " << read.text << read.errors;
            // The readers can report a damaged spot on the error stream and still exit with 0, so
            // both are checked.
            EXPECT_EQ(read.errors, "") << name << ", " << program;
            if (program == "pdftotext") { EXPECT_NE(read.text.find(word), std::string::npos) << name << ": " << read.text; }
            if (program == "pdfinfo") {
                // Part 1 with conformance B is the PDF/A-1b claim in the file's XMP metadata.
                EXPECT_NE(read.text.find("pdfaid:part='1'"), std::string::npos) << read.text;
                EXPECT_NE(read.text.find("pdfaid:conformance='B'"), std::string::npos);
            }
            if (program == "pdffonts") { EXPECT_TRUE(fontsEmbeddedWithUnicodeMaps(read.text)) << read.text; }
        }
        std::ifstream in(pdf, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        // Names in a PDF are case-sensitive, so a key spelt "/SubType" would not count as the
        // metadata stream's subtype. The search works on the raw bytes because a stream's
        // dictionary stays plain text even when its data is compressed.
        EXPECT_EQ(bytes.find("/SubType"), std::string::npos) << name;
        EXPECT_NE(bytes.find("/Subtype /XML"), std::string::npos) << name;
    }
}

// The request carries a valid message, but of a type that is neither a print list nor an audit
// list. The call must report failure and leave no file; pdfFiles() is also empty if the reports
// folder was never made.
TEST_F(PdfExportService, RequestWithoutPrintOrAuditListsWritesNothing) {
    auto list = request("Nothing_");
    mpb::MeasurementResults results;
    add(list, results);
    EXPECT_FALSE(exportPdf(list));
    EXPECT_TRUE(pdfFiles().empty());
}

}  // namespace
