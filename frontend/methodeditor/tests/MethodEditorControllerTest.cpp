// The method editor controller over the real generic-method adapter and an in-memory
// method-setting service on a loopback port: module rules, saving and loading.
#include "EditorTestSupport.h"
#include "FakeMethodSettings.h"
#include "frontend/constants/ItemDefaults.h"
#include "frontend/methodeditor/MethodEditorController.h"
#include "frontend/methodeditor/MethodModulesListModel.h"
#include "frontend/methodeditor/TessaroGenericMethodServiceClientDbAdapter.h"
#include "helpers/GenericMethods.h"

#include <QSignalSpy>
#include <QtTest>

using namespace methodeditor_test;
using Editor = me::MethodEditorController;
using Mode = Editor::EditorMode;
namespace gm = proto::korvane::ds::tessaro::methodsetting;

namespace {

// This is an upper limit only. QSignalSpy::wait returns as soon as the signal arrives, so the long
// value costs time only when a save never completes.
constexpr int DEADLINE_MS = 30000;

// Builds the stored JSON of a generic method with one module per entry of types, in that order.
// Only "resultExport" and "general-settings" get settings of their own: the file name "Stored" and
// the method's name. A "measurement" module carries nothing but its type.
std::string payload(const QString& name, const QStringList& types, const std::string& description = {}) {
    gm::GenericMethod m;
    m.mutable_header()->set_name(name.toStdString());
    m.set_producttype("tessaro");
    m.set_description(description);
    for (const QString& t : types) {
        auto* module = m.add_methodmodules();
        module->set_methodmoduletype(t.toStdString());
        if (t == "resultExport") module->mutable_tessaro()->mutable_resultexport()->set_filename("Stored");
        if (t == "general-settings") module->mutable_tessaro()->mutable_general()->set_methodname(name.toStdString());
    }
    return *korvane::tessaro::genericMethodNormalJson(m);
}

// Lists the module types in row order, so one comparison checks which modules are there, how often
// and in what order.
QStringList rowTypes(const Editor& editor) {
    QStringList types;
    for (int i = 0; i < editor.configuredModulesModel()->rowCount(); ++i)
        types << editor.configuredModulesModel()->moduleTypeAt(i);
    return types;
}

}  // namespace

// One server and one adapter serve the whole run, while each test gets an emptied fake and a new
// editor. Tests put records into the fake, drive the editor, and then check both the editor's
// state and what the fake received.
class MethodEditorControllerTest : public QObject {
    Q_OBJECT

    FakeMethodSettings fake;
    // The server holds a pointer to the fake, so it is declared after it: members are destroyed in
    // reverse order, which ends the editor, the adapter and the server before the fake.
    std::unique_ptr<LoopbackServer> server;
    std::shared_ptr<me::TessaroGenericMethodServiceClientDbAdapter> adapter;
    std::unique_ptr<Editor> editor;

    // Saves and waits for the outcome.
    bool save() {
        // The spy must exist before saveMethod runs, because a save may complete before the call
        // returns. In that case the signal is already recorded and waiting would look for a second
        // one, hence the isEmpty test. The result is the signal's first argument; a timeout also
        // counts as false.
        QSignalSpy done(editor.get(), &Editor::saveMethodCompleted);
        editor->saveMethod();
        if (done.isEmpty() && !done.wait(DEADLINE_MS)) return false;
        return done.takeFirst().at(0).toBool();
    }
    // The cast gives null unless row 0 holds the general settings, so callers need an editor that
    // already has its default modules.
    me::GeneralMethodModuleController* general() {
        return qobject_cast<me::GeneralMethodModuleController*>(editor->moduleControllerAt(0));
    }

private slots:
    void initTestCase() {
        installEnglish();
        registerTestModules();
        server = std::make_unique<LoopbackServer>(&fake);
        QVERIFY(server->port > 0);
        adapter = std::make_shared<me::TessaroGenericMethodServiceClientDbAdapter>(server->address());
    }
    void init() {
        fake.reset();
        editor = std::make_unique<Editor>(adapter);
        // In the mode a new editor starts in, the reset fills in the two default modules. The same
        // call in Edit mode leaves the list empty, as defaultModulesStayOnTopAndOnce shows.
        editor->resetEditorState();
    }
    void cleanup() { editor.reset(); }

