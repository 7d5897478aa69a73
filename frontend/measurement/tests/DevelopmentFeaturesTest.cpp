// The development features and the service mode on the instrument's branch, inside a temporary
// root with a recording sudo stand-in, and the backend's sensor-manager address over a fake
// measurement service on loopback.
#include "frontend/measurement/DevelopmentFeaturesController.h"
#include "korvane_measurement_service.grpc.pb.h"
#include "utils/ProgramTable.h"

#include <grpcpp/grpcpp.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using grpc::ServerContext;
using grpc::Status;
namespace smpb = proto::korvane::ds::sensorsmessages;

namespace {

// Stores an address of the form host:port, refuses any other.
class Measurement final : public grpc::korvane::measurement::MeasurementService::Service {
public:
    Status SetSensorManagerIpAddress(ServerContext*, const smpb::SensorManagerIpAddressSetRequest* request,
                                     proto::korvane::ds::status::RequestStatus* reply) override {
        // gRPC calls the handlers on its own threads, so the address is guarded.
        std::lock_guard<std::mutex> lock(mutex);
        const bool valid = QString::fromStdString(request->ip_address()).contains(':');
        if (valid) address = request->ip_address();
        reply->set_successfull(valid);
        // A refusal travels in the reply's successfull field; the call itself still ends with OK.
        return Status::OK;
    }
    Status GetSensorManagerIpAddress(ServerContext*, const google::protobuf::Empty*,
                                     smpb::SensorManagerIpAddressGetResponse* reply) override {
        std::lock_guard<std::mutex> lock(mutex);
        reply->set_ip_address(address);
        reply->mutable_status()->set_successfull(true);
        return Status::OK;
    }
    std::mutex mutex;
    // The start value is what sensorManagerAddress expects from its first fetch. The service lives
    // as long as the test object, so a stored address would carry over to later tests.
    std::string address = "127.0.0.1:8000";
};

// The recording sudo: one line per call; behaviour by the files in the control folder.
const char* kSudo = R"SH(#!/bin/sh
dir="$(dirname "$0")"
echo "$*" >> "$dir/calls"
case "$*" in
  *kvn_sys_hotp_gen_challenge_code.sh*)
    [ -f "$dir/generator-fails" ] && exit 1
    n=$(cat "$dir/generation" 2>/dev/null || echo 0); n=$((n+1)); echo $n > "$dir/generation"
    mkdir -p "$(dirname "$2")"; printf "C0DE0000000%s\nsecond line\n" "$n" > "$2"; exit 0;;
  *kvn_sys_hotp_validate_otp.sh*)
    [ "$2" = "ABCDEF012345" ] && exit 0; echo " mismatch for $3 "; exit 1;;
  *showpw*)
    cat "$dir/showpw" 2>/dev/null; [ -f "$dir/showpw" ]; exit $?;;
  *is-active*)
    cat "$dir/unit-state" 2>/dev/null || echo inactive; exit 0;;
  *systemctl*start*|*systemctl*stop*)
    [ -f "$dir/unit-fails" ] && { echo "unit failed" >&2; exit 1; }; exit 0;;
esac
exit 0
)SH";

}  // namespace

// Runs the controller against a temporary file tree and a scripted sudo. init renews both folders
// before each test function, while the gRPC server is shared by them all. Most tests act on a
// controller and then compare calls(), which also empties the record for the next step.
class DevelopmentFeaturesTest : public QObject {
    Q_OBJECT

    Measurement measurement;
    // Declared after measurement and therefore destroyed before it, so the server never outlives
    // the service registered with it.
    std::unique_ptr<grpc::Server> server;
    std::unique_ptr<QTemporaryDir> root;
    // Holds the sudo script, its record "calls" and the control files, because the script looks
    // for them in its own folder.
    std::unique_ptr<QTemporaryDir> bin;
    // The permission callback reads this on every query, so changing it also affects controllers
    // already made.
    bool allowed = true;

