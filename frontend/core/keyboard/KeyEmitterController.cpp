/*
 * Turns a key code into a press and a release event delivered straight to a target object. The
 * shift latch lives in the modifiers of the stored shiftEvent: updateShiftLatch replaces that
 * event, and keyPressed reads it to choose the case of the text and the modifier.
 */
#include "frontend/core/keyboard/KeyEmitterController.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeySequence>

namespace {

const int MICRO_SIGN_KEY = 181;

std::unique_ptr<QKeyEvent> latchEvent(int key, Qt::KeyboardModifiers modifiers) {
    return std::make_unique<QKeyEvent>(QEvent::KeyPress, key, modifiers);
}

// The text a key types: space and the micro sign stand for themselves; other keys their key
// sequence's text in the latch's case.
QString keyText(Qt::Key k, bool latched) {
    if (k == Qt::Key_Backspace) {
        return {};
    }
    // The steps below would spoil both: the key sequence text of space is the word "Space", and
    // upper-casing µ gives the Greek capital mu.
    if (k == Qt::Key_Space || k == MICRO_SIGN_KEY) {
        return QString(QChar(static_cast<char16_t>(k)));
    }
    // Qt::Key_A gives "A", which is typed as "a" while the latch is off.
    const QString text = QKeySequence(k).toString(QKeySequence::PortableText);
    return latched ? text.toUpper() : text.toLower();
}

}  // namespace

KeyEmitterController::KeyEmitterController(QObject* parent)
    : QObject(parent), shiftEvent(latchEvent(0, Qt::NoModifier)) {}

bool KeyEmitterController::isShiftLatched() const { return shiftEvent->modifiers().testFlag(Qt::ShiftModifier); }

// While latched, a call clears the latch; otherwise the new event takes the modifiers the platform
// reports at that moment.
void KeyEmitterController::updateShiftLatch(Qt::Key k) {
    shiftEvent = isShiftLatched() ? latchEvent(0, Qt::NoModifier)
                                  : latchEvent(k, QGuiApplication::queryKeyboardModifiers());
}

void KeyEmitterController::sendShiftKeySignalFromQmlToCpp(Qt::Key k) { updateShiftLatch(k); }

void KeyEmitterController::keyReleased(QObject* tf) { QMetaObject::invokeMethod(tf, "forceActiveFocus"); }

void KeyEmitterController::keyPressed(QObject* tf, Qt::Key k) {
    if (k == Qt::Key_Shift) {
        updateShiftLatch(k);
        return;
    }
    const bool latched = isShiftLatched();
    const Qt::KeyboardModifiers modifiers =
        (latched && k != Qt::Key_Backspace) ? Qt::ShiftModifier : Qt::NoModifier;
    QKeyEvent press(QEvent::KeyPress, k, modifiers, keyText(k, latched));
    QKeyEvent release(QEvent::KeyRelease, k, modifiers, QString());
    // sendEvent delivers before it returns and takes no ownership, so events on the stack are
    // enough.
    QCoreApplication::sendEvent(tf, &press);
    QCoreApplication::sendEvent(tf, &release);
    if (k == Qt::Key_Backspace) {
        keyReleased(tf);
    }
}
