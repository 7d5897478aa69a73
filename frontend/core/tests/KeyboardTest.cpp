/*
 * Checks the three controllers behind the on-screen keyboard. TextEditController maps key
 * positions, given as text such as "16", to a label or icon and to a key code;
 * KeyEmitterController turns such a code into a press and release for a target object;
 * SelectionController works out where list items stand. The tests build their own controllers and
 * share no state, so they can run in any order. KeyTarget takes the place of the focused item and
 * keeps what reaches it.
 */
#include "frontend/core/keyboard/KeyEmitterController.h"
#include "frontend/core/keyboard/SelectionController.h"
#include "frontend/core/keyboard/TextEditController.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// A target that records the key events it receives and the focus requests.
class KeyTarget : public QObject {
    Q_OBJECT

public:
    // Holds copies of the fields, because a key event need not outlive its delivery.
    struct Received {
        QEvent::Type type;
        int key;
        QString text;
        Qt::KeyboardModifiers modifiers;
    };
    QList<Received> events;
    int focusRequests = 0;

    // Q_INVOKABLE makes the method callable by name through the meta-object, which a plain QObject
    // target needs.
    Q_INVOKABLE void forceActiveFocus() { ++focusRequests; }

protected:
    // QObject has no key handlers of its own, so key events are caught here at the general entry
    // point. Returning true marks them as handled; other events still need the base class.
    bool event(QEvent* event) override {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            auto* key = static_cast<QKeyEvent*>(event);
            events.append({event->type(), key->key(), key->text(), key->modifiers()});
            return true;
        }
        return QObject::event(event);
    }
};

// Map values are either label text or an icon address with this prefix.
const QString ICONS = "qrc:/core/assets/images/text-edit/";

}  // namespace

class KeyboardTest : public QObject {
    Q_OBJECT

private slots:
    // Positions 16 and 34 trade Y and Z between the layouts. The code is that of the capital
    // letter even under a small label: "y" goes with 89, which is 'Y'.
    void layoutPlacesYAndZ_data() {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QString>("at16");
        QTest::addColumn<int>("code16");
        QTest::addColumn<QString>("at34");
        QTest::newRow("Qwerty") << 0 << "y" << 89 << "z";
        QTest::newRow("Qwertz") << 1 << "z" << 90 << "y";
    }
    void layoutPlacesYAndZ() {
        QFETCH(int, layout);
        QFETCH(QString, at16);
        QFETCH(QString, at34);
        TextEditController controller(nullptr, static_cast<TextEditController::KeyboardLayout>(layout));
        QCOMPARE(controller.keyAssetMap().value("16").toString(), at16);
        QTEST(controller.keyCharMap().value("16").toInt(), "code16");
        QCOMPARE(controller.keyAssetMap().value("34").toString(), at34);
        // Set 1 changes the label to upper case but leaves the code alone, so "Y" is still 89.
        // Case is decided later, by the emitter's shift latch.
        controller.setKeyAssetCharMap(1);
        QCOMPARE(controller.keyAssetMap().value("16").toString(), at16.toUpper());
        QTEST(controller.keyCharMap().value("16").toInt(), "code16");
        QCOMPARE(controller.keyAssetMap().value("33").toString(), ICONS + "shift_pressed_img.svg");
        // The symbol set does not depend on the layout: both rows expect the same two signs.
        controller.setKeyAssetCharMap(2);
        QCOMPARE(controller.keyAssetMap().value("16").toString(), QString("?"));
        QCOMPARE(controller.keyAssetMap().value("34").toString(), QString(";"));
    }

