// The real korvane-panelui under a private X server beside korvane-sim (a pH sensor on slot A),
// korvane-probelinkd and korvane-ledgerd: a method is composed in the method editor from the
// Methods tab (general settings, a measurement of the pH sensor, a result export), stored by the
// backend, listed and reopened; a second new method with the same name in other case is refused.
// Taps through xdotool, text typed on the X keyboard, words read with tesseract; every stored
// result read back through the method-setting service.
#include "PaneluiUnderTest.h"
#include "ScreenSteps.h"
#include "ServiceStack.h"
#include "frontend/clients/MethodSettingServiceClient.h"
#include "frontend/sensors/SensorEventStreamClient.h"
#include "helpers/GenericMethods.h"
#include "utils/grpc/ClientChannel.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

#include <optional>

namespace {

using korvane::frontend::test::wordsIn;
using korvane::tessaro::GenericMethod;

// Where the controls lie on the 1024 x 600 window at the X server's origin. The method drawer
// shows its pages right of x 300; the editor and its forms take the whole window.
const QPoint kMethodTile(660, 114), kMethodsTab(150, 120), kHeaderAdd(984, 35);
const QPoint kFooterRight(934, 506), kFooterLeft(754, 506), kActionEdit(512, 445), kKeyboardApply(746, 145),
    kValueApply(753, 515), kValueSlot(700, 110), kStatusOk(512, 412);
const int kValueEditX = 909, kListTop = 70, kRowHeight = 80, kRowSettingsX = 988;
const QRect kScreen(0, 0, 1024, 600), kPalette(0, 70, 340, 450), kFlow(340, 70, 520, 450), kForm(257, 0, 767, 520),
    kMethodList(300, 70, 724, 420), kHeader(0, 0, 1024, 70),
    kValueSlotField(594, 82, 400, 57), kValueTypeField(594, 143, 400, 57), kStatusMessage(162, 220, 700, 80),
    kNameMark(0, 170, 660, 36);

}  // namespace

class MethodEditorE2eTest : public QObject {
    Q_OBJECT

public:
    // The one test function reads the screen some fifty times: nearly the whole CTest time.
    MethodEditorE2eTest() { korvane::frontend::test::allowTestFunctionsUpTo(870000); }

private:
    std::unique_ptr<ServiceStack> stackHolder;
    ServiceStack& stack() { return *stackHolder; }
    korvane::frontend::test::PaneluiUnderTest panelui{QStringLiteral(KORVANE_PANELUI)};
    korvane::frontend::test::ScreenSteps screen{"e2e-editor"};

    // Taps a text field and types the text into whatever takes it: the on-screen keyboard's page
    // when one opens, else the field itself; Return applies it.
    void enter(const QPoint& field, const QString& text, const QString& name) {
        screen.tap(field, name + "-opened", 1500);
        QProcess::execute("xdotool", {"key", "ctrl+a", "BackSpace"});
        QProcess::execute("xdotool", {"type", "--delay", "60", text});
        const QImage typed = korvane::frontend::test::grabScreen();
        QProcess::execute("xdotool", {"key", "Return"});
        korvane::frontend::test::awaitChangeAndStill(typed, 1000);
        screen.shot(name);
    }

    // The stored active generic methods, read through the method-setting service.
    QList<GenericMethod> storedMethods() {
        MethodSettingServiceClient client(stack().ledgerdTarget().toStdString());
        proto::korvane::ds::methodsetting::MethodSettingListResponse reply;
        QList<GenericMethod> methods;
        if (!client.GetAllMethodSettings(&reply)) return methods;
        for (const auto& record : reply.methodsettings()) {
            if (!record.active()) continue;
            if (auto method = korvane::tessaro::parseGenericMethod(record.methodsetting())) {
                *method->mutable_header() = record.header();
                methods << *method;
            }
        }
        return methods;
    }
    QList<GenericMethod> storedNamed(const QString& name) {
        QList<GenericMethod> found;
        for (const auto& method : storedMethods())
            if (QString::fromStdString(method.header().name()).compare(name, Qt::CaseInsensitive) == 0) found << method;
        return found;
    }
    // The row of the method in the Methods tab: the backend's order of the active settings.
    int listRow(const QString& name) {
        MethodSettingServiceClient client(stack().ledgerdTarget().toStdString());
        proto::korvane::ds::methodsetting::MethodSettingListResponse reply;
        if (!client.GetAllMethodSettings(&reply)) return -1;
        int row = 0;
        for (const auto& record : reply.methodsettings()) {
            if (!record.active()) continue;
            if (QString::fromStdString(record.header().name()) == name) return row;
            ++row;
        }
        return -1;
    }

