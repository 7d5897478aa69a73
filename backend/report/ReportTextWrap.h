#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace korvane::report {

// Width of a text as it will be drawn.
using TextMeasure = std::function<float(const std::string& text)>;

// The text as lines no wider than width: broken after spaces, hyphens, slashes, colons and
// plus signs where it can be, inside a word (between whole UTF-8 characters) where it must.
// Spaces at a break are dropped; every other character stays, in order. An empty text is one
// empty line.
std::vector<std::string> WrapText(const std::string& text, float width, const TextMeasure& measure);

// The text when it is no wider than width; otherwise its longest start (of whole UTF-8
// characters) that is, with "...", no wider.
std::string ShortenToWidth(const std::string& text, float width, const TextMeasure& measure);

}  // namespace korvane::report
