#pragma once

#include <chrono>
#include <functional>
#include <string>

// Power-cycle reset of the adapters through their USB hub ports (port 0 -> hub port 3,
// port 1 -> hub port 4), and the waits and primitives that request it.

enum class ExecuteOutcome { Done, Timeout, Terminated };
// Repeats attempt until it succeeds, the time-out passes or termination is requested,
// sleeping up to 100 ms on the termination state between attempts.
ExecuteOutcome ExecuteWithTimeout(const std::function<bool()>& attempt, long long timeoutMs);

int HubPortOf(int port);  // 0 when the port has none
void VEX_ResetRequest(int port);
// Power-cycles both adapters at once; the number of adapters found again.
int ResetAllAdapters();
bool ResetAdapterPort(int port);
std::string RunHubControl(unsigned hubPort, bool queryOnly);
std::string FindPortByHubPort(unsigned hubPort);
std::string AutoSelectPort(int index);

std::string ReadReplyWithTimeout(int port, long long timeoutMs);
int WriteCommand(int port, const char* text);

// Opens / closes an adapter port at the line settings of the adapters (8N2).
int OpenAdapterPort(int port, unsigned baud);
int CloseAdapterPort(int port);

// Back-off before the next attempt to bring back a device that stayed silent, after the given
// number of failed attempts: 1 s doubling to 60 s.
std::chrono::milliseconds RetryDelay(int failures);

// Consecutive failed restarts of a port; drives the back-off of the retry.
int ResetRetryCount(int port);