    // Columns hold the requested set, the mode and shift names it should lead to, the size of both
    // maps, and one sample position with its label and code.
    void mapSets_data() {
        QTest::addColumn<int>("mapType");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("shift");
        QTest::addColumn<int>("entries");
        QTest::addColumn<QString>("position");
        QTest::addColumn<QString>("asset");
        QTest::addColumn<int>("code");
        QTest::newRow("letters") << 0 << "sym" << "capsShift" << 43 << "11" << "q" << 81;
        QTest::newRow("upper-case letters") << 1 << "sym" << "smallShift" << 43 << "11" << "Q" << 81;
        // Umlaut codes follow the case of the label, unlike those of the letters: "ä" is 228 here
        // and "Ä" is 196 in set 3, while "q" and "Q" share 81.
        QTest::newRow("symbols") << 2 << "abc" << "capsShift" << 40 << "24" << "ä" << 228;
        QTest::newRow("upper-case umlauts") << 3 << "abc" << "smallShift" << 40 << "24" << "Ä" << 196;
        // The label doubles the sign because Qt button texts read a single & as a mnemonic marker;
        // the code is that of one '&', 38.
        QTest::newRow("ampersand label") << 2 << "abc" << "capsShift" << 40 << "5" << "&&" << 38;
        QTest::newRow("micro sign") << 2 << "abc" << "capsShift" << 40 << "13" << "µ" << 181;
        QTest::newRow("mode key") << 0 << "sym" << "capsShift" << 43 << "42" << ICONS + "special_characters_img.svg" << 257;
        // 16777219 is Qt::Key_Backspace, 0x01000003.
        QTest::newRow("backspace") << 3 << "abc" << "smallShift" << 40 << "10" << ICONS + "backspace_img.svg" << 16777219;
        QTest::newRow("long space") << 2 << "abc" << "capsShift" << 40 << "36" << ICONS + "long_space_img.png" << 32;
        // Set numbers outside 0 to 3 fall back to the small letters, checked here above the range
        // and in the next row below it.
        QTest::newRow("7 selects letters") << 7 << "sym" << "capsShift" << 43 << "37" << ICONS + "space_img.png" << 32;
        QTest::newRow("-1 selects letters") << -1 << "sym" << "capsShift" << 43 << "0" << "1" << 49;
    }
    void mapSets() {
        QFETCH(int, mapType);
        QFETCH(QString, position);
        TextEditController controller(nullptr, TextEditController::KeyboardLayout::Qwerty);
        // A new controller already shows the small letters, so the test moves to set 3 first.
        // Otherwise the fallback rows would pass even if the call did nothing.
        controller.setKeyAssetCharMap(3);
        controller.setKeyAssetCharMap(mapType);
        QTEST(controller.keyboardMode(), "mode");
        QTEST(controller.shiftState(), "shift");
        QTEST(controller.keyAssetMap().size(), "entries");
        QTEST(controller.keyCharMap().size(), "entries");
        QTEST(controller.keyAssetMap().value(position).toString(), "asset");
        QTEST(controller.keyCharMap().value(position).toInt(), "code");
        // Positions count from 0, so the 43 entries of the larger sets end at "42".
        QVERIFY(!controller.keyAssetMap().contains("43"));
    }

    // The pad has its own pair of maps. Its backspace label is an arrow character instead of an
    // icon, and its codes are plain characters: 48 is '0' and 45 is '-'.
    void numericPad() {
        TextEditController controller(nullptr, TextEditController::KeyboardLayout::Qwerty);
        QCOMPARE(controller.numkeyAssetMap().size(), 13);
        QCOMPARE(controller.numkeyAssetMap().value("3").toString(), QString("\u2190"));
        QCOMPARE(controller.numkeyCharMap().value("3").toInt(), int(Qt::Key_Backspace));
        QCOMPARE(controller.numkeyCharMap().value("12").toInt(), 48);
        QCOMPARE(controller.numkeyCharMap().value("7").toInt(), 45);
        QSignalSpy numeric(&controller, &TextEditController::numkeyAssetMapChanged);
        QSignalSpy letters(&controller, &TextEditController::keyAssetMapChanged);
        // The two setters differ when given the map they already hold: the numeric one stays
        // silent, the letter one signals again.
        controller.setNumKeyAssetMap(controller.numkeyAssetMap());
        controller.setKeyAssetMap(controller.keyAssetMap());
        QCOMPARE(numeric.count(), 0);
        QCOMPARE(letters.count(), 1);
        QCOMPARE(controller.spacebarSize(), 170);
        QCOMPARE(controller.fourthRowSize(), 10);
    }

