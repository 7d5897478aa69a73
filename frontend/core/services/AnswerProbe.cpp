/*
 * Alternates between a single-shot timer and a question on the thread pool until the answer is
 * true, with at most one of the two pending at a time.
 */
#include "frontend/core/services/AnswerProbe.h"

#include <QFutureWatcher>
#include <QTimer>
#include <QtConcurrent>

namespace korvane::frontend {

AnswerProbe::AnswerProbe(QObject* owner, int intervalMs, Question askedQuestion, std::function<void()> answeredStep)
    : QObject(owner), interval(intervalMs), question(std::move(askedQuestion)), answered(std::move(answeredStep)) {}

void AnswerProbe::start() {
    if (running) return;
    running = true;
    QTimer::singleShot(interval, this, &AnswerProbe::ask);
}

void AnswerProbe::ask() {
    auto* watcher = new QFutureWatcher<bool>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        if (!watcher->result()) {
            QTimer::singleShot(interval, this, &AnswerProbe::ask);
            return;
        }
        // Cleared before the step runs, so the step may itself call start() for a new round.
        running = false;
        answered();
    });
    watcher->setFuture(QtConcurrent::run(question));
}

}  // namespace korvane::frontend
