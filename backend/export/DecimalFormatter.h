#pragma once

#include <QChar>
#include <QString>

#include <memory>
#include <string>

namespace korvane::csvDataExportRowWise::qtApi {

// Writes the decimal separators of a number text (always written with ".") the chosen way.
class IDecimalFormatter {
public:
    virtual QString format(const QString& text) const = 0;
    virtual ~IDecimalFormatter() = default;
};

class DotDecimalFormatter : public IDecimalFormatter {
public:
    QString format(const QString& text) const override;
};

// Every "." becomes ",".
class CommaDecimalFormatter : public IDecimalFormatter {
public:
    QString format(const QString& text) const override;
};

// "," and "." give their formatter; anything else null, with one line on std::clog.
std::shared_ptr<IDecimalFormatter> getDecimalFormatterFromString(const std::string& text);

// As getDecimalFormatterFromString, falling back to "." with a warning; never null.
std::shared_ptr<IDecimalFormatter> decimalFormatterOrDot(const std::string& text);

// The first character of the UTF-8 text; tab for an empty text or the two characters "\t".
QChar getSeperatorFromString(const std::string& text);

}  // namespace korvane::csvDataExportRowWise::qtApi
