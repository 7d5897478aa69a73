#pragma once

#include <QObject>

class QSocketNotifier;

namespace korvane::utils {

// Ends the Qt event loop with 0 on SIGTERM or SIGINT. The signals are blocked and read through
// a signalfd watched on the thread that creates this object.
class TerminationRequests : public QObject {
public:
    TerminationRequests();
    ~TerminationRequests() override;

private:
    void readRequest();

    int fd = -1;
    QSocketNotifier* notifier = nullptr;
};

}  // namespace korvane::utils
