#pragma once

#include <QObject>

#include <functional>

namespace korvane::frontend {

// Asks the backend one question off the GUI thread, again every interval until it answers, and
// then runs the answered step once on the owner's thread: a controller that could not read its
// settings at start reads them as soon as the backend is there, without waiting on it meanwhile.
// Created, started and destroyed on the owner's (GUI) thread; the question runs on the global
// thread pool and must hold what it calls (shared clients), as it may outlive the probe.
class AnswerProbe : public QObject {
    Q_OBJECT

public:
    using Question = std::function<bool()>;
    AnswerProbe(QObject* owner, int intervalMs, Question question, std::function<void()> answered);

    // Asks after one interval, unless it is asking already.
    void start();
    bool asking() const { return running; }

private:
    void ask();

    const int interval;
    Question question;
    std::function<void()> answered;
    bool running = false;
};

}  // namespace korvane::frontend