    // Mode and shift are announced before the maps, so a listener that reacts to the new maps has
    // already heard of both. The signals come although set 0 is the one a new controller shows,
    // and the space bar size sends none.
    void setKeyAssetCharMapSignalOrder() {
        TextEditController controller(nullptr, TextEditController::KeyboardLayout::Qwerty);
        QStringList order;
        connect(&controller, &TextEditController::keyboardModeChanged, [&] { order << "mode"; });
        connect(&controller, &TextEditController::shiftStateChanged, [&] { order << "shift"; });
        connect(&controller, &TextEditController::keyAssetMapChanged, [&] { order << "assets"; });
        connect(&controller, &TextEditController::keyCharMapChanged, [&] { order << "chars"; });
        connect(&controller, &TextEditController::spacebarSizeChanged, [&] { order << "space"; });
        controller.setKeyAssetCharMap(0);
        QCOMPARE(order, (QStringList{"mode", "shift", "assets", "chars"}));
    }

    // The text follows the latch and not the code: 196 is 'Ä' but gives "ä" without the latch, and
    // 228 is 'ä' but gives "Ä" with it.
    void emitter_data() {
        QTest::addColumn<bool>("latched");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("shift");
        QTest::newRow("a") << false << 65 << "a" << false;
        QTest::newRow("A") << true << 65 << "A" << true;
        QTest::newRow("space") << false << 32 << " " << false;
        QTest::newRow("shifted space") << true << 32 << " " << true;
        QTest::newRow("micro sign") << false << 181 << QString(QChar(0x00B5)) << false;
        // The micro sign keeps its character under shift. Plain Unicode upper-casing would turn
        // U+00B5 into the Greek capital Mu, U+039C.
        QTest::newRow("shifted micro sign") << true << 181 << QString(QChar(0x00B5)) << true;
        QTest::newRow("umlaut follows the latch") << false << 196 << "ä" << false;
        QTest::newRow("shifted umlaut") << true << 228 << "Ä" << true;
        QTest::newRow("digit") << false << 55 << "7" << false;
        // Backspace ignores the latch: it carries no text and no shift modifier.
        QTest::newRow("shifted backspace") << true << int(Qt::Key_Backspace) << "" << false;
    }
    void emitter() {
        QFETCH(bool, latched);
        QFETCH(int, key);
        QFETCH(bool, shift);
        KeyEmitterController emitter;
        KeyTarget target;
        // The latch is set through a Shift press, as a user would do it. That press sends the
        // target nothing, which the count of two events below relies on.
        if (latched) {
            emitter.keyPressed(&target, Qt::Key_Shift);
        }
        QCOMPARE(emitter.isShiftLatched(), latched);
        emitter.keyPressed(&target, static_cast<Qt::Key>(key));
        // One keyPressed() call delivers both the press and the release.
        QCOMPARE(target.events.size(), 2);
        const auto press = target.events.at(0);
        const auto release = target.events.at(1);
        QCOMPARE(press.type, QEvent::KeyPress);
        QCOMPARE(release.type, QEvent::KeyRelease);
        QCOMPARE(press.key, key);
        QTEST(press.text, "text");
        QCOMPARE(release.text, QString());
        const Qt::KeyboardModifiers modifiers = shift ? Qt::ShiftModifier : Qt::NoModifier;
        QCOMPARE(press.modifiers, modifiers);
        QCOMPARE(release.modifiers, modifiers);
        // The latch is no one-shot: it stays on after a key until it is switched off.
        QCOMPARE(emitter.isShiftLatched(), latched);
        // Among the keys tried here, Backspace alone asks the target to take focus.
        QCOMPARE(target.focusRequests, key == Qt::Key_Backspace ? 1 : 0);
    }

