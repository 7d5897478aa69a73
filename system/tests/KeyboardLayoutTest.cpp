/*
 * Checks that the Weston keyboard layout is read from and written to the user's ini file as a
 * small text edit, with the system default copied when that file is missing. Whole files are
 * compared, so a lost comment or moved section fails too.
 */
#include "SysgovTestRoot.h"

#include "keyboard/KeyboardControllerWeston.h"
#include "services/KeyboardManager.h"

#include <sys/stat.h>
#include <unistd.h>

using korvane::system::KeyboardControllerWeston;
namespace ds = proto::korvane::ds;

class KeyboardLayoutTest : public SysgovTestRoot {
protected:
    std::string user() const { return rooted(korvane::system::WESTON_USER_INI); }
    std::string systemDefault() const { return rooted(korvane::system::WESTON_DEFAULT_INI); }
    KeyboardControllerWeston controller;
};

TEST_F(KeyboardLayoutTest, OnlyTheLayoutChangesCommentsAndRepeatedSectionsStay) {
    // Two [output] sections and comment lines are here because a writer that keeps its keys in a
    // map would merge the first and drop the second.
    const std::string original =
        "# compositor settings\n[core]\nshell=kiosk-shell.so\n\n[output]\nname=DSI-1\ntransform=rotate-90\n\n"
        "[keyboard]\n# layout of the panel\nkeymap_layout = de\nkeymap_options=grp:alt_shift_toggle\n\n"
        "[output]\nname=HDMI-A-1\nmode=off\n";
    writeFile(user(), original);
    EXPECT_EQ(controller.GetKeyboardLayout(), std::optional<std::string>("de"));
    EXPECT_TRUE(controller.SetKeyboardLayout("us"));
    std::string expected = original;
    // 18 is the length of "keymap_layout = de"; the new line has no blanks around '='.
    expected.replace(expected.find("keymap_layout = de"), 18, "keymap_layout=us");
    EXPECT_EQ(readFile(user()), expected);
    EXPECT_EQ(controller.GetKeyboardLayout(), std::optional<std::string>("us"));

    // Written as it stands, this value would put a second [core] line into the file.
    EXPECT_FALSE(controller.SetKeyboardLayout("us\n[core]"));  // a control character is refused
    EXPECT_FALSE(controller.SetKeyboardLayout(std::string("u\x01s")));
    EXPECT_EQ(readFile(user()), expected);
}

TEST_F(KeyboardLayoutTest, MissingSectionOrFileAndTheManagersTexts) {
    writeFile(systemDefault(), "[core]\nidle-time=0\n");
    korvane::system::service::KeyboardManager manager(std::make_shared<KeyboardControllerWeston>());
    ds::common::GenericStrDataResponse got;
    manager.GetSystemKeyboardLayout(&got);  // copies the default, which has no layout
    EXPECT_EQ(got.status().error().text(), "Error: Failed to get system keyboard layout.");
    EXPECT_EQ(readFile(user()), "[core]\nidle-time=0\n");
    // Without a [keyboard] section, one is added at the end after a blank line.
    EXPECT_TRUE(controller.SetKeyboardLayout("fr"));
    EXPECT_EQ(readFile(user()), "[core]\nidle-time=0\n\n[keyboard]\nkeymap_layout=fr\n");
    // An empty layout is a value of its own, distinct from the nullopt of a missing key.
    EXPECT_TRUE(controller.SetKeyboardLayout(""));
    EXPECT_EQ(controller.GetKeyboardLayout(), std::optional<std::string>(""));

    if (geteuid() != 0) {  // root writes a read-only file anyway
        chmod(user().c_str(), 0444);
        ds::common::GenericStrDataRequest request;
        request.set_data("de");
        ds::status::RequestStatus refused;
        manager.SetSystemKeyboardLayout(request, &refused);
        EXPECT_EQ(refused.error().text(), "Error: Failed to set system keyboard layout.");
    }
    // With the default gone as well, there is nothing to copy, so reading and writing both fail.
    std::filesystem::remove_all(rooted("/home"));
    std::filesystem::remove(systemDefault());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(controller.GetKeyboardLayout());
    EXPECT_FALSE(controller.SetKeyboardLayout("de"));
    EXPECT_TRUE(contains(testing::internal::GetCapturedStderr(), "Failed to create user Weston config file."));
}
