// The service menu's controllers over stand-ins of their clients: device information, software
// update, support and licence information, device reset, and the login support's one-time code
// with recording stand-in scripts in the instrument's file tree below a temporary root.
#include "ServiceFakes.h"

#include "frontend/core/features/service/DeviceResetController.h"
#include "frontend/core/features/service/LegalLicenseInfoController.h"
#include "frontend/core/features/service/ServiceController.h"
#include "frontend/core/features/service/ServiceDeviceInfoController.h"
#include "frontend/core/features/service/ServiceSoftwareUpdateController.h"
#include "frontend/core/features/service/ServiceSupportInfoController.h"
#include "frontend/core/features/session/OtpController.h"
#include "frontend/core/features/user_management/UserMangementController.h"
#include "frontend/core/features/user_management/tests/FakeUserManagementClients.h"
#include "utils/ProgramTable.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QTranslator>
#include <QtTest>

#include <thread>

namespace audit = proto::korvane::ds::audittrail;
using fakes::OptionalText;

namespace {

// Ownership goes to the controller under test. A test that wants to change the host name or count
// the loads afterwards must copy the shared pointer from the object before handing it over.
std::unique_ptr<fakes::SystemInfo> systemInfoWith(std::map<std::string, OptionalText> values) {
    auto info = std::make_unique<fakes::SystemInfo>();
    info->values = std::move(values);
    return info;
}

// Runs a JSON text through the real parser, so the fields are filled as they would be for an image
// description. Name and version are pasted in unescaped and must not hold quotes or backslashes.
// Returns null if the parser refuses the text.
std::shared_ptr<korvane::UpdatePackage> package(const std::string& id, const std::string& name,
                                                const std::string& version = "2.5.0") {
    // Preparing and undoing always succeed, so no image file has to exist.
    struct Info : korvane::UpdateImageInfo {
        using UpdateImageInfo::UpdateImageInfo;
        bool prepare() override { return true; }
        bool undoPrepare() override { return true; }
    };
    auto info = std::make_shared<Info>(id + "-info");
    info->setRawText(R"({"Name":")" + name + R"(","Version":")" + version +
                     R"(","ReleaseDate":"2026-11-30","ImageFileName":"image.swu","ImageHandler":"swu",)"
                     R"("Hashes":"h","ImageSize":"10","CodeName":"Ridge","TargetHardware":"trellium",)"
                     R"("MetaData":[{"Channel":"stable"}]})");
    if (!info->parseImageInfo()) return nullptr;
    return std::make_shared<korvane::UpdatePackage>(id, nullptr, info);
}

// Makes the missing parent directories and replaces an existing file, which lets a test swap a
// script halfway through. False means that the file could not be opened.
bool writeFile(const QString& path, const QByteArray& content, bool executable = false) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    file.write(content);
    // Closing writes the content out. Linux also refuses to execute a file that is still open for
    // writing, which matters for the scripts.
    file.close();
    if (executable) {
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    return true;
}

// A file that does not exist gives an empty list, so a script that never ran reads as no lines.
// The empty piece after the final line break is dropped as well.
QStringList readLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

// A user-management controller over in-memory clients with admin1 and the default user.
struct Users {
    // The controller is made last, when its clients already hold the users and the enabled
    // setting.
    Users() {
        users = std::make_shared<fakes::UserManagementClient>();
        settings = std::make_shared<fakes::SettingsClient>();
        auditTrail = std::make_shared<fakes::AuditTrailClient>();
        settings->enabled = true;
        const std::string role = users->addRole("Admin", {{"p-um", "User management"}});
        users->addUser("admin1", "Admin#1", role);
        // Entered by hand because the default user needs the id that defaultUserUuid() names,
        // whereas addUser() forms ids from the name, such as "u-admin1". The user has to be in
        // both the map and the order list.
        proto::korvane::ds::usermanagement::User defaultUser;
        defaultUser.mutable_header()->set_itemuuid(UserMangementController::defaultUserUuid().toStdString());
        defaultUser.mutable_header()->set_itemversionuuid("default-version");
        users->users[defaultUser.header().itemuuid()] = defaultUser;
        users->order.push_back(defaultUser.header().itemuuid());
        controller = std::make_unique<UserMangementController>(nullptr, auditTrail, users, settings);
    }
    std::shared_ptr<fakes::UserManagementClient> users;
    std::shared_ptr<fakes::SettingsClient> settings;
    std::shared_ptr<fakes::AuditTrailClient> auditTrail;
    // Shares the clients above, so a test can change what they answer, or look at what they
    // recorded, while the controller is in use.
    std::unique_ptr<UserMangementController> controller;
};

}  // namespace

// A slot with a _data partner runs once for each row of its table. Each test builds its own fakes
// and controllers; what belongs to the whole process, namely the environment variable, the
// translators and the program table, is put back by the test that changed it.
class ServiceMenuTests : public QObject {
    Q_OBJECT

private slots:
    void developmentMode_data();
    void developmentMode();
    void deviceTypeChannels_data();
    void deviceTypeChannels();
    void deviceInfoValuesAndHostnameRefresh();
    void deviceInfoImageVersionLater();
    void deviceInfoWithoutSystemInfo();

    void updatePackageListFollowsEvents();
    void updateStartChecks_data();
    void updateStartChecks();
    void updateProgressTexts_data();
    void updateProgressTexts();
    void updateStatesAndAuditEntry();
    void updateEventsFromAnotherThread();
    void lateProgressLeavesTheOutcome_data();
    void lateProgressLeavesTheOutcome();
    void updateWithoutManager();
    void updateReasonsInGerman_data();
    void updateReasonsInGerman();
    void updateRefusalInGermanKeepsEnglishLog();

    void supportInfoBrands();
    void licenceModelAndManifest();
    void licenceTextFiles();

    void resetIdsAndSentUser();

    void otpScripts_data();
    void otpScripts();
    void otpCleaningAndGrouping();
    void otpOffInstrument();
    void otpGenerationFile();
    void otpDisablesUserManagementThroughBackend();
};

// Only the exact text "1" switches the mode on; "true" and a "1" with a blank behind it do not.
// The invalid QVariant stands for a variable that is not set at all.
void ServiceMenuTests::developmentMode_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("on");
    QTest::newRow("1") << QVariant("1") << true;
    QTest::newRow("0") << QVariant("0") << false;
    QTest::newRow("true") << QVariant("true") << false;
    QTest::newRow("1 blank") << QVariant("1 ") << false;
    QTest::newRow("unset") << QVariant() << false;
}

void ServiceMenuTests::developmentMode() {
    QFETCH(QVariant, value);
    QFETCH(bool, on);
    const char* name = "BGSQHKFI_AXXV_UDFBD_BLBJ_YEHBERU";
    // The unset case removes the variable instead of setting an empty text, and it must do so even
    // if the environment of the test run brought a value along.
    if (value.isValid()) qputenv(name, value.toByteArray()); else qunsetenv(name);
    QCOMPARE(ServiceController::isDevelopmentMode(), on);
    // Made after the variable has its value, so the property can be compared with the same
    // expectation as the static function.
    ServiceController controller(nullptr, nullptr);
    QCOMPARE(controller.property("isDevelopmentMode").toBool(), on);
    qunsetenv(name);
}