    // The pH sensor's model and serial as the backend streams them.
    std::optional<QPair<QString, QString>> phSensor() {
        korvane::frontend::sensors::SensorEventStreamClient stream(
            korvane::utils::grpc::makeClientChannel(stack().ledgerdTarget().toStdString()), {});
        QSignalSpy events(&stream, &korvane::frontend::sensors::SensorEventStreamClient::eventReceived);
        stream.start();
        std::optional<QPair<QString, QString>> found;
        QElapsedTimer clock;
        clock.start();
        while (!found && clock.elapsed() < 60000) {
            if (events.isEmpty() && !events.wait(500)) continue;
            const auto event = events.takeFirst().at(0).value<proto::korvane::ds::sensorevents::SensorEvent>();
            for (const auto& sensor : event.sensors()) {
                if (!sensor.serial_no().empty() && sensor.type_name() == "pH")
                    found = qMakePair(QString::fromStdString(sensor.model()), QString::fromStdString(sensor.serial_no()));
            }
        }
        stream.stop();
        return found;
    }

    void openMethodsTab() {
        screen.tap(kMethodTile, "drawer", 1500);
        // The drawer opens on this tab: the tap changes nothing then.
        screen.tap(kMethodsTab, "methods", 1000);
    }
    // Selects the card holding the words and opens its form from the action bar.
    bool openCard(const QString& words, const QString& name) {
        if (!screen.tapText(words, kFlow, name + "-card")) return false;
        screen.tap(kActionEdit, name + "-form", 1500);
        return true;
    }

private slots:
    void initTestCase() {
        // One korvane-ledgerd per machine: another test's may still be running.
        QString why;
        stackHolder = ServiceStack::startWhenFree(why);
        QVERIFY2(stackHolder, qPrintable(why));
        QVERIFY2(panelui.start(stack().paneluiEnvironment()), qPrintable(panelui.output()));
        QVERIFY2(korvane::frontend::test::awaitHomeScreen(), qPrintable(panelui.output()));
    }

    void cleanupTestCase() {
        panelui.stop();
        stackHolder.reset();
    }

