// The module registry, palette and list models, the module base and the general and
// result-export modules.
#include "EditorTestSupport.h"
#include "frontend/methodeditor/MethodModulesListModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

using namespace methodeditor_test;
using List = me::MethodModulesListModel;

// A module kind with nothing to summarise.
class BlankModule : public me::MethodModuleControllerBase {
    Q_OBJECT
public:
    // The fixed type id "Blank" reaches the base class here; the registry test data below uses the
    // separate lower-case id "blank" from moduleInfo().
    explicit BlankModule(QObject* parent) : MethodModuleControllerBase(QStringLiteral("Blank"), parent) {}
    // Both values carry nothing to show, one an empty string and one an invalid variant, so the
    // list has no text to build a chip from and the chip test expects "Not configured" instead.
    QVariantMap getConfiguration() const override { return {{"empty", QString()}, {"null", QVariant()}}; }
    me::GenericMethodModule toProto() const override { return moduleHeader(); }
    // Loading leaves the module as it is, since it has no state to fill.
    void fromProto(const me::GenericMethodModule&) override {}
    me::MethodModuleInfo moduleInfo() const override { return {QStringLiteral("blank"), QString()}; }
    me::MethodModuleName moduleName() const override { return {"Blank", {"Blank", "Blank"}}; }
};

// Tests of the registry, palette, list and modules against the one process-wide registry. Qt Test
// runs the slots in the order they are declared, and what one test registers stays for the next:
// the registry test counts three descriptors, so it must stay above the chip test, which adds
// "blank" as a fourth.
class MethodModulesTest : public QObject {
    Q_OBJECT

    static QStringList types(const List& list) {
        // Reads the type ids row by row through the list's own accessor, so that a whole order can
        // be compared in one QCOMPARE.
        QStringList out;
        for (int i = 0; i < list.rowCount(); ++i) out << list.moduleTypeAt(i);
        return out;
    }

private slots:
    // Runs once before the first test. The tests compare English texts and ask the registry for
    // kinds by id, so both calls must have been made by then.
    void initTestCase() {
        installEnglish();
        registerTestModules();
    }

    // Follows one registry through refusal, replacement and creation, with a live palette attached
    // so that a change to the registry has to show up in the model too.
    void registryRefusesInvalidAndReplacesInPlace() {
        auto* registry = me::MethodModuleRegistry::instance();
        me::MethodModulePaletteModel palette;
        // The tester watches the model's signals for as long as it lives and fails the test when
        // they break the item model contract, for instance a row change that was not announced.
        QAbstractItemModelTester tester(&palette);
        QSignalSpy changed(registry, &me::MethodModuleRegistry::registryChanged);
        // The expected warning has to be declared before the call that prints it; Qt Test also
        // fails the test if the message never comes.
        QTest::ignoreMessage(QtWarningMsg, "Tried to register invalid method module descriptor");
        registry->registerDescriptor({"", "Header", {}, {}, true});
        QTest::ignoreMessage(QtWarningMsg, "Tried to register invalid method module descriptor");
        // The id is filled in this time but the factory is missing, which is refused in the same
        // way. Neither attempt may emit registryChanged or leave a descriptor behind.
        registry->registerDescriptor({"noFactory", "No factory", {}, {}, false});
        QCOMPARE(changed.count(), 0);
        QVERIFY(!registry->descriptor("noFactory").isValid());
        QVERIFY(!me::MethodModuleDescriptor().isValid());

        // Three kinds are registered at this point, as the size check below shows, yet the palette
        // offers a single row, the result export.
        QCOMPARE(palette.count(), 1);
        // Role 0 is Qt::DisplayRole, which must give the same text as the palette's own
        // DisplayNameRole.
        QCOMPARE(palette.data(palette.index(0), 0).toString(), QStringLiteral("Result export"));
        QCOMPARE(palette.data(palette.index(0), me::MethodModulePaletteModel::DisplayNameRole).toString(),
                 QStringLiteral("Result export"));
        QCOMPARE(palette.data(palette.index(0), me::MethodModulePaletteModel::IsGroupHeaderRole).toBool(), false);
        QCOMPARE(palette.data(palette.index(0), me::MethodModulePaletteModel::ParentTypeIdRole).toString(), QString());

        // Registering a known id again replaces the entry where it stands: one signal, still three
        // descriptors, still position 2, and palette row 0 shows the new name.
        registry->registerDescriptor({"resultExport", "Export again",
                                      [](QObject* p) { return new me::ResultExportMethodModuleController(p); }, {}, false});
        QCOMPARE(changed.count(), 1);
        QCOMPARE(registry->descriptors().at(2).displayName, QStringLiteral("Export again"));
        QCOMPARE(registry->descriptors().size(), 3);
        QCOMPARE(palette.data(palette.index(0), 0).toString(), QStringLiteral("Export again"));
        // Puts the first name back, since the registry outlives this test and later ones expect
        // "Result export". This is the second and last change the spy may count.
        registry->registerDescriptor({"resultExport", "Result export",
                                      [](QObject* p) { return new me::ResultExportMethodModuleController(p); }, {}, false});
        me::registerMethodModules(nullptr);  // once only: nothing changes
        QCOMPARE(changed.count(), 2);

        // The parent goes through the registry to the factory, so the local object owns the new
        // controller and deletes it at the end of the test. An unknown id gives null, with no
        // object made.
        QObject parent;
        QObject* created = registry->createController("general-settings", &parent);
        QVERIFY(qobject_cast<me::GeneralMethodModuleController*>(created));
        QCOMPARE(created->parent(), &parent);
        QVERIFY(!registry->createController("unknown", &parent));
    }