    // Controllers made within one test share the root and thus the settings file: what one stores,
    // the next one finds.
    std::unique_ptr<DevelopmentFeaturesController> make(bool target = true) {
        korvane::utils::Platform platform;
        platform.targetHardware = target;
        platform.rootPrefix = root->path();
        platform.homeDirectory = root->path();
        auto controller = std::make_unique<DevelopmentFeaturesController>(
            nullptr, platform, [this](const QString& name) { return allowed && name == "Service - Reset"; },
            root->filePath("config/local-settings"));
        controller->setDeviceSerialNumber("SN-42");
        return controller;
    }
    // Returns the sudo calls since the last time it was asked, one string per call with the
    // arguments joined by spaces. No record file means no call was made. A bare calls() is used to
    // drop entries that a test doesn't care about.
    QStringList calls() {
        QFile file(bin->filePath("calls"));
        if (!file.open(QIODevice::ReadOnly)) return {};
        QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
        file.close();
        // Deleting the record is what makes the next result start from nothing.
        file.remove();
        // The temporary root differs from run to run, so it is replaced by a fixed word that the
        // expected lists can contain.
        return lines.replaceInStrings(root->path(), "<root>");
    }
    // For switches such as "unit-fails" the file's existence is enough; "showpw" and "unit-state"
    // are printed by the script, so their content counts. A failing QVERIFY in here leaves only
    // this helper, though the test is marked as failed.
    void control(const QString& name, const QByteArray& content = {}) {
        QFile file(bin->filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    void uncontrol(const QString& name) { QFile::remove(bin->filePath(name)); }
    void writeRooted(const QString& path, const QByteArray& content) {
        // The path must start with a slash, as it is simply appended to the root.
        QDir().mkpath(QFileInfo(root->path() + path).path());
        QFile file(root->path() + path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

private slots:
    void initTestCase() {
        grpc::ServerBuilder builder;
        int port = 0;
        // Port 0 lets the system choose a free one. gRPC fills in the number while starting, so
        // port can be checked only after BuildAndStart.
        builder.AddListeningPort("127.0.0.1:0", grpc::InsecureServerCredentials(), &port);
        builder.RegisterService(&measurement);
        server = builder.BuildAndStart();
        QVERIFY(port > 0);
        // Set before any controller exists, so their backend calls go to the fake service.
        qputenv("KORVANE_LEDGERD_GRPC_PORT", QByteArray::number(port));
    }
    void init() {
        root = std::make_unique<QTemporaryDir>();
        bin = std::make_unique<QTemporaryDir>();
        const QString sudo = bin->filePath("sudo");
        QFile script(sudo);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(kSudo);
        // Closing writes the buffered text out and ends the write access; Linux refuses to execute
        // a file that is still open for writing.
        script.close();
        QVERIFY(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        korvane::utils::ProgramTable::setStandIn(korvane::utils::PROGRAM_SUDO, sudo.toStdString());
        allowed = true;
    }
    void cleanup() { korvane::utils::ProgramTable::clearStandIns(); }
    void cleanupTestCase() { server->Shutdown(); }

    void deviceCommandsRunAsArgumentVectors() {
        auto dev = make();
        dev->restartSystemdServiceStack();
        dev->reboot();
        dev->shutdown();
        dev->resetDatabase();
        dev->resetFileSystemBasedConfig();
        // Nine entries from five calls: restart, reboot and power-off give one each, and the two
        // resets three each. Both resets delete first, then sync, and restart the service last.
        QCOMPARE(calls(), QStringList({"/bin/systemctl restart korvane-keystoned", "/bin/systemctl reboot --no-wall",
                                       "/bin/systemctl poweroff --no-wall",
                                       "/bin/rm <root>/media/data/prod_flags/.korvane-db-initialized", "/bin/sync",
                                       "/bin/systemctl restart korvane-keystoned", "/bin/rm -r <root>/media/data/.app",
                                       "/bin/sync", "/bin/systemctl restart korvane-keystoned"}));
        // Without the reset permission the resets run nothing.
        allowed = false;
        dev->resetDatabase();
        dev->resetFileSystemBasedConfig();
        QVERIFY(!dev->setSharePassword("secret"));
        QVERIFY(!dev->enableServiceMode("ABCDEF012345"));
        dev->disableServiceMode();
        // The share password and the service mode are bound to the same permission as the resets.
        QCOMPARE(calls(), QStringList());
        // Off the instrument nothing runs at all.
        allowed = true;
        // The permission is back, so the empty record below comes from the platform alone.
        auto development = make(false);
        development->reboot();
        development->resetDatabase();
        QVERIFY(!development->setSharePassword("secret"));
        QVERIFY(development->sharePassword().isNull());
        QCOMPARE(calls(), QStringList());
    }

    void firewallNames() {
        auto dev = make();
        // Of the five names two reach sudo. The others, among them one with shell characters, one
        // shaped like an option and the empty one, are dropped before a command is built.
        for (const char* port : {"sensormanager", "swupdate", "22; rm -rf /", "--all", ""}) dev->firewallOpenPort(port);
        QCOMPARE(calls(), QStringList({"/usr/bin/kvn_sys_firewall_open_port.sh sensormanager",
                                       "/usr/bin/kvn_sys_firewall_open_port.sh swupdate"}));
        // Opening a port is not bound to the instrument.
        make(false)->firewallOpenPort("swupdate");
        QCOMPARE(calls(), QStringList({"/usr/bin/kvn_sys_firewall_open_port.sh swupdate"}));
    }

    void storageBoxSettings() {
        auto dev = make();
        // No file: MTP on, SMB off.
        QVERIFY(dev->mtpEnabled());
        QVERIFY(!dev->smbEnabled());
        QSignalSpy changed(dev.get(), &DevelopmentFeaturesController::storageBoxProtocolsChanged);
        dev->setMtpEnabled(false);
        QVERIFY(!dev->mtpEnabled());
        // A unit that fails still has its setting stored.
        control("unit-fails");
        // The script now exits with 1 for start and stop; the call is still recorded.
        dev->setSmbEnabled(true);
        uncontrol("unit-fails");
        QVERIFY(dev->smbEnabled());
        // One signal per setter, the one with the failing unit included.
        QCOMPARE(changed.count(), 2);
        QCOMPARE(calls(), QStringList({"/bin/systemctl stop korvane-usb-mtp-setup",
                                       "/bin/systemctl start korvane-export-smb"}));
        // Reads the same INI file through a separate QSettings object, which pins the key names as
        // well as the values.
        QSettings stored(root->filePath("config/local-settings"), QSettings::IniFormat);
        QCOMPARE(stored.value("storage_box/mtp_enabled").toBool(), false);
        QCOMPARE(stored.value("storage_box/smb_enabled").toBool(), true);
        // Off the instrument the setting is stored, no unit is touched.
        auto development = make(false);
        development->setMtpEnabled(true);
        QVERIFY(development->mtpEnabled());
        QCOMPARE(calls(), QStringList());
    }

    void sharePassword() {
        auto dev = make();
        // An empty password is refused. This comes before the spy is created and so is not part of
        // its count.
        QVERIFY(!dev->setSharePassword(""));
        QCOMPARE(calls(), QStringList());
        QDir().mkpath(root->path() + "/media/data/.app/smb");
        // Share off: the file is written owner-only, the share is not started.
        QSignalSpy changed(dev.get(), &DevelopmentFeaturesController::sharePasswordChanged);
        // The blank and the non-ASCII letter show that the text is stored unchanged as UTF-8,
        // followed by one line feed.
        QVERIFY(dev->setSharePassword("p\u00e4ss word"));
        const QString file = root->path() + "/media/data/.app/smb/share_password";
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), QString("p\u00e4ss word\n").toUtf8());
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(file).constData(), &info), 0);
        // st_mode also holds the file type; the mask leaves the nine permission bits.
        QCOMPARE(info.st_mode & 0777, 0600u);
        QCOMPARE(calls(), QStringList());
        // Share on: restarted with the new password; an older wider mode is narrowed.
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
        dev->setSmbEnabled(true);
        // Drops the start recorded by setSmbEnabled, which leaves just the restart to compare.
        calls();
        QVERIFY(dev->setSharePassword("two"));
        QCOMPARE(::stat(QFile::encodeName(file).constData(), &info), 0);
        QCOMPARE(info.st_mode & 0777, 0600u);
        QCOMPARE(calls(), QStringList({"/bin/systemctl stop korvane-export-smb", "/bin/systemctl start korvane-export-smb"}));
        // Two accepted passwords give two signals; switching the share on adds none.
        QCOMPARE(changed.count(), 2);

        // The setup program's lines.
        control("showpw", "info: the password: elsewhere\npassword: s3cret   \nsource: generated\n");
        QCOMPARE(dev->sharePassword(), QString("s3cret"));
        QCOMPARE(dev->sharePasswordSource(), QString("generated"));
        // The -n option makes sudo fail instead of asking for a password, which nobody could type
        // here.
        QCOMPARE(calls().first(), QString("-n /usr/bin/kvn-export-smb-setup.sh showpw"));
        control("showpw", "nothing here\n");
        // The program succeeded but printed no password line. The result is null, just as after
        // the failing program below.
        QVERIFY(dev->sharePassword().isNull());
        uncontrol("showpw");
        QVERIFY(dev->sharePassword().isNull());
    }

    void sensorManagerAddress() {
        auto dev = make();
        QVERIFY(dev->fetchSensorManagerIpAddress());
        QCOMPARE(dev->sensorManagerIpAddress(), QString("127.0.0.1:8000"));
        QSignalSpy changed(dev.get(), &DevelopmentFeaturesController::sensorManagerIpAddressChanged);
        dev->updateSensorManagerIpAddress("10.0.0.7:8000");
        QCOMPARE(dev->sensorManagerIpAddress(), QString("10.0.0.7:8000"));
        // Refused by the backend: the shown address stays.
        dev->updateSensorManagerIpAddress("not an address");
        // The text has no colon, so the fake refuses it and the last accepted address remains.
        QCOMPARE(dev->sensorManagerIpAddress(), QString("10.0.0.7:8000"));
        // Only the accepted update counts: the first fetch came before the spy, and the refused
        // update emits nothing.
        QCOMPARE(changed.count(), 1);
    }

    // A valid entry has twelve hexadecimal digits once dashes and blanks are gone, and is sent in
    // upper case. Anything else gives an empty string.
    void otpForm_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent");
        QTest::newRow("as printed") << "ABCD-EF01-2345" << "ABCDEF012345";
        QTest::newRow("lower case, blanks") << " abcd ef01 2345 " << "ABCDEF012345";
        QTest::newRow("eleven") << "ABCDEF01234" << "";
        QTest::newRow("thirteen") << "ABCDEF0123456" << "";
        QTest::newRow("not hex") << "ABCDEF01234G" << "";
        // Without its dashes this is "helpABCDEF", ten characters of which h, l and p are not
        // hexadecimal, so nothing shaped like an option gets through.
        QTest::newRow("option") << "--help-ABCDEF" << "";
    }
    void otpForm() {
        QFETCH(QString, typed);
        QTEST(DevelopmentFeaturesController::normalizedOtp(typed), "sent");
    }

