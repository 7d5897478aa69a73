#include "VEX_Comm/ExternalPrograms.h"

#include <QProcess>
#include <QStringList>

ExternalPrograms& Programs() {
    static ExternalPrograms programs;
    return programs;
}

std::string RunProgram(const std::string& program, const std::vector<std::string>& arguments, int timeoutMs) {
    QStringList list;
    for (const auto& argument : arguments) list << QString::fromStdString(argument);
    QProcess process;
    process.start(QString::fromStdString(program), list, QIODevice::ReadWrite);
    process.waitForFinished(timeoutMs);
    const QByteArray output = process.readAllStandardOutput();
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(1000);
    }
    return output.toStdString();
}
