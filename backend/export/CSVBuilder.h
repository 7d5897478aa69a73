#pragma once

#include "export/DecimalFormatter.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <memory>

namespace korvane::csvDataExportRowWise::qtApi {

using CsvRow = QStringList;
using CsvRows = QList<QStringList>;

// The lines of one CSV file, joined with one separator; data cells are protected against
// spreadsheet conversions (numbers read as dates, text run as formulas) and quoted as needed.
class CSVBuilder {
public:
    CSVBuilder(QChar separator, std::shared_ptr<IDecimalFormatter> formatter);

    QChar separator() const;
    std::shared_ptr<IDecimalFormatter> formatter() const;

    // One line for the header (quoted as needed, nothing else), then one line per row.
    void addTable(const CsvRow& header, const CsvRows& rows);
    // The lines, each ending in one line feed.
    QString toText() const;

    // A zero-width space after the "." or "," between two digits, a leading "'" before text
    // that a spreadsheet would run as a formula, then quoteCell.
    QString escapeCell(const QString& text) const;
    // Between double quotes (inner ones doubled) when the text holds the separator, a comma, a
    // double quote, CR or LF.
    QString quoteCell(const QString& text) const;

private:
    // Appends the cell quoted as needed, protected first when asked.
    void appendCell(QString& out, const QString& cell, bool protect) const;
    void appendLine(QString& out, const CsvRow& cells, bool protect) const;

    // The lines so far, each with its line feed.
    QString text;
    QChar separatorChar;
    std::shared_ptr<IDecimalFormatter> decimalFormatter;
};

// Stores the text as UTF-8 (after a byte order mark when asked) whole or not at all; false
// when any step failed, the target then left as it was.
bool writeTextFile(const QString& path, const QString& text, bool withByteOrderMark);

}  // namespace korvane::csvDataExportRowWise::qtApi
