#pragma once

// The built-in pH buffers (1..82) and buffer sets (0..24).

#include <string>
#include <vector>

namespace sensorstore {

struct BufferDefinition {
    double referenceTemperature;
    double nominalValue;
    double c1, c2, c3;
};

struct BufferSetDefinition {
    const char* name;
    std::vector<int> buffers;
};

inline constexpr int kBufferCount = 82;
inline constexpr int kBufferSetCount = 25;

const BufferDefinition& bufferDefinition(int index);  // 1..82; 0 is an empty entry
const BufferSetDefinition& bufferSetDefinition(int index);  // 0..24

int findBufferSetIndex(const char* name);
std::string bufferSetName(int index);
float bufferNominalValue(int bufferIndex);
int findBufferInSet(int setIndex, float value);
// The buffer's pH at a temperature from its temperature polynomial.
double bufferValueAt(int bufferIndex, double temperatureCelsius);

}  // namespace sensorstore
