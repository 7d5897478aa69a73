#include "export/CSVBuilder.h"

#include "report/ReportFileWriter.h"

#include <QRegularExpression>

#include <exception>

namespace korvane::csvDataExportRowWise::qtApi {

namespace {

const QChar ZERO_WIDTH_SPACE = QChar(0x200B);
const QString BYTE_ORDER_MARK = QStringLiteral("\uFEFF");

bool isNumber(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^[+-]?\\d+([.,]\\d+)?$"));
    return number.match(text).hasMatch();
}

bool looksLikeFormula(const QString& text) {
    if (text.size() < 2) return false;
    const QChar first = text.front();
    const bool formulaStart = first == u'=' || first == u'+' || first == u'-' || first == u'@';
    return formulaStart && !isNumber(text);
}

}  // namespace

CSVBuilder::CSVBuilder(QChar separator, std::shared_ptr<IDecimalFormatter> formatter)
    : separatorChar(separator), decimalFormatter(std::move(formatter)) {}

QChar CSVBuilder::separator() const { return separatorChar; }

std::shared_ptr<IDecimalFormatter> CSVBuilder::formatter() const { return decimalFormatter; }

void CSVBuilder::addTable(const CsvRow& header, const CsvRows& rows) {
    QStringList cells;
    for (const QString& cell : header) cells << quoteCell(cell);
    lines << cells.join(separatorChar);
    for (const CsvRow& row : rows) {
        cells.clear();
        for (const QString& cell : row) cells << escapeCell(cell);
        lines << cells.join(separatorChar);
    }
}

QString CSVBuilder::toText() const { return lines.join(QChar(u'\n')) + QChar(u'\n'); }

QString CSVBuilder::escapeCell(const QString& text) const {
    // A digit, "." or ",", and a digit ahead: "1.5,2.5" is protected at all three places.
    static const QRegularExpression decimal(QStringLiteral("(\\d)([.,])(?=\\d)"));
    QString protectedText = text;
    if (text.contains(u'.') || text.contains(u','))
        protectedText.replace(decimal, QStringLiteral("\\1\\2") + ZERO_WIDTH_SPACE);
    if (looksLikeFormula(text)) protectedText.prepend(QChar(u'\''));
    return quoteCell(protectedText);
}

QString CSVBuilder::quoteCell(const QString& text) const {
    const bool needsQuotes = text.contains(separatorChar) || text.contains(u',') || text.contains(u'"') ||
                             text.contains(u'\n') || text.contains(u'\r');
    QString quoted = text;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return needsQuotes ? QChar(u'"') + quoted + QChar(u'"') : quoted;
}

bool writeTextFile(const QString& path, const QString& text, bool withByteOrderMark) {
    const QByteArray bytes = (withByteOrderMark ? BYTE_ORDER_MARK + text : text).toUtf8();
    try {
        report::ReportFileWriter::write(path.toStdString(), [&bytes](const report::ReportFileWriter::Sink& sink) {
            sink(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size()));
        });
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace korvane::csvDataExportRowWise::qtApi
