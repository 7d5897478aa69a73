#pragma once

#include "korvane_datastructures_measurement.pb.h"

#include <QString>

#include <string>

// Rows of a printable report table: a label in the first cell and its values in the next ones,
// a heading as a bold row with only its first cell, a blank row with nothing set.
namespace korvane::sensor::reportrows {

using PrintList = proto::korvane::ds::measurement::PrintStandardColumnList;

inline std::string utf8(const QString& text) { return text.toUtf8().toStdString(); }

inline void addRow(PrintList* list, const std::string& one, const std::string& two = {},
                   const std::string& three = {}, const std::string& four = {}) {
    auto* row = list->add_standard_columns();
    row->set_column_one(one);
    if (!two.empty()) row->set_column_two(two);
    if (!three.empty()) row->set_column_three(three);
    if (!four.empty()) row->set_column_four(four);
}
inline void addRow(PrintList* list, const QString& one, const std::string& two = {}, const std::string& three = {},
                   const std::string& four = {}) {
    addRow(list, utf8(one), two, three, four);
}
inline void addHeading(PrintList* list, const QString& text) {
    auto* row = list->add_standard_columns();
    row->set_column_one(utf8(text));
    row->set_bold_text(true);
}
inline void addBlank(PrintList* list) { list->add_standard_columns(); }

}  // namespace korvane::sensor::reportrows
