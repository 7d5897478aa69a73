#pragma once

#include <QString>
#include <QStringList>

namespace korvane::utils {

// Compresses and expands single files by running the system's gzip. The input is never
// changed; the caller chooses the output name. Every failure is a false result with one
// error line.
class FileCompressionUtil {
public:
    FileCompressionUtil() = delete;

    static bool compressFile(const QString& inputPath, const QString& outputPath);
    static bool decompressFile(const QString& inputPath, const QString& outputPath);
    static bool isGzipAvailable();
    static bool runGzip(const QStringList& arguments, const QString& context);
};

}  // namespace korvane::utils
