#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Helper.h"

using namespace korvane::tools::prod;
namespace fs = std::filesystem;

TEST(DeviceInfoValues, NormaliserTable) {
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"  Velantor \t Bench  ", "Velantor-Bench", ""},
        {" \t ", "", ""},
        {"a,b", "", "character ',' is not allowed"},
        {"a|b", "", "character '|' is not allowed"},
        {"---", "", "needs at least one letter or digit"},
        {"a\nb", "", "control characters are not allowed"},
        {std::string(64, 'x'), std::string(64, 'x'), ""},
        {std::string(65, 'x'), "", "longer than 64 characters"},
        {"\xC3\xA4\xC3\xB6" "1", "\xC3\xA4\xC3\xB6" "1", ""},
        {"\xC3\xA4\xC3\xB6", "", "needs at least one letter or digit"},
    };
    for (const auto& [input, value, error] : cases) {
        const NormalizedValue normalized = Helper::NormalizeDeviceInfoValue(input);
        EXPECT_EQ(normalized.value, value) << input;
        EXPECT_EQ(normalized.error, error) << input;
    }
    EXPECT_TRUE(Helper::IsValidSerialNumber("ab12"));
    EXPECT_FALSE(Helper::IsValidSerialNumber("ab-1"));
    EXPECT_FALSE(Helper::IsValidSerialNumber(""));
    EXPECT_FALSE(Helper::IsValidSerialNumber(std::string(65, '1')));
    EXPECT_TRUE(Helper::IsValidDeviceInfoKey("usb_pid_2"));
    EXPECT_FALSE(Helper::IsReservedDeviceInfoKey("usb_pid_2"));
    EXPECT_TRUE(Helper::IsReservedDeviceInfoKey("usb_pid"));
    for (const char* key : {"1key", "Key", ""}) EXPECT_FALSE(Helper::IsValidDeviceInfoKey(key)) << key;
    EXPECT_EQ(Helper::ComposeDeviceName("Lab-3000", "Pro-2"), "Lab 3000 Pro 2");
    EXPECT_EQ(Helper::ComposeDeviceName("", "Pro-2"), "Pro 2");
    EXPECT_TRUE(Helper::IsValidHostnameLabel("kvn-lab-12"));
    for (const char* label : {"", "-a", "a-", "a--b", "Kvn"}) EXPECT_FALSE(Helper::IsValidHostnameLabel(label)) << label;
}

namespace {
class DeviceInfoFiles : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/proddevinfo-XXXXXX";
        root = mkdtemp(pattern);
        setenv("KORVANE_ROOT", root.c_str(), 1);
        setenv("KORVANE_PLATFORM_STATE", (root + "/state").c_str(), 1);
    }
    void TearDown() override {
        unsetenv("KORVANE_ROOT");
        unsetenv("KORVANE_PLATFORM_STATE");
        fs::remove_all(root);
    }
    std::string write(const std::string& name, const std::string& text) const {
        const std::string path = root + name;
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path) << text;
        return path;
    }
    void hostnameScript(const std::string& body) const {
        chmod(write("/usr/bin/kvn_sys_set_hostname.sh", "#!/bin/sh\n" + body + "\n").c_str(), 0755);
    }
    std::string root;
};
}  // namespace

TEST_F(DeviceInfoFiles, CatalogueOrderBrandsAndSkippedGroups) {
    const std::string path = write("/kvn_device_types.conf",
                                   "[brands]\nknown=Velantor, Korvane  Velantor,,Aqua\n"
                                   "[type_10]\nproduct_name=Lab 10\nmodel=Pro\n[type_9]\ncomment=x\n[type_A2]\nproduct_name=A\n"
                                   "[type_007]\nmodel=Seven\n[type_a%20b]\nproduct_name=x\n[type_]\nproduct_name=x\n"
                                   "[type_5]\nproduct_name=one, two\n[other]\nk=v\n");
    const ProductCatalogue catalogue = Helper::ReadProductCatalogue(path);
    std::vector<std::string> ids;
    for (const auto& type : catalogue.types) ids.push_back(type.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"9", "10", "007", "A2"}));
    EXPECT_EQ(catalogue.brands, (std::vector<std::string>{"Velantor", "Korvane", "Aqua"}));
    const auto lab = Helper::FindDeviceType(catalogue.types, "10");
    ASSERT_TRUE(lab.has_value());
    EXPECT_EQ(lab->product_name, "Lab-10");
    EXPECT_EQ(lab->model, "Pro");
    EXPECT_EQ(Helper::FindDeviceType(catalogue.types, "9")->product_name, "");
    EXPECT_FALSE(Helper::FindDeviceType(catalogue.types, "a2").has_value());
    EXPECT_TRUE(Helper::ReadProductCatalogue(root + "/none").types.empty());
    const std::string ini = write("/dev_info.ini", "[General]\nbrand=X\nmodel=Y\n");
    EXPECT_TRUE(Helper::RemoveIniKey(ini, "brand"));
    std::ifstream in(ini);
    const std::string rest((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(rest.find("brand"), std::string::npos);
    EXPECT_NE(rest.find("model=Y"), std::string::npos);
}

TEST_F(DeviceInfoFiles, DeriveHostnameThroughThePlatformScript) {
    EXPECT_FALSE(Helper::DeriveHostname("/x").has_value());  // no script
    hostnameScript("exec " + std::string(KORVANE_PLATFORM_BIN_DIR) + "/kvn_sys_set_hostname.sh \"$@\"");
    const std::string info = write("/kvn_device_info.ini", "[General]\nproduct_name=Lab-3000\nserial_number=AB12\n");
    EXPECT_EQ(Helper::DeriveHostname(info), "kvn-lab-3000-ab12");
    hostnameScript("printf '  kvn-a-1 \\n'");
    EXPECT_EQ(Helper::DeriveHostname(info), "kvn-a-1");
    hostnameScript("echo KVN-A-1");
    EXPECT_FALSE(Helper::DeriveHostname(info).has_value());
    hostnameScript("echo kvn-a-1; exit 2");
    EXPECT_FALSE(Helper::DeriveHostname(info).has_value());
}

TEST_F(DeviceInfoFiles, DeriveHostnameKillsAScriptPastTenSeconds) {
    hostnameScript("exec sleep 11");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(Helper::DeriveHostname("/x").has_value());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(10900));
}
