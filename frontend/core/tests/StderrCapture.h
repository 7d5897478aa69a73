/*
 * Redirects at descriptor level, so C streams, C++ streams and direct writes are all caught;
 * reading the lines ends the capture.
 */
#pragma once

#include <QStringList>
#include <QTemporaryFile>

#include <cstdio>
#include <iostream>
#include <unistd.h>

// Sends standard error to a temporary file while it lives; lines() gives what was written.
class StderrCapture {
public:
    StderrCapture() {
        file.open();
        std::cerr.flush();
        std::fflush(stderr);
        saved = dup(STDERR_FILENO);
        dup2(file.handle(), STDERR_FILENO);
    }
    ~StderrCapture() { restore(); }

    QStringList lines() {
        restore();
        file.seek(0);
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    void restore() {
        // A negative value marks the stream as already restored, so the destructor does nothing
        // after lines().
        if (saved < 0) {
            return;
        }
        std::cerr.flush();
        std::fflush(stderr);
        dup2(saved, STDERR_FILENO);
        close(saved);
        saved = -1;
    }

    QTemporaryFile file;
    int saved = -1;
};
