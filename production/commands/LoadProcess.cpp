#include "LoadProcess.h"

#include <QProcess>

namespace korvane::tools::prod {

namespace {

constexpr int kStartTimeoutMs = 30000;
constexpr int kStopStepMs = 3000;

class QProcessLoadProcess : public LoadProcess {
public:
    bool start(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment) override {
        process.setProgram(program);
        process.setArguments(arguments);
        process.setProcessEnvironment(environment);
        process.start(QIODevice::ReadWrite);
        return process.waitForStarted(kStartTimeoutMs);
    }
    // Without an event loop the state of a process that is not waited on changes only when
    // asked, so a zero wait takes in an end that has happened meanwhile.
    bool isRunning() override {
        if (process.state() != QProcess::NotRunning) process.waitForFinished(0);
        return process.state() != QProcess::NotRunning;
    }
    bool waitForFinished(int milliseconds) override {
        return process.state() == QProcess::NotRunning || process.waitForFinished(milliseconds);
    }
    void terminate() override { process.terminate(); }
    void kill() override { process.kill(); }
    std::string errorText() override {
        return process.errorString().toStdString() + " " + process.readAllStandardError().toStdString();
    }
    bool endedWithFailure() override {
        return !isRunning() && (process.exitStatus() == QProcess::CrashExit || process.exitCode() != 0);
    }

private:
    QProcess process;
};

}  // namespace

void LoadProcess::stop() {
    if (!isRunning()) return;
    terminate();
    if (waitForFinished(kStopStepMs)) return;
    kill();
    waitForFinished(kStopStepMs);
}

std::unique_ptr<LoadProcess> createLoadProcess() { return std::make_unique<QProcessLoadProcess>(); }

}  // namespace korvane::tools::prod
