/*
 * Turns a state name into its number by one exact, case-sensitive map lookup.
 */
#include "frontend/constants/SoftwareUpdateNames.h"

namespace korvane::frontend::constants {

int updateStateNumber(const std::string& stateName)
{
    const auto found = UPDATE_STATE_NUMBERS.find(stateName);
    // The result 0 alone cannot tell "INVALID" from an unknown name.
    return found == UPDATE_STATE_NUMBERS.end() ? 0 : found->second;
}

}  // namespace korvane::frontend::constants
