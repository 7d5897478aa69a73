#pragma once

#include <hpdf.h>

#include <string>

namespace korvane::report::pdf {

// The text as the font can draw it: each character the font holds no glyph for (every one past
// U+FFFF, which the library cannot encode, and emoji the fonts lack) becomes U+FFFD, which the
// report fonts hold, so that no character of a stored text vanishes from the page. A text of
// ASCII characters, or one the font holds every character of, is answered as it is (no copy);
// any other is written into `scratch`, which is answered. Any thread; what a font holds is
// learnt once per font.
const std::string& drawableText(HPDF_Font font, const std::string& text, std::string& scratch);

}  // namespace korvane::report::pdf
