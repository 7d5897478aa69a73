#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The text channel to the digital-sensor board: request lines out, one reply line ending in
// "\r\n" back. Channels 0 and 1; the port of a channel is the name registered for it with
// SetPortName. Process-wide state without locks.

void VEXComm_open(unsigned channel, uint32_t baud);
void VEXComm_close(unsigned channel);
bool VEXComm_send(unsigned channel, const std::string& text);
// The count (with its terminating zero) once a line is complete, else 0.
std::size_t VEXComm_poll(unsigned channel);
std::size_t VEXComm_readLine(unsigned channel, char* buffer, std::size_t capacity);
// The reply line within timeoutMs (at most 59 characters, "\r\n" included); empty when none.
std::string VEXComm_getResponse(unsigned channel, int timeoutMs);
