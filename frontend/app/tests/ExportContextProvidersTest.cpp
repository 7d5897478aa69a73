// The device identity provider over a fixed system information, the calibration provider
// without calibration controllers, and the share-name resolver against a share list on loopback.
#include "LoopbackGrpcServer.h"
#include "frontend/app/ExportContextProviders.h"
#include "frontend/calibration/execution/CondCalibrationExecutionController.h"
#include "frontend/calibration/execution/O2CalibrationExecutionController.h"
#include "frontend/calibration/execution/PhCalibrationExecutionController.h"
#include "frontend/calibration/execution/TurbCalibrationExecutionController.h"
#include "frontend/core/tests/StderrCapture.h"
#include "korvane_core_system_ns.grpc.pb.h"

#include <QtTest>

#include <grpcpp/grpcpp.h>

namespace {

using korvane::systeminfo::InfoTable;
using korvane::systeminfo::OptionalText;

// Answers only from the three public fields a test sets; a field left alone reads as an empty
// OptionalText, as all the other texts do. load() does nothing, so values set before or after it
// stay.
class FixedSystemInfo : public korvane::systeminfo::ISystemInfo {
public:
    OptionalText hardware, device, serial;
    void load() override {}
    const InfoTable& getReleaseInfo() const override { return table; }
    const InfoTable& getDeviceInfo() const override { return table; }
    OptionalText getImageName() const override { return {}; }
    OptionalText getImageVersion() const override { return {}; }
    OptionalText getImageReleaseDate() const override { return {}; }
    OptionalText getImageBuildTimestamp() const override { return {}; }
    OptionalText getImageCodeName() const override { return {}; }
    OptionalText getHardwareName() const override { return hardware; }
    OptionalText getDistroName() const override { return {}; }
    OptionalText getDistroVersion() const override { return {}; }
    OptionalText getSerialNumber() const override { return serial; }
    OptionalText getDeviceType() const override { return {}; }
    OptionalText getDeviceName() const override { return device; }
    OptionalText getBrand() const override { return {}; }
    OptionalText getHostname() const override { return {}; }

private:
    // A member because both table getters return a reference, which must stay valid after the
    // call.
    InfoTable table;
};

// The system service's share list: a share, one in a folder below it, one without configuration.
class ShareList final : public grpc::korvane::system::ns::kovrane_system_ns::Service {
public:

    std::string target() const { return server.target(); }

    grpc::Status GetNetworkStorageList(grpc::ServerContext*, const google::protobuf::Empty*,
                                       proto::korvane::system::ns::ListReply* reply) override {
        // Only the first element names std::pair; the type of the whole list is deduced from it,
        // so it has to stay spelled out.
        for (const auto& [path, name] : {std::pair{"/media/shares/lab", "Lab"}, {"/media/shares/lab/archive", "Archive"},
                                         {"/media/shares/bare", ""}}) {
            auto* share = reply->add_netowrkstorageinfo();
            share->set_mountpath(path);
            // An empty name leaves the config submessage unset, which differs in protobuf from a
            // config holding an empty connection name.
            if (*name) {
                share->mutable_config()->set_connectionname(name);
            }
        }
        return grpc::Status::OK;
    }

private:
    korvane::testsupport::LoopbackGrpcServer server{*this};  // last: starts after, stops before the rest
};

}  // namespace

// Each test makes a provider or resolver through its factory function and calls the returned
// function object. The system information, controllers or share server behind it are locals of the
// test and outlive that call.
class ExportContextProvidersTest : public QObject {
    Q_OBJECT

private slots:
    void deviceIdentity_data() {
        QTest::addColumn<bool>("target");
        QTest::addColumn<bool>("withSerial");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("serial");
        // The target flag picks the source of the name: false gives the hardware name "x86_64
        // board", true the device name. The serial number doesn't depend on it.
        QTest::newRow("development computer") << false << true << "x86_64 board" << "SN-1";
        QTest::newRow("instrument") << true << true << "Tessaro Ü" << "SN-1";
        QTest::newRow("no serial number") << false << false << "x86_64 board" << "";
    }

    void deviceIdentity() {
        QFETCH(bool, target);
        QFETCH(bool, withSerial);
        QFETCH(QString, name);
        QFETCH(QString, serial);
        auto info = std::make_shared<FixedSystemInfo>();
        info->hardware = "x86_64 board";
        // The two escaped bytes are the UTF-8 form of Ü, so the instrument row passes only if the
        // provider decodes the text as UTF-8.
        info->device = "Tessaro \xC3\x9C";
        if (withSerial) {
            info->serial = "SN-1";
        }
        const auto identity = korvane::frontend::app::makeDeviceIdentityProvider(info, target);
        QCOMPARE(identity(), qMakePair(name, serial));
    }

    // Without controllers even the calibration types 2 and 7 are answered like the measurement
    // type 0: false, with both outputs unchanged.
    void calibrationDataIsLeftUntouched_data() {
        QTest::addColumn<int>("reportType");
        QTest::newRow("Measurement_Type") << 0;
        QTest::newRow("PH_Calibration_Type") << 2;
        QTest::newRow("TURB_Calibration_Type") << 7;
    }