// Type 1 means two channels, and the other rows give four, a missing type included. The row "12"
// would catch a comparison that looks at the first character only.
void ServiceMenuTests::deviceTypeChannels_data() {
    QTest::addColumn<QVariant>("type");
    QTest::addColumn<int>("channels");
    QTest::newRow("1") << QVariant("1") << 2;
    QTest::newRow("2") << QVariant("2") << 4;
    QTest::newRow("3") << QVariant("3") << 4;
    QTest::newRow("12") << QVariant("12") << 4;
    QTest::newRow("none") << QVariant() << 4;
}

void ServiceMenuTests::deviceTypeChannels() {
    QFETCH(QVariant, type);
    QFETCH(int, channels);
    std::map<std::string, OptionalText> values;
    // Without a type the key stays out of the map, so the fake reports nothing instead of an empty
    // text.
    if (type.isValid()) values["deviceType"] = type.toString().toStdString();
    ServiceDeviceInfoController controller(systemInfoWith(values));
    QCOMPARE(int(controller.channelConfig()), channels);
    // For the row without a type, toString() of the invalid QVariant is empty, and so must be the
    // controller's text.
    QCOMPARE(controller.deviceType(), type.toString());
}

// A start-up that shows no image version at once leaves it, and its program run, to a later read.
void ServiceMenuTests::deviceInfoImageVersionLater() {
    // Later holds back the image version alone; the serial number is there as soon as the
    // controller is made.
    ServiceDeviceInfoController controller(
        systemInfoWith({{"imageVersion", std::string("2.4.1")}, {"serialNumber", std::string("0042")}}), nullptr,
        ServiceDeviceInfoController::ImageVersionRead::Later);
    QCOMPARE(controller.deviceSerialNumber(), QString("0042"));
    QCOMPARE(controller.imageVersion(), QString());
    // The test attaches the spy after checking that the version is still empty, so the one signal
    // it counts belongs to the explicit read.
    QSignalSpy versionSpy(&controller, &ServiceDeviceInfoController::image_version_Changed);
    controller.readImageVersion();
    QCOMPARE(controller.imageVersion(), QString("2.4.1"));
    QCOMPARE(versionSpy.count(), 1);
}

void ServiceMenuTests::deviceInfoValuesAndHostnameRefresh() {
    auto info = systemInfoWith({{"serialNumber", std::string()}, {"deviceName", std::string("Tessaro 4")},
                                {"imageVersion", std::string("2.4.1")}, {"brand", std::string("KEL")},
                                {"imageBuildTimestamp", std::string("20261201")}});
    // Both shared pointers are copied before the object is moved into the controller. The fake
    // looks through hostname at each call, which is how the device is renamed further down.
    auto hostname = info->hostname;
    *hostname = std::string();
    auto loads = info->loads;
    ServiceDeviceInfoController controller(std::move(info));
    // Making the controller loads the system information exactly once.
    QCOMPARE(*loads, 1);
    // A present empty serial number is stored as empty; an empty host name keeps "N/A".
    QCOMPARE(controller.deviceSerialNumber(), QString());
    QCOMPARE(controller.deviceName(), QString("Tessaro 4"));
    QCOMPARE(controller.imageVersion(), QString("2.4.1"));
    QCOMPARE(controller.deviceBrand(), QString("KEL"));
    QCOMPARE(controller.hostname(), QString("N/A"));
    // The distribution name was not put into the map: a missing value reads as an empty text here,
    // unlike the host name with its "N/A".
    QCOMPARE(controller.distroName(), QString());

    QSignalSpy hostnameSpy(&controller, &ServiceDeviceInfoController::hostname_Changed);
    *hostname = std::string("tessaro-0042");
    // The first call takes over the new name, the second finds it unchanged and must not signal
    // again.
    controller.refreshHostname();
    controller.refreshHostname();
    QCOMPARE(hostnameSpy.count(), 1);
    QCOMPARE(controller.property("hostname").toString(), QString("tessaro-0042"));
    *hostname = std::string();
    // An empty reading keeps the last known name; it neither clears it nor returns to "N/A".
    controller.refreshHostname();
    QCOMPARE(controller.hostname(), QString("tessaro-0042"));

    QSignalSpy versionSpy(&controller, &ServiceDeviceInfoController::app_versionChanged);
    controller.setAppVersion("2.4.1-9-5bad82b48");
    // Setting the same version twice announces it once.
    controller.setAppVersion("2.4.1-9-5bad82b48");
    QCOMPARE(versionSpy.count(), 1);
}

void ServiceMenuTests::deviceInfoWithoutSystemInfo() {
    // A null system information is allowed. Host name and application version then read "N/A", the
    // serial number is empty, and the channel count is the four that an unknown type gives.
    ServiceDeviceInfoController controller(nullptr);
    controller.refreshHostname();
    QCOMPARE(controller.hostname(), QString("N/A"));
    QCOMPARE(controller.appVersion(), QString("N/A"));
    QCOMPARE(controller.deviceSerialNumber(), QString());
    QCOMPARE(controller.channelConfig(), CoreEnums::ChannelConfig::Channel4);
}

void ServiceMenuTests::updatePackageListFollowsEvents() {
    auto manager = std::make_shared<fakes::UpdateManager>();
    const auto first = package("p1", "korvane-tessaro-image");
    manager->present = {first};
    {
        // The inner block ends the controller's life while the manager is still there, so the
        // calls made by its destructor can be checked afterwards.
        ServiceSoftwareUpdateController controller(manager, nullptr, QStringList{"korvane-tessaro-image"}, nullptr,
                                                   nullptr, nullptr);
        // Registering has to come before starting: start() reports the packages already present to
        // the callbacks known at that moment, and an early start would report them to nobody.
        QCOMPARE(manager->calls, (std::vector<std::string>{"register", "start"}));
        // A package already on the stick shows without a watcher event.
        QTRY_COMPARE(controller.updatePackageModel()->rowCount(), 1);
        const QVariantMap row = controller.updatePackageModel()->list().at(0).toMap();
        // The row's Id is the package's uuid, the value that startUpdate() takes.
        QCOMPARE(row.value("Id").toString(), QString::fromStdString(first->uuid()));
        QCOMPARE(row.value("Name").toString(), QString("korvane-tessaro-image"));
        QCOMPARE(row.value("ReleaseDate").toString(), QString("2026-11-30"));
        // The description holds the metadata as a list of objects, [{"Channel":"stable"}], while
        // the row offers it as one map from key to value.
        QCOMPARE(row.value("pkgInfo_MetaData").toMap().value("Channel").toString(), QString("stable"));

        const auto second = package("p2", "other-image");
        auto added = [&](const std::shared_ptr<korvane::UpdatePackage>& p) {
            manager->raise(std::make_shared<UpdateManagerEvent>(UpdateManagerEvent::UPDATE_PACKAGE_ADDED, p, ""));
        };
        // The same package is announced twice. Together with the one present from the start there
        // must be two rows, not three.
        added(second);
        added(second);
        QTRY_COMPARE(controller.updatePackageModel()->rowCount(), 2);
        QTest::qWait(20);  // the repeated event must add no row later
        QCOMPARE(controller.updatePackageModel()->rowCount(), 2);
        // Removes a package that was never listed. This must leave both rows alone, so the count
        // reaches 1 only through the second removal.
        manager->raise(std::make_shared<UpdateManagerEvent>(UpdateManagerEvent::UPDATE_PACKAGE_REMOVED,
                                                            package("gone", "x"), ""));
        manager->raise(std::make_shared<UpdateManagerEvent>(UpdateManagerEvent::UPDATE_PACKAGE_REMOVED, first, ""));
        QTRY_COMPARE(controller.updatePackageModel()->rowCount(), 1);
        QCOMPARE(controller.updatePackageModel()->list().at(0).toMap().value("Name").toString(), QString("other-image"));
    }
    // The callback goes before the manager stops, so no event reaches a destroyed controller.
    QCOMPARE(manager->calls.back(), std::string("stop"));
    QCOMPARE(manager->calls.at(manager->calls.size() - 2), std::string("unregister"));
    QCOMPARE(manager->registered(), std::size_t(0));
}

