/*
 * Writes files by way of utils::DurableFile, either one at a time or as a batch. produce opens the
 * file, lets the producer fill it through a sink and finishes it; the caller then commits.
 * ReportFileWriter::write commits at once, while ReportFileBatch holds finished files until its
 * own commit. Steps run through keepingFailure leave their reason in a string per thread before
 * the exception goes on.
 */
#include "report/ReportFileWriter.h"

#include "utils/DurableFile.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace korvane::report {

namespace {

// A later success does not empty it, so clearWriteFailure has to run before the work whose reason
// is wanted.
thread_local std::string writeFailure;

// Runs a step of a durable write, keeping the system's reason when it fails.
template <typename Step>
void keepingFailure(Step step) {
    try {
        step();
    } catch (const utils::DurableFileError& error) {
        writeFailure = error.reason();
        throw;
    }
}

}  // namespace

std::string lastWriteFailure() { return writeFailure; }
void clearWriteFailure() { writeFailure.clear(); }
// The first reason wins here, whereas keepingFailure overwrites an earlier one.
void noteWriteFailure(const std::string& reason) {
    if (writeFailure.empty()) writeFailure = reason;
}

namespace {

constexpr mode_t kReportMode = 0644;

std::unique_ptr<utils::DurableFile> produce(const std::string& path,
                                            const std::function<void(const ReportFileWriter::Sink&)>& producer) {
    std::unique_ptr<utils::DurableFile> file;
    keepingFailure([&] { file = std::make_unique<utils::DurableFile>(path); });
    // The sink refers to the local file, so a producer must not keep it beyond its own call. What
    // the producer itself throws passes through without a recorded reason.
    producer([&file](const std::uint8_t* data, std::size_t size) { keepingFailure([&] { file->append(data, size); }); });
    keepingFailure([&] { file->finish(kReportMode); });
    return file;
}

}  // namespace

void ReportFileWriter::write(const std::string& path, const std::function<void(const Sink&)>& producer) {
    const auto file = produce(path, producer);
    keepingFailure([&] { file->commit(); });
}

void ReportFileWriter::removeStaleTemporaries(const std::string& directory, std::filesystem::file_time_type before) {
    utils::DurableFile::removeStaleTemporaries(directory, before);
}

ReportFileBatch::ReportFileBatch() = default;
ReportFileBatch::~ReportFileBatch() = default;

void ReportFileBatch::add(const std::string& path,
                          const std::function<void(const ReportFileWriter::Sink&)>& producer) {
    files.push_back(produce(path, producer));
}

void ReportFileBatch::commit() {
    // Each folder is synchronised once, after the last rename into it; also when a rename fails,
    // for those renamed before it.
    std::vector<std::string> folders;
    const auto syncFolders = [&folders] {
        for (const std::string& folder : folders) utils::syncDirectory(folder);
    };
    try {
        for (auto& file : files) {
            keepingFailure([&] { file->commitWithoutFolderSync(); });
            // Reached only after the rename succeeded, so a folder is listed once it has something
            // to synchronise. Targets /r/a.pdf and /r/b.pdf give the single entry /r.
            const std::string folder = std::filesystem::path(file->target()).parent_path().string();
            if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
        }
    } catch (...) {
        syncFolders();
        throw;
    }
    syncFolders();
    files.clear();
}

}  // namespace korvane::report