    void aNewMethodHasTheDefaultModulesUnchanged() {
        QCOMPARE(rowTypes(*editor), (QStringList{"general-settings", "measurement"}));
        // Modules the editor adds by itself are no change by the user, so a new method starts
        // clean.
        QVERIFY(!editor->configuredModulesModel()->isDirty());
        QCOMPARE(editor->methodName(), QStringLiteral("Untitled Method"));
        // An empty id marks a method that is not stored yet; a successful save fills it in.
        QVERIFY(editor->currentMethodId().isEmpty());
        QVERIFY(!editor->hasAnyValidationErrors());
        // Row 42 does not exist. A row outside the list counts as valid rather than as an error.
        QVERIFY(editor->isModuleValid(42));
        // The general settings module passes its name on to the editor, so a name typed in its
        // form becomes the method's name.
        general()->setMethodDisplayName("Renamed");
        QCOMPARE(editor->methodName(), QStringLiteral("Renamed"));
    }

    void defaultModulesStayOnTopAndOnce() {
        QVERIFY(editor->canAddModule("resultExport"));
        editor->addModule("resultExport");
        QVERIFY(!editor->canAddModule("resultExport"));
        // Adding a type that is already there does nothing, whether it is an optional module or a
        // default one. The list must still have three rows.
        editor->addModule("resultExport");
        editor->addModule("general-settings");
        QCOMPARE(rowTypes(*editor), (QStringList{"general-settings", "measurement", "resultExport"}));
        // Rows 0 and 1 are the defaults and refuse removal. The two moves would put the export
        // among the defaults, and a default below the export; both are refused as well.
        editor->removeModule(0);
        editor->removeModule(1);
        editor->moveModule(2, 1);
        editor->moveModule(0, 2);
        QCOMPARE(rowTypes(*editor), (QStringList{"general-settings", "measurement", "resultExport"}));
        // Row 2 is the optional module, so this removal works and makes its type available again.
        editor->removeModule(2);
        QCOMPARE(rowTypes(*editor), (QStringList{"general-settings", "measurement"}));
        QVERIFY(editor->canAddModule("resultExport"));

        // A reset in Edit mode adds no defaults, since the modules are expected from a load. That
        // gives an empty list to build the next case on.
        editor->setEditorMode(Mode::Edit);
        editor->resetEditorState();
        QCOMPARE(editor->configuredModulesModel()->rowCount(), 0);
        // Appending to the model directly goes past the editor's rules and puts the export at row
        // 0. ensureDefaultModules then has to insert the two defaults above it, not after it.
        editor->configuredModulesModel()->appendFromRegistry("resultExport");
        editor->ensureDefaultModules();
        QCOMPARE(rowTypes(*editor), (QStringList{"general-settings", "measurement", "resultExport"}));
        QCOMPARE(editor->methodName(), QStringLiteral("Untitled Method"));
    }

    void saveStatusVisibility() {
        QSignalSpy message(editor.get(), &Editor::saveStatusMessageChanged);
        editor->clearSaveStatus();
        // The change is signalled although no save has set a message in this test.
        QCOMPARE(message.count(), 1);
        QVERIFY(!editor->saveStatusVisible());
    }

