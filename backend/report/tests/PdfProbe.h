#pragma once

#include <QImage>

#include <string>
#include <vector>

namespace korvane::report::test {

// What poppler-utils read back from a PDF file.
struct ProgramOutput {
    int exitCode = -1;
    std::string text;
    std::string errors;  // what it wrote to standard error: warnings about the file
};

// Runs a program with an argument vector and collects its standard output and error.
ProgramOutput runProgram(const std::string& program, const std::vector<std::string>& arguments);

// One word of `pdftotext -bbox`, with its box turned into PDF coordinates (origin lower left).
struct PdfWord {
    int page = 0;  // from 1
    double xMin = 0, xMax = 0;
    double bottom = 0, top = 0;
    std::string text;
};

std::vector<PdfWord> readWords(const std::string& pdf);
// The words of a page whose text is exactly `text`.
std::vector<PdfWord> findWords(const std::vector<PdfWord>& words, const std::string& text, int page = 0);
// The text of the words of one page on one line (baseline within 1 pt), left to right.
std::string lineAt(const std::vector<PdfWord>& words, int page, double baseline);

// Ascent and descent of the report font (DejaVu Sans), in em, as poppler boxes its words.
inline constexpr double REPORT_FONT_ASCENT = 0.928;
inline constexpr double REPORT_FONT_DESCENT = 0.236;

// Baseline of a word set in the report font at the given size, from its box.
double baselineOf(const PdfWord& word, double fontSize);

std::string pdfinfo(const std::string& pdf, bool metadata = false);
std::string pdfimagesList(const std::string& pdf);
// The page rendered at 72 dpi, one pixel per point, y counted from the top.
QImage renderPage(const std::string& pdf, int page);

// A PNG image of the size, in one colour with a black frame.
std::string makePng(int width, int height);
// A JPEG file of the size.
void writeJpeg(const std::string& path, int width, int height);

}  // namespace korvane::report::test
