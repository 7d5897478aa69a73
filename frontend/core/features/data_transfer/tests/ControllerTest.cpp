// The data-transfer controller against the data-transfer, audit-trail and settings services faked
// on loopback servers and reached through the real clients.
#include "FakeSettingsService.h"
#include "FakeTransferServices.h"
#include "clients/ApplicationSettingsServiceClient.h"
#include "frontend/clients/AuditTrailManagementServiceClient.h"
#include "frontend/clients/DataTransferServiceClient.h"
#include "frontend/core/features/data_transfer/DataTransferController.h"
#include "frontend/core/features/user_management/UserMangementController.h"

#include <QSignalSpy>
#include <QScopeGuard>
#include <QTranslator>
#include <QtTest>

#include <memory>
#include <thread>

namespace common = proto::korvane::ds::common;
namespace audit = proto::korvane::ds::audittrail;
using namespace datatransfertest;

namespace {

// One controller over the three fakes; the audit trail is on unless a test switches it off.
struct Stack {
    // The fakes and the user controller are declared before the controller and so destroyed after
    // it: a transfer that is still running when a test ends keeps its servers and the user
    // controller it points to.
    FakeTransferService transfer;
    FakeAuditService auditService;
    FakeSettingsService settings;
    UserMangementController users{nullptr, nullptr, nullptr, nullptr};
    std::unique_ptr<DataTransferController> controller;

    // Connects real clients to the addresses of the fake servers, so a test covers the whole way
    // from the controller through the network call to the recorded request.
    Stack() {
        users.setAuditTrailEnabled(true);
        controller = std::make_unique<DataTransferController>(
            nullptr, nullptr, std::make_shared<AuditTrailManagementServiceClient>(auditService.server.target()), nullptr,
            &users, std::make_shared<DataTransferServiceClient>(transfer.server.target()),
            std::make_shared<korvane::clients::ApplicationSettingsServiceClient>(settings.server.target()));
        // Called by hand, since no language change happens here.
        // languageChangeRebuildsTheHandlersLists() relies on this call for the rows it counts.
        controller->onLanguageChanged();
    }

    // Returns the result of the next finished transfer, waiting up to 30 seconds. The spy is
    // checked for a stored signal first, because wait() only counts signals that arrive after it
    // starts. A timeout gives -1, a value no test expects, so the comparison in the caller fails.
    CoreEnums::DataImportExportResult finish(QSignalSpy& finished) {
        if (finished.isEmpty() && !finished.wait(30000)) return static_cast<CoreEnums::DataImportExportResult>(-1);
        // Taking the record out of the spy lets the same spy serve the next transfer of the test.
        return finished.takeFirst().at(0).value<CoreEnums::DataImportExportResult>();
    }
};

}  // namespace