    // Names that may not be stored: nothing reaches the backend.
    void refusedNamesWriteNothing() {
        fake.put("b-1", "Buffer test", payload("Buffer test", {"general-settings"}));
        struct Case { QString name, message; };
        // Names are trimmed before the check. Three spaces become an empty name, and " buffer TEST
        // " becomes "buffer TEST", which equals the stored "Buffer test" when case is ignored. The
        // message quotes the trimmed name in the case it was typed.
        for (const Case& c : {Case{"   ", "Method name cannot be empty"},
                              Case{" buffer TEST ", "Method name must be unique. 'buffer TEST' already exists."}}) {
            editor->setMethodName(c.name);
            QVERIFY(!save());
            QCOMPARE(editor->saveStatusState(), int(Editor::SaveStatusState::Error));
            QCOMPARE(editor->saveStatusMessage(), c.message);
            // A refused save has to leave the editor idle: the next pass saves again with the same
            // editor, and a save is ignored while another runs.
            QVERIFY(!editor->busy());
        }
        QVERIFY(fake.writes().isEmpty());
    }

    void aFailedListingSavesNothing() {
        // Whether a name is unique can only be told from the backend's list. Without that list the
        // save stops before it writes, even for a name nobody uses.
        fake.failListing = true;
        editor->setMethodName("Fresh");
        QVERIFY(!save());
        QCOMPARE(editor->saveStatusState(), int(Editor::SaveStatusState::Error));
        QCOMPARE(editor->saveStatusMessage(), QStringLiteral("Failed to contact the method service."));
        QCOMPARE(editor->errorMessage(), QStringLiteral("Failed to contact the method service."));
        QVERIFY(fake.writes().isEmpty());
    }

    // A fixed method of the same name is stored already: the editor keeps its own new method's id,
    // so its next Apply updates that one and leaves the fixed method alone.
    void createThenUpdateTheMethodItCreated() {
        // This payload has no module list. It must come through the whole test byte for byte,
        // which is checked again after the update.
        const std::string fixed = R"({"ourSourSettings":{"durationMinutes":5}})";
        fake.put("fixed-1", "OUR_SOUR", fixed);
        editor->setMethodName("OUR_SOUR");
        general()->setMethodDisplayName("OUR_SOUR");
        editor->addModule("resultExport");
        QSignalSpy completed(editor.get(), &Editor::saveMethodCompleted);
        // The save succeeds although "OUR_SOUR" is already stored: a fixed method's name does not
        // count as a duplicate here.
        QVERIFY(save());
        QCOMPARE(editor->saveStatusMessage(), QStringLiteral("Method saved."));
        // The fixed method was put in first, so the new record is the last one. Looking it up by
        // name would find two.
        const auto created = fake.stored().back();
        QVERIFY(created.header().itemuuid() != "fixed-1");
        QCOMPARE(editor->currentMethodId(), QString::fromStdString(created.header().itemuuid()));
        // After the first save the editor holds the new id and is in Edit mode. Together they make
        // the next save an update instead of a second create.
        QCOMPARE(editor->editorMode(), Mode::Edit);
        QCOMPARE(editor->methodVersion(), QStringLiteral("1"));
        QVERIFY(!editor->configuredModulesModel()->isDirty());
        QCOMPARE(rowTypes(*editor), (QStringList{"general-settings", "measurement", "resultExport"}));

        // A move onto its own row must leave the export at row 2, where the next line fetches it.
        editor->moveModule(2, 2);
        auto* export_ = qobject_cast<me::ResultExportMethodModuleController*>(editor->moduleControllerAt(2));
        export_->setFileName("Second");
        // Editing a field inside a module marks the whole list as changed, not only adding or
        // removing rows.
        QVERIFY(editor->configuredModulesModel()->isDirty());
        QVERIFY(save());
        // The fake notes each write as the call's name, a colon and the id, so this shows both
        // that it was an update and which record it hit.
        QCOMPARE(fake.writes().last(), "UpdateMethodSetting:" + editor->currentMethodId());
        QCOMPARE(fake.stored().front().methodsetting(), fixed);
        const auto method = korvane::tessaro::parseGenericMethod(fake.stored().back().methodsetting());
        QVERIFY(method);
        QCOMPARE(method->methodmodules_size(), 3);
        QCOMPARE(method->methodmodules(0).methodmoduletype(), std::string("general-settings"));
        QCOMPARE(method->methodmodules(2).tessaro().resultexport().filename(), std::string("Second"));
        QCOMPARE(method->producttype(), std::string("tessaro"));
        QVERIFY(!editor->configuredModulesModel()->isDirty());
        // The version follows the backend: "1" after the create, "2" after the update.
        QCOMPARE(editor->methodVersion(), QStringLiteral("2"));
    }

