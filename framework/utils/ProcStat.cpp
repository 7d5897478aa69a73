/*
 * Splits a stat line into its fields; readProcStat fetches the line, parseProcStat does the rest
 * and can be used alone.
 */
#include "ProcStat.h"

#include <fstream>
#include <sstream>

namespace korvane::utils {

std::optional<ProcStat> parseProcStat(const std::string& statLine) {
    // The last ')' ends the name: "12 (a) b) S 1 12" leaves " S 1 12".
    const std::size_t close = statLine.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    std::istringstream rest(statLine.substr(close + 1));
    std::string state;
    ProcStat stat;
    if (!(rest >> state >> stat.parent) || state.size() != 1 || stat.parent < 0) return std::nullopt;
    stat.state = state[0];
    // A failed extraction can store 0, so -1 is set again.
    if (!(rest >> stat.processGroup)) stat.processGroup = -1;
    return stat;
}

std::optional<ProcStat> readProcStat(long pid, const std::string& procDir) {
    std::ifstream file(procDir + "/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(file, line)) return std::nullopt;
    return parseProcStat(line);
}

}  // namespace korvane::utils