// Drives the controller through its public calls and then looks at three places: the signals it
// emitted, the requests the fakes recorded and the audit entries they took. Each test builds a
// Stack of its own, so no reply setting or record carries over; the English catalogue is the only
// thing the tests share.
class ControllerTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests. The expected texts are those of the English catalogue, so
    // without it the message checks would have nothing to compare with.
    void initTestCase() {
        QVERIFY(english.load(QStringLiteral(KORVANE_ENGLISH_CATALOGUE)));
        QCoreApplication::installTranslator(&english);
    }

    // Each row sets what the fake answers and names the result the controller must report, along
    // with the number of audit entries that the controller itself sends.
    void replyStatusBecomesTheResult_data() {
        QTest::addColumn<bool>("import");
        QTest::addColumn<bool>("down");
        QTest::addColumn<bool>("successful");
        QTest::addColumn<int>("statusType");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("auditEntries");
        // A system import's entry is the backend's, whether it was refused or took place.
        QTest::newRow("import ok") << true << false << true << 0 << int(CoreEnums::ImportSuccessful) << 0;
        // The one row with an entry from the controller: an export that succeeded.
        QTest::newRow("export ok") << false << false << true << 0 << int(CoreEnums::ExportSuccessul) << 1;
        QTest::newRow("duplicate") << true << false << false << 6 << int(CoreEnums::DuplicateRecord) << 0;
        QTest::newRow("tampered") << true << false << false << 5 << int(CoreEnums::FileTampered) << 0;
        // A refusal with status type 0 carries no reason, and the controller must still not take
        // it for a success.
        QTest::newRow("refused without a type") << false << false << false << 0 << int(CoreEnums::UnknownError) << 0;
        // 12 stands for a type the controller has no result for; it has to end in the general
        // error.
        QTest::newRow("unknown type") << true << false << false << 12 << int(CoreEnums::UnknownError) << 0;
        // Both rows hold a successful reply and a failing call at once, so they show that the
        // failed call decides and the reply's content does not count.
        QTest::newRow("backend down import") << true << true << true << 0 << int(CoreEnums::UnknownError) << 0;
        QTest::newRow("backend down export") << false << true << true << 0 << int(CoreEnums::UnknownError) << 0;
    }
    // Follows one transfer from its start to its result. The spies are set up before the start, so
    // an early signal is not missed.
    void replyStatusBecomesTheResult() {
        QFETCH(bool, import);
        QFETCH(bool, down);
        QFETCH(bool, successful);
        QFETCH(int, statusType);
        QFETCH(int, result);
        QFETCH(int, auditEntries);
        Stack stack;
        // Set before the transfer starts, since the fake may answer at any moment after that.
        stack.transfer.reply(successful, statusType, down);
        QSignalSpy busy(stack.controller.get(), &DataTransferController::showBusyIndicator);
        QSignalSpy closed(stack.controller.get(), &DataTransferController::closeBusyIndicator);
        QSignalSpy finished(stack.controller.get(), &DataTransferController::importExportFinished);
        DataImportExport* handler = stack.controller->systemImportExport();
        handler->setDatalocation("/media/usb/stick1");
        if (import) stack.controller->importData(handler);
        else stack.controller->exportData(handler);
        // Checked without waiting: the busy signal has to come out during the call itself, before
        // the backend has answered, and its text depends on the direction.
        QCOMPARE(busy.count(), 1);
        QCOMPARE(busy.at(0).at(0).toString(),
                 import ? QString("Please wait. Import in progress") : QString("Please wait. Export in progress"));
        QCOMPARE(int(stack.finish(finished)), result);
        // By the time the result is in, the busy indicator must have been closed once, for failed
        // transfers as for successful ones.
        QCOMPARE(closed.count(), 1);
        // The entry must have reached the audit service by then too, as nothing waits for it here.
        QCOMPARE(int(stack.auditService.taken().size()), auditEntries);
    }

    // Runs three transfers one after the other and then compares the recorded requests field by
    // field. The point is presence: fields with a default value, such as false or an empty list,
    // must still be set in the message.
    void requestsCarryTheirFieldsAlways() {
        Stack stack;
        QSignalSpy finished(stack.controller.get(), &DataTransferController::importExportFinished);
        DataImportExport* system = stack.controller->systemImportExport();
        // The umlaut shows that the path keeps its UTF-8 bytes on the way from QString to the
        // request.
        system->setDatalocation(QString::fromUtf8("/media/usb/stick1/System_Data_ä.json"));
        stack.controller->importData(system, false, {"approver-1", "approver-2"});
        QCOMPARE(stack.finish(finished), CoreEnums::ImportSuccessful);
        stack.controller->exportData(stack.controller->logExport());
        QCOMPARE(stack.finish(finished), CoreEnums::ExportSuccessul);

        DataImportExport buffers(nullptr, common::kBuffer);
        // QMap orders by key, so the rows become A, B, C although B was put in first. Row 1 is
        // then "id-b" and row 2 "id-c".
        QMap<QString, QString> records{{"B", "id-b"}, {"A", "id-a"}, {"C", "id-c"}};
        buffers.setExportsList(records);
        // Selected from the bottom up on purpose: the request must list the records in row order,
        // "id-b" before "id-c", not in the order of selection.
        buffers.dataExports()->setItemSelected(2, true);
        buffers.dataExports()->setItemSelected(1, true);
        stack.controller->exportData(&buffers);
        QCOMPARE(stack.finish(finished), CoreEnums::ExportSuccessul);

        // The fake's records are filled while it serves calls, so they are read under its mutex.
        // All three transfers have finished by now.
        std::lock_guard<std::mutex> lock(stack.transfer.mutex);
        QCOMPARE(stack.transfer.imports.size(), size_t(1));
        const auto& import = stack.transfer.imports[0];
        QCOMPARE(import.datatype(), common::kSystem);
        QCOMPARE(QString::fromStdString(import.datalocation()), QString::fromUtf8("/media/usb/stick1/System_Data_ä.json"));
        // An override of false must be sent as such; the has_ check tells it apart from a field
        // that was left out.
        QVERIFY(import.has_overrideduplicates());
        QCOMPARE(import.overrideduplicates(), false);
        // The approvers keep the order in which they were passed in.
        QCOMPARE(import.approveruuids_size(), 2);
        QCOMPARE(import.approveruuids(0), std::string("approver-1"));
        QCOMPARE(import.approveruuids(1), std::string("approver-2"));
        QCOMPARE(stack.transfer.exports.size(), size_t(2));
        QCOMPARE(stack.transfer.exports[0].datatype(), common::kLog);
        // A log export has no records to choose from, yet its list is present and empty.
        QVERIFY(stack.transfer.exports[0].has_exportlist());
        QCOMPARE(stack.transfer.exports[0].exportlist().uuids_size(), 0);
        // An export started by hand carries the schedule type kNone explicitly.
        QVERIFY(stack.transfer.exports[0].has_datascheduletype());
        QCOMPARE(stack.transfer.exports[0].datascheduletype(), common::kNone);
        QCOMPARE(stack.transfer.exports[1].datatype(), common::kBuffer);
        QCOMPARE(stack.transfer.exports[1].exportlist().uuids_size(), 2);
        QCOMPARE(stack.transfer.exports[1].exportlist().uuids(0), std::string("id-b"));
        QCOMPARE(stack.transfer.exports[1].exportlist().uuids(1), std::string("id-c"));
    }

    // Stored in English while the interface speaks German.
    void auditEntriesFollowSuccessWhileTheTrailIsOn() {
        // The last translator installed is asked first, so German now covers the English one from
        // initTestCase(). Entries that still arrive in English show that they do not follow the
        // interface language.
        QTranslator german;
        QVERIFY(german.load(QStringLiteral(KORVANE_GERMAN_CATALOGUE)));
        QCoreApplication::installTranslator(&german);
        // Takes German out on every way out of the test, also when a failing check returns early.
        // It is declared before the stack, so it runs after the controller is gone.
        const auto english = qScopeGuard([&german] { QCoreApplication::removeTranslator(&german); });
        Stack stack;
        QSignalSpy finished(stack.controller.get(), &DataTransferController::importExportFinished);
        DataImportExport* system = stack.controller->systemImportExport();
        system->setDatalocation("/media/usb/stick1/a.json");
        stack.controller->importData(system, true);
        QCOMPARE(stack.finish(finished), CoreEnums::ImportSuccessful);
        // Another data type than system, to show that its import does get an entry from the
        // controller.
        DataImportExport methods(nullptr, common::kMethod);
        stack.controller->importData(&methods, true);
        QCOMPARE(stack.finish(finished), CoreEnums::ImportSuccessful);
        stack.controller->exportData(system);
        QCOMPARE(stack.finish(finished), CoreEnums::ExportSuccessul);
        // With the trail off the same export that just wrote an entry must write none.
        stack.users.setAuditTrailEnabled(false);
        stack.controller->exportData(system);
        QCOMPARE(stack.finish(finished), CoreEnums::ExportSuccessul);

        // No entry for the system import: its answer comes before the master service's confirmation.
        const auto entries = stack.auditService.taken();
        // Four transfers, two entries: the method import and the first system export. The system
        // import and the export with the trail off add nothing.
        QCOMPARE(entries.size(), size_t(2));
        QCOMPARE(entries[0].event(), audit::kMethodDataImported);
        QCOMPARE(QString::fromStdString(entries[0].item()), QString("Data Import/Export"));
        // An import entry has a single detail, whether duplicates were to be overwritten; the true
        // passed above arrives as "1".
        QCOMPARE(entries[0].detailslist().detailskeyvaluelist_size(), 1);
        QCOMPARE(QString::fromStdString(entries[0].detailslist().detailskeyvaluelist(0).key()),
                 QString("User confirmed overwrite?"));
        QCOMPARE(entries[0].detailslist().detailskeyvaluelist(0).value(), std::string("1"));
        // The description is a packed message and has to be unpacked into its type before the
        // status can be read; "0" belongs to the success seen above.
        audit::AuditTrailStatusMessage status;
        QVERIFY(entries[0].description().UnpackTo(&status));
        QCOMPARE(status.status(), std::string("0"));
        QCOMPARE(entries[1].event(), audit::kSystemDataExported);
        // Overwriting has no meaning for an export, so its entry has no details.
        QCOMPARE(entries[1].detailslist().detailskeyvaluelist_size(), 0);
    }

    // Starts a second import and a second export while the first export hangs, and expects both to
    // vanish without a signal or a request.
    void aSecondStartWhileOneRunsIsRefused() {
        Stack stack;
        QSignalSpy busy(stack.controller.get(), &DataTransferController::showBusyIndicator);
        QSignalSpy finished(stack.controller.get(), &DataTransferController::importExportFinished);
        // Must come before the first start. Otherwise the export could be over before the next
        // calls are made, and they would be accepted.
        stack.transfer.hold();
        stack.controller->exportData(stack.controller->systemImportExport());
        stack.controller->importData(stack.controller->systemImportExport());
        stack.controller->exportData(stack.controller->logExport());
        // One busy signal in total: a refused start does not show the indicator again.
        QCOMPARE(busy.count(), 1);
        stack.transfer.release();
        // finish() takes the only expected signal out of the spy, so any signal counted further
        // down comes from a refused start.
        QCOMPARE(stack.finish(finished), CoreEnums::ExportSuccessul);
        QTest::qWait(100);  // the refused second transfer must not report
        QCOMPARE(finished.count(), 0);
        std::lock_guard<std::mutex> lock(stack.transfer.mutex);
        // The one export reached the backend; the refused calls never left the controller.
        QCOMPARE(stack.transfer.exports.size(), size_t(1));
        QCOMPARE(stack.transfer.imports.size(), size_t(0));
    }

    // Destroys the controller in the middle of an import and checks that the work is completed,
    // down to the audit entry.
    void destructionWaitsForTheRunningTransfer() {
        // Declared before the stack, so the handler outlives the controller and the job that was
        // started with it.
        DataImportExport methods(nullptr, common::kMethod);
        Stack stack;
        stack.transfer.hold();
        stack.controller->importData(&methods);
        // Waits until the request has arrived at the fake, so the job is certainly under way when
        // the controller goes. The lock is taken anew at each poll, which leaves the fake free to
        // record the request in between.
        QTRY_COMPARE_WITH_TIMEOUT(([&] {
                                      std::lock_guard<std::mutex> lock(stack.transfer.mutex);
                                      return stack.transfer.imports.size();
                                  }()),
                                  size_t(1), 30000);
        // The release has to come from a second thread, because reset() below blocks this one;
        // without it both sides would wait for each other. The 200 ms give reset() time to begin
        // waiting first.
        std::thread opener([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            stack.transfer.release();
        });
        stack.controller.reset();  // returns once the job has ended and written its entry
        // A std::thread that is still joinable when destroyed ends the program, and this one
        // refers to the local stack.
        opener.join();
        // Read with no further wait: the entry was written before reset() returned.
        QCOMPARE(stack.auditService.taken().size(), size_t(1));
    }

    // Pairs a row of the interval list with the schedule type that must be stored for it: index 1
    // is weekly and index 5 is none.
    void saveConfigStoresTheSchedule_data() {
        QTest::addColumn<int>("interval");
        QTest::addColumn<int>("type");
        QTest::newRow("weekly") << 1 << int(common::kWeekly);
        QTest::newRow("none") << 5 << int(common::kNone);
    }
    // Saves a schedule over an existing one and checks what is overwritten, what is kept and that
    // the transfer service is reset once.
    void saveConfigStoresTheSchedule() {
        QFETCH(int, interval);
        QFETCH(int, type);
        Stack stack;
        // Seeded with another interval and another location than those set below, so the checks
        // cannot pass on values that were merely read back.
        stack.settings.store(common::kDaily, "old place");
        DataImportExport* system = stack.controller->systemImportExport();
        system->dataIntervalModel()->setSelectedIndex(interval);
        system->setDatalocation("stick1");
        QVERIFY(stack.controller->saveConfig(system));
        // Held to the end of the test, as saveConfig() has returned and no further call to the
        // settings fake follows.
        std::lock_guard<std::mutex> lock(stack.settings.mutex);
        QCOMPARE(stack.settings.writes.size(), size_t(1));
        const auto& written = stack.settings.writes[0];
        QCOMPARE(written.header().itemuuid(), std::string("setting-item"));  // kept as read
        // Only the presence of the creator field is checked, not its value.
        QVERIFY(written.header().has_createdbyuseruuid());
        QCOMPARE(written.datatype(), common::kSystem);
        QCOMPARE(written.export_setting().datalocation(), std::string("stick1"));
        QCOMPARE(int(written.export_setting().datascheduletype()), type);
        // The reset goes to the transfer service, a different fake with a mutex of its own.
        std::lock_guard<std::mutex> transferLock(stack.transfer.mutex);
        QCOMPARE(stack.transfer.resets, 1);
    }

    // Goes through the ways a save can end: refused for want of a location, refused by the
    // settings service, and stored although the reset failed.
    void saveConfigSendsNothingWithoutALocationAndResetsOnlyAfterSuccess() {
        Stack stack;
        DataImportExport* system = stack.controller->systemImportExport();
        // A handler without a location is turned down before any call: the settings are neither
        // read nor written.
        QVERIFY(!stack.controller->saveConfig(system));
        {
            // The block frees the mutex before the next saveConfig(); held on, it would keep the
            // fake from serving that call.
            std::lock_guard<std::mutex> lock(stack.settings.mutex);
            QVERIFY(stack.settings.reads.empty());
            QVERIFY(stack.settings.writes.empty());
        }
        system->setDatalocation("stick1");
        // Now the location is there but the write is refused, so the result is false and the
        // transfer service must not be reset.
        stack.settings.acceptWrites = false;
        QVERIFY(!stack.controller->saveConfig(system));
        {
            std::lock_guard<std::mutex> lock(stack.transfer.mutex);
            QCOMPARE(stack.transfer.resets, 0);
        }
        // A failed reset is only logged.
        stack.settings.acceptWrites = true;
        // The write succeeds and the reset does not. The schedule is stored all the same, so the
        // result is true.
        stack.transfer.resetOk = false;
        QVERIFY(stack.controller->saveConfig(system));
        std::lock_guard<std::mutex> lock(stack.transfer.mutex);
        // The single reset belongs to the last save; the two refused ones before it made none.
        QCOMPARE(stack.transfer.resets, 1);
    }

    // Sends four texts and expects three to arrive, in the form "yyyy-MM-dd HH:mm:ss" without a
    // zone mark.
    void clockTextReachesTheBackendInItsUtcForm() {
        Stack stack;
        // Already UTC, so only the "T" and the "Z" go: "2026-12-20 00:36:05".
        stack.controller->syncDateTimeChange("2026-12-20T00:36:05Z");
        // Two hours ahead of UTC: 01:30 on 1 March less two hours is 23:30 on 28 February, so day
        // and month change as well.
        stack.controller->syncDateTimeChange("2026-03-01T01:30:00+02:00");
        // The quarter of a second is dropped, not rounded into the seconds.
        stack.controller->syncDateTimeChange("2026-07-04T10:00:00.250Z");
        // A text that cannot be read as a time is not passed on, hence no fourth entry in the
        // list.
        stack.controller->syncDateTimeChange("not a time");
        std::lock_guard<std::mutex> lock(stack.transfer.mutex);
        QCOMPARE(stack.transfer.clockTexts, (std::vector<std::string>{"2026-12-20 00:36:05", "2026-02-28 23:30:00",
                                                                      "2026-07-04 10:00:00"}));
    }

    // Checks the plain text of a result, without the reason that finishedMessage() adds after a
    // failed transfer.
    void messagesOfTheResults() {
        Stack stack;
        QCOMPARE(stack.controller->getErrorMessage(CoreEnums::DuplicateRecord),
                 QString("Bufferset/Buffer exists with same name."));
        QCOMPARE(stack.controller->getErrorMessage(CoreEnums::FileTampered), QString("File is tampered."));
        QCOMPARE(stack.controller->getErrorMessage(CoreEnums::ExportSuccessul), QString("Export successful"));
        QCOMPARE(stack.controller->getErrorMessage(CoreEnums::UnknownError), QString("Unknown error occurred."));
        // 42 is cast to the enum without being one of the results tested here; it has to give the
        // general error text, not an empty one.
        QCOMPARE(stack.controller->getErrorMessage(static_cast<CoreEnums::DataImportExportResult>(42)),
                 QString("Unknown error occurred."));
    }

    // A failed import says why: a name over the cap and the file check's reasons in the
    // interface's language, a reason without a translation as the backend gives it, the backend's
    // general text of the status; the next transfer starts without a reason.
    void aFailedImportSaysWhy_data() {
        // Each expected message has the status text on the first line and the reason on the
        // second, parted by a line break.
        QTest::addColumn<int>("statusType");
        QTest::addColumn<QString>("backendText");
        QTest::addColumn<QString>("message");
        // The field path "header.name" is turned into words, "The name", while the limit of 2000
        // bytes is carried over.
        QTest::newRow("name over the cap") << 4 << "Text field \"header.name\" is longer than 2000 bytes"
                                           << "Invalid file content.\nThe name is longer than 2000 bytes.";
        // A deeper field path is not spelled out; the message speaks of a text of the file in
        // general.
        QTest::newRow("a NUL") << 4 << "Text field \"bufferList.buffers.header.name\" holds a NUL character"
                               << "Invalid file content.\nA text of the file holds a NUL character.";
        // This reason and the next share status 9. Here the backend's words come through
        // unchanged, because they name a particular buffer.
        QTest::newRow("unknown error with a reason")
            << 9 << "Buffer import: buffer not stored: A" << "Unknown error occurred.\nBuffer import: buffer not stored: A";
        // A general text has an entry in the catalogue, so it comes out reworded, with a capital
        // and a full stop.
        QTest::newRow("unknown error, general text")
            << 9 << "the transfer failed inside" << "Unknown error occurred.\nThe transfer failed inside the instrument.";
        QTest::newRow("tampered, general text") << 5 << "the file's integrity hash does not match its content"
                                                << "File is tampered.\nThe file's integrity hash does not match its content.";
        QTest::newRow("damaged, general text") << 4 << "the file's content fails a content check"
                                               << "Invalid file content.\nThe file's content fails a content check.";
        QTest::newRow("another version, general text")
            << 7 << "no importer or exporter serves this data type, file format or version"
            << "Unsupported\nNo importer or exporter serves this data type, file format or version.";
        // Without a reason the message is the status text alone, with no line break at its end.
        QTest::newRow("no text") << 9 << "" << "Unknown error occurred.";
        QTest::newRow("empty file") << 3 << "the file is empty" << "Invalid file.\nThe file is empty.";
        // Both numbers must reach the message. The limit is 256 * 1048576 = 268435456 bytes, and
        // the file is one byte over it.
        QTest::newRow("file too large") << 3 << "the file is too large: 268435457 bytes, at most 268435456 allowed"
                                        << "Invalid file.\nThe file is too large: 268435457 bytes, at most 268435456 allowed.";
        QTest::newRow("cut in a character") << 4 << "the file is truncated: it ends inside a character"
                                            << "Invalid file content.\nThe file is truncated: it ends inside a character.";
        // The position comes from the backend's text and is put into the translated sentence.
        QTest::newRow("not UTF-8") << 4 << "the file is not UTF-8 text (byte 10)"
                                   << "Invalid file content.\nThe file is not UTF-8 text (byte 10).";
        QTest::newRow("a member too long") << 4 << "\"dataVersion\" of an older export is longer than any it holds"
                                           << "Invalid file content.\n\"dataVersion\" of an older export is longer than any "
                                              "it holds.";
        // Stays in lower case and without a full stop, which shows that it was passed through
        // untranslated.
        QTest::newRow("a reason without a translation")
            << 4 << "the file is not JSON: invalid value at byte 1"
            << "Invalid file content.\nthe file is not JSON: invalid value at byte 1";
        QTest::newRow("made with user management off")
            << 4 << "The export was made with user management off. It cannot be imported while the audit trail is on."
            << "Invalid file content.\nThe export was made with user management off. It cannot be imported while the "
               "audit trail is on.";
    }
    // Lets one import fail with the row's reason, then runs a successful export on the same
    // controller.
    void aFailedImportSaysWhy() {
        QFETCH(int, statusType);
        QFETCH(QString, backendText);
        QFETCH(QString, message);
        Stack stack;
        // The false in third place keeps the call itself working, so the refusal comes as a proper
        // reply with its text.
        stack.transfer.reply(false, statusType, false, backendText.toStdString());
        QSignalSpy finished(stack.controller.get(), &DataTransferController::importExportFinished);
        DataImportExport buffers(nullptr, common::kBuffer);
        buffers.setDatalocation("/media/usb/stick1/Bufferset_Data_20260101_000000.json");
        stack.controller->importData(&buffers);
        const auto result = stack.finish(finished);
        // The result code alone does not hold the reason; finishedMessage() adds what the
        // controller kept from the last transfer.
        QCOMPARE(stack.controller->finishedMessage(result), message);

        // The second transfer succeeds, and its message must be free of the reason kept from the
        // failed import.
        stack.transfer.reply(true, 0);
        stack.controller->exportData(&buffers);
        QCOMPARE(stack.controller->finishedMessage(stack.finish(finished)), QString("Export successful"));
    }

    // Each refusal of a system import that the backend can tell before the import runs, in German.
    void aRefusedSystemImportSaysWhyInGerman_data() {
        QTest::addColumn<int>("statusType");
        QTest::addColumn<QString>("backendText");
        QTest::addColumn<QString>("message");
        // The rows with status 1 share this first line, access denied, and differ only in the
        // reason behind it.
        const QString denied = QString::fromUtf8("Zugriff verweigert.\n");
        // The count of approvers, 0, is taken over from the backend's sentence into the German
        // one.
        QTest::newRow("no approvers") << 1 << "A system import needs the approval of two users; the request names 0"
                                      << denied + "Ein Systemimport braucht die Freigabe von zwei Benutzern; die Anfrage nennt 0.";
        QTest::newRow("one user twice") << 1 << "The two approvers of the import must be two different users"
                                        << denied + QString::fromUtf8("Die beiden Freigaben des Imports müssen von zwei "
                                                                      "verschiedenen Benutzern kommen.");
        QTest::newRow("the importer approves") << 1 << "The importing user cannot approve the import as second approver"
                                               << denied + QString::fromUtf8("Der importierende Benutzer kann den Import "
                                                                             "nicht als zweite Freigabe bestätigen.");
        // The backend says which of the two approvers was turned down, and the translation has to
        // keep that.
        QTest::newRow("an approver blocked since") << 1 << "The first approver is no user who may approve the import"
                                                   << denied + "Die erste Freigabe kommt von keinem Benutzer, der den "
                                                               "Import freigeben darf.";
        // The backend text is the same as in the English table above; only the installed catalogue
        // makes the difference.
        QTest::newRow("made with user management off")
            << 4 << "The export was made with user management off. It cannot be imported while the audit trail is on."
            << QString::fromUtf8("Ungültiger Dateiinhalt.\nDer Export wurde bei ausgeschalteter Benutzerverwaltung "
                                 "erstellt. Er kann nicht importiert werden, solange der Audit-Trail aktiv ist.");
        QTest::newRow("a settings row beyond the check")
            << 4 << "A settings row of the export is larger than any the instrument writes, so it cannot be imported."
            << QString::fromUtf8("Ungültiger Dateiinhalt.\nEine Einstellungszeile des Exports ist größer als jede, die das "
                                 "Gerät schreibt; der Export kann daher nicht importiert werden.");
        QTest::newRow("empty file") << 3 << "the file is empty" << QString::fromUtf8("Ungültige Datei.\nDie Datei ist leer.");
        // Both sizes have to turn up in the German sentence, in the same order as in the backend's
        // text.
        QTest::newRow("file too large")
            << 3 << "the file is too large: 268435457 bytes, at most 268435456 allowed"
            << QString::fromUtf8("Ungültige Datei.\nDie Datei ist zu groß: 268435457 Byte, höchstens 268435456 sind "
                                 "zulässig.");
        QTest::newRow("cut in a character")
            << 4 << "the file is truncated: it ends inside a character"
            << QString::fromUtf8("Ungültiger Dateiinhalt.\nDie Datei ist abgeschnitten: Sie endet mitten in einem Zeichen.");
        QTest::newRow("not UTF-8") << 4 << "the file is not UTF-8 text (byte 10)"
                                   << QString::fromUtf8("Ungültiger Dateiinhalt.\nDie Datei ist kein UTF-8-Text (Byte 10).");
        // The member name in quotation marks is not translated; only the sentence around it is.
        QTest::newRow("a member too long")
            << 4 << "\"dataVersion\" of an older export is longer than any it holds"
            << QString::fromUtf8("Ungültiger Dateiinhalt.\n\"dataVersion\" eines älteren Exports ist länger als jeder "
                                 "Text, den ein solcher Export enthält.");
        // The only row with status 2, whose first line speaks of the storage location instead of
        // the file.
        QTest::newRow("no file") << 2 << "the location is not a file"
                                 << QString::fromUtf8("Ungültiger Speicherort.\nDer Ort ist keine Datei.");
        QTest::newRow("damaged") << 4 << "the file's content fails a content check"
                                 << QString::fromUtf8("Ungültiger Dateiinhalt.\nDer Inhalt der Datei besteht eine "
                                                      "Inhaltsprüfung nicht.");
        QTest::newRow("another version")
            << 7 << "no importer or exporter serves this data type, file format or version"
            << QString::fromUtf8("Nicht unterstützt\nKein Import oder Export unterstützt diesen Datentyp, dieses "
                                 "Dateiformat oder diese Version.");
    }
    // Runs the refused import with German installed from start to message, then checks that the
    // controller wrote no audit entry.
    void aRefusedSystemImportSaysWhyInGerman() {
        QFETCH(int, statusType);
        QFETCH(QString, backendText);
        QFETCH(QString, message);
        QTranslator german;
        QVERIFY(german.load(QStringLiteral(KORVANE_GERMAN_CATALOGUE)));
        QCoreApplication::installTranslator(&german);
        // Takes German out again on every exit, also when a check fails, so the tests that follow
        // see English.
        const auto restore = qScopeGuard([&german] { QCoreApplication::removeTranslator(&german); });
        Stack stack;
        stack.transfer.reply(false, statusType, false, backendText.toStdString());
        QSignalSpy finished(stack.controller.get(), &DataTransferController::importExportFinished);
        DataImportExport* system = stack.controller->systemImportExport();
        system->setDatalocation("/media/usb/stick1/System_Data_20260101_000000.json");
        // Two approvers are passed in every row; the fake refuses because of the reply set above,
        // not because of these names.
        stack.controller->importData(system, false, {"approver-1", "approver-2"});
        // The message is built while German is still installed, as the guard acts only at the end
        // of the test.
        QCOMPARE(stack.controller->finishedMessage(stack.finish(finished)), message);
        QCOMPARE(int(stack.auditService.taken().size()), 0);  // the backend writes the refusal's entry
    }

    // After storing the schedule the page says when the export runs, in English and German.
    void theStoredScheduleSaysWhenTheExportRuns_data() {
        // Each row holds one schedule type and the sentence for it in both languages.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("german");
        QTest::newRow("daily") << int(common::kDaily) << "System Backup scheduled: every day at 02:00."
                               << QString::fromUtf8("System-Backup geplant: täglich um 02:00 Uhr.");
        // From weekly on, the repeat is given as a fixed number of days: 7, 30, 90 and 365. A
        // month therefore counts as 30 days, whatever its length.
        QTest::newRow("weekly") << int(common::kWeekly) << "System Backup scheduled: next at 02:00, then every 7 days at 02:00."
                                << QString::fromUtf8("System-Backup geplant: nächstes um 02:00 Uhr, dann alle 7 Tage um 02:00 Uhr.");
        QTest::newRow("monthly") << int(common::kMonthly) << "System Backup scheduled: next at 02:00, then every 30 days at 02:00."
                                 << QString::fromUtf8("System-Backup geplant: nächstes um 02:00 Uhr, dann alle 30 Tage um 02:00 Uhr.");
        QTest::newRow("quarterly") << int(common::kQuaterly) << "System Backup scheduled: next at 02:00, then every 90 days at 02:00."
                                   << QString::fromUtf8("System-Backup geplant: nächstes um 02:00 Uhr, dann alle 90 Tage um 02:00 Uhr.");
        QTest::newRow("yearly") << int(common::kYearly) << "System Backup scheduled: next at 02:00, then every 365 days at 02:00."
                                << QString::fromUtf8("System-Backup geplant: nächstes um 02:00 Uhr, dann alle 365 Tage um 02:00 Uhr.");
        // Without a schedule the sentence names no time at all.
        QTest::newRow("none") << int(common::kNone) << "System Backup is not scheduled."
                              << QString::fromUtf8("System-Backup ist nicht geplant.");
    }
    // Asks the same controller for the same schedule twice, with German installed only for the
    // second time.
    void theStoredScheduleSaysWhenTheExportRuns() {
        QFETCH(int, type);
        Stack stack;
        DataImportExport* system = stack.controller->systemImportExport();
        // The row is found through intervalIndexOf(), so the test does not depend on the order of
        // the interval list.
        system->dataIntervalModel()->setSelectedIndex(
            DataImportExport::intervalIndexOf(static_cast<common::DataScheduleType>(type)));
        // QTEST compares with the column of that name in the current data row.
        QTEST(stack.controller->scheduledMessage(system), "english");
        QTranslator german;
        QVERIFY(german.load(QStringLiteral(KORVANE_GERMAN_CATALOGUE)));
        QCoreApplication::installTranslator(&german);
        // No onLanguageChanged() is called in between: the sentence must be translated at the
        // moment it is asked for.
        const QString inGerman = stack.controller->scheduledMessage(system);
        // Taken out before the check, because a failing QTEST returns at once.
        QCoreApplication::removeTranslator(&german);
        QTEST(inGerman, "german");
    }

    // Looks at the lists as the language change in the Stack constructor left them: six intervals
    // with index 4 selected, and one action for the log export.
    void languageChangeRebuildsTheHandlersLists() {
        Stack stack;
        QCOMPARE(stack.controller->systemImportExport()->dataIntervalModel()->rowCount(), 6);
        QCOMPARE(stack.controller->systemImportExport()->dataIntervalModel()->selectedIndex(), 4);
        QCOMPARE(stack.controller->logExport()->dataActionModel()->rowCount(), 1);
        // A list entry is a map, and its "value" holds the translated text that
        // LogExport::loadData() put in.
        QCOMPARE(stack.controller->logExport()->dataActionModel()->list().at(0).toMap().value("value").toString(),
                 QString("Export"));
        // The fetch reports success, while the flag for fetched data stays false.
        QVERIFY(stack.controller->fetchBackendData());
        QVERIFY(!stack.controller->isBackendDataFetched());
    }

private:
    // A member, so it lives as long as the test object and stays installed through all the tests.
    QTranslator english;
};

// Starts a QCoreApplication without a GUI, so no display is needed; the event loop that the signal
// spies wait in is there all the same.
QTEST_GUILESS_MAIN(ControllerTest)
#include "ControllerTest.moc"
