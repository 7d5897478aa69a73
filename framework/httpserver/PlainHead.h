#pragma once

// The plain form of a request head that nearly every client sends: "METHOD target HTTP/1.x",
// then "Name: value" lines, each ended by CR LF, then the empty line. A head in that form is
// split here where its bytes stand, with no copy; Poco's parser reads such a head the same
// way, and reads every other one (white space before the method, bare LF, folded or odd lines,
// encoded words, long fields), which this split leaves to it.

#include <string_view>
#include <utility>
#include <vector>

namespace korvane::httpserver {

struct PlainHead {
    std::string_view method;
    std::string_view uri;
    std::string_view version;
    std::vector<std::pair<std::string_view, std::string_view>> fields;  // values without surrounding blanks
};

// True when `head` (up to and with its empty line) is in the plain form; `out` then holds it.
bool splitPlainHead(std::string_view head, PlainHead& out);

}  // namespace korvane::httpserver
