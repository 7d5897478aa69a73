/*
 * Checks the editor's plain helper functions, which need no editor or backend: the general
 * module's configuration map, the measuring speeds offered for a value type, and the stored result
 * file name.
 */
#include "frontend/methodeditor/MethodModuleConstants.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace korvane::tessaro::frontend::methodeditor;

TEST(GeneralModuleConfiguration, AlwaysTheFourKeysEmptyValuesIncluded)
{
    const QVariantMap configuration = generalModuleConfiguration("Method A", "manual", "S-1", "");
    // QVariantMap sorts its keys, so the expected list is alphabetical and not in argument order.
    EXPECT_EQ(configuration.keys(), QStringList({"comment", "methodName", "sampleIdMode", "sampleIdValue"}));
    EXPECT_EQ(configuration.value("methodName").toString(), "Method A");
    EXPECT_EQ(configuration.value("sampleIdMode").toString(), "manual");
    EXPECT_EQ(configuration.value("sampleIdValue").toString(), "S-1");
    EXPECT_TRUE(configuration.contains("comment"));
    EXPECT_EQ(configuration.value("comment").toString(), "");
}

TEST(MeasuringSpeeds, AllFiveForPhAndOrpElseAutoReadThenFixedWaitingTime)
{
    const QStringList all = {"normal", "fast", "fixed waiting time", "autoRead", "individual"};
    const QStringList two = {"autoRead", "fixed waiting time"};
    EXPECT_EQ(measuringSpeedIds(), all);
    // The type must match exactly: "ph", "orp" and "pH " with a trailing space get the short list,
    // as does an empty type.
    const std::vector<std::pair<QString, QStringList>> rows = {
        {"pH", all}, {"ORP", all}, {"conductivity", two}, {"O2", two}, {"turbidity", two},
        {"ph", two}, {"orp", two}, {"pH ", two}, {"", two},
    };
    for (const auto& [type, speeds] : rows) {
        EXPECT_EQ(measuringSpeedIdsFor(type), speeds) << type.toStdString();
    }
}

TEST(ResultFileName, TrimmedAndResultWhenNothingIsLeft)
{
    // Only outer whitespace goes: "  run 1  " keeps its inner space.
    const std::vector<std::pair<QString, QString>> rows = {
        {"", "Result"}, {"   ", "Result"}, {"\t\n", "Result"}, {"  run 1  ", "run 1"}, {"batch", "batch"},
    };
    for (const auto& [text, stored] : rows) {
        EXPECT_EQ(resultFileName(text), stored) << text.toStdString();
    }
    EXPECT_EQ(DEFAULT_RESULT_FILE_NAME, "Result");
}

}  // namespace
