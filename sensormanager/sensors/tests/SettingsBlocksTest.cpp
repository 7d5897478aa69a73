/*
 * Exercises the conversions between raw settings blocks and typed settings records for five sensor
 * families: pH, ORP, Lyr, conductivity and turbidity. A block counts as configured when a marker
 * byte sits at its family's offset; the decoders fall back to defaults on a block filled with
 * 0xFF. The round trips encode a record over an existing block, decode the result and compare
 * fields, while other checks read single bits with GetWord to pin the stored layout. The cases
 * share no state, so they can run in any order.
 */
#include "VEX_Comm/SettingsBlocks.h"

#include <gtest/gtest.h>

namespace {

// Builds a zeroed block that decoders accept as configured. The marker offset belongs to the
// family and goes with its size: 8 of 32 bytes for pH and ORP, 10 of 12 for Lyr, 4 of 8 for
// turbidity.
SettingsBlock validBlock(std::size_t size, std::size_t marker, uint16_t word) {
    SettingsBlock b(size, 0x00);
    SetWord(b, 0, word);
    b[marker] = kSettingsMarker;
    return b;
}

TEST(SettingsBlocks, InvalidMarkerGivesDefaults) {
    const SettingsBlock ff(32, 0xFF);
    const auto ph = PhSettingsFromBlock(ff);
    EXPECT_TRUE(ph.isOnDefault);
    EXPECT_EQ(ph.measurementMode, 0);
    EXPECT_EQ(ph.precision, 2);
    EXPECT_EQ(ph.calIntervalInDays, 7);
    EXPECT_TRUE(OrpSettingsFromBlock(ff).isOnDefault);
    // The t90 is not a fixed default: the caller's 33.0 comes back unchanged. A mode of -1 means
    // that no mode is set, unlike pH, where the default is 0.
    const auto lyr = LyrSettingsFromBlock(SettingsBlock(12, 0xFF), false, 33.0f);
    EXPECT_TRUE(lyr.isOnDefault);
    EXPECT_EQ(lyr.measurementMode, -1);
    EXPECT_FLOAT_EQ(lyr.t90, 33.0f);
    EXPECT_EQ(lyr.calIntervalInDays, 180);
    // The device code is needed even for a block without a marker, because the default cell
    // constant depends on it: 0x3001 gives 0.475.
    const auto cond = CondSettingsFromBlock(SettingsBlock(20, 0xFF), 0x3001);
    EXPECT_TRUE(cond.isOnDefault);
    EXPECT_DOUBLE_EQ(cond.manualSetCellConstant, 0.475);
    EXPECT_DOUBLE_EQ(cond.TDSFactor, 1.0);
    EXPECT_DOUBLE_EQ(cond.compensationFactorPerKelvin, 0.02);
    EXPECT_EQ(cond.calIntervalInDays, 180);
    EXPECT_TRUE(cond.useManualSetCellConstant);
    const auto turb = turbiditySettingsFromBlock(SettingsBlock(8, 0xFF), false);
    EXPECT_TRUE(turb.isOnDefault);
    EXPECT_EQ(turb.precision, 1);
    EXPECT_EQ(turb.calIntervalInDays, 30);
}

TEST(SettingsBlocks, PhPrecisionCodesAndRoundTrip) {
    // Precision sits in bits 2 and 3 and is not stored as a plain number: 0x4 means 3 and 0x8
    // means 2. The code 0xC also decodes to 2, so decoding is not one-to-one.
    const struct { uint16_t bits; int precision; } codes[] = {{0x0, 1}, {0x4, 3}, {0x8, 2}, {0xC, 2}};
    for (const auto& c : codes)
        EXPECT_EQ(PhSettingsFromBlock(validBlock(32, 8, c.bits)).precision, c.precision) << c.bits;

    const SettingsBlock current(32, 0x00);
    const HistoryFacts history{true, false};
    for (int mode : {0, 1})
        for (int precision : {1, 2, 3})
            for (int interval : {1, 7, 365}) {
                // Covers 18 combinations, from 2 modes, 3 precisions and 3 intervals.
                PhSettingsRecord r{false, mode, precision, interval};
                const auto block = PhSettingsToBlock(current, r, history);
                const auto back = PhSettingsFromBlock(block);
                EXPECT_FALSE(back.isOnDefault);
                EXPECT_EQ(back.measurementMode, mode);
                EXPECT_EQ(back.precision, precision);
                EXPECT_EQ(back.calIntervalInDays, interval);
                // Encoding must be idempotent: the same record and history written over their own
                // output may not alter a single byte.
                EXPECT_EQ(PhSettingsToBlock(block, r, history), block) << "unchanged record, unchanged block";
            }
}

TEST(SettingsBlocks, PhHistoryBits) {
    const SettingsBlock current(32, 0x00);
    PhSettingsRecord r{false, 0, 2, 7};
    // Bit 8 follows the first history flag. Bit 6 is clear only when the first flag is true and
    // the second false, so an empty history leaves bit 6 set.
    struct { HistoryFacts h; bool bit8, bit6; } cases[] = {
        {{false, false}, false, true}, {{true, false}, true, false}, {{true, true}, true, true}};
    for (const auto& c : cases) {
        // The history bits must come out the same whether or not the record is on default, since
        // they describe the probe's past and not the chosen settings.
        for (bool onDefault : {false, true}) {
            r.isOnDefault = onDefault;
            const uint16_t w = GetWord(PhSettingsToBlock(current, r, c.h), 0);
            EXPECT_EQ((w >> 8) & 1, c.bit8 ? 1 : 0);
            EXPECT_EQ((w >> 6) & 1, c.bit6 ? 1 : 0);
        }
    }
    r.isOnDefault = true;
    const auto block = PhSettingsToBlock(current, r, {true, true});
    // A default pH record is stored by leaving out the marker, so the block decodes as default
    // again, yet word 0 still carries the history bits.
    EXPECT_NE(block[8], kSettingsMarker);
    EXPECT_EQ(block[4], 0xFF);
}

TEST(SettingsBlocks, OrpRoundTrip) {
    for (int mode : {0, 1}) {
        // Starting from an erased block shows that the encoder writes the marker itself; otherwise
        // isOnDefault would come back true.
        const auto back = OrpSettingsFromBlock(OrpSettingsToBlock(SettingsBlock(32, 0xFF), {false, mode}));
        EXPECT_FALSE(back.isOnDefault);
        EXPECT_EQ(back.measurementMode, mode);
    }
    // ORP defaults wipe the block completely, including the mode and marker that were there
    // before. Unlike pH, no history bits survive.
    EXPECT_EQ(OrpSettingsToBlock(validBlock(32, 8, 1), {true, 1}), SettingsBlock(32, 0xFF));
}

TEST(SettingsBlocks, LyrRoundTripAndModeCodes) {
    // The low two bits hold the mode: 1 decodes to 1 and 2 to 0, while both 0 and 3 decode to -1.
    EXPECT_EQ(LyrSettingsFromBlock(validBlock(12, 10, 0), false, 0).measurementMode, -1);
    EXPECT_EQ(LyrSettingsFromBlock(validBlock(12, 10, 1), false, 0).measurementMode, 1);
    EXPECT_EQ(LyrSettingsFromBlock(validBlock(12, 10, 2), false, 0).measurementMode, 0);
    EXPECT_EQ(LyrSettingsFromBlock(validBlock(12, 10, 3), false, 0).measurementMode, -1);
    // The not-normalised bit counts only for a BOD probe in saturation mode.
    EXPECT_TRUE(LyrSettingsFromBlock(validBlock(12, 10, 0x101), true, 0).saturationNotNormalized);
    EXPECT_FALSE(LyrSettingsFromBlock(validBlock(12, 10, 0x101), false, 0).saturationNotNormalized);
    // 0x102 is bit 8 together with mode code 2, which decodes to mode 0, so the flag is ignored
    // even for a BOD probe.
    EXPECT_FALSE(LyrSettingsFromBlock(validBlock(12, 10, 0x102), true, 0).saturationNotNormalized);

    for (bool bod : {false, true})
        for (int mode : {-1, 0, 1})
            for (int salinityCode : {0, 1, 2}) {
                LyrSettingsRecord r;
                r.isOnDefault = false;
                r.measurementMode = mode;
                // Set only where the decoder will report it; a flag set in another combination
                // would not survive the round trip and the comparison below would fail.
                r.saturationNotNormalized = bod && mode == 1;
                // The two booleans span three states: 0 is no adjustment, 1 adjusts without the
                // sensor, 2 adjusts from the sensor.
                r.salinityAdjust = salinityCode != 0;
                r.salinityFromSensor = salinityCode == 2;
                r.salinity = 12.3;
                r.calIntervalInDays = 90;
                r.t90 = 20.0f;
                const auto back = LyrSettingsFromBlock(LyrSettingsToBlock(SettingsBlock(12, 0xFF), r, bod), bod, 20.0f);
                EXPECT_FALSE(back.isOnDefault);
                EXPECT_EQ(back.measurementMode, mode);
                EXPECT_EQ(back.saturationNotNormalized, r.saturationNotNormalized);
                EXPECT_EQ(back.salinityAdjust, r.salinityAdjust);
                EXPECT_EQ(back.salinityFromSensor, r.salinityFromSensor);
                EXPECT_DOUBLE_EQ(back.salinity, 12.3);
                EXPECT_EQ(back.calIntervalInDays, 90);
            }
    // A negative salinity ends up as 0 in the word at offset 4 instead of wrapping to a large
    // unsigned value.
    LyrSettingsRecord negative;
    negative.isOnDefault = false;
    negative.salinity = -4;
    EXPECT_EQ(GetWord(LyrSettingsToBlock(SettingsBlock(12, 0), negative, false), 4), 0);
}

TEST(SettingsBlocks, ConductivityDefaultsByDeviceCode) {
    struct { uint16_t code; bool small; double inUse, manual, def, maxK, minK; } cases[] = {
        {0x3185, true, 0.100, 0.100, 0.100, 0.110, 0.090},  // small cell: manual follows the one in use
        {0x3785, true, 0.100, 0.100, 0.100, 0.110, 0.090},
        {0x31B1, false, 0.469, 0.469, 0.469, 0.500, 0.450},
        {0x32B1, false, 0.469, 0.469, 0.469, 0.500, 0.450},
        {0x3001, false, 0.475, 0.475, 0.475, 0.500, 0.450},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsSmallCellConductivity(c.code), c.small) << std::hex << c.code;
        // The block has no marker, so the constants and limits checked here come from the device
        // code alone.
        const auto r = CondSettingsFromBlock(SettingsBlock(20, 0xFF), c.code);
        EXPECT_EQ(r.automaticCalibSupported, !c.small);
        EXPECT_DOUBLE_EQ(r.manualSetCellConstant, c.manual) << std::hex << c.code;
        EXPECT_DOUBLE_EQ(r.defaultCellConstant, c.def);
        EXPECT_DOUBLE_EQ(r.maxCellConstant, c.maxK);
        EXPECT_DOUBLE_EQ(r.minCellConstant, c.minK);
        EXPECT_EQ(r.enTempCompensation, 2) << "the factory image compensates non-linearly, as the store's defaults";
    }
    const auto image = ConductivityDefaultImage(0x3001);
    EXPECT_EQ(GetWord(image, 2), 150);
    EXPECT_EQ(GetWord(image, 12), 100);
    EXPECT_EQ(GetWord(image, 14), 2000);
    EXPECT_EQ(image[18], kSettingsMarker);
}

