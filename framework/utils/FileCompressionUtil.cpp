/*
 * Runs gzip as a child process to compress or expand a file and reports each run as a bool. Both
 * conversions go through convert, which checks the paths, lets gzip write to standard output and
 * directs that into the output file. succeeded turns the outcome of a run into a result and a log
 * line, and runGzip shares it for arguments chosen by the caller.
 */
#include "FileCompressionUtil.h"

#include "ProcessRunner.h"
#include "ProgramTable.h"
#include "logging/Logger.h"

#include <QFileInfo>

#include <filesystem>

namespace korvane::utils {

using korvane::logging::logError;
using korvane::logging::logInformation;

namespace {

constexpr int START_TIMEOUT_MS = 30000;
constexpr int VERSION_TIMEOUT_MS = 5000;

QString gzipProgram() { return QString::fromStdString(ProgramTable::resolve(PROGRAM_GZIP)); }

// gzip's message up to the first zero byte.
std::string errorText(const QByteArray& standardError) {
    // Without a zero byte indexOf gives -1 and the whole message is used.
    const int end = standardError.indexOf('\0');
    return QString::fromUtf8(end < 0 ? standardError : standardError.left(end)).toStdString();
}

// Logs why a gzip run failed; true when it ended with exit code 0.
bool succeeded(const std::string& prefix, const ProcessOutcome& outcome) {
    switch (outcome.state) {
    case ProcessOutcome::State::NotStarted:
        logError() << prefix << "Failed to start gzip process";
        return false;
    case ProcessOutcome::State::NotFinished:
    case ProcessOutcome::State::Crashed:
        logError() << prefix << "gzip process failed or timed out";
        return false;
    case ProcessOutcome::State::Exited:
        break;
    }
    // The exit code is looked at only for a process that ended by itself. gzip exits with 2 for a
    // mere warning, and that counts as a failure here too.
    if (outcome.exitCode != 0) {
        logError() << prefix << "gzip failed with exit code " << outcome.exitCode << ": "
                   << errorText(outcome.standardError);
        return false;
    }
    return true;
}

// Compares the files themselves, not the spelling of the paths, so two links to one file count as
// the same. When the output does not exist yet, equivalent reports an error, which means "not the
// same" and lets the conversion go on.
bool sameFile(const QString& first, const QString& second) {
    std::error_code error;
    return std::filesystem::equivalent(first.toStdString(), second.toStdString(), error) && !error;
}

// One direction of the conversion: gzip with the arguments, standard output into outputPath.
bool convert(const char* operation, const char* progressWord, const char* doneWord, const QStringList& arguments,
             const QString& inputPath, const QString& outputPath) {
    const std::string prefix = std::string("FileCompressionUtil::") + operation + ": ";
    const std::string input = inputPath.toStdString();
    const std::string output = outputPath.toStdString();
    if (!QFileInfo::exists(inputPath)) {
        logError() << prefix << "Input file does not exist: " << input;
        return false;
    }
    // Must come before the run: gzip would otherwise be reading the file that its own output goes
    // into.
    if (sameFile(inputPath, outputPath)) {
        logError() << prefix << "Input and output are the same file: " << input;
        return false;
    }
    ProcessRequest request;
    request.program = gzipProgram();
    request.arguments = arguments;
    request.standardOutputFile = outputPath;
    request.startTimeoutMs = START_TIMEOUT_MS;
    logInformation() << prefix << progressWord << ' ' << input << " to " << output;
    const ProcessOutcome outcome = runProcess(request);
    if (!succeeded(prefix, outcome)) return false;
    const QFileInfo result(outputPath);
    // Exit code 0 speaks only for gzip itself, so the presence of the output file is checked
    // separately.
    if (!result.exists()) {
        logError() << prefix << "Output file was not created: " << output;
        return false;
    }
    logInformation() << prefix << "Successfully " << doneWord << " to " << output << " (" << result.size()
                      << " bytes)";
    return true;
}

}  // namespace

bool FileCompressionUtil::compressFile(const QString& inputPath, const QString& outputPath) {
    // "-c" makes gzip write to standard output and keep the input; without it gzip would replace
    // the input by a file named after its own rule.
    return convert("compressFile", "Compressing", "compressed", {"-c", inputPath}, inputPath, outputPath);
}

bool FileCompressionUtil::decompressFile(const QString& inputPath, const QString& outputPath) {
    return convert("decompressFile", "Decompressing", "decompressed", {"-d", "-c", inputPath}, inputPath,
                   outputPath);
}

// Asks for the version, which needs no input file, and allows it 5 seconds to finish. Nothing is
// logged here when gzip is absent, since that is a valid answer.
bool FileCompressionUtil::isGzipAvailable() {
    ProcessRequest request;
    request.program = gzipProgram();
    request.arguments = QStringList{"--version"};
    request.startTimeoutMs = START_TIMEOUT_MS;
    request.finishTimeoutMs = VERSION_TIMEOUT_MS;
    return runProcess(request).succeeded();
}

// The arguments go to gzip as given, with no "-c" added and no output file set. A caller that
// names a file without "-c" therefore has gzip replace that file. context only starts the log
// lines.
bool FileCompressionUtil::runGzip(const QStringList& arguments, const QString& context) {
    ProcessRequest request;
    request.program = gzipProgram();
    request.arguments = arguments;
    request.startTimeoutMs = START_TIMEOUT_MS;
    const std::string prefix = context.toStdString() + ": ";
    return succeeded(prefix, runProcess(request));
}

}  // namespace korvane::utils
