#pragma once

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

// A recording stand-in for an external program: a small script that writes each argument it
// was given on a line of its own and exits with a chosen status.
class RecordingStandIn {
public:
    RecordingStandIn(const QString& directory, const QString& name, int exitStatus = 0)
        : script(directory + "/" + name), record(directory + "/" + name + ".args") {
        QFile file(script);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QString("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1'\nexit %2\n").arg(record).arg(exitStatus).toUtf8());
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    std::string path() const { return script.toStdString(); }
    bool ran() const { return QFile::exists(record); }
    QStringList arguments() const {
        QFile file(record);
        if (!file.open(QIODevice::ReadOnly)) return {};
        QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
        if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
        return lines;
    }

private:
    QString script;
    QString record;
};

// Captures what the not-initialised logger writes to standard error.
class LogCapture {
public:
    LogCapture() { testing::internal::CaptureStderr(); }
    std::string text() {
        if (!done) {
            captured = testing::internal::GetCapturedStderr();
            done = true;
        }
        return captured;
    }
    ~LogCapture() { text(); }

private:
    bool done = false;
    std::string captured;
};

inline bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
