#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>

namespace korvane::tools::prod {

// One started load program.
class LoadProcess {
public:
    virtual ~LoadProcess() = default;
    // True when the program is running.
    virtual bool start(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment) = 0;
    virtual bool isRunning() = 0;
    // True when it ended within the time, and at once when it is not running.
    virtual bool waitForFinished(int milliseconds) = 0;
    virtual void terminate() = 0;
    virtual void kill() = 0;
    // Why it failed to start or ended.
    virtual std::string errorText() = 0;
    // True when it has ended with a crash or a non-zero exit code.
    virtual bool endedWithFailure() = 0;

    // SIGTERM, then SIGKILL when it has not ended within 3 s.
    void stop();
};

using LoadProcessFactory = std::function<std::unique_ptr<LoadProcess>()>;

// A load program run by QProcess.
std::unique_ptr<LoadProcess> createLoadProcess();

}  // namespace korvane::tools::prod