// The name has to match the permitted one exactly, upper and lower case included. An empty error
// marks the row in which the update may start; in the other rows it is the full text for both the
// dialog and the log.
void ServiceMenuTests::updateStartChecks_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("removed");
    QTest::addColumn<QString>("error");
    QTest::newRow("allowed") << "korvane-tessaro-image" << false << "";
    QTest::newRow("other case") << "Korvane-Tessaro-Image" << false
                                << "The selected Updated Package is not allowed to be installed. "
                                   "\"Korvane-Tessaro-Image\" is not an image of this device (korvane-tessaro-image).";
    QTest::newRow("other name") << "korvane-vex-image" << false
                                << "The selected Updated Package is not allowed to be installed. "
                                   "\"korvane-vex-image\" is not an image of this device (korvane-tessaro-image).";
    QTest::newRow("id gone") << "korvane-tessaro-image" << true << "The selected Updated Package is not found.";
}

void ServiceMenuTests::updateStartChecks() {
    QFETCH(QString, name);
    QFETCH(bool, removed);
    QFETCH(QString, error);
    auto manager = std::make_shared<fakes::UpdateManager>();
    const auto p = package("p1", name.toStdString());
    manager->present = {p};
    ServiceSoftwareUpdateController controller(manager, nullptr, QStringList{"korvane-tessaro-image"}, nullptr, nullptr,
                                               nullptr);
    QTRY_COMPARE(controller.updatePackageModel()->rowCount(), 1);
    if (removed) {
        manager->raise(std::make_shared<UpdateManagerEvent>(UpdateManagerEvent::UPDATE_PACKAGE_REMOVED, p, ""));
        // Waits until the row has gone, so that the start below meets a missing id and does not
        // race with the removal.
        QTRY_COMPARE(controller.updatePackageModel()->rowCount(), 0);
    }
    // Taken from the package and not from the list, because in the "id gone" row the list is empty
    // by now.
    const QString id = QString::fromStdString(p->uuid());
    controller.startUpdate(id);
    // The checks run from the event loop; until then the update counts as started.
    QCOMPARE(controller.isUpdateInProgress(), true);
    QCOMPARE(controller.updateStatus(), QString());
    if (error.isEmpty()) {
        // The manager is asked only once the event loop has run the checks, hence the waiting
        // comparison.
        QTRY_COMPARE(manager->startedUpdates, std::vector<std::string>{p->uuid()});
        QCOMPARE(controller.updateLogModel()->list().last().toMap().value("message").toString(),
                 QString("Controller: Update Allowed to be installed."));
        QCOMPARE(controller.isUpdateInProgress(), true);
    } else {
        // The status arrives last in this wait: the message, the progress flag and the log row
        // below are then compared without waiting.
        QTRY_COMPARE(controller.updateStatus(), QString("kUpdateStatusFailed"));
        QCOMPARE(controller.updateErrorMessage(), error);
        QCOMPARE(controller.isUpdateInProgress(), false);
        // A single row means that the refusal was logged and the line about a permitted update was
        // not.
        QCOMPARE(controller.updateLogModel()->rowCount(), 1);
        const QVariantMap log = controller.updateLogModel()->list().at(0).toMap();
        QCOMPARE(log.value("level").toString(), QString("error"));
        QCOMPARE(log.value("message").toString(), error);
        // Only the form is checked, date and time down to three digits of milliseconds, as the
        // value differs on each run.
        QVERIFY(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}$")
                    .match(log.value("ts").toString()).hasMatch());
        QVERIFY(manager->startedUpdates.empty());
        // The refused package stays named for the view; a vanished one leaves none.
        QCOMPARE(controller.property("currentPackage").toMap().value("Name").toString(), removed ? QString() : name);
    }
}

// The test sets the progress to 5 first, so 5 in a row means that the text was not taken as a
// figure. A number at the start is enough, as in "42%", and a leading blank and plus sign are
// accepted. 99999999999 is larger than an int can hold (2147483647) and is left out.
void ServiceMenuTests::updateProgressTexts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("progress");
    QTest::newRow("42") << "42" << 42;
    QTest::newRow("42%") << "42%" << 42;
    QTest::newRow("blank and sign") << " +7" << 7;
    QTest::newRow("no digits") << "abc" << 5;
    QTest::newRow("out of range") << "99999999999" << 5;
}

void ServiceMenuTests::updateProgressTexts() {
    QFETCH(QString, text);
    QFETCH(int, progress);
    auto manager = std::make_shared<fakes::UpdateManager>();
    ServiceSoftwareUpdateController controller(manager, nullptr, std::nullopt, nullptr, nullptr, nullptr);
    // Raised on the test's own thread, where the controller handles the event before raise()
    // returns, so the next line can compare directly.
    manager->raise(UpdateManagerEvent::LOG_PROGRESS, "5");
    QCOMPARE(controller.updateProgress(), 5);
    manager->raise(UpdateManagerEvent::LOG_PROGRESS, text.toStdString());
    QCOMPARE(controller.updateProgress(), progress);
    // Every progress text is also a log row.
    QCOMPARE(controller.updateLogModel()->rowCount(), 2);
    // The log keeps the text as it came, even where no figure could be read from it.
    const QVariantMap row = controller.updateLogModel()->list().at(1).toMap();
    QCOMPARE(row.value("level").toString(), QString("progress"));
    QCOMPARE(row.value("message").toString(), text);
}

