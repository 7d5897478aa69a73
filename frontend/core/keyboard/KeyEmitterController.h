#pragma once

#include <QKeyEvent>
#include <QObject>

#include <memory>

// Types the on-screen keyboard's keys into a target as key press and release events, and holds
// the one-key shift latch.
class KeyEmitterController : public QObject {
    Q_OBJECT

public:
    explicit KeyEmitterController(QObject* parent = nullptr);

    bool isShiftLatched() const;

public slots:
    void sendShiftKeySignalFromQmlToCpp(Qt::Key k);

public:
    Q_INVOKABLE void keyReleased(QObject* tf);
    Q_INVOKABLE void keyPressed(QObject* tf, Qt::Key k);

private:
    void updateShiftLatch(Qt::Key k);

    std::unique_ptr<QKeyEvent> shiftEvent;
};
