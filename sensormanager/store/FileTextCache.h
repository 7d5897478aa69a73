#pragma once

// The text of the small files the sensor manager reads again and again (settings, runtime
// settings, calibration files): kept in memory after the first read. Only this process writes
// or removes these files, and it tells the cache whenever it does.

#include <string>

namespace sensorstore {

// False when the file cannot be opened or read.
bool readFileTextCached(const std::string& path, std::string& text);
// The file was written, replaced or removed: the next read goes to the file.
void forgetFileText(const std::string& path);
// All of them: the data directory changed, or files were written behind the store's back.
void forgetFileTexts();
// Grows with every forget: what was built from cached texts stays valid while it stands still.
unsigned long long fileTextGeneration();

}  // namespace sensorstore
