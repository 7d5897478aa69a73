#include "o2calibration/SavedRuntimeSettingsStore.h"

#include "dto/RuntimeRecords.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace korvane::o2cal {
namespace {

namespace dto = tessaro::vex::dto;

dto::LyrRuntimeSettingsDto settings(double slopeAdjust, double t90) {
    dto::LyrRuntimeSettingsDto record;
    record.slopeAdjust = slopeAdjust;
    record.t90 = t90;
    record.capName = "Cap";
    record.capSerial = "C-1";
    return record;
}

// Any sensor id, one a request could make up included, is a file inside the directory, and
// what is kept is read back as it was written until it is removed.
TEST(SavedRuntimeSettingsStore, KeepsOneRecordPerSensorInsideItsDirectoryUntilRemoved) {
    QTemporaryDir root;
    const std::string dir = root.path().toStdString() + "/restore";
    SavedRuntimeSettingsStore store(dir);
    const std::vector<std::string> ids = {"7001-SIMB1", "../../escape", "a/b\\c d"};
    for (std::size_t i = 0; i < ids.size(); ++i) ASSERT_TRUE(store.save(ids[i], settings(0.98 + 0.01 * i, 30.0)));
    ASSERT_TRUE(store.save(ids[0], settings(0.98545, 30.0)));
    auto kept = store.sensors();
    std::sort(kept.begin(), kept.end());
    auto expected = ids;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(kept, expected);
    EXPECT_EQ(QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"restore"});
    const auto first = store.load(ids[0]);
    ASSERT_TRUE(first);
    EXPECT_DOUBLE_EQ(first->slopeAdjust, 0.98545);
    EXPECT_DOUBLE_EQ(first->t90, 30.0);
    EXPECT_EQ(first->capSerial, "C-1");
    store.remove(ids[0]);
    EXPECT_FALSE(store.load(ids[0]));
    EXPECT_EQ(store.sensors().size(), 2u);
}

TEST(SavedRuntimeSettingsStore, AnUnreadableRecordIsNoneAndAStoreWithoutDirectoryKeepsNothing) {
    QTemporaryDir root;
    SavedRuntimeSettingsStore store(root.path().toStdString());
    ASSERT_TRUE(store.save("S1", settings(1.02, 45.0)));
    QFile file(root.path() + "/" + QByteArray("S1").toHex() + ".json");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("{\"payload\": ");
    file.close();
    EXPECT_FALSE(store.load("S1"));

    SavedRuntimeSettingsStore none("");
    EXPECT_TRUE(none.save("S1", settings(1.02, 45.0)));
    EXPECT_FALSE(none.load("S1"));
    EXPECT_TRUE(none.sensors().empty());
}

}  // namespace
}  // namespace korvane::o2cal