void ServiceMenuTests::updateStatesAndAuditEntry() {
    Users users;
    users.controller->setAuditTrailEnabled(true);
    QVERIFY(users.controller->loginUser("admin1", "Admin#1").value("status").toBool());
    // Counted after the login, so that whatever the login recorded does not mix with the entry of
    // the update.
    const std::size_t before = users.auditTrail->entries.size();
    // This version becomes "Version Before" in the audit entry, while "Version After" comes from
    // the package that is started.
    auto deviceInfo = std::make_shared<ServiceDeviceInfoController>(systemInfoWith({{"imageVersion", std::string("2.4.1")}}));
    auto manager = std::make_shared<fakes::UpdateManager>();
    const auto p = package("p1", "korvane-tessaro-image", "2.5.0");
    manager->present = {p};
    ServiceSoftwareUpdateController controller(manager, nullptr, std::nullopt, users.controller.get(), users.auditTrail,
                                               deviceInfo);
    QTRY_COMPARE(controller.updatePackageModel()->rowCount(), 1);
    controller.startUpdate(QString::fromStdString(p->uuid()));
    QTRY_COMPARE(manager->startedUpdates.size(), std::size_t(1));

    // Attached after the update has been handed to the manager, so it counts only the changes that
    // the events below cause.
    QSignalSpy statusSpy(&controller, &ServiceSoftwareUpdateController::updateStatusChanged);
    manager->raise(UpdateManagerEvent::STATE_CHANGED, "UPDATE_INPROGRESS");
    QCOMPARE(controller.isUpdateInProgress(), true);
    manager->raise(UpdateManagerEvent::LOG_INFO, "writing");
    // An unknown state is only logged. The single status change counted further down shows that it
    // altered nothing.
    manager->raise(UpdateManagerEvent::STATE_CHANGED, "BOGUS");
    QCOMPARE(controller.updateLogModel()->list().last().toMap().value("message").toString(),
             QString("Unknown Software Update state."));
    manager->raise(UpdateManagerEvent::STATE_CHANGED, "UPDATE_SUCCESSFUL");
    // The repeated success must bring neither a second signal nor a second audit entry.
    manager->raise(UpdateManagerEvent::STATE_CHANGED, "UPDATE_SUCCESSFUL");
    QCOMPARE(controller.updateStatus(), QString("kUpdateStatusSuccessful"));
    QCOMPARE(controller.isUpdateInProgress(), false);
    QCOMPARE(statusSpy.count(), 1);
    // One entry for the one change of status, with its details in key order.
    QCOMPARE(users.auditTrail->entries.size(), before + 1);
    const audit::AuditTrail& entry = users.auditTrail->entries.back();
    QCOMPARE(entry.event(), audit::kSoftwareUpdate);
    QCOMPARE(QString::fromStdString(entry.item()), QString("Software Update"));
    QString details;
    // Joined into one text so that keys, values and their order are compared at once.
    for (const auto& detail : entry.detailslist().detailskeyvaluelist()) details += QString::fromStdString(detail.key() + "=" + detail.value() + ";");
    QCOMPARE(details, QString("Status=successful;Version After=2.5.0;Version Before=2.4.1;"));

    // An error ends the update as failed; with the audit trail off a success writes nothing.
    manager->raise(UpdateManagerEvent::ERROR, "System need to be rebooted.");
    QCOMPARE(controller.updateStatus(), QString("kUpdateStatusFailed"));
    QCOMPARE(controller.updateErrorMessage(), QString("System need to be rebooted."));
    users.controller->setAuditTrailEnabled(false);
    manager->raise(UpdateManagerEvent::STATE_CHANGED, "UPDATE_SUCCESSFUL");
    QCOMPARE(controller.updateStatus(), QString("kUpdateStatusSuccessful"));
    QCOMPARE(users.auditTrail->entries.size(), before + 1);
}

void ServiceMenuTests::updateEventsFromAnotherThread() {
    auto manager = std::make_shared<fakes::UpdateManager>();
    ServiceSoftwareUpdateController controller(manager, nullptr, std::nullopt, nullptr, nullptr, nullptr);
    // The fake calls its callbacks on the thread that raises the event, so the controller is
    // entered from the worker here and has to carry each event over to its own thread.
    std::thread worker([&] {
        manager->raise(UpdateManagerEvent::STATE_CHANGED, "UPDATE_INPROGRESS");
        manager->raise(UpdateManagerEvent::LOG_PROGRESS, "64");
        manager->raise(UpdateManagerEvent::LOG_WARNING, "slow stick");
        manager->raise(UpdateManagerEvent::STATE_CHANGED, "UPDATE_FAILED");
    });
    // After the join all four events have been raised, but this thread has not yet returned to its
    // event loop. The check for zero rows depends on that.
    worker.join();
    // Nothing changed on the worker's thread; the queued signals land on the GUI thread.
    QCOMPARE(controller.updateLogModel()->rowCount(), 0);
    QTRY_COMPARE(controller.updateStatus(), QString("kUpdateStatusFailed"));
    // Queued events for one receiver are delivered in the order they were posted, so once the
    // final status is seen the progress has arrived too.
    QCOMPARE(controller.updateProgress(), 64);
    QCOMPARE(controller.isUpdateInProgress(), false);
    // One row for the progress and one for the warning; the two state changes add none.
    QCOMPARE(controller.updateLogModel()->rowCount(), 2);
    QCOMPARE(controller.updateLogModel()->list().at(1).toMap().value("level").toString(), QString("warning"));
}

// Success raises the figure to 100 although the last report was 40, and failure keeps the 40. The
// 75 that follows the outcome may show up in neither row.
void ServiceMenuTests::lateProgressLeavesTheOutcome_data() {
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("progress");
    QTest::newRow("success shows the whole") << "UPDATE_SUCCESSFUL" << "kUpdateStatusSuccessful" << 100;
    QTest::newRow("failure keeps its last") << "UPDATE_FAILED" << "kUpdateStatusFailed" << 40;
}

// Progress delivered after the outcome, as the update engine's unordered delivery can bring it,
// changes neither the figure nor the outcome.
void ServiceMenuTests::lateProgressLeavesTheOutcome() {
    QFETCH(QString, outcome);
    QFETCH(QString, status);
    QFETCH(int, progress);
    auto manager = std::make_shared<fakes::UpdateManager>();
    ServiceSoftwareUpdateController controller(manager, nullptr, std::nullopt, nullptr, nullptr, nullptr);
    manager->raise(UpdateManagerEvent::STATE_CHANGED, "UPDATE_INPROGRESS");
    manager->raise(UpdateManagerEvent::LOG_PROGRESS, "40");
    manager->raise(UpdateManagerEvent::STATE_CHANGED, outcome.toStdString());
    // Above the 40 of the failed update and below the 100 of the successful one, so taking it over
    // by mistake would be noticed in both rows.
    manager->raise(UpdateManagerEvent::LOG_PROGRESS, "75");
    QCOMPARE(controller.updateStatus(), status);
    QCOMPARE(controller.updateProgress(), progress);
    QCOMPARE(controller.updateLogModel()->rowCount(), 2);  // both still in the log
}

void ServiceMenuTests::updateWithoutManager() {
    int reboots = 0;
    // A null manager is allowed. The last argument replaces the reboot action, so the test counts
    // the calls and the machine keeps running.
    ServiceSoftwareUpdateController controller(nullptr, nullptr, QStringList{"korvane-tessaro-image"}, nullptr, nullptr,
                                               nullptr, [&reboots] { ++reboots; });
    QCOMPARE(controller.updatePackageModel()->rowCount(), 0);
    controller.startUpdate("anything");
    // Without a manager no package can be listed, so a start ends like one with an unknown id:
    // with a failed status that arrives through the event loop.
    QTRY_COMPARE(controller.updateStatus(), QString("kUpdateStatusFailed"));
    QCOMPARE(controller.updateErrorMessage(), QString("The selected Updated Package is not found."));
    controller.reboot();
    QCOMPARE(reboots, 1);
}

