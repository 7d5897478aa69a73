#pragma once

#include "korvane_inter_lab_comm.pb.h"

#include <string>

// Reads a firmware manifest's JSON (unknown fields ignored); false with the parser's message.
bool parseFirmwareManifest(const std::string& text, FirmwareManifest& manifest, std::string& error);
