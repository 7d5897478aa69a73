#include "DeviceInfoFixture.h"

namespace {

using Outcome = std::pair<std::string, std::string>;
const Outcome kPassed{"SUCCESSFUL", "PASSED"};
Outcome failed(const std::string& text) { return {"ERROR", text}; }
Outcome answered(const std::string& text) { return {"SUCCESSFUL", text}; }

class IdentityCommands : public DeviceInfoFixture {
protected:
    void SetUp() override {
        DeviceInfoFixture::SetUp();
        writeInfo("");
    }
};

}  // namespace

TEST_F(IdentityCommands, NormalisedValuesAreStoredClearedOrRefused) {
    const std::string longest(64, 'a');
    const std::vector<std::tuple<std::string, Outcome, std::optional<std::string>>> cases = {
        {"  Acme   Labs  ", kPassed, "Acme-Labs"},
        {"A\tB", kPassed, "A-B"},
        {longest, kPassed, longest},
        {"A;B", failed("Invalid brand: character ';' is not allowed"), longest},
        {"a\x01z", failed("Invalid brand: control characters are not allowed"), longest},
        {"---", failed("Invalid brand: needs at least one letter or digit"), longest},
        {std::string(65, 'a'), failed("Invalid brand: longer than 64 characters"), longest},
        {" \t ", kPassed, std::nullopt},
        {"", kPassed, std::nullopt},
    };
    for (const auto& [argument, expected, kept] : cases) {
        EXPECT_EQ(outcome({"SET_BRAND", QString::fromStdString(argument)}), expected) << argument;
        EXPECT_EQ(stored("brand"), kept) << argument;
    }
    EXPECT_TRUE(logged("SET_BRAND: Brand set to Acme-Labs"));
    EXPECT_TRUE(logged("SET_BRAND: Brand cleared"));
    EXPECT_TRUE(logged("SET_BRAND: Invalid brand: character ';' is not allowed"));
    EXPECT_EQ(outcome({"GET_BRAND"}), failed("Failed to get brand"));
    EXPECT_EQ(outcome({"SET_BRAND", "a", "b"}), failed("Invalid number of arguments"));
    EXPECT_EQ(outcome({"SET_BRAND", "Acme"}), kPassed);
    EXPECT_EQ(outcome({"GET_BRAND", "ignored"}), answered("Acme"));
    EXPECT_EQ(outcome({"SET_BRAND", "Caf\xc3\xa9 Lab"}), kPassed) << "bytes from 0x80 on pass";
    EXPECT_EQ(outcome({"GET_BRAND"}), answered("Caf\xc3\xa9-Lab"));
    EXPECT_TRUE(logged("GET_BRAND: Brand is : Acme"));
}

TEST_F(IdentityCommands, GetCommandsAndTheirArgumentRules) {
    EXPECT_EQ(outcome({"GET_MODEL"}), failed("Model not set"));
    EXPECT_FALSE(logged("GET_MODEL:")) << "GET_MODEL logs nothing";
    writeInfo("model=X-7\nproduct_name=Alpha\nusb_pid=0x00CE\nproduction_date=\n");
    const std::vector<std::pair<QStringList, Outcome>> cases = {
        {{"GET_MODEL"}, answered("X-7")},
        {{"GET_MODEL", "x"}, failed("GET_MODEL takes no arguments")},
        {{"GET_PRODUCT_NAME"}, answered("Alpha")},
        {{"GET_PRODUCT_NAME", "x"}, failed("GET_PRODUCT_NAME takes no arguments")},
        {{"GET_USB_PID", "x"}, failed("GET_USB_PID takes no arguments")},
        {{"GET_PRODUCTION_DATE", "x"}, answered("")},
        {{"GET_SERIAL_NUMBER"}, failed("Failed to get serial number")},
        {{"GET_DEVICE_TYPE"}, failed("Failed to get device type")},
    };
    for (const auto& [arguments, expected] : cases) {
        EXPECT_EQ(outcome(arguments), expected) << arguments.join(' ').toStdString();
    }
    EXPECT_TRUE(logged("GET_PRODUCT_NAME: Product name is : Alpha"));
    EXPECT_TRUE(logged("GET_SERIAL_NUMBER: Failed to get serial number"));
    EXPECT_FALSE(logged("GET_MODEL:")) << "GET_MODEL logs nothing";
}

TEST_F(IdentityCommands, UsbPidIsStoredCanonically) {
    const std::vector<std::pair<QString, std::optional<std::string>>> cases = {
        {"0xce", "0x00CE"}, {"0XFFFF", "0xFFFF"}, {"0x0", "0x0000"},
        {"0x", std::nullopt}, {"0x12345", std::nullopt}, {"ce", std::nullopt}, {"0xG1", std::nullopt},
        {"1x12", std::nullopt}, {"0x-1", std::nullopt}, {"0x+1", std::nullopt},
    };
    for (const auto& [argument, canonical] : cases) {
        writeInfo("");
        const Outcome expected =
            canonical ? kPassed : failed("Invalid USB PID; expected 0x-prefixed hex in range 0x0000-0xFFFF");
        EXPECT_EQ(outcome({"SET_USB_PID", argument}), expected) << argument.toStdString();
        EXPECT_EQ(stored("usb_pid"), canonical) << argument.toStdString();
    }
    EXPECT_EQ(outcome({"SET_USB_PID", "0xce"}), kPassed);
    EXPECT_EQ(outcome({"GET_USB_PID"}), answered("0x00CE"));
    EXPECT_TRUE(logged("SET_USB_PID: USB PID set to 0x00CE"));
    EXPECT_TRUE(logged("SET_USB_PID: Invalid USB PID '0xG1'"));
}

