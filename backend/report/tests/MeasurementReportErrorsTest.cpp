// Failures of the report writer: each leaves no file and raises the flag, with its log lines.
#include "ReportTestFixture.h"

#include "utils/PdfReportException.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

using namespace korvane::report;
using namespace korvane::report::test;

// The tests drive whole documents through newDocument, InitiatePdfReport, some content and
// GenerateBeutifyPdf, then judge by HasError, the files on disk and the log. One log gathers the
// lines of all documents in a test, so it is read once, after the last save.
class MeasurementReportErrorsTest : public ReportTest {};

// Each case runs in a fresh document with a single thing wrong. The flag and the files are checked
// inside the loop, the log lines after it.
TEST_F(MeasurementReportErrorsTest, AFailedReportLeavesNoFileAndRaisesTheFlag) {
    struct Case {
        std::string name;
        std::function<void(MeasurementReportPDFDoc&)> beforeInitiate;
        std::function<void(MeasurementReportPDFDoc&)> content;
        // "<bare>" is a third special value, meaning a file name with no directory in front.
        std::string target;  // relative to the test directory; "" for the default
        std::string line;    // expected in the log, after its level
    };
    // A directory given as a profile path does exist, so this case gets past "icc file not found"
    // and reaches the read failure instead.
    std::filesystem::create_directory(path("profile-dir"));
    std::ofstream(path("corrupt.png")) << "\x89PNG but not really";
    // A directory already holds the target's name, so the finished file cannot be put there.
    std::filesystem::create_directory(path("taken.pdf"));
    const auto none = [](MeasurementReportPDFDoc&) {};
    const std::vector<Case> cases = {
        {"missing font", [&](MeasurementReportPDFDoc& d) { d.SetBoldFontPath(path("missing.ttf")); }, none, "",
         "[E]: set_report_title::Error: Unable to load font !"},
        {"missing profile", [&](MeasurementReportPDFDoc& d) { d.SetIccProfilePath(path("missing.icc")); }, none,
         "", "[E]: Caught exception in GenerateBeutifyPdf: PDF Report Error: icc file not found"},
        {"unreadable profile", [&](MeasurementReportPDFDoc& d) { d.SetIccProfilePath(path("profile-dir")); },
         none, "", "[E]: MeasurementReportPDFDoc::CCreatePDFAFile: Failed to read ICC input Profile !"},
        {"missing directory", none, none, "no-such-dir/report.pdf",
         "[E]: Caught exception in GenerateBeutifyPdf: GenerateBeutifyPdf::Error: file Path dosnt exist !"},
        {"bare file name", none, none, "<bare>", "[E]: GenerateBeutifyPdf::Error: file Path dosnt exist !"},
        {"corrupt chart", none, [](MeasurementReportPDFDoc& d) { d.AddImageRow("\x89PNG junk", 4); }, "",
         "[E]: DrawImages::cannot load image !"},
        {"footer position refused", none,
         [](MeasurementReportPDFDoc& d) { d.set_value_at_footer_cell_in_bold_text(4, 0, "x"); }, "",
         "[W]: row or column exceeded in set_value_at_footer_cell"},
        {"body position refused", none, [](MeasurementReportPDFDoc& d) { d.set_value_at_cell(0, 28, 0, "x"); },
         "", "[W]: row or column exceeded in set_value_at_cell"},
        {"rename refused", none, none, "taken.pdf",
         "[E]: Caught exception in GenerateBeutifyPdf: PDF Report Error: GenerateBeutifyPdf::Error: cannot save PDF "
         "file !\n"},
    };
    for (const Case& c : cases) {
        auto document = newDocument("Failing");
        // Font and profile paths are set before the document is initiated; the content step runs
        // after it because it adds rows and cells.
        c.beforeInitiate(*document);
        document->InitiatePdfReport();
        document->AddRowData("Row", "", "", "");
        c.content(*document);
        // "" gives report.pdf in the test directory, "<bare>" gives report.pdf in the working
        // directory, and "no-such-dir/report.pdf" is looked for below the test directory.
        const std::string target = c.target.empty() ? path("report.pdf")
                                   : c.target == "<bare>" ? "report.pdf"
                                                          : path(c.target);
        document->GenerateBeutifyPdf(target);
        EXPECT_TRUE(document->HasError()) << c.name;
        // is_regular_file and not exists, because taken.pdf is there as a directory before and
        // after the refused save.
        EXPECT_FALSE(std::filesystem::is_regular_file(target)) << c.name;
        // The bare name would land in the working directory, outside what path() covers, so that
        // place is checked too.
        EXPECT_FALSE(std::filesystem::exists("report.pdf")) << c.name;
        // The three names are the test's own setup. Anything beyond them, such as a half-written
        // file under another name, fails the case.
        EXPECT_EQ(strayFiles({"profile-dir", "corrupt.png", "taken.pdf"}), std::vector<std::string>()) << c.name;
    }
    const std::string lines = log();
    for (const Case& c : cases) EXPECT_NE(lines.find(c.line), std::string::npos) << c.name << "\n" << lines;
    EXPECT_NE(lines.find("[E]: GenerateBeutifyPdf::Error: cannot save PDF file !"), std::string::npos);
    // The refused save logs its own line first, then the operation its catch.
    std::vector<std::string> logLines;
    // getline drops the line end, so it is put back: the texts searched for below end in "\n" and
    // would not match without it.
    std::istringstream stream(lines);
    for (std::string line; std::getline(stream, line);) logLines.push_back(line + "\n");
    // The search starts at the second line so that caught - 1 is a real line. It takes its text
    // from cases.back(), so "rename refused" has to stay the last case.
    const auto caught = std::find_if(logLines.begin() + 1, logLines.end(), [&](const std::string& line) {
        return line.find(cases.back().line) != std::string::npos;
    });
    // Without a match, caught - 1 would be the last log line and not the one before the catch, so
    // the test stops here.
    ASSERT_NE(caught, logLines.end());
    EXPECT_NE((caught - 1)->find("[E]: GenerateBeutifyPdf::Error: cannot save PDF file !\n"), std::string::npos);
}