TEST(SettingsBlocks, ConductivityRoundTrip) {
    // Runs 96 combinations: 2 device codes, 4 modes, 3 compensation kinds, 2 reference
    // temperatures and both manual settings.
    for (uint16_t code : {uint16_t(0x3001), uint16_t(0x3185)})
        for (int mode : {0, 1, 2, 3})
            for (int comp : {0, 2, 4})
                for (int ref : {20, 25})
                    for (bool manual : {false, true}) {
                        CondSettingsRecord r;
                        r.isOnDefault = false;
                        r.measurementMode = mode;
                        r.enTempCompensation = comp;
                        r.referenceTemp = ref;
                        // The fractions must survive storage almost exactly. A step of 0.001, for
                        // example, would turn 0.0195 into 0.019 or 0.020 and fail the comparison
                        // below.
                        r.compensationFactorPerKelvin = 0.0195;
                        r.useManualSetCellConstant = manual;
                        r.manualSetCellConstant = 0.482;
                        r.TDSFactor = 0.65;
                        r.calIntervalInDays = 30;
                        const auto block = CondSettingsToBlock(SettingsBlock(20, 0xFF), r, code, true);
                        EXPECT_EQ((GetWord(block, 0) >> 12) & 1, 1);
                        // Bits 10 and 11 must read 0 although the starting block has every bit
                        // set.
                        EXPECT_EQ((GetWord(block, 0) >> 10) & 3, 0);
                        const auto back = CondSettingsFromBlock(block, code);
                        EXPECT_FALSE(back.isOnDefault);
                        EXPECT_EQ(back.measurementMode, mode);
                        EXPECT_EQ(back.enTempCompensation, comp);
                        EXPECT_EQ(back.referenceTemp, ref);
                        EXPECT_DOUBLE_EQ(back.compensationFactorPerKelvin, 0.0195);
                        EXPECT_DOUBLE_EQ(back.TDSFactor, 0.65);
                        // The manual constant is kept even when the record does not use it, so
                        // switching automatic calibration on does not lose the value.
                        EXPECT_DOUBLE_EQ(back.manualSetCellConstant, 0.482);
                        EXPECT_EQ(back.calIntervalInDays, 30);
                        // A small cell has no automatic calibration: it always uses the manual constant.
                        EXPECT_EQ(back.useManualSetCellConstant, code == 0x3185 ? true : manual);
                    }
}