// The German text drops the sender's prefix, translates the reason and translates the detail in
// brackets where it is known; a detail without a translation stays in English inside the German
// sentence. The member name "%2 (%1)" would be altered if the names were inserted by arg() calls
// one after the other.
void ServiceMenuTests::updateReasonsInGerman_data() {
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("german");
    QTest::newRow("reason with a member name")
        << "Update Session Manager: ERROR: Update package is not valid. (Package holds an unexpected member: run.sh)"
        << QString::fromUtf8("Update-Paket ist ungültig. (Paket enthält eine unerwartete Datei: run.sh)");
    QTest::newRow("plain reason") << "Update Session Manager: ERROR: Update package is not valid. (Hashes do not match)"
                                  << QString::fromUtf8("Update-Paket ist ungültig. (Prüfsummen stimmen nicht überein)");
    // A name that looks like a placeholder or a frame is shown as it is.
    QTest::newRow("name like a placeholder")
        << "Update Session Manager: ERROR: Update package is not valid. (Package holds a member twice: %2 (%1))"
        << QString::fromUtf8("Update-Paket ist ungültig. (Paket enthält eine Datei doppelt: %2 (%1))");
    QTest::newRow("unknown detail stays")
        << "Update Session Manager: Unable to prepare package for update (Invalid ImageFileName)"
        << "Update-Paket kann nicht vorbereitet werden (Invalid ImageFileName)";
    QTest::newRow("manager refusal") << "System need to be rebooted." << "Das System muss neu gestartet werden.";
    QTest::newRow("updater's own text") << "WebSocket connection error." << "WebSocket connection error.";
}

// The dialog shows a refusal in the catalogue's language; the manager's events stay English.
void ServiceMenuTests::updateReasonsInGerman() {
    QFETCH(QString, english);
    QFETCH(QString, german);
    QTranslator catalogue;
    QVERIFY(catalogue.load(QStringLiteral(KORVANE_GERMAN_CATALOGUE)));
    QCoreApplication::installTranslator(&catalogue);
    // A failing QCOMPARE returns from the function at once, so the removal is tied to the scope
    // and not to the last line.
    const auto restore = qScopeGuard([&catalogue] { QCoreApplication::removeTranslator(&catalogue); });
    auto manager = std::make_shared<fakes::UpdateManager>();
    ServiceSoftwareUpdateController controller(manager, nullptr, std::nullopt, nullptr, nullptr, nullptr);
    manager->raise(UpdateManagerEvent::ERROR, english.toStdString());
    QCOMPARE(controller.updateErrorMessage(), german);

    // Taken out by hand before the English catalogue goes in; the guard's call at the end then
    // finds nothing to remove and does nothing.
    QCoreApplication::removeTranslator(&catalogue);
    QTranslator englishCatalogue;
    QVERIFY(englishCatalogue.load(QStringLiteral(KORVANE_ENGLISH_CATALOGUE)));
    QCoreApplication::installTranslator(&englishCatalogue);
    // With the English catalogue the same event must come through word for word, prefix included.
    manager->raise(UpdateManagerEvent::ERROR, english.toStdString());
    QCOMPARE(controller.updateErrorMessage(), english);
    QCoreApplication::removeTranslator(&englishCatalogue);
}

void ServiceMenuTests::updateRefusalInGermanKeepsEnglishLog() {
    QTranslator catalogue;
    QVERIFY(catalogue.load(QStringLiteral(KORVANE_GERMAN_CATALOGUE)));
    QCoreApplication::installTranslator(&catalogue);
    const auto restore = qScopeGuard([&catalogue] { QCoreApplication::removeTranslator(&catalogue); });
    auto manager = std::make_shared<fakes::UpdateManager>();
    // The name is not on the permitted list, so the refusal is worded by the controller itself and
    // not by an event of the manager. The view gets it in German, while the log row keeps the
    // English sentence.
    manager->present = {package("p1", "korvane-vex-image")};
    ServiceSoftwareUpdateController controller(manager, nullptr, QStringList{"korvane-tessaro-image"}, nullptr, nullptr,
                                               nullptr);
    QTRY_COMPARE(controller.updatePackageModel()->rowCount(), 1);
    // The package present at the start is listed by now, so its uuid is known to the controller
    // and the name check is what refuses it.
    controller.startUpdate(QString::fromStdString(manager->present.front()->uuid()));
    QTRY_COMPARE(controller.updateStatus(), QString("kUpdateStatusFailed"));
    QCOMPARE(controller.updateErrorMessage(),
             QString::fromUtf8("Das gewählte Update-Paket darf nicht installiert werden. „korvane-vex-image“ ist kein "
                               "Image dieses Geräts (korvane-tessaro-image)."));
    QCOMPARE(controller.updateLogModel()->list().at(0).toMap().value("message").toString(),
             QString("The selected Updated Package is not allowed to be installed. \"korvane-vex-image\" is not an "
                     "image of this device (korvane-tessaro-image)."));
}

void ServiceMenuTests::supportInfoBrands() {
    QTemporaryDir root;
    // This is the directory that an empty brand leads to.
    QVERIFY(writeFile(root.path() + "/usr/share/korvane/brand/Orvel/service_address/service-address",
                      "[Company]\nBrandName=Orvel Labs\nTelephone=+1 555 0100\nEmail=help@orvel.example\n"));
    // Holds a name only. Telephone and e-mail must then come back empty and not be filled from the
    // built-in texts.
    QVERIFY(writeFile(root.path() + "/usr/share/korvane/brand/KEL/service_address/service-address",
                      "[Company]\nBrandName=Kelvane\n"));
    // Each case gets new controllers and a platform rooted in the temporary directory, so brand
    // files installed on the machine play no part. A failing QCOMPARE leaves only this lambda; the
    // cases after it still run, and the test counts as failed.
    auto check = [&](const std::string& brand, bool onInstrument, const QStringList& expected) {
        auto deviceInfo = std::make_shared<ServiceDeviceInfoController>(systemInfoWith({{"brand", brand}}));
        ServiceController service(nullptr, deviceInfo);
        korvane::utils::Platform platform;
        platform.targetHardware = onInstrument;
        platform.rootPrefix = root.path();
        ServiceSupportInfoController support(&service, nullptr, platform);
        support.fetchBrandData();
        QCOMPARE((QStringList{support.brandName(), support.telephone(), support.email(), support.qrCodePath()}), expected);
        // A second read of unchanged files announces nothing.
        QSignalSpy spy(&support, &ServiceSupportInfoController::brandNameChanged);
        QSignalSpy qrSpy(&support, &ServiceSupportInfoController::qrCodePathChanged);
        support.fetchBrandData();
        QCOMPARE(spy.count() + qrSpy.count(), 0);
    };
    // Off the instrument the files below the root are ignored although they exist, and the image
    // path stays empty.
    check("", false, {"Laboratory Orvel brand", "", KORVANE_SUPPORT_EMAIL, ""});
    // No image was written here: the path is built from the brand and returned whether or not the
    // file exists.
    check("", true, {"Orvel Labs", "+1 555 0100", "help@orvel.example",
                     root.path() + "/usr/share/korvane/brand/Orvel/manual_qr_image/qrCode.svg"});
    check("KEL", true, {"Kelvane", "", "", root.path() + "/usr/share/korvane/brand/KEL/manual_qr_image/qrCode.svg"});
    // Without a service controller the built-in contacts apply.
    korvane::utils::Platform platform;
    platform.targetHardware = true;
    platform.rootPrefix = root.path();
    // On the instrument and with brand files in place, so the missing service controller alone is
    // the reason for the built-in texts.
    ServiceSupportInfoController alone(nullptr, nullptr, platform);
    alone.fetchBrandData();
    QCOMPARE(alone.brandName(), QString("Laboratory Orvel brand"));
    QCOMPARE(alone.qrCodePath(), QString());
}

