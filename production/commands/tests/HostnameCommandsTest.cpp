#include <unistd.h>

#include "DeviceInfoFixture.h"
#include "systeminfo/DeviceInfoWrapper.h"

namespace {

using Outcome = std::pair<std::string, std::string>;
using korvane::tools::prod::DeviceInfoWrapper;
const Outcome kPassed{"SUCCESSFUL", "PASSED"};
Outcome failed(const std::string& text) { return {"ERROR", text}; }
Outcome answered(const std::string& text) { return {"SUCCESSFUL", text}; }

class HostnameCommands : public DeviceInfoFixture {
protected:
    void SetUp() override {
        DeviceInfoFixture::SetUp();
        writeInfo("product_name=Lab\nserial_number=S1\n");
    }
    std::pair<std::optional<std::string>, std::optional<std::string>> hostnameState() const {
        return {stored("hostname"), stored("hostname_source")};
    }
};

std::string runningHostname() {
    char name[256] = {};
    gethostname(name, 255);
    return name;
}

}  // namespace

TEST_F(HostnameCommands, ManualAndDerivedStates) {
    using State = std::pair<std::optional<std::string>, std::optional<std::string>>;
    EXPECT_EQ(outcome({"SET_SERIAL_NUMBER", "S2"}), kPassed);
    EXPECT_EQ(hostnameState(), (State{"kvn-lab-s2", "derived"}));

    EXPECT_EQ(outcome({"SET_HOSTNAME", "lab-01"}), kPassed);
    EXPECT_EQ(hostnameState(), (State{"lab-01", "manual"}));
    EXPECT_TRUE(logged("SET_HOSTNAME: manual hostname set to lab-01, applies at the next boot"));
    for (const QStringList& identity : {QStringList{"SET_SERIAL_NUMBER", "S3"}, QStringList{"SET_PRODUCT_NAME", "Other"},
                                        QStringList{"SET_DEVICE_TYPE", "7"}}) {
        EXPECT_EQ(outcome(identity), kPassed) << identity.join(' ').toStdString();
        EXPECT_EQ(hostnameState(), (State{"lab-01", "manual"})) << identity.join(' ').toStdString();
    }

    EXPECT_EQ(outcome({"SET_HOSTNAME", ""}), kPassed);
    EXPECT_EQ(hostnameState(), (State{"kvn-other-s3", "derived"}));
    EXPECT_TRUE(logged("SET_HOSTNAME: back to the derived hostname, applies at the next boot"));

    EXPECT_EQ(outcome({"SET_HOSTNAME", "lab-02"}), kPassed);
    removeHostnameScript();
    EXPECT_EQ(outcome({"SET_HOSTNAME", ""}), failed("Failed to derive the hostname"));
    EXPECT_EQ(hostnameState(), (State{"lab-02", "derived"})) << "the old name stays until a derivation succeeds";
    EXPECT_EQ(outcome({"SET_HOSTNAME"}), failed("Invalid number of arguments"));
}

TEST_F(HostnameCommands, ManualNamesMustBeCanonicalLabels) {
    const std::string refusal =
        "Not a canonical DNS label (a-z 0-9 '-' only, max 63 chars, no leading/trailing/consecutive hyphens)";
    const std::vector<std::string> labels = {"Lab-01", "-lab", "lab-", "lab--01", std::string(64, 'a'), "lab 01", " lab"};
    for (const std::string& label : labels) {
        EXPECT_EQ(outcome({"SET_HOSTNAME", QString::fromStdString(label)}), failed(refusal)) << label;
    }
    EXPECT_EQ(stored("hostname"), std::nullopt);
    EXPECT_TRUE(logged("SET_HOSTNAME: Not a canonical DNS label: Lab-01"));
    EXPECT_EQ(outcome({"SET_HOSTNAME", QString(63, 'a')}), kPassed);
    EXPECT_EQ(outcome({"GET_HOSTNAME"}), answered(std::string(63, 'a')));
    EXPECT_TRUE(logged("GET_HOSTNAME: hostname is : " + std::string(63, 'a')));
}

TEST_F(HostnameCommands, GetHostnameFallsBackToTheRunningName) {
    EXPECT_EQ(outcome({"GET_HOSTNAME"}), answered(runningHostname()));
    writeInfo("hostname=\n");
    EXPECT_EQ(outcome({"GET_HOSTNAME"}), answered(runningHostname()));
    EXPECT_EQ(outcome({"GET_HOSTNAME", "x"}), failed("GET_HOSTNAME takes no arguments"));
}