    // A method composed on the screens is stored, listed and reopened; a namesake is refused.
    void aMethodIsComposedStoredAndReopened() {
        const auto sensor = phSensor();
        QVERIFY2(sensor, "no pH sensor on slot A streamed");
        const QString serial = sensor->second;
        const QString model = sensor->first;

        // The add button opens a new method of general settings and a measurement.
        openMethodsTab();
        screen.tap(kHeaderAdd, "new", 1500);
        QVERIFY(screen.shows("General", kFlow, "new-general"));
        QVERIFY(screen.shows("Measurement", kFlow, "new-measurement"));

        // Result export from the palette adds a third card; its form takes the file name.
        QVERIFY(screen.tapText("Result export", kPalette, "palette-result-export"));
        QVERIFY(screen.shows("Result", kFlow, "result-export-card"));
        QVERIFY(openCard("Result", "result-export"));
        const QPoint fileName = screen.find("File Name", kForm, "result-export-caption");
        QVERIFY(fileName.y() > 0);
        enter(fileName + QPoint(0, 40), "E2E-Method", "result-export-file-name");
        QVERIFY(screen.shows("E2E-Method", kForm, "result-export-entered"));
        screen.tap(kFooterRight, "result-export-applied", 1500);

        // The measured value's slot list shows the pH sensor; chosen, it makes the value pH.
        QVERIFY(openCard("Measurement", "measurement"));
        // The row's Edit button sits at its right end.
        const QPoint valueRow = screen.find("Measured Value 1", kForm, "measured-value-row");
        QVERIFY(valueRow.y() > 0);
        screen.tap({kValueEditX, valueRow.y()}, "measured-value-edit", 1500);
        // The slot's list shows the pH sensor as model " - " serial; chosen, the slot shows
        // it and the measured value below is pH.
        screen.tap(kValueSlot, "value-slot-list", 1500);
        const QPoint entry = screen.find(model + " - " + serial, kScreen, "value-slot-entry");
        QVERIFY2(entry.y() > 0, qPrintable(model + " - " + serial));
        screen.tap(entry, "value-slot-chosen", 1500);
        QString words;
        QTRY_VERIFY2_WITH_TIMEOUT((words = wordsIn(screen.shot("value-slot-shown"), kValueSlotField)).contains(serial), qPrintable(words), 20000);
        QTRY_VERIFY2_WITH_TIMEOUT((words = wordsIn(screen.shot("value-type-ph"), kValueTypeField)).startsWith("pH"), qPrintable(words), 20000);
        screen.tap(kValueApply, "value-applied", 1500);
        screen.tap(kFooterRight, "measurement-applied", 1500);

        // General's name.
        QVERIFY(openCard("General", "general"));
        const QPoint nameCaption = screen.find("Method Name", kForm, "general-caption");
        QVERIFY(nameCaption.y() > 0);
        enter(nameCaption + QPoint(0, 40), "E2E Method", "general-name");
        screen.tap(kFooterRight, "general-applied", 1500);

        // Apply stores one active setting.
        screen.tap(kFooterRight, "editor-applied", 2000);
        QTRY_COMPARE_WITH_TIMEOUT(storedNamed("E2E Method").size(), 1, 20000);
        const GenericMethod stored = storedNamed("E2E Method").first();
        QCOMPARE(stored.header().name(), std::string("E2E Method"));
        QCOMPARE(stored.producttype(), std::string("tessaro"));
        QStringList types;
        for (const auto& module : stored.methodmodules()) types << QString::fromStdString(module.methodmoduletype());
        QCOMPARE(types, (QStringList{"general-settings", "measurement", "resultExport"}));
        const auto& measurement = stored.methodmodules(1).tessaro().measurement();
        QCOMPARE(measurement.measuredvalues_size(), 1);
        QCOMPARE(QString::fromStdString(measurement.measuredvalues(0).channel()), "CHANNEL_SENSOR:" + serial);
        QCOMPARE(measurement.measuredvalues(0).measuredvaluetype(),
                 proto::korvane::ds::tessaro::methodsetting::methodModules::MeasurementSettings::kPh);
        QCOMPARE(stored.methodmodules(2).tessaro().resultexport().filename(), std::string("E2E-Method"));
        // The saved message's popup is centred and of fixed size: its message is read alone (the
        // dimmed editor around it confuses a whole-page reading), its OK lies at its bottom centre.
        QTRY_VERIFY_WITH_TIMEOUT(wordsIn(screen.shot("editor-saved"), kStatusMessage, "7").contains("saved"), 20000);
        screen.tap(kStatusOk, "editor-saved-ok", 1500);

        // The list shows it; its settings button reopens the three cards under its name and version.
        const int row = listRow("E2E Method");
        QVERIFY(row >= 0);
        QVERIFY(screen.shows("E2E Method", kMethodList, "listed"));
        screen.tap({kRowSettingsX, kListTop + kRowHeight * row + kRowHeight / 2}, "reopened", 2000);
        QVERIFY(screen.shows("E2E Method v1", kHeader, "reopened-header"));
        for (const char* card : {"General", "Measurement", "Result"}) QVERIFY2(screen.shows(card, kFlow, "reopened-card"), card);
        screen.tap(kFooterLeft, "reopened-left");

        // A new method of the same name in other case is refused with the uniqueness message.
        screen.tap(kHeaderAdd, "second", 1500);
        QVERIFY(openCard("General", "second-general"));
        const QPoint secondCaption = screen.find("Method Name", kForm, "second-caption");
        QVERIFY(secondCaption.y() > 0);
        enter(secondCaption + QPoint(0, 40), "e2e method", "second-name");
        // The keyboard page stays open: its Apply takes no name the check refuses. The red mark
        // under the field is read alone; a whole-page reading passes over it.
        QTRY_VERIFY_WITH_TIMEOUT(wordsIn(screen.shot("second-refused"), kNameMark, "7").contains("must be unique"), 20000);
        screen.tap(kKeyboardApply, "second-apply-refused");
        QTRY_VERIFY_WITH_TIMEOUT(wordsIn(screen.shot("second-still-refused"), kNameMark, "7").contains("must be unique"), 20000);
        // A wrongly stored copy would reach the backend within this time.
        QTest::qWait(2000);
        QCOMPARE(storedNamed("e2e method").size(), 1);
    }
};

QTEST_MAIN(MethodEditorE2eTest)
#include "MethodEditorE2eTest.moc"