void ServiceMenuTests::licenceModelAndManifest() {
    QTemporaryDir root;
    const QString r = root.path();
    // Nine blocks, of which zlib, Qtx, recipeonly and last must be listed. They also vary the
    // form: the first header has a blank for the underscore, two empty lines follow the first
    // block, one line has no colon, one name is blank, and the final block ends without a line
    // break.
    QVERIFY(writeFile(r + "/license.manifest",
                      "PACKAGE NAME: zlib\nRECIPE_NAME: zlib\nPACKAGE_VERSION: 1.2.13\nLICENSE: Zlib\n\n\n"
                      "PACKAGE_NAME: qtdeclarative\nRECIPE_NAME: qtdeclarative\nLICENSE: LGPL-3.0\n\n"
                      "PACKAGE_NAME: kvn-tools\nRECIPE_NAME: kvn-tools\n\n"
                      "PACKAGE_NAME: libfoo\nRECIPE_NAME: kvnfoo\n\n"
                      "PACKAGE_NAME: Qtx\nRECIPE_NAME: Qtx\nLICENSE: MIT\nLICENSE: | BSD\nno colon here\n\n"
                      "PACKAGE_NAME: recipeonly\nRECIPE_NAME: recipeonly\n\n"
                      "PACKAGE_NAME: nodir\nRECIPE_NAME: nodir\n\n"
                      "PACKAGE_NAME: \nRECIPE_NAME: blank\n\n"
                      "PACKAGE_NAME: last\nRECIPE_NAME: last\nLICENSE: GPL-2.0"));
    QVERIFY(writeFile(r + "/zlib/LICENSE", "zlib licence"));
    QVERIFY(writeFile(r + "/Qtx/COPYING", "qtx licence"));
    // A directory without a licence text: the package is still listed, but with no licence file
    // paths.
    QVERIFY(writeFile(r + "/recipeonly/recipeinfo", "info"));
    QVERIFY(writeFile(r + "/last/LICENSE", "last licence"));
    // Gives this package a directory, so that its absence from the list cannot come from a missing
    // one.
    QVERIFY(QDir().mkpath(r + "/qtdeclarative"));

    LegalLicenseInfoController controller(nullptr, r);
    GenericListModel* model = controller.mergedViewModel();
    // Ten rows are there before the manifest is read: the overview at 0 and the built-in
    // components up to 9. Rows from the manifest therefore start at 10.
    QCOMPARE(model->rowCount(), 10);
    // Asking again must return the same object, since a view may already be bound to it.
    QCOMPARE(controller.mergedViewModel(), model);
    const QVariantMap overview = model->list().at(0).toMap();
    QCOMPARE(overview.value("displayTextHeader").toString(), QString("Third-Party Libraries/ Components:"));
    QVERIFY(overview.value("displayText").toString().startsWith(
        QString::fromUtf8("    Application Libraries:\n\n        \u2022 Qt5 Framework (LGPL-3.0)\n")));
    QVERIFY(overview.value("displayText").toString().contains(
        QString::fromUtf8("\n\n    System Components:\n\n        \u2022 Linux Kernel (GPLv2)\n")));
    // The source-code notice closes the overview, its hyphen the non-breaking one.
    QVERIFY(overview.value("displayText").toString().contains(
        QString::fromUtf8(")\n\nUpon request, our Technical Support team (Service > Technical Support) can")));
    QVERIFY(overview.value("displayText").toString().endsWith(
        QString::fromUtf8("all third\u2011party libraries and system components included in this product.\n")));
    QCOMPARE(overview.value("isLazyFetch").toBool(), false);
    const QVariantMap poco = model->list().at(2).toMap();
    QCOMPARE(poco.value("displayTextHeader").toString(), QString("Poco Libraries"));
    QCOMPARE(poco.value("isLazyFetch").toBool(), true);
    // The path is formed from the root given to the constructor; no such directory was made in
    // this test.
    QCOMPARE(poco.value("infoMap").toMap().value("licenseFilePaths").toStringList(), QStringList{r + "/poco/LICENSE"});
    QCOMPARE(model->list().at(9).toMap().value("displayTextHeader").toString(), QString("Coreutils"));

    QSignalSpy fetched(&controller, &LegalLicenseInfoController::is_merged_view_model_fully_fetchedChanged);
    controller.FetchAllThirdPartyComponentInfo();
    // The signal is counted without waiting, so the manifest has been read completely when the
    // call returns.
    QCOMPARE(fetched.count(), 1);
    QVERIFY(controller.isMergedViewModelFullyFetched());
    QStringList headers;
    for (int row = 10; row < model->rowCount(); ++row) {
        headers << model->list().at(row).toMap().value("displayTextHeader").toString();
    }
    // The packages keep the order of the manifest, and those left out leave no empty rows.
    QCOMPARE(headers, (QStringList{"zlib", "Qtx", "recipeonly", "last"}));
    const QVariantMap zlib = model->list().at(10).toMap().value("infoMap").toMap();
    QCOMPARE(zlib.value("version").toString(), QString("1.2.13"));
    QCOMPARE(zlib.value("licenses").toStringList(), QStringList{"Zlib"});
    // The block has two LICENSE lines, "MIT" and "| BSD". The second continues the first, so they
    // form the one entry "MIT | BSD". The line without a colon in that block does no harm.
    QCOMPARE(model->list().at(11).toMap().value("infoMap").toMap().value("licenses").toStringList(),
             QStringList{"MIT | BSD"});
    QCOMPARE(model->list().at(12).toMap().value("infoMap").toMap().value("licenseFilePaths").toStringList(),
             QStringList());
    // No empty line closes this block, so it has to be taken over when the file ends.
    QCOMPARE(model->list().at(13).toMap().value("infoMap").toMap().value("licenses").toStringList(),
             QStringList{"GPL-2.0"});
    // A second request appends nothing.
    controller.FetchAllThirdPartyComponentInfo();
    QCOMPARE(model->rowCount(), 14);
    QCOMPARE(fetched.count(), 1);
}

