#pragma once

#include <google/protobuf/message.h>

#include <cstddef>
#include <string>

namespace korvane::datastructures {

// The text as served shortened: its first bytes (at most keep, whole UTF-8 characters) and a marker
// naming the length of the whole text, " [shortened: 3145728 bytes stored]"; a text shortened before
// keeps the length its marker names.
std::string shortenedText(const std::string& text, std::size_t keep);

// The marker alone, naming a stored length: " [shortened: 3145728 bytes stored]".
std::string shortenedMarker(std::size_t storedBytes);

// Where the marker of shortenedText ending the text starts (its leading blank); npos when the
// text ends in none.
std::size_t shortenedMarkerAt(const std::string& text);

// Makes the message's serialized size at most limit by cutting its longest texts (also those of
// messages packed in an Any whose type this process links) to one common length, each in the form
// of shortenedText; map keys stay whole. A message that fits is left as it is; false, and the
// message unchanged, when cutting every text would not make it fit. Pure; any thread.
bool fitTextsWithin(google::protobuf::Message& message, std::size_t limit);

}  // namespace korvane::datastructures