    void paletteFollowsALanguageSwitch() {
        // Kinds are registered before the stored language is applied; a switch renames them.
        class German : public QTranslator {
        public:
            // A null string means "not known here", and Qt then asks the translators installed
            // earlier. The English texts therefore stay available for the other keys.
            QString translate(const char*, const char* key, const char*, int) const override {
                return qstrcmp(key, "T_Result_Export") == 0 ? QStringLiteral("Ergebnisexport") : QString();
            }
            // A translator without a loaded file counts as empty, and installTranslator() would
            // then return false and send no language change event, so the palette would never hear
            // of the switch.
            bool isEmpty() const override { return false; }
        } german;
        me::MethodModulePaletteModel palette;
        QSignalSpy reset(&palette, &QAbstractItemModel::modelReset);
        QVERIFY(QCoreApplication::installTranslator(&german));
        QCOMPARE(palette.data(palette.index(0), me::MethodModulePaletteModel::DisplayNameRole).toString(),
                 QStringLiteral("Ergebnisexport"));
        // The exact number of resets is left open; the view just needs at least one to read the
        // names again.
        QVERIFY(reset.count() >= 1);
        // Removal is a language change as well, so the English name must come back, which the
        // tests after this one also rely on.
        QVERIFY(QCoreApplication::removeTranslator(&german));
        QCOMPARE(palette.data(palette.index(0), me::MethodModulePaletteModel::DisplayNameRole).toString(),
                 QStringLiteral("Result export"));
    }

    // The calls return the row the module landed in, so clamping can be read off directly: with
    // two modules in the list, 99 becomes row 2, and -5 becomes row 0. The same kind may be in the
    // list twice.
    void listInsertsClampedAndMovesWithQtDestinations() {
        List list;
        QAbstractItemModelTester tester(&list);
        QCOMPARE(list.appendFromRegistry("general-settings"), 0);
        QCOMPARE(list.appendFromRegistry("measurement"), 1);
        QCOMPARE(list.insertFromRegistry("resultExport", 99), 2);
        QCOMPARE(list.insertFromRegistry("resultExport", -5), 0);
        QVERIFY(list.isDirty());
        QSignalSpy count(&list, &List::countChanged);
        QTest::ignoreMessage(QtWarningMsg, "No controller registered for method module unknown");
        // A kind the registry cannot create gives -1 and leaves the list alone, so countChanged
        // stays silent.
        QCOMPARE(list.insertFromRegistry("unknown", 0), -1);
        QCOMPARE(count.count(), 0);
        list.removeAt(0);
        QCOMPARE(types(list), (QStringList{"general-settings", "measurement", "resultExport"}));

        // Argument 4 of rowsAboutToBeMoved is the destination row, which Qt counts before the
        // moved row is taken out.
        QSignalSpy moving(&list, &QAbstractItemModel::rowsAboutToBeMoved);
        QSignalSpy modules(&list, &List::modulesChanged);
        count.clear();
        // Moving row 0 to 2 in a list of three has to be announced with destination 3, "before the
        // row after the last"; passing 2 would mean a place one row higher. Moving up needs no
        // such correction, so 2 to 0 is announced as 0.
        list.move(0, 2);
        QCOMPARE(moving.takeFirst().at(4).toInt(), 3);
        QCOMPARE(types(list), (QStringList{"measurement", "resultExport", "general-settings"}));
        list.move(2, 0);
        QCOMPARE(moving.takeFirst().at(4).toInt(), 0);
        // A move reports modulesChanged once and countChanged not at all, as the number of rows
        // stays the same.
        QCOMPARE(modules.count(), 2);
        QCOMPARE(count.count(), 0);
        // Three moves that must do nothing: onto itself, from a negative row, and to row 3 when
        // the last row is 2. No move signal may be sent for them.
        for (auto [from, to] : {std::pair{1, 1}, std::pair{-1, 0}, std::pair{0, 3}}) list.move(from, to);
        QCOMPARE(moving.count(), 0);
        // Rows outside the list are answered with null and an empty string, so callers need not
        // check the range first.
        QCOMPARE(list.controllerAt(7), nullptr);
        QCOMPARE(list.moduleTypeAt(-1), QString());

        list.clear();
        QVERIFY(!list.isDirty());
        // The list is already empty here, so the second clear() must return without effect: a
        // dirty flag set by hand survives it and dirtyChanged is not emitted. The first clear()
        // had rows to remove and ended with the flag down.
        list.setDirty(true);
        QSignalSpy dirty(&list, &List::dirtyChanged);
        list.clear();
        QVERIFY(list.isDirty());
        QCOMPARE(dirty.count(), 0);
    }

