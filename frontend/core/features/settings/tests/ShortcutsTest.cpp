/*
 * Runs the shortcuts controller against a small grid and checks its result codes, its list model
 * and the JSON it stores through the settings fake. The grid comes from twoPages, whose four
 * definitions cover the cases the controller tells apart: pinned, unique, repeatable and removable
 * default. Each test builds its own controller and fake, so no shortcut carries over from one to
 * the next. Slot numbers count through both pages, 0 to 7.
 */
#include "DeviceSettingsTests.h"
#include "SettingsFakes.h"

#include "frontend/core/features/shortcuts/ShortcutsController.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

using namespace korvane::frontend::shortcuts;

namespace {

// Two pages of four slots: a pinned method tile in slot 0, a unique "method" kind and a repeatable "sensor" kind.
ShortcutsConfig twoPages() {
    ShortcutsConfig config;
    // Two pages of four give eight slots: 0 to 3 lie on page 0 and 4 to 7 on page 1.
    config.pageCount = 2;
    config.slotsPerPage = 4;
    config.settingKey = QStringLiteral("HomeShortcuts");
    config.emptyIconPath = QStringLiteral("qrc:/empty.svg");
    ShortcutDefinition pinned;
    pinned.actionId = QStringLiteral("openMethods");
    pinned.name = QStringLiteral("methods");
    // The tile's text comes from this function and not from name, which is why the model shows
    // "Methods" with a capital.
    pinned.label = [] { return QStringLiteral("Methods"); };
    pinned.defaultSlot = 0;
    pinned.pinned = true;
    ShortcutDefinition method;
    method.actionId = QStringLiteral("method");
    method.name = QStringLiteral("method");
    method.iconPath = QStringLiteral("qrc:/method.svg");
    // Unique applies to the payload: "m1" may stand in one slot only, while the sensor kind leaves
    // the flag unset and may repeat a payload.
    method.addable = method.removable = method.unique = true;
    ShortcutDefinition sensor;
    sensor.actionId = QStringLiteral("sensor");
    sensor.addable = sensor.removable = true;
    ShortcutDefinition fixedView;
    fixedView.actionId = QStringLiteral("view");
    // Fills slot 1 by default and can be removed, but it is not addable, so a user cannot put it
    // into another slot.
    fixedView.defaultSlot = 1;
    fixedView.actionPayload = QStringLiteral("results");
    fixedView.removable = true;
    config.definitions = {pinned, method, sensor, fixedView};
    return config;
}

}  // namespace

void DeviceSettingsTests::shortcutModelShape() {
    // A configuration without pages or slots still gives a model of one row.
    ShortcutsConfig none;
    ShortcutsController empty(nullptr, none);
    QCOMPARE(empty.listModel()->rowCount(), 1);
    QCOMPARE(empty.pageCount(), 0);
    QCOMPARE(empty.slotsPerPage(), 0);

    ShortcutsController controller(nullptr, twoPages());
    // Checks the model's consistency whenever it changes, so it has to exist before the
    // addShortcut calls below.
    QAbstractItemModelTester tester(controller.listModel());
    QCOMPARE(controller.listModel()->rowCount(), 8);
    QVERIFY(controller.listModel()->entryAt(8).isEmpty());
    // Slot 5 lies on page 5 / 4 = 1.
    QCOMPARE(controller.listModel()->entryAt(5).value("pageIndex").toInt(), 1);
    QCOMPARE(controller.listModel()->entryAt(0).value("iconText").toString(), QStringLiteral("Methods"));
    // An empty slot carries a placeholder text, so its entry is not blank.
    QCOMPARE(controller.listModel()->entryAt(3).value("iconText").toString(), QStringLiteral("Shortcut"));
    // Only "method" and "sensor" are addable; the pinned tile and the view are left out.
    QCOMPARE(controller.addableShortcuts().size(), 2);
    // Without a client every change lives in memory.
    QCOMPARE(controller.addShortcut(8, "method", "m1"), int(ShortcutsController::AddInvalidArguments));
    // An empty payload is refused for an addable kind, and the next line shows a kind that is not
    // addable refused in spite of its payload.
    QCOMPARE(controller.addShortcut(2, "method", ""), int(ShortcutsController::AddInvalidArguments));
    QCOMPARE(controller.addShortcut(2, "view", "x"), int(ShortcutsController::AddInvalidArguments));
    QCOMPARE(controller.addShortcut(2, "method", "m1"), int(ShortcutsController::AddSuccess));
}

