#pragma once

#include <string>
#include <vector>

// The stored-results table drawn with libharu alone: the pages, fonts, grid and cell texts the
// report writer gives the same rows, with no database, no messages and no report records.
// Returns false when the library failed.
bool drawTableWithLibharuAlone(const std::vector<std::vector<std::string>>& rows, const std::string& title,
                               const std::string& path);