    void listShowsChipsAndFollowsItsModules() {
        List list;
        QAbstractItemModelTester tester(&list);
        list.appendFromRegistry("measurement");
        list.appendFromRegistry("general-settings");
        list.appendFromRegistry("resultExport");
        auto* exported = qobject_cast<me::ResultExportMethodModuleController*>(list.controllerAt(2));
        // With the three formats off, the format chip disappears, and an empty file name falls
        // back to "Result", which leaves a single chip.
        for (const char* id : {"pdf", "json", "csv"}) exported->setFileFormatSelected(id, false);
        exported->setFileName("");
        QCOMPARE(list.data(list.index(2), List::SummaryRole).toMap().value("chips").toList(),
                 (QVariantList{"File Name: Result"}));
        // This registration stays in the shared registry after the test; just the row is removed
        // again below.
        me::MethodModuleRegistry::instance()->registerDescriptor(
            {"blank", "Blank", [](QObject* p) { return new BlankModule(p); }, {}, false});
        QCOMPARE(list.appendFromRegistry("blank"), 3);
        QCOMPARE(list.data(list.index(3), List::SummaryRole).toMap().value("chips").toList(),
                 (QVariantList{"Not configured"}));
        list.removeAt(3);
        auto chips = [&](int row) { return list.data(list.index(row), List::SummaryRole).toMap().value("chips").toList(); };
        QCOMPARE(chips(0), (QVariantList{"Mode: Continuous", "Measured Value 1: Slot A"}));
        auto* general = qobject_cast<me::GeneralMethodModuleController*>(list.controllerAt(1));
        // Automatic sample ids add a prefix item and the comment adds another, which makes four
        // summary items. The row shows three of them, so a long summary is cut.
        general->setSampleIdMode("automatically");
        general->setComment("five lines");
        QCOMPARE(general->getSummaryItems().size(), 4);
        QCOMPARE(chips(1).size(), 3);
        QCOMPARE(list.data(list.index(1), 0).toString(), QStringLiteral("General Settings"));
        QCOMPARE(list.data(list.index(1), List::EnabledRole).toBool(), true);
        for (int row = 0; row < 3; ++row) QVERIFY(list.data(list.index(row), List::ValidationStatusRole).toBool());
        QCOMPARE(list.data(list.index(2), List::ControllerRole).value<me::MethodModuleControllerBase*>(),
                 list.controllerAt(2));

        // The module was added at row 2 and is moved to row 0 before it is edited. The change must
        // be reported for the row it has now, so a row remembered from the insertion would fail
        // here.
        list.setDirty(false);
        QSignalSpy data(&list, &QAbstractItemModel::dataChanged);
        list.move(2, 0);
        // Flag and spy are cleared after the move, so the checks below see the effect of the edit
        // alone.
        list.setDirty(false);
        data.clear();
        auto* export_ = qobject_cast<me::ResultExportMethodModuleController*>(list.controllerAt(0));
        export_->setFileName("Other");
        QCOMPARE(data.count(), 1);
        QCOMPARE(data.first().at(0).toModelIndex().row(), 0);
        QCOMPARE(data.first().at(2).value<QVector<int>>(), QVector<int>{List::SummaryRole});
        QVERIFY(list.isDirty());
        list.setDirty(false);
        // A new display name refreshes the name role but must not mark the list as dirty, unlike
        // the file name edit above.
        emit export_->moduleDisplayNameChanged();
        QCOMPARE(data.last().at(2).value<QVector<int>>(), QVector<int>{List::DisplayNameRole});
        QVERIFY(!list.isDirty());
    }

