/*
 * Chooses the decimal point and the column separator of exported text from settings given as
 * strings. The formatters only replace characters in a number already written, so with the comma
 * one 1234.5 becomes 1234,5 and nothing is rounded. An unknown decimal point gives null from the
 * plain lookup, on which the fallback lookup builds to settle for a dot.
 */
#include "export/DecimalFormatter.h"

#include "logging/Logger.h"

#include <exception>
#include <iostream>

namespace korvane::csvDataExportRowWise::qtApi {

namespace {
const QChar TAB = QChar(u'\t');
}

QString DotDecimalFormatter::format(const QString& text) const { return text; }

QString CommaDecimalFormatter::format(const QString& text) const {
    QString formatted = text;
    return formatted.replace(QChar(u'.'), QChar(u','));
}

std::shared_ptr<IDecimalFormatter> getDecimalFormatterFromString(const std::string& text) {
    if (text == ",") return std::make_shared<CommaDecimalFormatter>();
    if (text == ".") return std::make_shared<DotDecimalFormatter>();
    std::clog << "getDecimalFormatterFromString not formatter found !" << std::endl;
    return nullptr;
}

std::shared_ptr<IDecimalFormatter> decimalFormatterOrDot(const std::string& text) {
    if (auto formatter = getDecimalFormatterFromString(text)) return formatter;
    logging::logWarning() << "CsvExport: unknown decimal point '" << text << "', using '.'";
    return std::make_shared<DotDecimalFormatter>();
}

QChar getSeperatorFromString(const std::string& text) {
    // A real tab character is not caught here; it is decoded below and comes back as itself.
    if (text.empty() || text == "\\t") return TAB;
    try {
        const QString decoded = QString::fromStdString(text);
        return decoded.isEmpty() ? TAB : decoded.front();
    } catch (const std::exception&) {
        logging::logError() << "caught exception at getSeperatorFromString !";
        return TAB;
    }
}

}  // namespace korvane::csvDataExportRowWise::qtApi
