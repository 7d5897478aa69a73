#pragma once

#include <string>

// Diagnostic line of the adapter link: printf-style, written at trace level with the
// prefix "[DebugOut] "; one final line feed is dropped.
void DebugOut(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Traces one request (direction true, "Send") or reply ("Recv") of adapter port `port`.
void TraceComm(int port, bool trace, const std::string& text, bool direction);

// The process-wide trace switch from VEX_TRACE_COMM, read once.
bool TraceSwitch();
// The decision for a given value of the variable (null when unset).
bool TraceSwitchFromValue(const char* value);
