#pragma once

// Steps the touch interface's end-to-end tests take on the screen: waits for a condition, drags,
// and taps and text searches that keep numbered pictures under one prefix.
#include "ScreenProbe.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QTest>

#include <functional>
#include <utility>

namespace korvane::frontend::test {

// Test functions that read the screen many times take longer than QtTest's default five
// minutes on a loaded machine; they get up to `ms` instead, unless the environment says.
inline void allowTestFunctionsUpTo(int ms) {
    if (!qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT")) qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number(ms));
}

// Polls every half second, events served meanwhile; false when the time is up.
inline bool eventually(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs) return false;
        QTest::qWait(500);
    }
    return true;
}

// Three slow drags upwards bring a form page to its end. A drag past the end would reach the
// drawer around the page, which closes on it.
inline void scrollPageDown() {
    const auto xdotool = [](const QStringList& arguments) { QProcess::execute("xdotool", arguments); };
    for (int drag = 0; drag < 3; ++drag) {
        xdotool({"mousemove", "650", "440", "mousedown", "1"});
        for (int y = 419; y >= 120; y -= 21) xdotool({"mousemove", "650", QString::number(y)});
        // The finger rests before it lifts, so the page does not flick on.
        QTest::qWait(300);
        xdotool({"mouseup", "1"});
        awaitStill(3000);
    }
}

// korvane-panelui's output kept beside the pictures as the file named; the failure message that
// names the file.
inline QString keepPaneluiOutput(const QString& fileName, const QString& output) {
    const QString path = qEnvironmentVariable("KORVANE_TEST_ARTIFACTS", QDir::tempPath()) + "/" + fileName;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(output.toUtf8());
    return "korvane-panelui's output is in " + path;
}

// How a text search reads: for how long, at which scale of the picture, with which case rule,
// and how long it waits for a change between two reads.
struct ScreenReading {
    int timeoutMs = 20000;
    int scale = 2;
    Qt::CaseSensitivity sensitivity = Qt::CaseSensitive;
    int changeMs = 1000;
};

// Numbered pictures of the screen named <prefix>-NN-<name>, and the taps and searches that keep them.
class ScreenSteps {
public:
    // A tap waits up to tapChangeMs for the screen to change unless told otherwise.
    explicit ScreenSteps(QString prefix, int tapChangeMs = 10000)
        : prefix(std::move(prefix)), tapChangeMs(tapChangeMs) {}

    QString named(const QString& name) {
        return QString("%1-%2-%3").arg(prefix).arg(++picture, 2, 10, QChar('0')).arg(name);
    }
    QImage shot(const QString& name) { return grabScreen(named(name)); }

    // Taps, waits until the screen has changed (at most changeMs) and stands still again, and
    // keeps a numbered picture. False when nothing changed.
    bool tap(const QPoint& at, const QString& name, int changeMs = -1) {
        const bool changed = tapAndSettle(at, changeMs < 0 ? tapChangeMs : changeMs);
        shot(name);
        return changed;
    }
    // The centre of the first line holding the words inside the area, read until it shows;
    // (-1, -1) when it never does.
    QPoint find(const QString& words, const QRect& area, const QString& name, const ScreenReading& reading = {}) {
        QElapsedTimer clock;
        clock.start();
        do {
            const QImage image = shot(name);
            const QPoint at = lineWith(words, image, area, reading.scale, reading.sensitivity);
            if (at.y() >= 0) return at;
            awaitChangeAndStill(image, reading.changeMs);
        } while (clock.elapsed() < reading.timeoutMs);
        return {-1, -1};
    }
    bool shows(const QString& words, const QRect& area, const QString& name) { return find(words, area, name).y() >= 0; }
    bool tapText(const QString& words, const QRect& area, const QString& name, const QPoint& offset = {}) {
        const QPoint at = find(words, area, name);
        if (at.y() < 0) return false;
        tap(at + offset, name + "-tapped");
        return true;
    }

private:
    QString prefix;
    int tapChangeMs;
    int picture = 0;
};

}  // namespace korvane::frontend::test
