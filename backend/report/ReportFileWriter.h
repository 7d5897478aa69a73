#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "utils/DurableFile.h"

namespace korvane::report {

// The system's reason of the last write that failed on this thread ("No space left on device"),
// empty when none failed since clearWriteFailure. Exporters that answer only true or false leave
// it for their caller to report.
std::string lastWriteFailure();
void clearWriteFailure();
// Keeps reason as the failure unless a write has given one already.
void noteWriteFailure(const std::string& reason);

// Writes a file whole or not at all: into a temporary file created exclusively beside the
// target, synchronised to storage and then renamed onto the target. Throws std::runtime_error
// when any step fails, and leaves nothing behind.
class ReportFileWriter {
public:
    using Sink = std::function<void(const std::uint8_t*, std::size_t)>;

    // The producer writes the content into the sink it is given.
    static void write(const std::string& path, const std::function<void(const Sink&)>& producer);

    // Removes the temporaries of writes that never ended (a process killed meanwhile) from the
    // folder: those last changed before the time and held by no writer.
    static void removeStaleTemporaries(const std::string& directory, std::filesystem::file_time_type before);
};


// Several files that appear under their names together: each is written into its temporary
// as it is added, and all are renamed onto their targets by commit, which then synchronises each
// of their folders once. What was not committed is removed when the batch ends.
class ReportFileBatch {
public:
    ReportFileBatch();
    ~ReportFileBatch();
    ReportFileBatch(const ReportFileBatch&) = delete;
    ReportFileBatch& operator=(const ReportFileBatch&) = delete;

    // Throws std::runtime_error when the file cannot be written.
    void add(const std::string& path, const std::function<void(const ReportFileWriter::Sink&)>& producer);
    // Throws std::runtime_error when a file cannot be put in place.
    void commit();

private:
    std::vector<std::unique_ptr<utils::DurableFile>> files;
};

}  // namespace korvane::report