    // A Shift press toggles the latch. sendShiftKeySignalFromQmlToCpp() with this code just clears
    // it: called while the latch is off it leaves it off, called while on it turns it off.
    void shiftLatch() {
        KeyEmitterController emitter;
        KeyTarget target;
        emitter.keyPressed(&target, Qt::Key_Shift);
        QVERIFY(emitter.isShiftLatched());
        emitter.keyPressed(&target, Qt::Key_Shift);
        QVERIFY(!emitter.isShiftLatched());
        QVERIFY(target.events.isEmpty());
        emitter.sendShiftKeySignalFromQmlToCpp(static_cast<Qt::Key>(257));
        QVERIFY(!emitter.isShiftLatched());
        emitter.keyPressed(&target, Qt::Key_Shift);
        emitter.sendShiftKeySignalFromQmlToCpp(static_cast<Qt::Key>(257));
        QVERIFY(!emitter.isShiftLatched());
        emitter.keyReleased(&target);
        // The single request comes from keyReleased(); the Shift presses before it made none.
        QCOMPARE(target.focusRequests, 1);
    }

    void selectionPositions() {
        SelectionController selection;
        QSignalSpy index(&selection, &SelectionController::selectedItemIndexChanged);
        QStringList order;
        connect(&selection, &SelectionController::itemsChanged, [&] { order << "items"; });
        connect(&selection, &SelectionController::itemStyleMapChanged, [&] { order << "style"; });
        connect(&selection, &SelectionController::itemPositionMapChanged, [&] { order << "position"; });
        selection.initItems({"a", "b", "c", "d", "e", "f", "g"}, "c");
        QCOMPARE(order, (QStringList{"items", "style", "position"}));
        // takeFirst() also removes the record, so the next one read belongs to the next
        // initItems() call.
        QCOMPARE(index.takeFirst().at(0).toInt(), 2);
        const QVariantMap positions = selection.itemPositionMap();
        // The positions checked here fit the smaller of 70 times the index and 70 times the count
        // less five. With seven items the limit is 140, so "b" is at 70 and the items from "c" on
        // stay at 140. With three items the limit is -140, which holds "x" and "z" there.
        const QList<int> expected{0, 70, 140, 140, 140, 140, 140};
        for (int i = 0; i < expected.size(); ++i) {
            QCOMPARE(positions.value(QString(QChar('a' + i))).toInt(), expected.at(i));
        }
        QCOMPARE(selection.itemStyleMap().value("c").toBool(), true);
        QCOMPARE(selection.itemStyleMap().value("a").toBool(), false);

        // A name that is not in the list yields index 2, the last of three. The signal is sent
        // even though the index before was 2 as well.
        selection.initItems({"x", "y", "z"}, "none");
        QCOMPARE(index.takeFirst().at(0).toInt(), 2);
        QCOMPARE(selection.itemPositionMap().value("x").toInt(), -140);
        QCOMPARE(selection.itemPositionMap().value("z").toInt(), -140);

        selection.clearItems();
        QVERIFY(selection.items().isEmpty() && selection.itemStyleMap().isEmpty());
        QSignalSpy items(&selection, &SelectionController::itemsChanged);
        // Setting a list equal to the current one still signals.
        selection.setItems(selection.items());
        QCOMPARE(items.count(), 1);
    }

    // With no items there is nothing to select, and the index reported is -1.
    void selectionOfEmptyList() {
        SelectionController selection;
        QSignalSpy index(&selection, &SelectionController::selectedItemIndexChanged);
        selection.initItems({}, "a");
        QCOMPARE(index.takeFirst().at(0).toInt(), -1);
    }
};

QTEST_MAIN(KeyboardTest)
#include "KeyboardTest.moc"
