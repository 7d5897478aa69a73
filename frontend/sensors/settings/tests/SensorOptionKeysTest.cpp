/*
 * Checks the four free functions that translate temperature compensation and salinity adjustment
 * between list ids and sensor texts. One table drives a single loop: each row names its function,
 * the input and the exact result. Besides the known pairs in both directions it holds inputs
 * without a match, which must come back untouched.
 */
#include "frontend/sensors/settings/SensorOptionKeys.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace korvane::frontend::sensors;

using Translation = QString (*)(const QString&);

struct Row {
    // Plain function pointer, so one loop can run all four translations; a further function must
    // keep this signature.
    Translation translate;
    // Goes only into the failure message, to tell which direction failed.
    const char* what;
    QString in;
    QString out;
};

TEST(SensorOptionKeys, BothTablesBothWaysAndUnmatchedTextUnchanged)
{
    const std::vector<Row> rows = {
        {temperatureCompensationToSensor, "tc id", "LINEAR", "Linear"},
        {temperatureCompensationToSensor, "tc id", "NON_LINEAR", "Non-linear"},
        {temperatureCompensationToSensor, "tc id", "NONE", "None"},
        {temperatureCompensationToId, "tc sensor", "Linear", "LINEAR"},
        {temperatureCompensationToId, "tc sensor", "Non-linear", "NON_LINEAR"},
        {temperatureCompensationToId, "tc sensor", "None", "NONE"},
        {salinityAdjustToSensor, "sal id", "OFF", "off"},
        {salinityAdjustToSensor, "sal id", "MAN", "man"},
        {salinityAdjustToSensor, "sal id", "AUTO", "auto"},
        {salinityAdjustToId, "sal sensor", "off", "OFF"},
        {salinityAdjustToId, "sal sensor", "man", "MAN"},
        {salinityAdjustToId, "sal sensor", "auto", "AUTO"},
        // Other case, blanks, empty, the other table's value: returned as given.
        {temperatureCompensationToSensor, "tc id", "linear", "linear"},
        {temperatureCompensationToId, "tc sensor", "LINEAR", "LINEAR"},
        {temperatureCompensationToSensor, "tc id", " NONE", " NONE"},
        {salinityAdjustToId, "sal sensor", "auto ", "auto "},
        {salinityAdjustToSensor, "sal id", "", ""},
        {temperatureCompensationToId, "tc sensor", "", ""},
        {temperatureCompensationToId, "tc sensor", "off", "off"},
        {salinityAdjustToSensor, "sal id", "LINEAR", "LINEAR"},
        {salinityAdjustToId, "sal sensor", "None", "None"},
    };
    for (const auto& row : rows) {
        // EXPECT, not ASSERT: one wrong row does not hide those after it. The quotes make blanks
        // visible, as in ' NONE'.
        EXPECT_EQ(row.translate(row.in), row.out) << row.what << " '" << row.in.toStdString() << "'";
    }
}

}  // namespace
