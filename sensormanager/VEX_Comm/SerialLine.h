#pragma once

#include <cstdint>

// Line-oriented layer over the two adapter ports (index 0 and 1). Callers serialise the
// calls of one port (the port layer holds a lock per port around each exchange).

// Opens the device registered for the port (8N2, no flow control); true when it opened.
bool serialOpen(int port, uint32_t baud);
// Closes the port; true when one was open.
bool serialClose(int port);
// Discards pending bytes and writes the request; true when all bytes went out. Without an
// open port the reply "InvalidComPort\r\n" is stored as if received, and the result is true.
bool serialWriteLine(int port, const char* bytes, uint16_t length);
// One receive step (reads for up to 100 ms); the stored line's length + 1 once a line ending
// in CR LF is complete, else 0.
uint16_t serialPollLine(int port);
// Copies the complete line (with its terminating zero when it fits) and empties it.
uint16_t serialReadLine(int port, char* destination, uint16_t capacity);