    void referenceCodes() {
        // Off the instrument: the placeholder, nothing run.
        auto development = make(false);
        QVERIFY(development->loadServiceModeReferenceCode());
        // Even with the placeholder loaded, the service mode can't be enabled off the instrument.
        QCOMPARE(development->serviceModeReferenceCode(), QString("SM-000000000000"));
        QVERIFY(!development->serviceModeEnabled());
        QVERIFY(!development->enableServiceMode("ABCDEF012345"));

        auto dev = make();
        // No code loaded yet.
        QVERIFY(!dev->enableServiceMode("ABCDEF012345"));
        QCOMPARE(calls(), QStringList());
        // No challenge file: the generator runs once.
        QVERIFY(dev->loadServiceModeReferenceCode());
        // The script numbers its codes from 1 in each test's own folder, giving C0DE00000001. The
        // controller takes the file's first line, ignores the second and puts "SM-" in front.
        QCOMPARE(dev->serviceModeReferenceCode(), QString("SM-C0DE00000001"));
        QCOMPARE(calls(), QStringList({"/usr/bin/kvn_sys_hotp_gen_challenge_code.sh <root>/etc/kvn_hotp_secret/service-mode.challenge"}));
        // A generator that runs but writes nothing is not run twice.
        QFile::remove(root->path() + "/etc/kvn_hotp_secret/service-mode.challenge");
        control("generator-fails");
        QVERIFY(!dev->loadServiceModeReferenceCode());
        QCOMPARE(calls().size(), 1);
        uncontrol("generator-fails");
    }

