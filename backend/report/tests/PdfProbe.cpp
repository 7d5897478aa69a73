/*
 * Runs the poppler command-line tools on a PDF and turns their output into values a test can
 * compare, such as words with boxes, plain text and rendered pages. Each probe of a PDF starts its
 * tool through runProgram and keeps nothing between calls, so it reads the file as it is at that
 * moment. readWords supplies the vector that findWords and lineAt search, and lineAt places each
 * word by baselineOf. The two image writers at the end use Qt alone and start no program.
 */
#include "PdfProbe.h"

#include <Poco/Pipe.h>
#include <Poco/PipeStream.h>
#include <Poco/Process.h>
#include <Poco/StreamCopier.h>

#include <QBuffer>
#include <QPainter>

#include <cmath>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>

namespace korvane::report::test {

ProgramOutput runProgram(const std::string& program, const std::vector<std::string>& arguments) {
    Poco::Pipe out;
    Poco::Pipe err;
    // No shell splits or expands the arguments, so a path with spaces or a format such as
    // %{charset} arrives unchanged.
    Poco::ProcessHandle handle = Poco::Process::launch(program, arguments, nullptr, &out, &err);
    Poco::PipeInputStream stream(out);
    Poco::PipeInputStream errorStream(err);
    ProgramOutput result;
    Poco::StreamCopier::copyToString(stream, result.text);
    Poco::StreamCopier::copyToString(errorStream, result.errors);
    // The wait comes after the reads: a program whose output fills the pipe blocks until someone
    // reads it, and would never exit if waited for first.
    result.exitCode = handle.wait();
    return result;
}

namespace {

std::string unescape(std::string text) {
    static const std::vector<std::pair<std::string, std::string>> entities = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    // The ampersand entity has to come last. "&amp;lt;" then ends as the literal text "&lt;";
    // decoded first, it would turn into "<". Searching on from at + 1 keeps a character just put
    // in from being decoded again.
    for (const auto& [entity, character] : entities)
        for (std::size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
            text.replace(at, entity.size(), character);
    return text;
}

}  // namespace

std::vector<PdfWord> readWords(const std::string& pdf) {
    const std::string html = runProgram("pdftotext", {"-bbox", pdf, "-"}).text;
    static const std::regex pageLine(R"re(<page width="([\d.]+)" height="([\d.]+)">)re");
    static const std::regex wordLine(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">(.*)</word>)re");
    std::vector<PdfWord> words;
    int page = 0;
    double height = 0;
    std::istringstream lines(html);
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (std::regex_search(line, match, pageLine)) {
            ++page;
            height = std::stod(match[2]);
        } else if (std::regex_search(line, match, wordLine)) {
            PdfWord word;
            word.page = page;
            word.xMin = std::stod(match[1]);
            word.xMax = std::stod(match[3]);
            // pdftotext counts y downwards from the top of the page, so yMin is the upper edge. On
            // a page 842 high, yMin 100 and yMax 112 give top 742 and bottom 730.
            word.top = height - std::stod(match[2]);
            word.bottom = height - std::stod(match[4]);
            word.text = unescape(match[5]);
            words.push_back(word);
        }
    }
    return words;
}

std::vector<PdfWord> findWords(const std::vector<PdfWord>& words, const std::string& text, int page) {
    std::vector<PdfWord> found;
    for (const PdfWord& word : words)
        if (word.text == text && (page == 0 || word.page == page)) found.push_back(word);
    return found;
}

double baselineOf(const PdfWord& word, double fontSize) {
    // poppler puts the box from the font's descent to its ascent.
    (void)fontSize;
    // The descent's share of the box height lies below the baseline. A box from 100 to 111.64 has
    // its baseline at 100 + 11.64 * 0.236 / 1.164 = 102.36.
    return word.bottom + (word.top - word.bottom) * REPORT_FONT_DESCENT / (REPORT_FONT_ASCENT + REPORT_FONT_DESCENT);
}

std::string lineAt(const std::vector<PdfWord>& words, int page, double baseline) {
    // Keyed by the left edge, the map puts the words in reading order whatever their order in the
    // PDF. Of two words with the same xMin, the later one replaces the earlier.
    std::map<double, std::string> line;
    for (const PdfWord& word : words) {
        const double size = word.top - word.bottom;
        if (word.page == page && std::fabs(baselineOf(word, size) - baseline) < 1) line[word.xMin] = word.text;
    }
    std::string text;
    for (const auto& [x, word] : line) text += (text.empty() ? "" : " ") + word;
    return text;
}

std::string pdfinfo(const std::string& pdf, bool metadata) {
    std::vector<std::string> arguments;
    if (metadata) arguments.push_back("-meta");
    arguments.push_back(pdf);
    return runProgram("pdfinfo", arguments).text;
}

std::string pdfimagesList(const std::string& pdf) { return runProgram("pdfimages", {"-list", pdf}).text; }

QImage renderPage(const std::string& pdf, int page) {
    // With -singlefile the tool adds no page number, so the image is render.png beside the PDF.
    // For a PDF in the test directory, strayFiles lists that image unless the caller expects it.
    const std::string prefix = (std::filesystem::path(pdf).parent_path() / "render").string();
    runProgram("pdftoppm", {"-png", "-r", "72", "-f", std::to_string(page), "-l", std::to_string(page),
                            "-singlefile", pdf, prefix});
    return QImage(QString::fromStdString(prefix + ".png"));
}

std::string makePng(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(40, 90, 200));
    QPainter painter(&image);
    painter.setPen(Qt::black);
    // A one-pixel outline reaches one pixel past the given width and height, so both are reduced
    // by one to keep the right and bottom edges inside the image.
    painter.drawRect(0, 0, width - 1, height - 1);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

void writeJpeg(const std::string& path, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 30));
    image.save(QString::fromStdString(path), "JPEG");
}

}  // namespace korvane::report::test
