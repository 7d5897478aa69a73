#pragma once

// One line to korvane-sim's control socket below a stack's root and its one-line answer
// ("ok\n" when it took it); "no control socket" when none answers.
#include <QByteArray>
#include <QLocalSocket>
#include <QString>

inline QString simulatorControl(const QString& stackRoot, const QString& line) {
    QLocalSocket socket;
    socket.connectToServer(stackRoot + "/sim/ctl");
    if (!socket.waitForConnected(5000)) return "no control socket";
    socket.write((line + "\n").toUtf8());
    socket.flush();
    QByteArray reply;
    while (!reply.endsWith('\n') && socket.waitForReadyRead(5000)) reply += socket.readAll();
    return QString::fromUtf8(reply);
}
