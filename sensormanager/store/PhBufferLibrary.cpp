/*
 * Holds a table of pH buffers and a table of named buffer sets, and answers lookups on both. A
 * caller can go from a set name to a set index, from there with a nominal value to a buffer index,
 * and with that to the buffer's pH at a temperature. Buffers and sets are identified by their
 * position, so inserting or reordering rows changes what existing indexes mean. The tables are
 * constant, so lookups share no changing state.
 */
#include "store/PhBufferLibrary.h"

#include <cmath>
#include <cstring>

namespace sensorstore {

namespace {

// Reference temperature, nominal pH, temperature coefficients. Buffers without measured
// coefficients keep their nominal value over temperature.
const BufferDefinition kBuffers[kBufferCount + 1] = {
    {0, 0, 0, 0, 0},
    {25, 2, -0.00046858, 9.92308e-06, 0},  // 1
    {25, 4.01, 0, 0, 0},
    {25, 7, 0, 0, 0},
    {25, 9.21, 0, 0, 0},
    {25, 10, 0, 0, 0},  // 5
    {25, 1.09, 0, 0, 0},
    {25, 3.06, 0, 0, 0},
    {25, 4.65, 0, 0, 0},
    {25, 6.79, 0, 0, 0},
    {25, 9.23, 0, 0, 0},  // 10
    {25, 12.75, 0, 0, 0},
    {20, 2, 0, 0, 0},
    {20, 4, 0, 0, 0},
    {20, 7, 0, 0, 0},
    {20, 9, 0, 0, 0},  // 15
    {20, 12, 0, 0, 0},
    {20, 1, 0, 0, 0},
    {20, 3, 0, 0, 0},
    {20, 6, 0, 0, 0},
    {20, 8, 0, 0, 0},  // 20
    {20, 10, 0, 0, 0},
    {20, 13, 0, 0, 0},
    {20, 4.66, 0, 0, 0},
    {20, 6.88, 0, 0, 0},
    {20, 9.22, 0, 0, 0},  // 25
    {25, 1.679, 0.000483906, 7.64023e-06, 0},
    {25, 4.006, 0.000268517, 1.12671e-05, -5.47573e-08},
    {25, 6.865, -0.000402156, 1.00437e-05, -5.66725e-08},
    {25, 9.18, -0.000945599, 9.86623e-06, -6.22319e-08},
    {25, 12.454, -0.00271326, 1.3479e-05, -1.01194e-07},  // 30
    {25, 10.011, 0, 0, 0},
    {25, 1.679, 0, 0, 0},
    {25, 4.003, 0, 0, 0},
    {25, 7.002, 0, 0, 0},
    {25, 10.013, 0, 0, 0},  // 35
    {25, 1.995, 0, 0, 0},
    {25, 4.005, 0, 0, 0},
    {25, 7.002, 0, 0, 0},
    {25, 9.208, 0, 0, 0},
    {25, 2.007, 0, 0, 0},  // 40
    {25, 4.002, 0, 0, 0},
    {25, 7.004, 0, 0, 0},
    {25, 10.002, 0, 0, 0},
    {25, 4.006, 0, 0, 0},
    {25, 6.984, 0, 0, 0},  // 45
    {25, 8.957, 0, 0, 0},
    {25, 1.678, 0, 0, 0},
    {25, 4.005, 0, 0, 0},
    {25, 7, 0, 0, 0},
    {25, 9.18, 0, 0, 0},  // 50
    {25, 4.006, 0, 0, 0},
    {25, 6.991, 0, 0, 0},
    {25, 10.008, 0, 0, 0},
    {25, 3.996, 0, 0, 0},
    {25, 7.003, 0, 0, 0},  // 55
    {25, 8.999, 0, 0, 0},
    {25, 4.005, 0, 0, 0},
    {25, 7.005, 0, 0, 0},
    {25, 10.013, 0, 0, 0},
    {25, 4.005, 0, 0, 0},  // 60
    {25, 7.002, 0, 0, 0},
    {25, 10.013, -0.000982102, -1.30362e-06, 1.93992e-07},
    {25, 3.996, 0, 0, 0},
    {25, 7.003, 0, 0, 0},
    {25, 8.999, 0, 0, 0},  // 65
    {25, 10, 0, 0, 0},
    {25, 2, 0, 0, 0},
    {25, 4.01, 0, 0, 0},
    {25, 7, 0, 0, 0},
    {25, 10, 0, 0, 0},  // 70
    {25, 2, 0, 0, 0},
    {25, 4, 0, 0, 0},
    {25, 7, 0, 0, 0},
    {25, 10, 0, 0, 0},
    {25, 13, 0, 0, 0},  // 75
    {20, 2, 0, 0, 0},
    {20, 4, 0, 0, 0},
    {20, 7, 0, 0, 0},
    {20, 10, 0, 0, 0},
    {20, 13, 0, 0, 0},  // 80
    {25, 4, 0, 0, 0},
    {25, 10, -0.0008, 0, 0},
};

// The numbers are rows of kBuffers: 26 to 30 in the first set are the nominal values 1.679, 4.006,
// 6.865, 9.18 and 12.454. Sets may share rows, as row 3 does in TEC, Merck 5 and USABlueBook, so
// changing a buffer affects every set that lists it.
const BufferSetDefinition kBufferSets[kBufferSetCount] = {
    {"NIST/DIN", {26, 27, 28, 29, 30}},
    {"TEC", {1, 2, 3, 31}},
    {"Merck 1", {13, 14, 15}},
    {"Merck 2", {17, 19, 20, 22}},
    {"Merck 3", {23, 24, 25}},
    {"Merck 4", {12, 13, 14, 21}},
    {"Merck 5", {68, 3, 66}},
    {"DIN 19267", {6, 8, 9, 10}},
    {"Mettler US", {32, 33, 34, 35}},
    {"Mettler EU", {36, 37, 38, 39}},
    {"Fisher 1", {40, 41, 42, 43}},
    {"Fluka BS", {44, 45, 46}},
    {"Radiometer", {47, 48, 49, 50}},
    {"Baker", {51, 52, 53}},
    {"Metrohm", {54, 55, 56}},
    {"Beckman", {57, 58, 59}},
    {"Hamilton DC", {60, 61, 62}},
    {"Precisa", {63, 64, 65}},
    {"Reagecon TEC", {67, 68, 69, 70}},
    {"Reagecon 20", {76, 77, 78, 79, 80}},
    {"Reagecon 25", {71, 72, 73, 74, 75}},
    {"Chemsolute", {12, 13, 14, 21}},
    {"HMK-Kit", {27, 28, 29}},
    {"USABlueBook", {81, 3, 82}},
    {"KEL", {72, 73, 74}},
};

}  // namespace

const BufferDefinition& bufferDefinition(int index) {
    // Buffer indexes start at 1. Row 0 is all zeros and answers for any index out of range, so
    // callers always get a valid reference, and an unknown buffer shows up as pH 0.
    return kBuffers[(index >= 1 && index <= kBufferCount) ? index : 0];
}

// The index must be from 0 to kBufferSetCount - 1; rule out the -1 of findBufferSetIndex before
// calling.
const BufferSetDefinition& bufferSetDefinition(int index) { return kBufferSets[index]; }

// The match is exact and case-sensitive, so "tec" is not found. The -1 for a null or unknown name
// may go straight into bufferSetName, which gives "n/a", or findBufferInSet, which gives -1 again.
int findBufferSetIndex(const char* name) {
    if (!name) return -1;
    for (int i = 0; i < kBufferSetCount; ++i)
        if (std::strcmp(kBufferSets[i].name, name) == 0) return i;
    return -1;
}

std::string bufferSetName(int index) {
    return (index >= 0 && index < kBufferSetCount) ? kBufferSets[index].name : "n/a";
}

float bufferNominalValue(int bufferIndex) { return static_cast<float>(bufferDefinition(bufferIndex).nominalValue); }

int findBufferInSet(int setIndex, float value) {
    if (setIndex < 0 || setIndex >= kBufferSetCount) return -1;
    // Nominal values are compared, not values at a temperature, and the first match in set order
    // wins. The tolerance absorbs float rounding yet separates values that differ in the third
    // decimal: in NIST/DIN, 4.006 finds buffer 27, while 4.01 is 0.004 away and gives -1.
    for (const int buffer : kBufferSets[setIndex].buffers)
        if (std::fabs(bufferNominalValue(buffer) - value) < 0.0005f) return buffer;
    return -1;
}

double bufferValueAt(int bufferIndex, double temperatureCelsius) {
    const BufferDefinition& b = bufferDefinition(bufferIndex);
    // The distance is taken from the buffer's own reference, 20 or 25 degrees: at 25 degrees it is
    // 0 for buffer 2 but 5 for buffer 12.
    const double d = temperatureCelsius - b.referenceTemperature;
    // The coefficients are relative, scaling the nominal value instead of adding pH units. Buffer
    // 82 at 35 degrees has d = 10, so 10 * (1 - 0.0008 * 10) = 9.92. The temperature is not
    // limited, so the polynomial also extrapolates.
    return b.nominalValue * (1 + b.c1 * d + b.c2 * d * d + b.c3 * d * d * d);
}

}  // namespace sensorstore