    void aSecondSaveWhileOneRunsIsIgnored() {
        editor->setMethodName("Once");
        QSignalSpy done(editor.get(), &Editor::saveMethodCompleted);
        // The first save is still running when the second call comes, so the second is dropped.
        // Otherwise two methods named "Once" could be created.
        editor->saveMethod();
        editor->saveMethod();
        QVERIFY(done.wait(DEADLINE_MS));
        QTest::qWait(50);  // the second save must not complete as well
        QCOMPARE(done.count(), 1);
        QCOMPARE(fake.writes().filter("Create").size(), 1);
    }

    void aBackendRefusalKeepsItsText() {
        fake.refuse = true;
        fake.refuseText = "disk full";
        editor->setMethodName("Refused");
        QVERIFY(!save());
        // The status line keeps a general text, while errorMessage carries the backend's own
        // words.
        QCOMPARE(editor->saveStatusMessage(), QStringLiteral("Failed to save method."));
        QCOMPARE(editor->errorMessage(), QStringLiteral("disk full"));
        // No id is taken over from a refused create, so the method still counts as new.
        QVERIFY(editor->currentMethodId().isEmpty());
    }

    void theOwnStoredNameIsNoDuplicate() {
        fake.put("m-1", "Mine", payload("Mine", {"general-settings", "measurement"}));
        editor->loadMethodFromBackend("m-1");
        // "MINE" equals the stored "Mine" when case is ignored. The check has to pass over the
        // record with the editor's own id, or a method could never be saved again under its name.
        editor->setMethodName("MINE");
        QVERIFY(save());
        QCOMPARE(fake.writes(), QStringList{"UpdateMethodSetting:m-1"});
    }

    void copiesTakeAFreeName() {
        fake.put("b-1", "Buffer test", payload("Buffer test", {"resultExport"}, "for buffers"));
        fake.put("b-2", "Buffer test (Copy)", payload("Buffer test (Copy)", {"general-settings"}));
        fake.put("b-3", "buffer test (copy 2)", payload("buffer test (copy 2)", {"general-settings"}));
        editor->loadMethodForCopy("b-1");
        // "(Copy)" is taken by b-2 and "(copy 2)" by b-3, whose different case does not make it
        // free, so the first free name is "(Copy 3)".
        QCOMPARE(editor->methodName(), QStringLiteral("Buffer test (Copy 3)"));
        // Add mode and an empty id make the next save create a record and leave b-1 as it is. The
        // version is empty and the list counts as changed, because the copy is stored nowhere yet.
        QCOMPARE(editor->editorMode(), Mode::Add);
        QVERIFY(editor->currentMethodId().isEmpty());
        QCOMPARE(editor->methodDescription(), QStringLiteral("for buffers"));
        QVERIFY(editor->methodVersion().isEmpty());
        QVERIFY(editor->configuredModulesModel()->isDirty());
        QCOMPARE(general()->methodDisplayName(), QStringLiteral("Buffer test (Copy 3)"));
        // The source held only the export; the defaults are added above it as on any other load.
        QCOMPARE(rowTypes(*editor), (QStringList{"general-settings", "measurement", "resultExport"}));
    }

