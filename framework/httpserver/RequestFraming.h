#pragma once

// How the gate finds where a request ends in the bytes a client has sent so far: the end of the
// head, whether the head frames a body, and the walk over a chunked body. Each search can go on
// where the previous one stopped, so that a request arriving in many small reads costs only its
// new bytes.

#include <cstddef>
#include <string>
#include <string_view>

namespace korvane::httpserver {

// Where the walk over a chunked body stands, so that each new read costs only its own bytes.
struct ChunkScan {
    std::size_t at = 0;          // start of the next chunk-size or trailer line
    std::size_t searchFrom = 0;  // where the search for that line's end goes on
    std::size_t dataEnd = 0;     // when not 0: the end of the chunk whose data is still arriving
    bool trailers = false;
};

// The end of the head (after its empty line) searching from `from`, or npos.
std::size_t headEnd(const std::string& bytes, std::size_t from);

// Whether a line of the head begins with one of the names (in any case, blanks before it
// allowed): a head none of whose lines names a header that frames a body or asks for a 100
// Continue is complete at its end, without a parse.
bool needsParse(std::string_view head);

enum class Chunks { Incomplete, Complete, HandOn };

// Walks a chunked body that starts at `bodyStart`; HandOn when it is malformed or too long
// for the gate (the worker's parser then decides).
Chunks chunkedBody(const std::string& bytes, std::size_t bodyStart, ChunkScan& scan, std::size_t limit);

}  // namespace korvane::httpserver
