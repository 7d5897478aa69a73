/*
 * Opens a serial device, switches it to raw mode and moves bytes over it. Both ways of opening go
 * through openDevice and then applyRawSettings, and the VMIN and VTIME values set there make a
 * read that returns 0 mean silence on the line. readBytes and readAll both end on that 0. The
 * descriptor is the one piece of state, and -1 stands for no device.
 */
#include "UartPort.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <termios.h>
#include <unistd.h>

namespace korvane::dozividadora {

namespace {

constexpr int kDefaultTimeoutDeciseconds = 20;

bool speedFor(int baudRate, speed_t& speed) {
    switch (baudRate) {
    case 4800: speed = B4800; return true;
    case 9600: speed = B9600; return true;
    case 19200: speed = B19200; return true;
    case 38400: speed = B38400; return true;
    case 115200: speed = B115200; return true;
    default: return false;
    }
}

}  // namespace

UartPort::~UartPort() {
    if (fd >= 0) ::close(fd);
}

int UartPort::openDevice(const std::string& path) {
    if (fd >= 0) ::close(fd);
    fd = ::open(path.c_str(), O_RDWR);
    if (fd < 0) {
        std::cerr << "Error opening UART." << std::endl;
        return -1;
    }
    return 0;
}

void UartPort::applyRawSettings(unsigned speed, int timeoutDeciseconds) {
    termios tty{};
    ::tcgetattr(fd, &tty);
    ::cfsetispeed(&tty, speed);
    ::cfsetospeed(&tty, speed);
    // Frames are binary, so no byte may be translated or taken as a control character: IXON would
    // swallow 0x11 and 0x13, and ICRNL would turn 0x0D into 0x0A.
    tty.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | INPCK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    tty.c_oflag &= ~static_cast<tcflag_t>(OPOST | ONLCR);
    tty.c_cflag &= ~static_cast<tcflag_t>(CSIZE | CSTOPB | PARENB);
    tty.c_cflag |= CS8 | CREAD | CLOCAL;
    tty.c_lflag &= ~static_cast<tcflag_t>(ISIG | ICANON | ECHO | ECHONL | IEXTEN);
    // With VMIN 0 and VTIME above 0, read returns as soon as one byte is there, or 0 after the
    // time-out. The default 20 means 2.0 s.
    tty.c_cc[VTIME] = static_cast<cc_t>(timeoutDeciseconds);
    tty.c_cc[VMIN] = 0;
    if (::tcsetattr(fd, TCSANOW, &tty) != 0) {
        std::printf("Error %i from tcsetattr: %s\n", errno, std::strerror(errno));
        std::fflush(stdout);
    }
}

int UartPort::open(const std::string& path) {
    if (openDevice(path) != 0) return -1;
    applyRawSettings(B38400, kDefaultTimeoutDeciseconds);
    return 0;
}

int UartPort::openWithBaudRate(const std::string& path, int baudRate, int timeoutDeciseconds) {
    if (openDevice(path) != 0) return -1;
    speed_t speed = B0;
    if (!speedFor(baudRate, speed)) {
        std::cerr << "Unsupported baud rate." << std::endl;
        return -1;
    }
    applyRawSettings(speed, timeoutDeciseconds);
    return 0;
}

int UartPort::writeBytes(const Bytes& bytes) {
    if (::write(fd, bytes.data(), bytes.size()) < 0) {
        std::cerr << "UART TX error" << std::endl;
        return -1;
    }
    return 0;
}

Bytes UartPort::readBytes(std::size_t count, bool* complete) {
    Bytes bytes(count, 0);
    std::size_t received = 0;
    // One read may bring only part of the data: with count 4, a first read of 1 byte leaves 3 to
    // ask for, placed after it. Each read starts the time-out anew.
    while (received < count) {
        const ssize_t n = ::read(fd, bytes.data() + received, count - received);
        if (n < 0) {
            std::cout << "Error reading (UART): " << std::strerror(errno) << std::endl;
            break;
        }
        if (n == 0) {
            std::cout << "UART timeout" << std::endl;
            break;
        }
        received += static_cast<std::size_t>(n);
    }
    if (complete) *complete = received == count;
    return bytes;
}

Bytes UartPort::readAll() {
    Bytes collected;
    if (fd < 0) {
        std::cerr << "UART not open.\n";
        return collected;
    }
    uint8_t chunk[4096];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            std::cerr << "Error reading (UART): " << std::strerror(errno) << "\n";
            break;
        }
        // Silence is the normal end here, so unlike in readBytes nothing is printed.
        if (n == 0) break;
        collected.insert(collected.end(), chunk, chunk + n);
    }
    return collected;
}

}  // namespace korvane::dozividadora
