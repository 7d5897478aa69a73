#pragma once

namespace korvane::sensor {

// Rating of an optical-oxygen slope, compared in single precision (so a stored 0.94 or 1.06 is
// 3): 3 within 0.94..1.06, 2 within 0.92..1.08, 1 within 0.90..1.10, else 0; bounds inclusive.
inline int lyrSlopeLevel(double slope) {
    const float s = static_cast<float>(slope);
    if (s >= 0.94f && s <= 1.06f) return 3;
    if (s >= 0.92f && s <= 1.08f) return 2;
    if (s >= 0.90f && s <= 1.10f) return 1;
    return 0;
}

}  // namespace korvane::sensor
