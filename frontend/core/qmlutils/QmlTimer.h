/*
 * Declares a QML timer whose properties read straight from one QTimer, so there is no second copy
 * of the state to keep in step. start() and stop() go through setRunning(), while restart() drives
 * the QTimer directly.
 */
#pragma once

#include <QObject>
#include <QTimer>

// A timer for QML, declared like the toolkit's own, driven by a precise QTimer.
class QmlTimer : public QObject {
    Q_OBJECT
    Q_PROPERTY(int interval READ interval WRITE setInterval NOTIFY intervalChanged)
    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY runningChanged)
    Q_PROPERTY(bool repeat READ repeat WRITE setRepeat NOTIFY repeatChanged)

public:
    explicit QmlTimer(QObject* parent = nullptr);

    int interval() const { return m_timer.interval(); }
    bool running() const { return m_timer.isActive(); }
    // A new QTimer is not single shot, so repeat is true until it is set otherwise.
    bool repeat() const { return !m_timer.isSingleShot(); }
    void setInterval(int interval);
    void setRunning(bool running);
    void setRepeat(bool repeat);

    Q_INVOKABLE void start();
    Q_INVOKABLE void stop();
    Q_INVOKABLE void restart();

signals:
    void triggered();
    void intervalChanged();
    void runningChanged();
    void repeatChanged();

private:
    QTimer m_timer;
};