TEST_F(HostnameCommands, DeviceInfoListingAndSingleKeys) {
    writeInfo("b=2\na=1\n");
    EXPECT_EQ(outcome({"GET_DEVICE_INFO"}), answered("a=1\nb=2"));
    writeInfo("serial_number=S9\n");
    EXPECT_EQ(outcome({"GET_DEVICE_INFO", "serial_number"}), answered("S9"));
    EXPECT_TRUE(logged("GET_DEVICE_INFO: serial_number is: S9"));
    EXPECT_EQ(outcome({"GET_DEVICE_INFO", "missing"}), failed("Key 'missing' not found."));
    EXPECT_EQ(outcome({"GET_DEVICE_INFO", "a", "b"}), failed("Expected at most one argument: [key]."));
    std::filesystem::remove(infoPath());
    EXPECT_EQ(outcome({"GET_DEVICE_INFO"}), answered(""));
}

TEST_F(HostnameCommands, CustomKeysOnly) {
    const std::string invalid = "' (expected [a-z][a-z0-9_]*, max 64 chars).";
    const std::string longKey(65, 'k');
    const std::vector<std::pair<QStringList, Outcome>> cases = {
        {{"SET_DEVICE_INFO", "brand", "X"}, failed("Key 'brand' is reserved; use its dedicated SET_* command.")},
        {{"SET_DEVICE_INFO", "hostname_source", "manual"},
         failed("Key 'hostname_source' is reserved; use its dedicated SET_* command.")},
        {{"SET_DEVICE_INFO", "Batch", "X"}, failed("Invalid key 'Batch" + invalid)},
        {{"SET_DEVICE_INFO", "9batch", "X"}, failed("Invalid key '9batch" + invalid)},
        {{"SET_DEVICE_INFO", QString::fromStdString(longKey), "X"}, failed("Invalid key '" + longKey + invalid)},
        {{"SET_DEVICE_INFO", "line_no", ""}, failed("Value cannot be empty.")},
        {{"SET_DEVICE_INFO", "line_no"}, failed("Expected exactly two arguments: <key> <value>.")},
        {{"SET_DEVICE_INFO", "line_no", "7"}, kPassed},
    };
    for (const auto& [arguments, expected] : cases) {
        EXPECT_EQ(outcome(arguments), expected) << arguments.join(' ').toStdString();
    }
    EXPECT_EQ(stored("line_no"), "7");
    EXPECT_EQ(stored("brand"), std::nullopt);
    EXPECT_TRUE(logged("SET_DEVICE_INFO: line_no set to 7"));
    EXPECT_EQ(outcome({"SET_DEVICE_INFO", "line_no", "8"}), kPassed);
    EXPECT_EQ(stored("line_no"), "8");
    EXPECT_EQ(stored("serial_number"), "S1");
}

TEST_F(HostnameCommands, DeviceNameAndRemovalOnTheWrapper) {
    DeviceInfoWrapper info(infoPath());
    writeInfo("product_name=Alpha-One\n");
    EXPECT_TRUE(info.UpdateDeviceName());
    EXPECT_EQ(stored("device_name"), "Alpha One");
    writeInfo("device_name=Old\n");
    EXPECT_TRUE(info.UpdateDeviceName());
    EXPECT_EQ(stored("device_name"), std::nullopt);
    EXPECT_TRUE(info.SetOrRemoveValue("absent", "")) << "removing an absent key succeeds";
    EXPECT_FALSE(info.RederiveHostname({})) << "no deriver";
    EXPECT_FALSE(info.RederiveHostname([](const std::string&) { return std::optional<std::string>("Bad"); }));
    EXPECT_EQ(stored("hostname"), std::nullopt);
    EXPECT_TRUE(info.RederiveHostname([this](const std::string& path) {
        EXPECT_EQ(path, infoPath());
        return std::optional<std::string>("kvn-x");
    }));
    EXPECT_EQ(stored("hostname_source"), "derived");
    writeInfo("hostname=a\nhostname_source=manual\n");
    EXPECT_TRUE(info.RederiveHostname({})) << "a manual name needs no deriver";
    EXPECT_EQ(stored("hostname"), "a");
}
