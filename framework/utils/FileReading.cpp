/*
 * Reads a file into a string, with or without a size limit. Both overloads hand the work to
 * readUpTo, which logs the failure, and assign content only when bytes came back.
 */
#include "FileReading.h"

#include "logging/Logger.h"

#include <QDir>
#include <QFile>

#include <optional>

namespace korvane::utils {

using korvane::logging::logError;

namespace {

std::optional<QByteArray> readUpTo(const std::string& path, std::optional<std::size_t> maxBytes) {
    if (path.empty()) {
        logError() << "readFileToString: invalid request";
        return std::nullopt;
    }
    QString expanded = QString::fromStdString(path);
    // Only the "~" is replaced, so the slash stays: "~/a.txt" becomes the home directory plus
    // "/a.txt". A form such as "~name/a.txt" is not expanded.
    if (expanded.startsWith("~/")) expanded.replace(0, 1, QDir::homePath());
    QFile file(expanded);
    if (!file.open(QIODevice::ReadOnly)) {
        logError() << "readFileToString: Unable to open file: " << expanded.toStdString();
        return std::nullopt;
    }
    if (!maxBytes) return file.readAll();
    // One byte more than allowed is requested, to tell a full file from a larger one: with a limit
    // of 100, 100 bytes are accepted and 101 prove the file too large.
    QByteArray bytes = file.read(static_cast<qint64>(*maxBytes) + 1);
    if (static_cast<std::size_t>(bytes.size()) <= *maxBytes) return bytes;
    logError() << "readFileToString: " << expanded.toStdString() << " is larger than " << *maxBytes << " bytes";
    return std::nullopt;
}

}  // namespace

bool readFileToString(const std::string& path, std::string& content) {
    const std::optional<QByteArray> bytes = readUpTo(path, std::nullopt);
    if (bytes) content = bytes->toStdString();
    return bytes.has_value();
}

bool readFileToString(const std::string& path, std::string& content, std::size_t maxBytes) {
    const std::optional<QByteArray> bytes = readUpTo(path, maxBytes);
    if (bytes) content = bytes->toStdString();
    return bytes.has_value();
}

}  // namespace korvane::utils