    void calibrationDataIsLeftUntouched() {
        QFETCH(int, reportType);
        proto::korvane::ds::calibration::CalibrationResult result;
        // Filled beforehand, because an output that started empty could not show whether the
        // provider had cleared it.
        result.set_device_serial("prepared");
        std::string comment = "prepared";
        const auto provider = korvane::frontend::app::makeCalibrationReportDataProvider();
        // Capturing starts after the provider is made, so the single expected line must come from
        // the call itself.
        StderrCapture capture;
        QVERIFY(!provider(reportType, result, comment));
        QCOMPARE(capture.lines().filter("Calibration report data").size(), 1);
        QCOMPARE(result.device_serial(), std::string("prepared"));
        QCOMPARE(comment, std::string("prepared"));
    }

    // With the four controllers each calibration type answers its kind's result and comment.
    void calibrationDataComesFromTheControllers_data() {
        QTest::addColumn<int>("reportType");
        QTest::addColumn<QString>("comment");
        QTest::newRow("PH_Calibration_Type") << 2 << "ph note";
        QTest::newRow("O2_Calibration_Type") << 3 << "o2 note";
        QTest::newRow("COND_Calibration_Type") << 4 << "cond note";
        QTest::newRow("TURB_Calibration_Type") << 7 << "turb note";
        QTest::newRow("Measurement_Type") << 0 << "";
        // Type 5 has no controller among the four passed in, so it must be refused and not fall
        // through to another kind.
        QTest::newRow("BOD type without a controller") << 5 << "";
    }
    void calibrationDataComesFromTheControllers() {
        QFETCH(int, reportType);
        QFETCH(QString, comment);
        using namespace korvane::frontend;
        // The controllers get null for their dependencies; this test only sets their comments and
        // lets the provider read them.
        PhCalibrationExecutionController ph(nullptr, nullptr, nullptr, nullptr, {}, nullptr, nullptr);
        O2CalibrationExecutionController o2(nullptr, nullptr, nullptr, nullptr, {}, nullptr, nullptr);
        CondCalibrationExecutionController cond(nullptr, nullptr, nullptr, nullptr, {}, nullptr, nullptr);
        TurbCalibrationExecutionController turb(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        ph.setPhCalibrationComment("ph note");
        o2.setO2CalibrationComment("o2 note");
        cond.setCondCalibrationComment("cond note");
        turb.setTurbCalibrationComment("turb note");
        const auto provider = korvane::frontend::app::makeCalibrationReportDataProvider({&ph, &o2, &cond, &turb});
        proto::korvane::ds::calibration::CalibrationResult result;
        result.set_device_serial("prepared");
        std::string text = "prepared";
        // An empty expected comment stands for a refusal. Type 2 expects true and "ph note"; type
        // 0 expects false and the text still "prepared".
        QCOMPARE(provider(reportType, result, text), !comment.isEmpty());
        QCOMPARE(QString::fromStdString(text), comment.isEmpty() ? QString("prepared") : comment);
        // On success the result is replaced as a whole and not merged: the controller's own result
        // has no serial number, so "prepared" turns into an empty string.
        QCOMPARE(result.device_serial(), std::string(comment.isEmpty() ? "prepared" : ""));
    }

    void shareNames_data() {
        QTest::addColumn<QString>("mountPath");
        QTest::addColumn<QString>("name");
        QTest::newRow("exact") << "/media/shares/lab" << "Lab";
        QTest::newRow("longer path beside it") << "/media/shares/lab/archive" << "Archive";
        // Paths are compared whole. A folder below a share gets no name, and neither does the
        // share's own path with a trailing slash.
        QTest::newRow("no prefix match") << "/media/shares/lab/archive/2026" << "";
        QTest::newRow("trailing separator") << "/media/shares/lab/" << "";
        QTest::newRow("share without configuration") << "/media/shares/bare" << "";
    }

    void shareNames() {
        QFETCH(QString, mountPath);
        QFETCH(QString, name);
        ShareList shares;
        QCOMPARE(korvane::frontend::app::makeShareNameResolver(shares.target())(mountPath), name);
    }

    // Identifiers are case sensitive, and one that isn't known comes back unchanged: "COMMA" gives
    // ",", but "comma" stays "comma" and an empty text stays empty.
    void csvFormatTexts() {
        using korvane::frontend::app::csvFormatText;
        const QList<QPair<QString, QString>> rows = {{"COMMA", ","},     {"SEMICOLON", ";"}, {"TABULATOR", "\\t"},
                                                     {"PIPE", "|"},      {"DOT", "."},       {"comma", "comma"},
                                                     {"", ""}};
        for (const auto& [identifier, text] : rows) QCOMPARE(csvFormatText(identifier), text);
        // The tabulator is given as a backslash and a "t", two characters for display, and not as
        // the single tab character.
        QCOMPARE(csvFormatText("TABULATOR").size(), 2);
    }
    // A failed call gives the same empty name as an unlisted share, so a caller can't tell the two
    // apart. QString() equals any empty string here, null or not.
    void shareNameWithTheSystemServiceDown() {
        QCOMPARE(korvane::frontend::app::makeShareNameResolver("127.0.0.1:1")("/media/shares/lab"), QString());
    }
};

// The test class is declared in a .cpp file, so its moc output has to be included after it for the
// Q_OBJECT code to be built.
QTEST_MAIN(ExportContextProvidersTest)
#include "ExportContextProvidersTest.moc"