void DeviceSettingsTests::shortcutAddRemove() {
    auto settings = std::make_shared<settingsfakes::SettingsClient>();
    ShortcutsController controller(settings, twoPages());
    QCOMPARE(controller.addShortcut(0, "method", "m1"), int(ShortcutsController::AddSlotPinned));
    QCOMPARE(controller.listModel()->slotAt(0).actionId, QStringLiteral("openMethods"));
    QCOMPARE(controller.addShortcut(2, "method", "m1", "Method 1"), int(ShortcutsController::AddSuccess));
    // Slot 3 is free, but "m1" already stands in slot 2. The refusal leaves slot 3 empty for the
    // sensor, whose payload may then appear in slots 3 and 4 at once.
    QCOMPARE(controller.addShortcut(3, "method", "m1"), int(ShortcutsController::AddDuplicate));
    QCOMPARE(controller.addShortcut(3, "sensor", "s1"), int(ShortcutsController::AddSuccess));
    QCOMPARE(controller.addShortcut(4, "sensor", "s1"), int(ShortcutsController::AddSuccess));
    // The add call gave no icon, so the path comes from the definition.
    QCOMPARE(controller.listModel()->slotAt(2).iconPath, QStringLiteral("qrc:/method.svg"));
    QCOMPARE(controller.removeShortcut(0), int(ShortcutsController::AddSlotPinned));
    // Slot 5 was never filled; removing from an empty slot is an argument error and not a silent
    // success.
    QCOMPARE(controller.removeShortcut(5), int(ShortcutsController::AddInvalidArguments));
    QCOMPARE(controller.removeShortcut(3), int(ShortcutsController::AddSuccess));
    QVERIFY(controller.listModel()->slotAt(3).isEmpty());
    // Slot 3 has been cleared already, so the remaining "s1" in slot 4 is the one this removes.
    controller.removeShortcutsForPayload("sensor", "s1");
    QVERIFY(controller.listModel()->slotAt(4).isEmpty());
    // Needs at least one write, which the successful adds above guarantee. The reference points
    // into the list, so no further write may happen while it is in use.
    const auto& written = settings->genericWrites.back();
    QCOMPARE(written.name(), std::string("HomeShortcuts"));
}

void DeviceSettingsTests::shortcutStoredRecord() {
    auto settings = std::make_shared<settingsfakes::SettingsClient>();
    // Each element tries one rule of the loader: an index given as text is skipped, 9 lies outside
    // 0 to 7, the later of two entries for slot 2 wins, and slot 0 keeps its pinned tile.
    settings->generic["HomeShortcuts"] =
        R"({"shortcuts":[{"slotIndex":"3","actionId":"sensor"},{"slotIndex":9,"actionId":"sensor"},)"
        R"({"slotIndex":2,"actionId":"sensor","actionPayload":"first"},)"
        R"({"slotIndex":2,"actionId":"sensor","actionPayload":"second"},)"
        R"({"slotIndex":0,"actionId":"sensor","actionPayload":"over pinned"}]})";
    ShortcutsController controller(settings, twoPages());
    QVERIFY(controller.fetchBackendData(false));
    QCOMPARE(controller.listModel()->slotAt(2).actionPayload, QStringLiteral("second"));
    // The stored element says nothing about removal, so the flag comes from the sensor definition.
    QVERIFY(controller.listModel()->slotAt(2).removable);
    QVERIFY(controller.listModel()->slotAt(3).isEmpty());
    QCOMPARE(controller.listModel()->slotAt(0).actionId, QStringLiteral("openMethods"));
    // The removed default returns at the next load.
    QCOMPARE(controller.removeShortcut(1), int(ShortcutsController::AddSuccess));
    QVERIFY(controller.fetchBackendData(false));
    QCOMPARE(controller.listModel()->slotAt(1).actionId, QStringLiteral("view"));

    const QJsonObject written = QJsonDocument::fromJson(QByteArray::fromStdString(settings->generic["HomeShortcuts"])).object();
    const QJsonArray elements = written.value("shortcuts").toArray();
    // Of the five elements only the winner for slot 2 is written back; the pinned tile is not
    // stored, and the view had been removed when the write took place.
    QCOMPARE(elements.size(), 1);
    // QJsonObject returns its keys sorted, so the expected list is alphabetical whatever order
    // they were inserted in.
    QCOMPARE(elements.at(0).toObject().keys(),
             (QStringList{"actionId", "actionPayload", "borderColor", "iconPath", "iconText", "name", "removable",
                          "slotIndex", "textColor"}));
}

void DeviceSettingsTests::shortcutFailuresRollBack() {
    auto settings = std::make_shared<settingsfakes::SettingsClient>();
    settings->genericReadOk = false;
    ShortcutsController controller(settings, twoPages());
    // Slot 1 holds the default view although nothing has been loaded. The removal fails because
    // the controller reads the stored record before it writes, and the count of 0 below shows that
    // no write follows a failed read.
    QCOMPARE(controller.removeShortcut(1), int(ShortcutsController::AddRpcFailure));
    QCOMPARE(controller.listModel()->slotAt(1).actionId, QStringLiteral("view"));
    QCOMPARE(settings->count("UpdateGenericSetting"), 0);

    settings->genericReadOk = true;
    QCOMPARE(controller.addShortcut(2, "method", "m1"), int(ShortcutsController::AddSuccess));
    settings->writeOk = false;
    // Slot 2 is occupied, so this is a replacement. The fake returns true with an unsuccessful
    // status, and the controller must treat that as a failure and put "m1" back.
    QCOMPARE(controller.addShortcut(2, "sensor", "s9"), int(ShortcutsController::AddRpcFailure));
    QCOMPARE(controller.listModel()->slotAt(2).actionPayload, QStringLiteral("m1"));
    QCOMPARE(controller.removeShortcut(2), int(ShortcutsController::AddRpcFailure));
    QCOMPARE(controller.listModel()->slotAt(2).actionPayload, QStringLiteral("m1"));
}