void ServiceMenuTests::licenceTextFiles() {
    QTemporaryDir root;
    QVERIFY(writeFile(root.path() + "/b.txt", "second"));
    LegalLicenseInfoController controller(nullptr, root.path());
    // The texts follow the order of the paths with an empty line between them. A file that cannot
    // be read gives a notice in its place and does not stop the ones after it.
    QCOMPARE(controller.ReadTextFiles({root.path() + "/missing", root.path() + "/b.txt"}),
             QString("-- Unable to read file (Please Contact Support) --\n\nsecond"));
    QCOMPARE(controller.ReadTextFiles({}), QString());
    // Without a manifest the flag still turns and nothing is added.
    controller.FetchAllThirdPartyComponentInfo();
    QVERIFY(controller.isMergedViewModelFullyFetched());
    QCOMPARE(controller.mergedViewModel()->rowCount(), 10);
}

void ServiceMenuTests::resetIdsAndSentUser() {
    auto client = std::make_shared<fakes::DeviceResetClient>();
    Users users;
    DeviceResetController controller(nullptr, nullptr, client, users.controller.get());
    // There is no list of options until the first onLanguageChanged(), so a caller has to expect
    // null before that.
    QCOMPARE(controller.resetOptions(), nullptr);
    controller.onLanguageChanged();
    GenericListModel* first = controller.resetOptions();
    QCOMPARE(first->rowCount(), 1);
    // Nothing is preselected, so choosing a reset takes a step by the user.
    QCOMPARE(first->selectedIndex(), -1);
    const QVariantMap option = first->list().at(0).toMap();
    QCOMPARE(option.value("id").toString(), QString("FACTORY_RESET"));
    QCOMPARE(option.value("value").toString(),
             QString("T_Device_reset$$T_device_reset_to_factory_settings"));
    // A QPointer becomes null when its object is destroyed. The old list must be gone as soon as a
    // language change has returned, so the plain pointer in first must not be used after this.
    QPointer<GenericListModel> old(first);
    controller.onLanguageChanged();
    QVERIFY(old.isNull());

    // The id has to match exactly: a lower-case spelling, an empty text and another id are turned
    // down before a request is sent.
    for (const QString& id : {QString("factory_reset"), QString(), QString("METHOD_RESET")}) {
        QVERIFY(!controller.performReset(id));
    }
    QVERIFY(client->requests.empty());

    // Nobody logged in: the default user acts.
    QVERIFY(controller.performReset("FACTORY_RESET"));
    QCOMPARE(client->requests.size(), std::size_t(1));
    QCOMPARE(client->requests.back().resettype(), proto::korvane::ds::devicereset::kFactoryReset);
    QCOMPARE(QString::fromStdString(client->requests.back().useruuid()), UserMangementController::defaultUserUuid());

    QVERIFY(users.controller->loginUser("admin1", "Admin#1").value("status").toBool());
    // The backend answers but refuses. The request has still been sent, which is why its user can
    // be checked after the false result.
    client->accepted = false;
    QVERIFY(!controller.performReset("FACTORY_RESET"));
    QCOMPARE(client->requests.back().useruuid(), std::string("u-admin1"));
    QCOMPARE(client->requests.back().username(), std::string("admin1"));
    // The other way to fail: no answer at all. The caller sees the same false for both.
    client->transportOk = false;
    QVERIFY(!controller.performReset("FACTORY_RESET"));
}

namespace {

// The instrument's file tree below a temporary root: a sudo stand-in that runs its arguments,
// and HOTP scripts that record their arguments and exit as told.
struct OtpRoot {
    OtpRoot() {
        bin.setAutoRemove(true);
        // exec puts the called program in the shell's place, so its exit code reaches the
        // controller unchanged.
        writeFile(bin.path() + "/sudo", "#!/bin/sh\nexec \"$@\"\n", true);
        // The table belongs to the whole process. The destructor clears it, or later code would
        // look for this script in a directory that has been deleted.
        korvane::utils::ProgramTable::setStandIn("sudo", (bin.path() + "/sudo").toStdString());
        platform.targetHardware = true;
        platform.rootPrefix = root.path();
        // The file ends with a line break, while the tests expect the 16 characters alone, so
        // reading it has to strip the end.
        writeFile(path("/etc/kvn_hotp_secret/korvane-tessaro.challenge"), "ABCD1234EFGH5678\n");
        script("kvn_sys_hotp_validate_otp.sh", "exit 0");
    }
    ~OtpRoot() { korvane::utils::ProgramTable::clearStandIns(); }
    QString path(const QString& p) const { return root.path() + p; }
    QString calls() const { return root.path() + "/calls"; }
    void script(const QString& name, const QString& body) {
        // Each script first appends its name and arguments to the calls file and then runs the
        // given body, so a call is recorded even if the body fails or is stopped. The arguments
        // are joined by blanks; one that holds a blank could not be told from two.
        writeFile(path("/usr/bin/" + name),
                  ("#!/bin/sh\necho \"" + name + " $*\" >> '" + calls() + "'\n" + body + "\n").toUtf8(), true);
    }
    QTemporaryDir root;
    QTemporaryDir bin;
    korvane::utils::Platform platform;
};

}  // namespace

// The exit code alone decides: 0 accepts, others refuse, whatever is printed. The last script
// would exit with 0 too, but only after 31 seconds, so its refusal has to come from the time limit
// of 1500 ms that the test sets.
void ServiceMenuTests::otpScripts_data() {
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("exit 0") << "echo ok; exit 0" << true;
    QTest::newRow("exit 1") << "echo wrong; exit 1" << false;
    QTest::newRow("exit 2") << "exit 2" << false;
    QTest::newRow("past the time limit") << "sleep 31; exit 0" << false;
}

void ServiceMenuTests::otpScripts() {
    QFETCH(QString, body);
    QFETCH(bool, accepted);
    OtpRoot root;
    // Replaces the script that OtpRoot wrote, under the same name.
    root.script("kvn_sys_hotp_validate_otp.sh", body);
    OtpController controller("korvane-tessaro", "SN-0042", nullptr, root.platform);
    QCOMPARE(controller.currentChallengeCode(), QString("ABCD1234EFGH5678"));
    controller.setScriptTimeoutMs(1500);
    QSignalSpy validated(&controller, &OtpController::otpValidated);
    QElapsedTimer clock;
    clock.start();
    // Typed in lower case with a hyphen and a blank; the script must receive AB12CD34EF56.
    QCOMPARE(controller.validateOTP("ab12-cd34 ef56"), accepted);
    // Ten seconds lie between the 1.5-second limit and the 31 seconds of the slow script, so this
    // fails if the call waited for the script to end.
    QVERIFY(clock.elapsed() < 10000);
    QCOMPARE(validated.count(), accepted ? 1 : 0);
    // One line in all rows: the script ran once, with the code, the challenge, the serial number
    // and the key file in that order. The challenge was read from its file without calling a
    // script.
    QCOMPARE(readLines(root.calls()),
             QStringList{"kvn_sys_hotp_validate_otp.sh AB12CD34EF56 ABCD1234EFGH5678 SN-0042 " +
                         root.path("/etc/kvn_hotp_secret/kvn_hotp_secret.key")});
}

