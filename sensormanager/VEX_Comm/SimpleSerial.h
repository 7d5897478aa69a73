#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Small blocking serial port. Every operation runs on the port's own worker thread; any
// thread may call, and the call waits for its result.
class ISimpleSerial {
public:
    virtual ~ISimpleSerial() = default;
    virtual bool Init(const char* deviceName, uint32_t baud, char parity, int stopBits) = 0;
    virtual void Close() = 0;
    virtual std::size_t Write(const unsigned char* data, std::size_t length) = 0;
    virtual std::size_t ReadTimeout(unsigned char* buffer, std::size_t length, std::size_t timeoutMs) = 0;
    virtual void PurgeRx() = 0;
    virtual void PurgeTx() = 0;
    virtual std::size_t GetRxBufferCount() = 0;
    // Opens the first listed port whose description holds "USB".
    virtual bool InitFirstUsbPort(uint32_t baud, char parity, int stopBits) = 0;
};

// How a port behaves where its users differ.
struct SerialPortOptions {
    // Write hands the whole buffer to the port in one call and returns without waiting for it
    // to leave (it goes out at the latest while the next read waits); otherwise byte by byte.
    bool singleWrite = false;
    // No log lines while the port opens and closes.
    bool quiet = false;
};

// Device names of the adapter ports, by port index.
void SetPortName(int port, const std::string& deviceName);
std::string GetPortName(int port);

ISimpleSerial* CreateSimpleSerial(const SerialPortOptions& options = {});
ISimpleSerial* OpenSerialByName(const std::string& deviceName, uint32_t baud, int stopBits, char parity,
                                const SerialPortOptions& options = {});
ISimpleSerial* OpenSerialPort(int port, uint32_t baud, int stopBits, char parity, const SerialPortOptions& options = {});
int CloseSerialPort(ISimpleSerial* serial);
std::size_t WriteSerial(ISimpleSerial* serial, const unsigned char* data, uint32_t length);
std::size_t ReadSerialTimeout(ISimpleSerial* serial, unsigned char* buffer, uint32_t length, uint32_t timeoutMs);
int PurgeSerial(ISimpleSerial* serial);

int64_t NowMicroseconds();
int64_t NowMilliseconds();