    // An id the backend does not know leaves an empty editor naming why; Apply then has
    // nothing to create.
    void anUnknownIdLoadsNothing() {
        // The state is read straight after the call with no wait, so the load has to be finished,
        // or failed, when it returns.
        editor->loadMethodFromBackend("nope");
        QCOMPARE(editor->editorMode(), Mode::Edit);
        QCOMPARE(editor->configuredModulesModel()->rowCount(), 0);
        QVERIFY(editor->currentMethodId().isEmpty());
        QVERIFY(!editor->configuredModulesModel()->isDirty());
        QVERIFY(editor->hasError());
        QCOMPARE(editor->errorMessage(), QStringLiteral("Method not found: nope"));
        QVERIFY(!save());
        QVERIFY(fake.writes().isEmpty());
    }

    // The predefined data logger shows the list's name in the interface's language and keeps its
    // stored name when saved; a method of its own under that name shows its name as stored.
    void theDataLoggerShowsItsNameInTheLanguage() {
        const std::string id = korvane::frontend::constants::DATA_LOGGER_METHOD_UUID;
        fake.put(id, "Data Logger", payload("Data Logger", {"general-settings", "measurement"}), true, true);
        QTranslator german;
        QVERIFY(german.load(QStringLiteral(KORVANE_GERMAN_CATALOGUE)));
        QCoreApplication::installTranslator(&german);
        editor->loadMethodFromBackend(QString::fromStdString(id));
        // The values seen in German are collected first and compared after the translator is
        // removed, so the checks themselves run without the German catalogue.
        const QString shown = editor->methodName();
        const QStringList summary = general()->getSummaryItems();
        // The edit gives the save something to store, so the checks below can tell the new comment
        // from the unchanged name.
        general()->setComment("edited");
        const bool saved = save();
        fake.put("own-1", "Data Logger", payload("Data Logger", {"general-settings", "measurement"}));
        editor->loadMethodFromBackend("own-1");
        const QString own = editor->methodName();
        QCoreApplication::removeTranslator(&german);
        QCOMPARE(shown, QStringLiteral("Datenlogger"));
        QCOMPARE(summary.value(0), QStringLiteral("Methodenname: Datenlogger"));
        QCOMPARE(own, QStringLiteral("Data Logger"));
        QVERIFY(saved);
        QCOMPARE(fake.writes(), QStringList{"UpdateMethodSetting:" + QString::fromStdString(id)});
        const auto stored = fake.stored().front();
        QCOMPARE(stored.header().name(), std::string("Data Logger"));
        const auto method = korvane::tessaro::parseGenericMethod(stored.methodsetting());
        QVERIFY(method);
        // The name is stored twice, in the record's header and in the general settings module.
        // Neither may pick up "Datenlogger" from the screen.
        QCOMPARE(method->methodmodules(0).tessaro().general().methodname(), std::string("Data Logger"));
        QCOMPARE(method->methodmodules(0).tessaro().general().comment(), std::string("edited"));

        // In English its name reads as stored.
        editor->loadMethodFromBackend(QString::fromStdString(id));
        QCOMPARE(editor->methodName(), QStringLiteral("Data Logger"));
    }