TEST(SettingsBlocks, TurbidityCodecs) {
    // Words are stored low byte first: 0x1E 0x00 at offset 2 is the 30-day interval.
    EXPECT_EQ(defaultTurbidityBlock(), (SettingsBlock{0x54, 0x00, 0x1E, 0x00, 0xA5, 0xFF, 0xFF, 0xFF}));
    const auto def = turbiditySettingsFromBlock(defaultTurbidityBlock(), true);
    EXPECT_TRUE(def.isOnDefault);
    EXPECT_EQ(def.measurementMode, 0);
    EXPECT_EQ(def.precision, 1);

    // The last three bytes differ from the 0xFF of the default block, so finding them after
    // encoding proves they were carried over from the block that was read.
    const SettingsBlock read{0x54, 0x00, 0x1E, 0x00, 0xA5, 0x12, 0x34, 0x56};
    for (int mode : {0, 1})
        for (int precision : {0, 1})
            for (int interval : {30, 60}) {
                TurbiditySettingsRecord r{false, mode, precision, true, interval};
                const auto block = turbiditySettingsToBlock(read, true, r);
                EXPECT_EQ(block[5], 0x12);
                EXPECT_EQ(block[7], 0x56);
                const auto back = turbiditySettingsFromBlock(block, true);
                EXPECT_EQ(back.measurementMode, mode);
                EXPECT_EQ(back.precision, precision);
                EXPECT_EQ(back.calIntervalInDays, interval);
                // The record says it is not on default, but the decoder judges by content: mode 0,
                // precision 1 and 30 days read back as default despite the valid marker.
                EXPECT_EQ(back.isOnDefault, mode == 0 && precision == 1 && interval == 30);
            }
    // With the fourth field false, the record's precision of 0 is not written. The word 0x54 has
    // bits 2 and 4 set, and both must remain.
    TurbiditySettingsRecord noPrecision{false, 1, 0, false, 30};
    EXPECT_EQ(GetWord(turbiditySettingsToBlock(read, true, noPrecision), 0) & 0x14, 0x14) << "precision bits kept";
    // The default flag outranks the other fields: mode 1, precision 0 and 99 days are discarded
    // and the block reads back as default.
    TurbiditySettingsRecord onDefault{true, 1, 0, true, 99};
    const auto back = turbiditySettingsFromBlock(turbiditySettingsToBlock(validBlock(8, 4, 0x1), true, onDefault), true);
    EXPECT_TRUE(back.isOnDefault);

    // Bits 6 and 7 change as a pair: 0x54 starts with only bit 6 set, and a last argument of true
    // turns 0x40 into 0x80.
    EXPECT_EQ(GetWord(turbidityCalibratedInMenuBlock(read, true, true), 0) & 0xC0, 0x80);
    // With a last argument of false, both bits end up set, here starting from 0x80.
    EXPECT_EQ(GetWord(turbidityCalibratedInMenuBlock(validBlock(8, 4, 0x80), true, false), 0) & 0xC0, 0xC0);
    // When the second argument is false the given block is ignored: its byte 2 is 0, yet the
    // result holds 0x1E.
    EXPECT_EQ(turbidityCalibratedInMenuBlock(SettingsBlock(8, 0), false, true)[2], 0x1E) << "base is the default block";
}

}  // namespace