TEST_F(IdentityCommands, SerialNumberMakesKeysAndDerivesTheHostname) {
    writeInfo("product_name=Lab-3000\n");
    EXPECT_EQ(outcome({"SET_SERIAL_NUMBER", "ab12CD"}), kPassed);
    EXPECT_EQ(stored("serial_number"), "ab12CD");
    EXPECT_EQ(stored("hostname"), "kvn-lab-3000-ab12cd");
    EXPECT_EQ(stored("hostname_source"), "derived");
    EXPECT_EQ(calls("kvn_sys_crypto_generate_key.sh").back(), "ab12CD\t" + root() + "/mnt/emmc_config/crypto_id");
    EXPECT_EQ(outcome({"GET_CRYPTO_ID"}).first, "SUCCESSFUL") << "the key files the script wrote are read back";
    EXPECT_TRUE(logged("hostname derived: kvn-lab-3000-ab12cd (applies at the next boot)"));

    for (const QString& bad : {QString("AB-12"), QString(65, 'a'), QString()}) {
        EXPECT_EQ(outcome({"SET_SERIAL_NUMBER", bad}), failed("Invalid serial number: letters and digits only, 1-64"));
    }
    EXPECT_EQ(stored("serial_number"), "ab12CD");

    answer("kvn_sys_crypto_generate_key.sh", "exit", "1");
    EXPECT_EQ(outcome({"SET_SERIAL_NUMBER", "XY9"}), failed("Failed to generate SSH keys for serial number"));
    EXPECT_EQ(outcome({"GET_SERIAL_NUMBER"}), answered("XY9"));
    EXPECT_EQ(stored("hostname"), "kvn-lab-3000-ab12cd") << "no re-derivation after the key failure";
    EXPECT_TRUE(logged("SET_SERIAL_NUMBER: Failed to generate SSH keys for serial number: XY9"));

    std::filesystem::remove(root() + "/platform-state/kvn_sys_crypto_generate_key.sh.exit");
    removeHostnameScript();
    EXPECT_EQ(outcome({"SET_SERIAL_NUMBER", "XY10"}), failed("Serial number set, hostname not updated"));
    EXPECT_EQ(stored("serial_number"), "XY10");
}

TEST_F(IdentityCommands, ProductNameAndModelKeepTheDeviceNameAndHostname) {
    writeInfo("serial_number=S1\n");
    EXPECT_EQ(outcome({"SET_PRODUCT_NAME", "Alpha"}), kPassed);
    EXPECT_EQ(outcome({"SET_MODEL", "X 7"}), kPassed);
    EXPECT_EQ(stored("model"), "X-7");
    EXPECT_EQ(stored("device_name"), "Alpha X 7");
    EXPECT_EQ(stored("hostname"), "kvn-alpha-s1");
    EXPECT_EQ(outcome({"SET_PRODUCT_NAME", ""}), failed("Product name set, hostname not updated"))
        << "the deriver has no product to name";
    EXPECT_EQ(stored("product_name"), std::nullopt);
    EXPECT_EQ(stored("device_name"), "X 7");
    EXPECT_TRUE(logged("SET_PRODUCT_NAME: Product name cleared"));
    EXPECT_EQ(outcome({"SET_PRODUCT_NAME", "Beta"}), kPassed);
    EXPECT_EQ(outcome({"SET_MODEL", ""}), kPassed);
    EXPECT_EQ(stored("device_name"), "Beta");
    EXPECT_EQ(outcome({"SET_MODEL", "a|b"}), failed("Invalid model: character '|' is not allowed"));

    removeHostnameScript();
    EXPECT_EQ(outcome({"SET_PRODUCT_NAME", "Gamma"}), failed("Product name set, hostname not updated"));
    EXPECT_EQ(stored("product_name"), "Gamma");
    EXPECT_EQ(stored("device_name"), "Gamma");
    EXPECT_EQ(stored("hostname"), "kvn-beta-s1");
    EXPECT_EQ(outcome({"SET_MODEL", "M"}), kPassed) << "the model does not feed the hostname";
}

