#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace korvane::report {

// Writes a file whole or not at all: into a temporary file created exclusively beside the
// target, synchronised to storage and then renamed onto the target. Throws std::runtime_error
// when any step fails, and leaves nothing behind.
class ReportFileWriter {
public:
    using Sink = std::function<void(const std::uint8_t*, std::size_t)>;

    // The producer writes the content into the sink it is given.
    static void write(const std::string& path, const std::function<void(const Sink&)>& producer);
};

}  // namespace korvane::report