    void serviceModeSwitch() {
        auto dev = make();
        // With a challenge file in place the generator is not needed. The blanks around the code
        // must not show up in the reference code.
        writeRooted("/etc/kvn_hotp_secret/service-mode.challenge", "  C0DE00000009 \n");
        QVERIFY(dev->loadServiceModeReferenceCode());
        QCOMPARE(dev->serviceModeReferenceCode(), QString("SM-C0DE00000009"));
        // Reading twice asks the unit once.
        QVERIFY(!dev->serviceModeEnabled());
        QVERIFY(!dev->serviceModeEnabled());
        // No "unit-state" file exists, so the script answers "inactive". That answer is
        // remembered, hence one call for two reads.
        QCOMPARE(calls(), QStringList({"systemctl is-active korvane-factoryrest"}));

        // A rejected OTP keeps the code and the state, without a signal.
        QSignalSpy enabled(dev.get(), &DevelopmentFeaturesController::service_mode_enabledChanged);
        // Well formed, but not the one OTP the script accepts, so the checker is asked and says
        // no.
        QVERIFY(!dev->enableServiceMode("1111-2222-3333"));
        // The checker gets the OTP without dashes, the reference code with its prefix, the serial
        // number set in make() and the key file, in this order.
        QCOMPARE(calls(), QStringList({"/usr/bin/kvn_sys_hotp_validate_otp.sh 111122223333 SM-C0DE00000009 SN-42 "
                                       "<root>/etc/kvn_hotp_secret/kvn_hotp_secret.key"}));
        QCOMPARE(dev->serviceModeReferenceCode(), QString("SM-C0DE00000009"));
        QCOMPARE(enabled.count(), 0);
        // A malformed OTP never reaches the checker.
        QVERIFY(!dev->enableServiceMode("ABCDEF012345; reboot"));
        QCOMPARE(calls(), QStringList());

        // Accepted, but no new code: not enabled.
        control("generator-fails");
        QVERIFY(!dev->enableServiceMode("abcd-ef01-2345"));
        // The two calls are the checker and the failing generator. The unit is not started,
        // because that step comes after the new code.
        QCOMPARE(calls().size(), 2);
        QVERIFY(!dev->serviceModeEnabled());
        uncontrol("generator-fails");

        // Accepted: a new code, then the unit; the session shows once the file holds one.
        QVERIFY(dev->enableServiceMode("abcd-ef01-2345"));
        // The list has no is-active call, so the read of serviceModeEnabled just before was
        // answered from the remembered state.
        QCOMPARE(calls(), QStringList({"/usr/bin/kvn_sys_hotp_validate_otp.sh ABCDEF012345 SM-C0DE00000009 SN-42 "
                                       "<root>/etc/kvn_hotp_secret/kvn_hotp_secret.key",
                                       "/usr/bin/kvn_sys_hotp_gen_challenge_code.sh <root>/etc/kvn_hotp_secret/service-mode.challenge",
                                       "systemctl start korvane-factoryrest"}));
        // The old code ending in 9 was used for the check and then replaced. The failed generator
        // run stopped before counting, so the new code is number 1.
        QCOMPARE(dev->serviceModeReferenceCode(), QString("SM-C0DE00000001"));
        // The script would still report the unit as inactive; true comes from the state remembered
        // after the successful start.
        QVERIFY(dev->serviceModeEnabled());
        QVERIFY(!dev->serviceModeSessionAvailable());
        writeRooted("/run/kvn-service-mode/session", "user = tech \r\npassword=pw\nother=x\nnoise\n");
        // The macro keeps the event loop running for up to 10 s, in which the controller must
        // notice the file by itself.
        QTRY_VERIFY_WITH_TIMEOUT(dev->serviceModeSessionAvailable(), 10000);
        QCOMPARE(dev->serviceModeUser(), QString("tech"));
        QCOMPARE(dev->serviceModePassword(), QString("pw"));
        // Only the scheme and the ending are compared; the host name between them is left open.
        QVERIFY(dev->serviceModeUrls().first().startsWith("https://"));
        QVERIFY(dev->serviceModeUrls().first().endsWith(".local/service/"));
        // The file vanishes: the mode is off, the details are gone.
        QFile::remove(root->path() + "/run/kvn-service-mode/session");
        QTRY_VERIFY_WITH_TIMEOUT(!dev->serviceModeEnabled(), 10000);
        QVERIFY(!dev->serviceModeSessionAvailable());
        QVERIFY(dev->serviceModeUrls().isEmpty());

        // A stop that fails forgets the state; the next read asks the unit.
        control("unit-fails");
        // Clears the record, so the list below starts with the failing stop.
        calls();
        dev->disableServiceMode();
        uncontrol("unit-fails");
        // The script now reports the unit as active, so a true result shows that it was asked
        // again.
        control("unit-state", "active\n");
        QVERIFY(dev->serviceModeEnabled());
        QCOMPARE(calls(), QStringList({"systemctl stop korvane-factoryrest", "systemctl is-active korvane-factoryrest"}));
        dev->disableServiceMode();
        // The script still says "active" here. False therefore comes from the successful stop, not
        // from a new query.
        QVERIFY(!dev->serviceModeEnabled());
    }

    void sessionFiles() {
        using P = QPair<QString, QString>;
        // Blanks and the carriage return around key and value are removed.
        QCOMPARE(DevelopmentFeaturesController::parseSessionFile("user = tech \r\npassword=pw\n"), P("tech", "pw"));
        // User and password count only as a pair; with one missing, both come back empty.
        QCOMPARE(DevelopmentFeaturesController::parseSessionFile("user=tech\n"), P());
        // The last of repeated keys wins, and a value is split off at the first equals sign, so
        // "x=y" stays whole.
        QCOMPARE(DevelopmentFeaturesController::parseSessionFile("user=a\nuser=b\npassword=x=y\n"), P("b", "x=y"));
        // After trimming, the user is empty, which drops the password too. The last line needs no
        // line feed.
        QCOMPARE(DevelopmentFeaturesController::parseSessionFile("\tuser\t=\t\r\npassword=pw"), P());
    }
};

// Runs with a QCoreApplication: the waits above need an event loop, but no display.
QTEST_GUILESS_MAIN(DevelopmentFeaturesTest)
#include "DevelopmentFeaturesTest.moc"
