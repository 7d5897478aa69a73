#pragma once

// The plain form of a request head that nearly every client sends: "METHOD target HTTP/1.x",
// then "Name: value" lines, each ended by CR LF, then the empty line. A head in that form is
// split here where its bytes stand, with no copy; Poco's parser reads such a head the same
// way, and reads every other one (white space before the method, bare LF, folded or odd lines,
// encoded words, long fields), which this split leaves to it. An answer's head, as nearly
// every server sends it, is split the same way.

#include <string_view>
#include <utility>
#include <vector>

namespace korvane::httpserver {

using PlainFields = std::vector<std::pair<std::string_view, std::string_view>>;  // values without surrounding blanks

struct PlainHead {
    std::string_view method;
    std::string_view uri;
    std::string_view version;
    PlainFields fields;
};

// True when `head` (up to and with its empty line) is in the plain form; `out` then holds it.
bool splitPlainHead(std::string_view head, PlainHead& out);

// The same form of an answer's head: "HTTP/1.x NNN reason" (the reason may be left out), then
// the same field lines.
struct PlainAnswerHead {
    std::string_view version;
    int status = 0;
    PlainFields fields;
};

bool splitPlainAnswerHead(std::string_view head, PlainAnswerHead& out);

// Whether two field names are the same as Poco's collections compare them: ASCII letters
// without their case.
bool sameName(std::string_view a, std::string_view b);

}  // namespace korvane::httpserver
