#pragma once

#include <cstdint>
#include <string>

#include "LogbookRecord.h"

namespace korvane::tools::prod {

// One logbook file. Every append opens, locks (flock), rotates when needed, writes one whole
// line and closes; nothing stays open between lines.
class ProdLogbook {
public:
    ProdLogbook(std::string path, std::uint64_t rotationLimit, std::int64_t lockTimeoutMs);

    // Descriptor open for appending with its exclusive lock held, or -1.
    int OpenLocked() const;
    // True only when the whole line was written; never throws.
    bool Append(const LogbookRecord& record, const LogbookContext& context) const;
    bool Append(const LogbookRecord& record) const;

    const std::string& path() const { return path_; }

private:
    bool appendLine(const std::string& line) const;

    std::string path_;
    std::uint64_t rotationLimit_;
    std::int64_t lockTimeoutMs_;
};

}  // namespace korvane::tools::prod
