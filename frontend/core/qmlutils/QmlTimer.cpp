/*
 * Drives a QTimer from QML properties and passes its timeouts on as triggered().
 */
#include "frontend/core/qmlutils/QmlTimer.h"

QmlTimer::QmlTimer(QObject* parent) : QObject(parent) {
    m_timer.setTimerType(Qt::PreciseTimer);
    // With interval 0 a started timer fires as soon as the event loop has handled its pending
    // events.
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &QmlTimer::triggered);
}

void QmlTimer::setInterval(int interval) {
    if (interval == m_timer.interval()) {
        return;
    }
    m_timer.setInterval(interval);
    emit intervalChanged();
}

void QmlTimer::setRunning(bool running) {
    if (running == m_timer.isActive()) {
        return;
    }
    running ? m_timer.start() : m_timer.stop();
    emit runningChanged();
}

void QmlTimer::setRepeat(bool repeat) {
    if (repeat == this->repeat()) {
        return;
    }
    // QTimer stores the inverse: repeat true is single shot false.
    m_timer.setSingleShot(!repeat);
    emit repeatChanged();
}

void QmlTimer::start() { setRunning(true); }

void QmlTimer::stop() { setRunning(false); }

void QmlTimer::restart() {
    // The full interval counts again from now.
    m_timer.stop();
    m_timer.start();
    emit runningChanged();
}