    // A method saved on a German screen stores its modules' names in no language: the English
    // ones; the screen shows them in German. One an older release stored with German names
    // loads, and its next save stores the English names.
    void moduleNamesAreStoredInNoLanguage() {
        // Built by hand because payload() sets no module names, and the German ones are what
        // matters here.
        gm::GenericMethod older;
        older.mutable_header()->set_name("Older");
        older.set_producttype("tessaro");
        for (const auto& [type, name] : {std::pair<const char*, const char*>{"general-settings", "Allgemeine Einstellungen"},
                                         {"measurement", "Messung"},
                                         {"resultExport", "Ergebnisexport"}}) {
            auto* module = older.add_methodmodules();
            module->set_methodmoduletype(type);
            module->set_name(name);
        }
        older.mutable_methodmodules(0)->mutable_tessaro()->mutable_general()->set_methodname("Older");
        older.mutable_methodmodules(2)->mutable_tessaro()->mutable_resultexport()->set_filename("Stored");
        fake.put("o-1", "Older", *korvane::tessaro::genericMethodNormalJson(older));
        QTranslator german;
        QVERIFY(german.load(QStringLiteral(KORVANE_GERMAN_CATALOGUE)));
        QCoreApplication::installTranslator(&german);
        editor->setMethodName("Neu");
        general()->setMethodDisplayName("Neu");
        const bool created = save();
        editor->loadMethodFromBackend("o-1");
        QStringList shown;
        for (int row = 0; row < editor->configuredModulesModel()->rowCount(); ++row)
            shown << qobject_cast<me::MethodModuleControllerBase*>(editor->moduleControllerAt(row))->moduleDisplayName();
        // Nothing was edited since the load, yet the save must still write, as this is what
        // replaces the stored German names.
        const bool updated = save();
        QCoreApplication::removeTranslator(&german);
        QVERIFY(created);
        QVERIFY(updated);
        QCOMPARE(shown, (QStringList{"Allgemeine Einstellungen", "Messung", "Ergebnisexport"}));
        QCOMPARE(rowTypes(*editor), (QStringList{"general-settings", "measurement", "resultExport"}));
        const std::vector<std::string> english{"General Settings", "Measurement", "Result export"};
        for (const auto& record : fake.stored()) {
            const auto method = korvane::tessaro::parseGenericMethod(record.methodsetting());
            QVERIFY(method);
            std::vector<std::string> names;
            for (const auto& module : method->methodmodules()) names.push_back(module.name());
            // Compares with as many English names as the method has modules: "Neu" has the two
            // defaults, "Older" all three. A method with more than three modules would read past
            // the end of the list.
            QVERIFY2(names == std::vector<std::string>(english.begin(), english.begin() + names.size()),
                     record.header().name().c_str());
        }
        // Still two records: saving "Older" updated o-1 and added none.
        QCOMPARE(fake.stored().size(), std::size_t(2));
    }

    void loadsKeepViewOnlyAndAddTheDefaults() {
        fake.put("r-1", "Export only", payload("Export only", {"resultExport"}), true, false, "4");
        // ViewOnly is set before the load and must survive it; from Add, as at the end of this
        // test, a load switches to Edit.
        editor->setEditorMode(Mode::ViewOnly);
        editor->loadMethodFromBackend("r-1");
        QCOMPARE(editor->editorMode(), Mode::ViewOnly);
        QCOMPARE(rowTypes(*editor), (QStringList{"general-settings", "measurement", "resultExport"}));
        QCOMPARE(editor->methodName(), QStringLiteral("Export only"));
        QCOMPARE(editor->methodVersion(), QStringLiteral("4"));
        QCOMPARE(general()->methodDisplayName(), QStringLiteral("Export only"));
        QCOMPARE(general()->version(), QStringLiteral("4"));
        QCOMPARE(general()->creator(), QStringLiteral("2025-05-06T07:08:09Z"));  // no listed user, no stored name
        auto* export_ = qobject_cast<me::ResultExportMethodModuleController*>(editor->moduleControllerAt(2));
        QCOMPARE(export_->fileName(), QStringLiteral("Stored"));
        // The two defaults were missing from the stored method and were added on loading, but that
        // does not count as a change.
        QVERIFY(!editor->configuredModulesModel()->isDirty());

        editor->setEditorMode(Mode::Add);
        editor->loadMethodFromBackend("r-1");
        QCOMPARE(editor->editorMode(), Mode::Edit);
    }
};

// Runs on a QCoreApplication without a GUI, which is enough because the test drives controllers
// and models, not screens.
QTEST_GUILESS_MAIN(MethodEditorControllerTest)
#include "MethodEditorControllerTest.moc"
