// The device identity provider over a fixed system information.
#include "frontend/app/ExportContextProviders.h"

#include <QtTest>

namespace {

using korvane::systeminfo::InfoTable;
using korvane::systeminfo::OptionalText;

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
    InfoTable table;
};

}  // namespace

class ExportContextProvidersTest : public QObject {
    Q_OBJECT

private slots:
    void deviceIdentity_data() {
        QTest::addColumn<bool>("target");
        QTest::addColumn<bool>("withSerial");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("serial");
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
        info->device = "Tessaro \xC3\x9C";
        if (withSerial) {
            info->serial = "SN-1";
        }
        const auto identity = korvane::frontend::app::makeDeviceIdentityProvider(info, target);
        QCOMPARE(identity(), qMakePair(name, serial));
    }
};

QTEST_MAIN(ExportContextProvidersTest)
#include "ExportContextProvidersTest.moc"
