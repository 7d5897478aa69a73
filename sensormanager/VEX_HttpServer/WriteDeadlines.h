#pragma once

// The time a caller still waits for its write (utils::kTimeLeftHeader), and the one-at-a-time
// order of a sensor's writes and the reads that show what they did. A write is checked against
// its caller's deadline (its arrival plus the time left, on the steady clock) under the sensor's
// turn, just before it is applied, and the reads of the sensor's calibration list and state take
// the same turn: a read that begins after a write's deadline finds the write applied or refused,
// never still on its way.

#include <Poco/Net/HTTPServerRequest.h>
#include <Poco/Net/HTTPServerResponse.h>

#include <chrono>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>

// A request's turn at one sensor: taken when made (waiting for the request before it), given
// up when destroyed. A sensor id's turn exists only while a request holds or waits for it.
// Threads: any request thread.
class SensorTurn {
public:
    SensorTurn() = default;
    explicit SensorTurn(const std::string& sensorId);
    ~SensorTurn();
    SensorTurn(SensorTurn&& other) noexcept;
    SensorTurn& operator=(SensorTurn&& other) noexcept;
    SensorTurn(const SensorTurn&) = delete;
    SensorTurn& operator=(const SensorTurn&) = delete;

    // Sensor ids whose turn a request holds or waits for.
    static std::size_t idsInUse();

private:
    struct Slot;
    static std::map<std::string, Slot>& slots();  // guarded by slotsMutex()
    static std::mutex& slotsMutex();
    void release();
    std::string id;
    Slot* slot = nullptr;
};

// False, after answering, when the request names a time left that has passed since it arrived
// (412 "The caller's deadline has passed; nothing was applied."), one that does not read or is
// named twice, or a wall-clock deadline (400 "Invalid deadline"); true when it names none or
// one still ahead.
bool CheckWriteDeadline(const Poco::Net::HTTPServerRequest& request, std::chrono::steady_clock::time_point arrival,
                        Poco::Net::HTTPServerResponse& response);