    void restoreReturnsToTheOneBackupWithOneSignal() {
        me::ResultExportMethodModuleController module;
        QSignalSpy changed(&module, &me::MethodModuleControllerBase::configurationChanged);
        // Nothing has been backed up yet, so restoring does nothing and stays silent.
        module.restoreConfiguration();
        QCOMPARE(changed.count(), 0);
        module.backupConfiguration();
        // The second round runs without a new backup, which proves that a restore does not use the
        // backup up.
        for (int round = 0; round < 2; ++round) {
            module.setFileName("Edited");
            module.setExportCsv(false);
            module.setStorageLocation("USB");
            // Drops the signals of the three edits. The restore puts three values back but may
            // announce them with one configurationChanged, so that listeners update once.
            changed.clear();
            module.restoreConfiguration();
            QCOMPARE(changed.count(), 1);
            QCOMPARE(module.fileName(), QStringLiteral("Result"));
            QVERIFY(module.exportCsv());
            QCOMPARE(module.storageLocation(), QString());
        }
        QVERIFY(module.fetchBackendData(false));
        QVERIFY(module.isBackendDataFetched());
        QVERIFY(module.fetchBackendData(true));
    }

    void methodNamesAreCheckedTrimmedAndCaseBlind() {
        struct Case { QString name; QStringList others; QString error; };
        // Both sides are trimmed and compared without regard to case: "  Buffer A " clashes with "
        // buffer a". The error quotes the name as entered, trimmed but in its own case, and an
        // empty error means the name is accepted.
        for (const Case& c : {Case{"   ", {}, "Method name cannot be empty"},
                              Case{"  Buffer A ", {"x", " buffer a"}, "Method name must be unique. 'Buffer A' already exists."},
                              Case{"Buffer B", {"Buffer A"}, ""}}) {
            QCOMPARE(me::GeneralMethodModuleController::methodNameError(c.name, c.others), c.error);
        }
        // The catalogue holds both texts in the controller's short context.
        QCOMPARE(QCoreApplication::translate("GeneralMethodModuleController", "T_Method_name_cannot_be_empty"),
                 QStringLiteral("Method name cannot be empty"));
        me::GeneralMethodModuleController general;
        QSignalSpy name(&general, &me::GeneralMethodModuleController::methodDisplayNameChanged);
        // The setter keeps the spaces as typed, unlike the check above, and the same text a second
        // time emits nothing.
        general.setMethodDisplayName("  spaced ");
        general.setMethodDisplayName("  spaced ");
        QCOMPARE(name.count(), 1);
        QCOMPARE(general.methodDisplayName(), QStringLiteral("  spaced "));
        QVERIFY(!general.hasValidationErrors());
        general.validateMethodName("   ");
        general.validateMethodName("   ");  // the validator skips its first call
        QVERIFY(general.methodNameValidator()->hasError());
    }

