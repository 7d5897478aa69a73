#include "report/pdf/FontCoverage.h"

#include <hpdf_font.h>
#include <hpdf_fontdef.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace korvane::report::pdf {

namespace {

const char* const REPLACEMENT = "\xEF\xBF\xBD";  // U+FFFD
constexpr char32_t LAST_ENCODED = 0xFFFF;

enum Glyph : unsigned char { kUnknown, kHeld, kLacking };

// What one font file holds, by its name without the subset tag; filled as characters are asked.
struct Coverage {
    std::string name;
    std::unique_ptr<std::atomic<unsigned char>[]> glyphs{new std::atomic<unsigned char>[LAST_ENCODED + 1]()};
};

const char* fontName(HPDF_FontDef def) {
    const char* name = def->base_font;
    if (const char* tag = std::strchr(name, '+')) name = tag + 1;
    return name;
}

// The coverage of the font's file; the thread's last answer is taken again while the font's
// name is the same, without the lock.
Coverage* coverageOf(HPDF_FontDef def) {
    thread_local Coverage* last = nullptr;
    const char* name = fontName(def);
    if (last && last->name == name) return last;
    static std::mutex mutex;
    static std::vector<std::unique_ptr<Coverage>> known;
    std::lock_guard<std::mutex> lock(mutex);
    for (const auto& coverage : known)
        if (coverage->name == name) return last = coverage.get();
    known.push_back(std::make_unique<Coverage>());
    known.back()->name = name;
    return last = known.back().get();
}

bool holds(HPDF_FontDef def, Coverage& coverage, char32_t c) {
    if (c > LAST_ENCODED) return false;
    std::atomic<unsigned char>& cell = coverage.glyphs[c];
    unsigned char glyph = cell.load(std::memory_order_relaxed);
    if (glyph == kUnknown) {
        glyph = HPDF_TTFontDef_GetGlyphid(def, static_cast<HPDF_UINT16>(c)) != 0 ? kHeld : kLacking;
        cell.store(glyph, std::memory_order_relaxed);
    }
    return glyph == kHeld;
}

// The length of the UTF-8 sequence starting with `lead`; 1 for a stray byte.
std::size_t sequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

const std::string& drawableText(HPDF_Font font, const std::string& text, std::string& scratch) {
    if (std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
        return text;
    const HPDF_FontDef def = font ? static_cast<HPDF_FontAttr>(font->attr)->fontdef : nullptr;
    if (!def || def->type != HPDF_FONTDEF_TYPE_TRUETYPE) return text;
    Coverage& coverage = *coverageOf(def);
    // Nothing is copied until the first character the font lacks.
    bool replaced = false;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : std::min(sequenceLength(lead), text.size() - i);
        bool drawable = lead < 0x80;
        if (!drawable && length > 1) {
            char32_t c = length == 4 ? lead & 0x07 : length == 3 ? lead & 0x0F : lead & 0x1F;
            for (std::size_t k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
            drawable = holds(def, coverage, c);
        }
        if (!drawable && !replaced) {
            scratch.assign(text, 0, i);
            replaced = true;
        }
        if (replaced) {
            if (drawable) scratch.append(text, i, length);
            else scratch += REPLACEMENT;
        }
        i += length;
    }
    return replaced ? scratch : text;
}

}  // namespace korvane::report::pdf
