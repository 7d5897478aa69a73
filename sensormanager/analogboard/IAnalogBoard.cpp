#include "analogboard/IAnalogBoard.h"

#include <array>
#include <atomic>

namespace {

std::atomic<IAnalogBoard*> publishedBoard{nullptr};

constexpr std::array<const char*, 8> kModeNames{"NO_MODE", "Voltage", "pH",    "KF_uA",
                                                "KF_mV",   "NTC30",   "PT1000", "TEMP_MANUAL"};
constexpr std::array<const char*, 4> kAttenuationNames{"NONE", "LOW", "MEDIUM", "HIGH"};

template <std::size_t N>
int valueOf(const std::array<const char*, N>& names, const std::string& name) {
    for (std::size_t i = 0; i < N; ++i)
        if (name == names[i]) return static_cast<int>(i);
    return 0;
}

template <std::size_t N>
std::string nameOf(const std::array<const char*, N>& names, int value) {
    if (value < 0 || static_cast<std::size_t>(value) >= N) return "UNKNOWN";
    return names[static_cast<std::size_t>(value)];
}

}  // namespace

IAnalogBoard* GetAnalogBoard() { return publishedBoard.load(); }
void SetAnalogBoard(IAnalogBoard* board) { publishedBoard.store(board); }

std::string AnalogMeasModeName(int mode) { return nameOf(kModeNames, mode); }
std::string AttenuationName(int attenuation) { return nameOf(kAttenuationNames, attenuation); }

int AnalogModeFromName(const std::string& name) { return name == "MANUAL" ? 7 : valueOf(kModeNames, name); }
int AttenuationFromName(const std::string& name) { return name == "STRONG" ? 3 : valueOf(kAttenuationNames, name); }