TEST_F(IdentityCommands, DeviceTypeTakesProductNameAndModelFromTheCatalogue) {
    const std::string catalogue = "/usr/share/korvane/prod/kvn_device_types.conf";
    write(catalogue, "[type_100]\nproduct_name=Velantor-Bench\nmodel=2\n[type_200]\nproduct_name=Other\nmodel=9\n");
    writeInfo("serial_number=S1\n");
    EXPECT_EQ(outcome({"SET_DEVICE_TYPE", "100"}), kPassed);
    EXPECT_EQ(stored(), (std::map<std::string, std::string>{{"device_name", "Velantor Bench 2"},
                                                            {"device_type", "100"},
                                                            {"hostname", "kvn-velantor-bench-s1"},
                                                            {"hostname_source", "derived"},
                                                            {"model", "2"},
                                                            {"product_name", "Velantor-Bench"},
                                                            {"serial_number", "S1"}}));
    EXPECT_TRUE(logged("SET_DEVICE_TYPE: product name Velantor-Bench, model 2"));

    EXPECT_EQ(outcome({"SET_DEVICE_TYPE", "300"}), kPassed);
    EXPECT_EQ(stored("device_type"), "300");
    EXPECT_EQ(stored("product_name"), "Velantor-Bench");
    EXPECT_TRUE(logged("SET_DEVICE_TYPE: device type 300 is not in " + root() + catalogue +
                       ", product name and model unchanged"));

    EXPECT_EQ(outcome({"SET_DEVICE_TYPE", "100"}), kPassed);
    EXPECT_EQ(outcome({"SET_PRODUCT_NAME", "Custom"}), kPassed);
    EXPECT_EQ(outcome({"SET_DEVICE_TYPE", ""}), kPassed);
    EXPECT_EQ(stored("device_type"), std::nullopt);
    EXPECT_EQ(stored("model"), std::nullopt) << "still the type's model";
    EXPECT_EQ(stored("product_name"), "Custom") << "changed by hand";
    EXPECT_EQ(stored("device_name"), "Custom");

    EXPECT_EQ(outcome({"SET_DEVICE_TYPE", "a=b"}), failed("Invalid device type: character '=' is not allowed"));
    removeHostnameScript();
    EXPECT_EQ(outcome({"SET_DEVICE_TYPE", "200"}), failed("Device type set, hostname not updated"));
    EXPECT_EQ(stored("product_name"), "Other");
}

TEST_F(IdentityCommands, ProductionDateMustBeARealTimeAndSetsTheClock) {
    EXPECT_EQ(outcome({"SET_PRODUCTION_DATE", "2025-08-18 09:30:00"}), kPassed);
    EXPECT_EQ(stored("production_date"), "2025-08-18 09:30:00");
    EXPECT_EQ(calls("timedatectl"), (std::vector<std::string>{"set-ntp\tfalse", "set-time\t2025-08-18 09:30:00"}));
    std::ifstream clock(state() + "/timedate");
    const std::string clockState((std::istreambuf_iterator<char>(clock)), std::istreambuf_iterator<char>());
    EXPECT_NE(clockState.find("TimeUSec=Mon 2025-08-18 09:30:00 UTC"), std::string::npos) << clockState;
    EXPECT_TRUE(logged("SET_PRODUCTION_DATE: Successfully set production date: 2025-08-18 09:30:00"));

    for (const QString& bad : {QString("-f"), QString("2025-13-01 10:00:00"), QString("2025-02-30 10:00:00"),
                               QString("2025-08-18"), QString("2025-08-18 9:30:00"), QString("2025-08-18 24:00:00")}) {
        EXPECT_EQ(outcome({"SET_PRODUCTION_DATE", bad}), failed("Invalid production date; expected YYYY-MM-DD HH:MM:SS"))
            << bad.toStdString();
    }
    EXPECT_EQ(calls("timedatectl").size(), 2u) << "no refused date reaches timedatectl";
    EXPECT_EQ(stored("production_date"), "2025-08-18 09:30:00");

    answer("timedatectl", "exit", "1");
    EXPECT_EQ(outcome({"SET_PRODUCTION_DATE", "2026-01-02 03:04:05"}), failed("Production date set, system time not updated"));
    EXPECT_EQ(stored("production_date"), "2026-01-02 03:04:05");
    EXPECT_TRUE(logged("SET_PRODUCTION_DATE: Failed to disable NTP for setting production date"));
    EXPECT_TRUE(logged("SET_PRODUCTION_DATE: Failed to set production date: 2026-01-02 03:04:05"));
    EXPECT_EQ(outcome({"GET_PRODUCTION_DATE"}), answered("2026-01-02 03:04:05"));

    // A system without NTP refuses set-ntp, yet its clock is set.
    std::filesystem::remove(state() + "/timedatectl.exit");
    std::filesystem::remove(programs() + "/timedatectl");
    std::ofstream(programs() + "/timedatectl") << "#!/bin/sh\n[ \"$1\" = set-ntp ] && exit 1\nexec "
                                               << KORVANE_PLATFORM_BIN_DIR << "/timedatectl \"$@\"\n";
    std::filesystem::permissions(programs() + "/timedatectl", std::filesystem::perms::owner_all);
    EXPECT_EQ(outcome({"SET_PRODUCTION_DATE", "2026-03-04 05:06:07"}), kPassed);
    std::ifstream later(state() + "/timedate");
    const std::string laterState((std::istreambuf_iterator<char>(later)), std::istreambuf_iterator<char>());
    EXPECT_NE(laterState.find("TimeUSec=Wed 2026-03-04 05:06:07 UTC"), std::string::npos) << laterState;
}