    void generalSummaryAndStoredForm() {
        me::GeneralMethodModuleController general;
        // With manual sample ids and no comment, the summary leaves both the prefix and the
        // comment out, although the configuration below still holds their keys.
        QCOMPARE(general.getSummaryItems(), (QStringList{"Method Name: Untitled Method", "Sample ID: Manually"}));
        // The configuration holds the four keys, an empty comment included.
        const QVariantMap initial = general.getConfiguration();
        // QVariantMap returns its keys in sorted order, so the comparison does not depend on the
        // order in which they were put in.
        QCOMPARE(initial.keys(), (QStringList{"comment", "methodName", "sampleIdMode", "sampleIdValue"}));
        QCOMPARE(initial.value("methodName").toString(), QStringLiteral("Untitled Method"));
        QCOMPARE(initial.value("comment"), QVariant(QString()));
        general.setSampleIdMode("automatically");
        QCOMPARE(general.getSummaryItems().last(), QStringLiteral("Prefix: Sample"));
        // A mode without a label is kept and shown with nothing after the colon.
        general.setSampleIdMode("other");
        QCOMPARE(general.getSummaryItems().at(1), QStringLiteral("Sample ID: "));

        me::GenericMethodModule stored;
        stored.mutable_tessaro()->mutable_general()->set_methodname("Stored");
        // The cast stores the bare number 7 as the mode. As the module held "other" just before,
        // "automatically" has to come from reading that number.
        stored.mutable_tessaro()->mutable_general()->set_sampleidmode(
            static_cast<proto::korvane::ds::tessaro::methodsetting::methodModules::GeneralSettings::SampleIdMode>(7));
        QSignalSpy configuration(&general, &me::MethodModuleControllerBase::configurationChanged);
        QSignalSpy updated(&general, &me::GeneralMethodModuleController::methodNameUpdated);
        general.fromProto(stored);
        QCOMPARE(general.sampleIdMode(), QStringLiteral("automatically"));
        QCOMPARE(general.methodDisplayName(), QStringLiteral("Stored"));
        // Loading is not an edit: the name changes, but neither signal that would report a user's
        // change is sent.
        QCOMPARE(configuration.count(), 0);
        QCOMPARE(updated.count(), 0);

        // A message that carries another kind's settings is ignored, so the loaded name stays.
        me::GenericMethodModule other;
        other.mutable_tessaro()->mutable_measurement();
        QSignalSpy any(&general, &me::GeneralMethodModuleController::methodDisplayNameChanged);
        general.fromProto(other);
        QCOMPARE(any.count(), 0);
        // No backup is made by hand in this test, yet the restore returns to the loaded name and,
        // unlike the load, announces it.
        general.restoreConfiguration();
        QCOMPARE(updated.count(), 1);
        QCOMPARE(updated.first().at(0).toString(), QStringLiteral("Stored"));

        const auto proto = general.toProto();
        QCOMPARE(proto.methodmoduletype(), std::string("general-settings"));
        QCOMPARE(proto.name(), std::string("General Settings"));
        QCOMPARE(proto.tessaro().general().methodname(), std::string("Stored"));
    }

    void resultExportNamesFormatsAndStoredForm() {
        me::ResultExportMethodModuleController module;
        QCOMPARE(module.fileFormatsSummary(), QStringLiteral("pdf, json, csv"));
        QCOMPARE(module.getSummaryItems(), (QStringList{"File Format: pdf, json, csv", "File Name: Result"}));
        QCOMPARE(module.getConfiguration().keys().size(), 6);
        QSignalSpy name(&module, &me::ResultExportMethodModuleController::fileNameChanged);
        // A blank name means "Result", which is the current name, so neither call changes anything
        // or emits a signal. Other names are trimmed before they are kept.
        module.setFileName("   ");
        module.setFileName("Result");
        QCOMPARE(name.count(), 0);
        module.setFileName("  E2E-Method ");
        QCOMPARE(module.fileName(), QStringLiteral("E2E-Method"));
        // Format ids are case-sensitive: "PDF" matches none of them and leaves the PDF export on.
        // Asking for an unknown id gives false.
        module.setFileFormatSelected("PDF", false);
        QVERIFY(module.exportPdf());
        QVERIFY(!module.isFileFormatSelected("xml"));
        for (const char* id : {"pdf", "json", "csv"}) module.setFileFormatSelected(id, false);
        QCOMPARE(module.fileFormatsSummary(), QString());
        QCOMPARE(module.getSummaryItems(), (QStringList{"File Name: E2E-Method"}));

        // The message names no file and sets one format. Loading replaces the state and does not
        // merge it: the name goes from "E2E-Method" back to "Result", and JSON is the one format
        // left on.
        me::GenericMethodModule stored;
        stored.mutable_tessaro()->mutable_resultexport()->set_storagelocation("USB 1");
        stored.mutable_tessaro()->mutable_resultexport()->set_exportjson(true);
        module.fromProto(stored);
        QCOMPARE(module.fileName(), QStringLiteral("Result"));
        QCOMPARE(module.storageLocation(), QStringLiteral("USB 1"));
        QCOMPARE(module.fileFormatsSummary(), QStringLiteral("json"));
        me::GenericMethodModule general;
        general.mutable_tessaro()->mutable_general();
        QTest::ignoreMessage(QtWarningMsg, "ResultExportMethodModuleController::fromProto - no Result export settings in proto");
        // Without result export settings the load warns and changes nothing, so the storage
        // location read before is still there and is written out again.
        module.fromProto(general);
        QCOMPARE(module.storageLocation(), QStringLiteral("USB 1"));
        const auto proto = module.toProto();
        QCOMPARE(proto.methodmoduletype(), std::string("resultExport"));
        QCOMPARE(proto.tessaro().resultexport().storagelocation(), std::string("USB 1"));
    }
};

// The models and modules work without windows, so the runner creates a QCoreApplication and no GUI
// platform is needed.
QTEST_GUILESS_MAIN(MethodModulesTest)
#include "MethodModulesTest.moc"