TEST_F(MeasurementReportErrorsTest, ALogoCostsOnlyTheLogo) {
    std::ofstream(path("broken.png")) << "not a picture";
    // A real picture, but JPEG data under a .PNG name. If it were embedded, the image listing
    // below would show "jpeg".
    writeJpeg(path("upper.PNG"), 10, 10);
    for (const std::string& logo : {path("missing.jpeg"), path("broken.png"), path("upper.PNG"), std::string()}) {
        auto document = newDocument("Logo");
        document->SetLogoPath(logo);
        document->InitiatePdfReport();
        document->AddRowData("Saved", "", "", "");
        document->GenerateBeutifyPdf(path("logo.pdf"));
        // In contrast to a bad font or profile, a bad logo is logged and the report is still
        // written with its row.
        EXPECT_FALSE(document->HasError()) << logo;
        EXPECT_EQ(findWords(readWords(path("logo.pdf")), "Saved").size(), 1u) << logo;
        EXPECT_EQ(pdfimagesList(path("logo.pdf")).find("jpeg"), std::string::npos) << logo;
        // Removed so that the next logo cannot pass on the file of the one before.
        std::filesystem::remove(path("logo.pdf"));
    }
    const std::string lines = log();
    EXPECT_NE(lines.find("[I]: setLogo::Info: cannot load logo image !"), std::string::npos);
    EXPECT_NE(lines.find("[E]: Logo not found !"), std::string::npos);
    EXPECT_NE(lines.find("[E]: ERROR: error_no="), std::string::npos);  // the library's own report
}

TEST_F(MeasurementReportErrorsTest, RefusedArgumentsAreLoggedWithoutTheFlag) {
    auto document = newDocument("Arguments");
    document->InitiatePdfReport();
    document->AddSpaceRow(0);
    // Empty data and a block height of 0 are refused with the same message.
    document->AddImageRow("", 3);
    document->AddImageRow("png", 0);
    document->set_value_at_cell(-1, 0, 0, "x");
    // Row 4 is one past the last header row, 3. This refusal only logs, while a refused body or
    // footer cell also raises the flag in the first test.
    document->set_value_at_header_cell(4, 0, "x");
    document->AddRowData("Kept", "", "", "");
    document->GenerateBeutifyPdf(path("arguments.pdf"));
    EXPECT_FALSE(document->HasError());
    EXPECT_TRUE(std::filesystem::is_regular_file(path("arguments.pdf")));
    const std::string lines = log();
    for (const char* line : {"[E]: AddSpaceRow::numberOfRows must be at least 1 !",
                             "[E]: AddImageRow::no image data or invalid block height !",
                             "[E]: page num can not be negative !",
                             "[W]: row or column exceeded in set_value_at_header_cell"})
        EXPECT_NE(lines.find(line), std::string::npos) << line;
}

TEST_F(MeasurementReportErrorsTest, ExceptionTextAndEmptyPath) {
    // The constructor puts "PDF Report Error: " in front of the text it is given, which is why the
    // caught lines above carry that prefix and the directly logged ones don't.
    const korvane::utils::PdfReportException error("InitiatePdfReport::Error: new pdf failed !");
    EXPECT_STREQ(error.what(), "PDF Report Error: InitiatePdfReport::Error: new pdf failed !");
    auto document = newDocument("Empty");
    document->InitiatePdfReport();
    document->GenerateBeutifyPdf("");
    // The flag stays up after the empty path, so the second save is refused although its path is
    // good.
    EXPECT_TRUE(document->HasError());
    // Nothing else changed: the document is still there to be refused by the flag.
    document->GenerateBeutifyPdf(path("empty.pdf"));
    EXPECT_FALSE(std::filesystem::exists(path("empty.pdf")));
    const std::string lines = log();
    EXPECT_NE(lines.find("[E]: GenerateBeutifyPdf::Error: pdf report path is empty !"), std::string::npos);
    EXPECT_NE(lines.find("[E]: GenerateBeutifyPdf::Error: cannot save PDF file !"), std::string::npos) << lines;
    EXPECT_EQ(lines.find("report not initiated"), std::string::npos) << lines;
}

}  // namespace
