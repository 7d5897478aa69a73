#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace korvane::report {

// Widths of the four columns of body, header and footer rows (560 in all).
inline constexpr std::array<int, 4> REPORT_COLUMN_WIDTHS = {190, 160, 105, 105};
// Width reckoned per character when a text is fitted into its columns.
inline constexpr int REPORT_CHARACTER_WIDTH = 7;

// UTF-8 characters of the text: the bytes that are not continuation bytes.
std::size_t Utf8Length(const std::string& text);

// The first n characters and "..."; the text unchanged when it has no (n+1)-th character.
std::string TrimString(const std::string& text, std::size_t n);

// The width of column c and of the empty columns after it, up to the first filled one.
int ColumnSpanWidth(int column, const std::array<std::string, 4>& texts);

// The text of column c, cut to the width of its column and of the empty columns after it.
// `texts` holds the texts of all four columns.
std::string ColmData(int column, const std::string& text, const std::array<std::string, 4>& texts);

// Starting offset of each column from the left margin.
int ColumnOffset(int column);

// The column an offset from the left margin belongs to.
int ColumnAt(int offset);

// The text with each control character (C0, DEL and C1) made a space: the fonts have no glyph
// for them.
std::string PrintableText(std::string text);

// Whole widths of columns that together are `total` wide: a column whose need is at most an
// even share of what the narrower ones leave gets its need, the others share the rest evenly,
// and what is left when every need is met goes to all columns evenly.
std::vector<int> FitColumnWidths(const std::vector<float>& needs, int total);

}  // namespace korvane::report