void ServiceMenuTests::otpCleaningAndGrouping() {
    // Blanks and hyphens are dropped and letters raised, and exactly 12 ASCII letters or digits
    // must remain. The refused codes leave 11, then 13, then one with ";" and "$" in it. The last
    // has 12 characters but begins with a letter outside ASCII.
    QCOMPARE(OtpController::cleanOtp("ab12-cd34 ef56"), QString("AB12CD34EF56"));
    QCOMPARE(OtpController::cleanOtp("AB12-CD34-EF5"), QString());
    QCOMPARE(OtpController::cleanOtp("AB12-CD34-EF56-7"), QString());
    QCOMPARE(OtpController::cleanOtp("AB12;CD34$EF5"), QString());
    QCOMPARE(OtpController::cleanOtp("\u00c4B12CD34EF56"), QString());
    // A malformed code never reaches the script; a missing reference file is made by its script.
    OtpRoot root;
    // Removed before the controller is made, so the code it shows can only come from the script
    // below.
    QFile::remove(root.path("/etc/kvn_hotp_secret/korvane-tessaro.challenge"));
    root.script("kvn_sys_hotp_gen_challenge_code.sh", "echo NEWCODE12345678XY > \"$1\"");
    OtpController controller("korvane-tessaro", "SN-0042", nullptr, root.platform);
    QCOMPARE(controller.currentChallengeCode(), QString("NEWCODE12345678XY"));
    QVERIFY(!controller.validateOTP("AB12-CD34-EF5"));
    QVERIFY(!controller.validateOTP("AB12CD34EF56;reboot"));
    // The single line belongs to the challenge script. If either malformed code had been passed
    // on, the validation script would have added another.
    QCOMPARE(readLines(root.calls()),
             QStringList{"kvn_sys_hotp_gen_challenge_code.sh " + root.path("/etc/kvn_hotp_secret/korvane-tessaro.challenge")});
    // A failing challenge script keeps the code it had.
    root.script("kvn_sys_hotp_gen_challenge_code.sh", "exit 3");
    QVERIFY(!controller.generateNewChallengeCode());
}

void ServiceMenuTests::otpOffInstrument() {
    // Left as constructed, without a root or any scripts. Off the instrument the controller shows
    // a built-in challenge, accepts no code, and reports success for a new challenge.
    korvane::utils::Platform platform;
    OtpController controller("korvane-tessaro", "SN-0042", nullptr, platform);
    QCOMPARE(controller.currentChallengeCode(), QString("CEWR7186QDRMRGWA"));
    QVERIFY(!controller.validateOTP("AB12CD34EF56"));
    QVERIFY(controller.generateNewChallengeCode());
    QCOMPARE(controller.generateOTP("CEWR7186QDRMRGWA", "dev"), QString("N/A"));
    // The generator is no invokable: QML cannot ask for the device's codes.
    QCOMPARE(controller.metaObject()->indexOfMethod("generateOTP(QString,QString)"), -1);
}

void ServiceMenuTests::otpGenerationFile() {
    OtpRoot root;
    // Writes the code with blanks around it into the file named by the fourth argument, then
    // records the permissions of that file's directory. The controller has to take the code from
    // the file and trim it.
    root.script("kvn_sys_hotp_gen_otp.sh", "echo \"  ZX98YW76VU54 \" > \"$4\"; ls -ld \"$(dirname \"$4\")\" >> '" +
                                               root.calls() + "'");
    OtpController controller("korvane-tessaro", "SN-0042", nullptr, root.platform);
    // The device name carries path parts. The script receives it unchanged, while only the last
    // part, dev-7, goes into the name of the output file.
    QCOMPARE(controller.generateOTP("ABCD1234EFGH5678", "../../etc/dev-7"), QString("ZX98YW76VU54"));
    const QStringList calls = readLines(root.calls());
    QCOMPARE(calls.size(), 2);
    // Item 0 is the script's own name, so item 4 is the script's fourth argument. Splitting works
    // here because none of the arguments holds a blank.
    const QStringList args = calls.at(0).split(' ');
    QCOMPARE(args.at(1), QString("../../etc/dev-7"));
    const QString output = args.at(4);
    QVERIFY2(output.endsWith("/dev-7.otp"), qPrintable(output));
    // Only the owner may enter the directory while the code lies in it.
    QVERIFY(calls.at(1).startsWith("drwx------"));
    // The output file must not outlive the call.
    QVERIFY(!QFileInfo::exists(output));
}

void ServiceMenuTests::otpDisablesUserManagementThroughBackend() {
    // The backend decides; the controller reports what user management reads afterwards.
    struct Settings : fakes::SettingsClient {
        bool accept = true;
        std::vector<std::string> codes;
        // Returns true in both cases, as the call itself goes through; accept sets the status in
        // the answer. An accepted code also changes the stored setting, which is what the
        // controller reads afterwards.
        bool DisableUserManagementWithServiceCode(const ServiceCodeRequest& request, RequestStatus* response) override {
            codes.push_back(request.otp());
            if (accept) enabled = false;
            response->set_successfull(accept);
            return true;
        }
    };
    Users users;
    auto settings = std::make_shared<Settings>();
    settings->enabled = true;
    // A second controller over the same users, because the one inside Users works on a different
    // settings object.
    auto controller = std::make_unique<UserMangementController>(nullptr, users.auditTrail, users.users, settings);
    QVERIFY(controller->enabled());
    // A platform off the instrument, where validateOTP() accepts no code. The service code takes
    // another way: the backend judges it, so it can succeed here.
    OtpController otp("korvane-tessaro", "SN-0042", nullptr, korvane::utils::Platform());
    // No settings client or user-management controller has been set yet, so there is nobody to ask
    // and the answer is false.
    QVERIFY(!otp.disableUserManagementWithServiceCode("AB12CD34EF56"));
    otp.setUserManagementAccess(settings, controller.get());
    // Only eight characters remain after the hyphen is dropped, so the code is refused before the
    // backend hears of it.
    QVERIFY(!otp.disableUserManagementWithServiceCode("AB12-CD34"));
    QVERIFY(settings->codes.empty());
    settings->accept = false;
    QVERIFY(!otp.disableUserManagementWithServiceCode("ab12-cd34-ef56"));
    // A refusal by the backend must leave user management on.
    QVERIFY(controller->enabled());
    settings->accept = true;
    QVERIFY(otp.disableUserManagementWithServiceCode("ab12-cd34-ef56"));
    QVERIFY(!controller->enabled());
    // The refused and the accepted attempt both reached the backend with the code already stripped
    // and in upper case; the short one is missing.
    QCOMPARE(settings->codes, (std::vector<std::string>{"AB12CD34EF56", "AB12CD34EF56"}));
}

// Runs on a QCoreApplication, so unlike the test on the running stack this one needs no display.
QTEST_GUILESS_MAIN(ServiceMenuTests)
#include "ServiceMenuTest.moc"
