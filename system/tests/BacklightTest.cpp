/*
 * Drives the LCD manager and its controller against brightness and power files under a test root,
 * checking both the text that lands in the files and the status read back from them. Manager and
 * controller work on the same files, so a test can go through either.
 */
#include "SysgovTestRoot.h"

#include "lcd/LcdBacklightControllerImx8mmQmt0391.h"
#include "services/LcdManager.h"

using korvane::system::LcdBacklightControllerImx8mmQmt0391;
using korvane::system::service::LcdManager;
namespace ds = proto::korvane::ds;

class BacklightTest : public SysgovTestRoot {
protected:
    void SetUp() override {
        SysgovTestRoot::SetUp();
        writeFile(brightness(), "50");
        // 0 is the on state of the kernel's backlight class; switching off writes 1.
        writeFile(power(), "0");
    }
    std::string brightness() const { return rooted(korvane::system::BACKLIGHT_BRIGHTNESS_FILE); }
    std::string power() const { return rooted(korvane::system::BACKLIGHT_POWER_FILE); }
    ds::systemservice::LCDBacklightStatusResponse status() {
        ds::systemservice::LCDBacklightStatusResponse reply;
        manager.GetLCDBacklightStatus(&reply);
        return reply;
    }
    // Declared before manager, because members are initialized in this order and manager's
    // initializer reads it.
    std::shared_ptr<LcdBacklightControllerImx8mmQmt0391> controller = std::make_shared<LcdBacklightControllerImx8mmQmt0391>();
    LcdManager manager{controller};
};

TEST_F(BacklightTest, SwitchAndBrightnessReachTheFilesAndComeBack) {
    ds::status::RequestStatus off;
    manager.TurnOffLCDBacklight(&off);
    EXPECT_TRUE(off.successfull());
    EXPECT_EQ(readFile(power()), "1");
    EXPECT_FALSE(status().backlight_status());
    ds::status::RequestStatus on;
    manager.TurnOnLCDBacklight(&on);
    EXPECT_TRUE(status().backlight_status());

    // Nothing is clamped: -5 must reach the file as "-5" and be read back as -5.
    for (const int level : {70, -5, 100000}) {  // passed unchanged
        ds::systemservice::LCDBacklightBrightness request;
        request.set_brightness_level(level);
        ds::status::RequestStatus set;
        manager.SetLCDBacklightBrightness(request, &set);
        EXPECT_TRUE(set.successfull());
        EXPECT_EQ(readFile(brightness()), std::to_string(level));
        EXPECT_EQ(status().brightness_level(), level);
    }
    writeFile(power(), "4");  // another off state of the backlight class
    EXPECT_FALSE(status().backlight_status());
}

TEST_F(BacklightTest, UnreadableOrRefusedValuesFail) {
    // One unreadable file fails the whole reply: power still holds 0, yet the switch is reported
    // as false.
    writeFile(brightness(), "garbage");
    const auto unreadable = status();
    EXPECT_FALSE(unreadable.status().successfull());
    EXPECT_EQ(unreadable.status().error().text(), "Error: Failed to get LCD backlight status.");
    EXPECT_FALSE(unreadable.backlight_status());
    EXPECT_EQ(unreadable.brightness_level(), 0);

    std::filesystem::remove(brightness());
    // /dev/full can be opened but fails each write for lack of space, so checking only the open
    // would miss the failure.
    std::filesystem::create_symlink("/dev/full", brightness());  // the kernel refuses at flush
    EXPECT_FALSE(controller->SetLCDBacklightBrightness(60));
    ds::systemservice::LCDBacklightBrightness request;
    request.set_brightness_level(60);
    ds::status::RequestStatus refused;
    manager.SetLCDBacklightBrightness(request, &refused);
    EXPECT_EQ(refused.error().text(), "Error: Failed to set LCD backlight brightness.");

    // Now the open itself fails, an earlier step than the refused write above.
    std::filesystem::remove_all(rooted("/sys"));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(controller->TurnOnLCDBacklight());
    EXPECT_FALSE(controller->GetLCDBacklightPowerStatus());
    EXPECT_TRUE(contains(testing::internal::GetCapturedStderr(), "Failed to open LCD backlight file."));
}
