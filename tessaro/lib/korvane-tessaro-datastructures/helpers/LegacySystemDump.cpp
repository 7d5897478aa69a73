/*
 * Decodes a Base64 dump fully in memory and then writes it to disk, logging a line for each way it
 * can fail. Decoding before opening means that bad data leaves an existing file at the path
 * untouched, at the price of holding text and bytes together.
 */
#include "helpers/LegacySystemDump.h"

#include "logging/Logger.h"

#include <Poco/Base64Decoder.h>
#include <Poco/Exception.h>
#include <QFile>
#include <QString>

#include <sstream>

namespace korvane::tessaro {

namespace {

const char* const LOG_PREFIX = "TessaroSystemLegacyFileUtil::createFileFromBase64 ";

bool decodeBase64(const std::string& base64, std::string& bytes)
{
    std::istringstream encoded(base64);
    Poco::Base64Decoder decoder(encoded);
    std::ostringstream decoded;
    try {
        // Inserting a stream buffer also sets the failure bit when it yields no characters, so
        // input that decodes to nothing is refused as well.
        decoded << decoder.rdbuf();
    } catch (const Poco::Exception&) {
        return false;
    }
    // A character outside the alphabet ends the copy with the failure bit set.
    if (decoder.bad() || decoded.fail()) {
        return false;
    }
    bytes = decoded.str();
    return true;
}

} // namespace

bool createFileFromBase64(const std::string& base64, const std::string& path)
{
    if (base64.empty()) {
        logging::logError() << LOG_PREFIX << "base64 data is empty.";
        return false;
    }
    std::string bytes;
    if (!decodeBase64(base64, bytes) || bytes.empty()) {
        logging::logError() << LOG_PREFIX << "Failed to decode base64 data.";
        return false;
    }
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        logging::logError() << LOG_PREFIX << "Failed to open file for writing:" << file.errorString().toStdString();
        return false;
    }
    // The flush pushes out QFile's buffer, so an error such as a full disk shows up here while the
    // partial file can still be removed.
    if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())
        || !file.flush()) {
        logging::logError() << LOG_PREFIX << "Failed to write data to file:" << file.errorString().toStdString();
        file.close();
        file.remove();
        return false;
    }
    return true;
}

} // namespace korvane::tessaro
