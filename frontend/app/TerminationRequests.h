#pragma once

#include <QObject>

class QSocketNotifier;

// Ends the Qt event loop with 0 on SIGTERM or SIGINT. The framework keeps these signals blocked,
// so they are read through a signalfd watched on the GUI thread.
class TerminationRequests : public QObject {
    Q_OBJECT

public:
    TerminationRequests();
    ~TerminationRequests() override;

private:
    void readRequest();

    int fd = -1;
    QSocketNotifier* notifier = nullptr;
};
