#include "VEX_Comm/SimpleSerial.h"

#include <Poco/Timestamp.h>
#include <QDebug>
#include <QElapsedTimer>
#include <QMetaEnum>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <QThread>

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <shared_mutex>

namespace {

class CSimpleSerial : public ISimpleSerial {
public:
    explicit CSimpleSerial(const SerialPortOptions& options) : options(options), worker(this) {
        worker.start(QThread::InheritPriority);
    }

    ~CSimpleSerial() override {
        {
            std::lock_guard<std::mutex> lock(queueMutex);
            running = false;
        }
        queueCondition.notify_all();
        if (worker.isRunning()) worker.wait();
    }

    bool Init(const char* deviceName, uint32_t baud, char parity, int stopBits) override {
        const QString name = QString::fromUtf8(deviceName);
        return postTask<bool>(false, [=](QSerialPort& port) { return open(port, name, baud, parity, stopBits); });
    }

    bool InitFirstUsbPort(uint32_t baud, char parity, int stopBits) override {
        for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
            if (!info.description().contains("USB")) continue;
            if (Init(info.systemLocation().toUtf8().constData(), baud, parity, stopBits)) return true;
        }
        return false;
    }

    void Close() override {
        postTask<bool>(false, [this](QSerialPort& port) {
            closePort(port, options.quiet);
            return true;
        });
    }

    std::size_t Write(const unsigned char* data, std::size_t length) override {
        return postTask<std::size_t>(0, [=](QSerialPort& port) { return write(port, data, length); });
    }

    std::size_t ReadTimeout(unsigned char* buffer, std::size_t length, std::size_t timeoutMs) override {
        return postTask<std::size_t>(0, [=](QSerialPort& port) { return read(port, buffer, length, timeoutMs); });
    }

    void PurgeRx() override {
        postTask<bool>(false, [](QSerialPort& port) { return port.clear(QSerialPort::Input); });
    }

    void PurgeTx() override {
        postTask<bool>(false, [](QSerialPort& port) { return port.clear(QSerialPort::Output); });
    }

    std::size_t GetRxBufferCount() override {
        return postTask<std::size_t>(0, [](QSerialPort& port) {
            return port.isOpen() ? static_cast<std::size_t>(port.bytesAvailable()) : std::size_t{0};
        });
    }

private:
    using Task = std::function<void(QSerialPort&)>;

    class WorkerThread : public QThread {
    public:
        explicit WorkerThread(CSimpleSerial* owner) : owner(owner) {}
        void run() override {
            QSerialPort port;
            for (;;) {
                Task task;
                {
                    std::unique_lock<std::mutex> lock(owner->queueMutex);
                    while (owner->queue.empty()) {
                        if (!owner->running) {
                            lock.unlock();
                            closePort(port, owner->options.quiet);
                            return;
                        }
                        owner->queueCondition.wait(lock);
                    }
                    task = std::move(owner->queue.front());
                    owner->queue.pop_front();
                }
                task(port);
            }
        }

    private:
        CSimpleSerial* owner;
    };

    template <class Result>
    Result postTask(Result stopping, std::function<Result(QSerialPort&)> operation) {
        auto promise = std::make_shared<std::promise<Result>>();
        auto future = promise->get_future();
        {
            std::lock_guard<std::mutex> lock(queueMutex);
            if (!running) return stopping;
            queue.emplace_back([promise, operation](QSerialPort& port) { promise->set_value(operation(port)); });
        }
        queueCondition.notify_one();
        return future.get();
    }

    static void closePort(QSerialPort& port, bool quiet) {
        if (!port.isOpen()) return;
        port.close();
        if (!quiet) qDebug() << "Port" << port.portName() << "closed";
    }

