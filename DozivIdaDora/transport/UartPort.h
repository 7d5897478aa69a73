#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace korvane::dozividadora {

using Bytes = std::vector<uint8_t>;

// One serial device opened through termios in raw mode, 8N1, blocking reads with a time-out.
class UartPort {
public:
    UartPort() = default;
    ~UartPort();
    UartPort(const UartPort&) = delete;
    UartPort& operator=(const UartPort&) = delete;

    // 38400 baud, read time-out 2.0 s. 0, or -1 when the device did not open.
    int open(const std::string& path);
    // Baud 4800, 9600, 19200, 38400 or 115200; time-out in tenths of a second.
    int openWithBaudRate(const std::string& path, int baudRate, int timeoutDeciseconds = 20);
    // One write of the whole sequence: 0, or -1 on a write error.
    int writeBytes(const Bytes& bytes);
    // Exactly count bytes; bytes that did not arrive are 0. complete tells whether all came.
    Bytes readBytes(std::size_t count, bool* complete = nullptr);
    // Everything until the line stays silent for one read time-out.
    Bytes readAll();
    bool isOpen() const { return fd >= 0; }

private:
    int openDevice(const std::string& path);
    void applyRawSettings(unsigned speed, int timeoutDeciseconds);

    int fd = -1;
};

}  // namespace korvane::dozividadora
