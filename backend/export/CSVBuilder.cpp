/*
 * Turns rows of cells into CSV text and stores a text as a file. addTable sends header and rows
 * through appendLine to appendCell, the one place that quotes, and asks for protection on data
 * rows only. The text grows with each addTable call, so the order of calls is the order in the
 * file. appendLine and appendCell read just the separator and write into the string handed to
 * them, which lets long tables be built on several threads. The formatter is only kept for
 * callers.
 */
#include "export/CSVBuilder.h"

#include "report/ReportFileWriter.h"

#include <algorithm>
#include <exception>
#include <future>
#include <vector>

namespace korvane::csvDataExportRowWise::qtApi {

namespace {

const QChar ZERO_WIDTH_SPACE = QChar(0x200B);
const QChar LINE_FEED = QChar(u'\n');
const QChar QUOTE = QChar(u'"');
const char BYTE_ORDER_MARK[] = "\xEF\xBB\xBF";

// ASCII digits only; QChar::isDigit would also accept digits of other scripts.
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

bool isDecimalSeparator(QChar c) { return c == u'.' || c == u','; }

// A "." or "," with a digit on either side.
bool isDecimalPoint(const QChar* text, int size, int at) {
    // The bounds are tested first so that no neighbour outside the text is read: "1.5" passes at
    // 1, while "5." and ".5" do not pass.
    return at > 0 && at + 1 < size && isDecimalSeparator(text[at]) && isDigit(text[at - 1]) && isDigit(text[at + 1]);
}

// Digits, optionally signed, with at most one "." or "," between digits; a single line feed may
// follow, as a regular expression's "$" allows.
bool isNumber(QStringView text) {
    if (text.endsWith(LINE_FEED)) text.chop(1);
    int at = !text.isEmpty() && (text.front() == u'+' || text.front() == u'-') ? 1 : 0;
    const auto digitsFrom = [&text](int from) {
        int end = from;
        while (end < text.size() && isDigit(text[end])) ++end;
        return end;
    };
    int end = digitsFrom(at);
    if (end == at) return false;
    if (end < text.size() && isDecimalSeparator(text[end])) {
        at = end + 1;
        end = digitsFrom(at);
        if (end == at) return false;
    }
    // Anything left over means no number: "1.2.3" stops at the second point, at 3 of 5 characters.
    return end == text.size();
}

// A signed number such as "-5" or "+1,5" stays as it is, while "-5+2" and "=1" count as formulas.
// A lone sign is too short to count.
bool looksLikeFormula(const QString& text) {
    if (text.size() < 2) return false;
    const QChar first = text.front();
    const bool formulaStart = first == u'=' || first == u'+' || first == u'-' || first == u'@';
    return formulaStart && !isNumber(text);
}

// A comma forces quotes even when the separator is another character.
bool needsQuotes(const QString& text, QChar separator) {
    for (const QChar c : text)
        if (c == separator || c == u',' || c == QUOTE || c == LINE_FEED || c == u'\r') return true;
    return false;
}

}  // namespace

CSVBuilder::CSVBuilder(QChar separator, std::shared_ptr<IDecimalFormatter> formatter)
    : separatorChar(separator), decimalFormatter(std::move(formatter)) {}

QChar CSVBuilder::separator() const { return separatorChar; }

std::shared_ptr<IDecimalFormatter> CSVBuilder::formatter() const { return decimalFormatter; }

// Long tables are written in up to kParts parts of at least kRowsPerPart rows, each on a thread
// of its own, and joined in order.
constexpr int kRowsPerPart = 4096;
constexpr int kParts = 8;

void CSVBuilder::addTable(const CsvRow& header, const CsvRows& rows) {
    appendLine(text, header, false);
    const auto linesOf = [this, &rows](int first, int last) {
        QString lines;
        for (int row = first; row < last; ++row) appendLine(lines, rows[row], true);
        return lines;
    };
    if (rows.size() <= kRowsPerPart) {
        text += linesOf(0, rows.size());
        return;
    }
    // Rounded up so that no more than kParts parts arise: 10000 rows make parts of 4096, 4096 and
    // 1808, and 100000 rows make eight of 12500.
    const int partRows = std::max(kRowsPerPart, (rows.size() + kParts - 1) / kParts);
    std::vector<std::future<QString>> parts;
    for (int first = 0; first < rows.size(); first += partRows)
        parts.push_back(std::async(std::launch::async, linesOf, first, std::min(rows.size(), first + partRows)));
    // Collecting in launch order keeps the rows in order, and the summed length lets the text be
    // reserved once.
    std::vector<QString> done;
    int size = text.size();
    for (auto& part : parts) {
        done.push_back(part.get());
        size += done.back().size();
    }
    text.reserve(size);
    for (const QString& part : done) text += part;
}

// An empty row gives a bare line feed, which serves as a blank line between tables.
void CSVBuilder::appendLine(QString& out, const CsvRow& cells, bool protect) const {
    for (int i = 0; i < cells.size(); ++i) {
        if (i > 0) out += separatorChar;
        appendCell(out, cells[i], protect);
    }
    out += LINE_FEED;
}

QString CSVBuilder::toText() const { return text.isEmpty() ? QString(LINE_FEED) : text; }

QString CSVBuilder::escapeCell(const QString& cell) const {
    QString escaped;
    appendCell(escaped, cell, true);
    return escaped;
}

QString CSVBuilder::quoteCell(const QString& cell) const {
    QString quoted;
    appendCell(quoted, cell, false);
    return quoted;
}

// Protection puts a zero-width space after each decimal point between digits ("1.5,2.5" at all
// three places) and a "'" before formula-looking text.
void CSVBuilder::appendCell(QString& out, const QString& cell, bool protect) const {
    const bool quoted = needsQuotes(cell, separatorChar);
    if (quoted) out += QUOTE;
    if (protect && looksLikeFormula(cell)) out += QChar(u'\'');
    const QChar* chars = cell.constData();
    const int size = cell.size();
    // Text is copied in runs that end after a character needing a companion: a"b becomes "a""b"
    // with its outer quotes, and 1.5 gets the zero-width space between the point and the 5.
    int runStart = 0;
    for (int at = 0; at < size; ++at) {
        const bool doubledQuote = chars[at] == QUOTE;
        if (!doubledQuote && !(protect && isDecimalPoint(chars, size, at))) continue;
        out.append(chars + runStart, at + 1 - runStart);
        out += doubledQuote ? QUOTE : ZERO_WIDTH_SPACE;
        runStart = at + 1;
    }
    out.append(chars + runStart, size - runStart);
    if (quoted) out += QUOTE;
}

bool writeTextFile(const QString& path, const QString& text, bool withByteOrderMark) {
    const QByteArray bytes = text.toUtf8();
    try {
        report::ReportFileWriter::write(path.toStdString(), [&](const report::ReportFileWriter::Sink& sink) {
            // sizeof counts the terminating zero, which must not reach the file.
            if (withByteOrderMark)
                sink(reinterpret_cast<const std::uint8_t*>(BYTE_ORDER_MARK), sizeof BYTE_ORDER_MARK - 1);
            sink(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size()));
        });
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace korvane::csvDataExportRowWise::qtApi
