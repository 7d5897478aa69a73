#pragma once

// The deadline a caller names for its write (utils::kDeadlineHeader), and the one-at-a-time
// order of a sensor's writes and the reads that show what they did. A write is checked against
// its caller's deadline under the sensor's lock, just before it is applied, and the reads of the
// sensor's calibration list and state take the same lock: a read that begins after a write's
// deadline finds the write applied or refused, never still on its way.

#include <Poco/Net/HTTPServerRequest.h>
#include <Poco/Net/HTTPServerResponse.h>

#include <mutex>
#include <string>

// Held by a write to the sensor from its deadline check until it is answered, and by the reads
// that show its outcome. Threads: any request thread; the locks live as long as the process.
std::unique_lock<std::mutex> LockSensorWrites(const std::string& sensorId);

// False, after answering, when the request names a deadline that has passed (412 "The caller's
// deadline has passed; nothing was applied.") or one that does not read (400 "Invalid deadline");
// true when it names none or one still ahead.
bool CheckWriteDeadline(const Poco::Net::HTTPServerRequest& request, Poco::Net::HTTPServerResponse& response);