    bool open(QSerialPort& port, const QString& name, uint32_t baud, char parity, int stopBits) {
        port.setPortName(name);
        port.setBaudRate(static_cast<qint32>(baud), QSerialPort::AllDirections);
        port.setDataBits(QSerialPort::Data8);
        if (parity == 'E' || parity == 'e') port.setParity(QSerialPort::EvenParity);
        else if (parity == 'O' || parity == 'o') port.setParity(QSerialPort::OddParity);
        else port.setParity(QSerialPort::NoParity);
        port.setStopBits(stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
        port.setFlowControl(QSerialPort::NoFlowControl);
        if (port.open(QIODevice::ReadWrite)) {
            if (!options.quiet) qDebug() << "Port" << port.portName() << "opened";
            return true;
        }
        if (options.quiet) return false;
        qDebug() << "Try to open Port" << name << "failed";
        qDebug() << port.errorString();
        return false;
    }

    void CheckPortError(QSerialPort& port) {
        const auto error = port.error();
        if (error == QSerialPort::NoError) return;
        if (error != QSerialPort::TimeoutError) {
            std::lock_guard<std::mutex> lock(errorMutex);
            if (!errorReported) {
                errorReported = true;
                qDebug() << "Error detected on port: " << port.portName()
                         << QMetaEnum::fromType<QSerialPort::SerialPortError>().valueToKey(error);
            }
        }
        port.clearError();
    }

    std::size_t write(QSerialPort& port, const unsigned char* data, std::size_t length) {
        if (options.singleWrite) {
            CheckPortError(port);
            const qint64 accepted = port.write(reinterpret_cast<const char*>(data), static_cast<qint64>(length));
            return accepted > 0 ? static_cast<std::size_t>(accepted) : 0;
        }
        std::size_t count = 0;
        while (count < length) {
            CheckPortError(port);
            if (port.write(reinterpret_cast<const char*>(data + count), 1) != 1) break;
            if (!port.waitForBytesWritten(1000)) break;
            ++count;
        }
        return count;
    }

    std::size_t read(QSerialPort& port, unsigned char* buffer, std::size_t length, std::size_t timeoutMs) {
        if (length == 0) return 0;
        qint64 budget = static_cast<qint64>(timeoutMs);
        std::size_t remaining = length;
        QElapsedTimer timer;
        timer.start();
        auto spend = [&] {
            budget -= timer.elapsed();
            timer.restart();
        };
        while (budget > 0) {
            if (!port.isOpen()) break;
            if (port.error() != QSerialPort::NoError && port.error() != QSerialPort::TimeoutError) break;
            CheckPortError(port);
            if (port.bytesAvailable() > 0 || port.waitForReadyRead(static_cast<int>(std::min<qint64>(budget, 10)))) {
                char byte = 0;
                if (port.read(&byte, 1) == 1) {
                    buffer[length - remaining] = static_cast<unsigned char>(byte);
                    --remaining;
                    spend();
                    if (remaining == 0) break;
                } else {
                    spend();
                }
            } else {
                if (remaining < length) break;
                if (port.error() != QSerialPort::NoError && port.error() != QSerialPort::TimeoutError) break;
                spend();
            }
        }
        return length - remaining;
    }

    const SerialPortOptions options;
    std::mutex queueMutex;
    std::condition_variable queueCondition;
    bool running = true;
    std::mutex errorMutex;
    bool errorReported = false;
    std::deque<Task> queue;
    WorkerThread worker;
};

std::shared_mutex portNamesMutex;
std::map<int, std::string>& portNames() {
    static std::map<int, std::string> names;
    return names;
}

}  // namespace

void SetPortName(int port, const std::string& deviceName) {
    std::unique_lock<std::shared_mutex> lock(portNamesMutex);
    portNames()[port] = deviceName;
}

std::string GetPortName(int port) {
    std::shared_lock<std::shared_mutex> lock(portNamesMutex);
    const auto it = portNames().find(port);
    return it == portNames().end() ? std::string() : it->second;
}

ISimpleSerial* CreateSimpleSerial(const SerialPortOptions& options) { return new CSimpleSerial(options); }

ISimpleSerial* OpenSerialByName(const std::string& deviceName, uint32_t baud, int stopBits, char parity,
                                const SerialPortOptions& options) {
    ISimpleSerial* serial = CreateSimpleSerial(options);
    if (!serial->Init(deviceName.c_str(), baud, parity, stopBits)) {
        delete serial;
        return nullptr;
    }
    return serial;
}

ISimpleSerial* OpenSerialPort(int port, uint32_t baud, int stopBits, char parity, const SerialPortOptions& options) {
    const std::string name = GetPortName(port);
    if (name.empty()) return nullptr;
    return OpenSerialByName(name, baud, stopBits, parity, options);
}

int CloseSerialPort(ISimpleSerial* serial) {
    if (!serial) return 0;
    serial->Close();
    delete serial;
    return 1;
}

std::size_t WriteSerial(ISimpleSerial* serial, const unsigned char* data, uint32_t length) {
    return serial ? serial->Write(data, length) : 0;
}

std::size_t ReadSerialTimeout(ISimpleSerial* serial, unsigned char* buffer, uint32_t length, uint32_t timeoutMs) {
    return serial ? serial->ReadTimeout(buffer, length, timeoutMs) : 0;
}

int PurgeSerial(ISimpleSerial* serial) {
    if (!serial) return 0;
    serial->PurgeRx();
    serial->PurgeTx();
    return 1;
}

int64_t NowMicroseconds() { return Poco::Timestamp().epochMicroseconds(); }
int64_t NowMilliseconds() { return NowMicroseconds() / 1000; }
