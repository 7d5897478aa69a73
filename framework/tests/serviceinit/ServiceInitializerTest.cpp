/*
 * Checks small building blocks of a service directly in the test process: how names get their
 * prefix, how the file-based NamedMutex behaves, how target hardware is recognised and how
 * AppPaths derives its directory names. The mutex tests work on real files in /tmp, so their names
 * contain the process id to keep parallel runs apart, and they remove the files at the end.
 */
#include "serviceinit/NamedMutex.h"
#include "serviceinit/ServiceInitializer.h"
#include "utils/AppPaths.h"
#include "utils/TargetHardware.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

using korvane::serviceinit::NamedMutex;
using korvane::serviceinit::ServiceInitializer;

namespace {

// Gives the tests an object whose name setters can be called; run() is not called on it, so the
// body does not matter.
class NamesOnly : public ServiceInitializer {
protected:
    std::int32_t serviceMain() override { return 0; }
};

TEST(ServiceInitializer, NamesGetTheProductPrefixOnce) {
    struct Case {
        const char* given;
        const char* expected;
    };
    // The prefix is compared with regard to case, so "Korvane-x" still gets one. An empty name
    // stays empty, and the bare prefix counts as already prefixed.
    for (const Case& c : {Case{"ledgerd", "korvane-ledgerd"}, Case{"korvane-ledgerd", "korvane-ledgerd"},
                          Case{"", ""}, Case{"korvane-", "korvane-"}, Case{"Korvane-x", "korvane-Korvane-x"}}) {
        NamesOnly app;
        app.setServiceName(c.given).setProductName(c.given);
        EXPECT_EQ(app.getServiceName(), c.expected) << c.given;
        EXPECT_EQ(app.getProductName(), c.expected) << c.given;
    }
}

TEST(NamedMutex, UnlockWithoutHoldingChangesNothing) {
    const std::string name = "korvane-test-mutex-" + std::to_string(::getpid());
    {
        NamedMutex mutex(name);
        // Unlocking a mutex that is not held must not disturb it: the tryLock that follows still
        // succeeds.
        mutex.unlock();
        EXPECT_FALSE(mutex.isLocked());
        EXPECT_TRUE(mutex.tryLock());
        EXPECT_TRUE(mutex.isLocked());
        mutex.unlock();
        EXPECT_FALSE(mutex.isLocked());
    }
    std::filesystem::remove("/tmp/" + name + ".mutex");
}

// A lock file removed between the open and the lock (a clean-up after a run) does not leave two
// holders: the lock is taken on the file the path names, made again.
TEST(NamedMutex, ALockFileRemovedBeforeTheLockIsMadeAgain) {
    const std::string name = "korvane-test-removed-" + std::to_string(::getpid());
    const std::string path = "/tmp/" + name + ".mutex";
    for (const bool blocking : {false, true}) {
        SCOPED_TRACE(blocking ? "lock" : "tryLock");
        NamedMutex first(name);
        // remove returns false for a missing file, so this also confirms that constructing the
        // mutex made the file.
        ASSERT_TRUE(std::filesystem::remove(path));
        if (blocking)
            first.lock();
        else
            ASSERT_TRUE(first.tryLock());
        EXPECT_TRUE(std::filesystem::exists(path));
        // Had first locked the deleted file, this second object would open the new one and lock it
        // as well. It also shows that the lock excludes another holder within the same process.
        NamedMutex second(name);
        EXPECT_FALSE(second.tryLock());
        EXPECT_TRUE(korvane::serviceinit::isNamedLockHeld(name));
    }
    std::filesystem::remove(path);
}

TEST(TargetHardware, OnlyArm64WithTheInstrumentDistribution) {
    EXPECT_TRUE(korvane::utils::isTargetPlatform("arm64", "poky"));
    EXPECT_TRUE(korvane::utils::isTargetPlatform("arm64", "ampliphy"));
    EXPECT_FALSE(korvane::utils::isTargetPlatform("arm64", "debian"));
    EXPECT_FALSE(korvane::utils::isTargetPlatform("x86_64", "poky"));
    EXPECT_FALSE(korvane::utils::isTargetPlatform("ARM64", "poky"));
    // Expects the tests to run on a machine that is not the target.
    EXPECT_FALSE(korvane::utils::isTargetHardware());
}

// configure replaces names that are reached through the class and not through an object, so the
// defaults have to be read before it is called.
TEST(AppPaths, ConfigureSetsBothNames) {
    EXPECT_EQ(AppPaths::getProductDirName(), "korvane-trellium");
    EXPECT_EQ(AppPaths::getProductLocalDirName(), "korvane-trellium-local");
    AppPaths::configure("abc");
    EXPECT_EQ(AppPaths::getProductDirName(), "abc");
    EXPECT_EQ(AppPaths::getProductLocalDirName(), "abc-local");
}

}  // namespace
