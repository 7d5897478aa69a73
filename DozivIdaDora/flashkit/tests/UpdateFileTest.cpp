/*
 * Checks how UpdateFile takes in S-record images, how the bootloader's info block is decoded, and
 * how versions are parsed, formatted and found in an image. Good images come from the real
 * srec_cat through SRecordImages; damaged ones are made by editing the lines of a good image and
 * writing them back. The cases sit in tables, and the name or input of a case goes into the
 * failure message to tell which one broke.
 */
#include "BootloaderLink.h"
#include "FirmwareVersion.h"
#include "SRecord.h"
#include "SRecordImages.h"
#include "UpdateFile.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>

using korvane::flashkit::testing::firmwareBytes;
using korvane::flashkit::testing::SRecordImages;

namespace {

// Makes the record's checksum add up again after its digits were changed; a pair that is not
// hexadecimal counts as nothing, as a lenient reader would take it.
std::string withChecksum(std::string line) {
    // The checksum is the ones' complement of the low byte of the sum over the count, address and
    // data pairs. "S30508000000F2" sums 05 + 08 + 00 + 00 + 00 = 0D, and the complement is F2.
    unsigned sum = 0;
    // Starts behind the two type characters and stops before the last pair, which is the old
    // checksum.
    for (std::size_t at = 2; at + 2 < line.size(); at += 2)
        if (std::isxdigit(static_cast<unsigned char>(line[at])) && std::isxdigit(static_cast<unsigned char>(line[at + 1])))
            sum += std::stoul(line.substr(at, 2), nullptr, 16);
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02X", (~sum) & 0xFF);
    return line.substr(0, line.size() - 2) + digits;
}

}  // namespace

TEST(UpdateFile, ReadsWhatSrecCatWrites) {
    SRecordImages images;
    struct Case {
        const char* name;
        uint32_t offset;
        std::vector<std::string> options;
        // The digit after the S of the data records: addresses of 2, 3 and 4 bytes give S1, S2 and
        // S3.
        char dataType;
    };
    const Case cases[] = {
        {"s1", 0x1000, {"-address-length=2"}, '1'},
        {"s2", 0x20000, {"-address-length=3"}, '2'},
        {"s3", 0x08004000, {"-address-length=4"}, '3'},
        {"s3 start", 0x08004000, {"-address-length=4", "-execution-start-address", "0x08004000"}, '3'},
        {"crlf", 0x08004000, {"-address-length=4", "-crlf"}, '3'},
        {"short lines", 0x08004000, {"-address-length=4", "-line-length", "20"}, '3'},
        {"long lines", 0x08004000, {"-address-length=4", "-line-length", "250"}, '3'},
    };
    const auto bytes = firmwareBytes("v1.2.3", 1000);
    for (const auto& c : cases) {
        const std::string path = images.image(c.name, bytes, c.offset, c.options);
        EXPECT_EQ(images.lines(path)[1][1], c.dataType) << c.name;
        UpdateFile file;
        ASSERT_TRUE(file.open(path)) << c.name;
        EXPECT_EQ(file.lowestAddress(), c.offset) << c.name;
        // The end address is exclusive: 1000 bytes at 0x1000 end at 0x13E8.
        EXPECT_EQ(file.endAddress(), c.offset + 1000) << c.name;
    }
}

TEST(UpdateFile, RefusesDamagedFiles) {
    SRecordImages images;
    const std::string good = images.image("good", firmwareBytes("v1.2.3", 200), 0x08004000,
                                          {"-address-length=4", "-execution-start-address", "0x08004000"});
    const auto lines = images.lines(good);
    ASSERT_GE(lines.size(), 4u);
    const std::size_t last = lines.size() - 1;
    struct Case {
        const char* name;
        std::function<void(std::vector<std::string>&)> damage;
    };
    // In an S3 record the address takes characters 4 to 11 and the data starts at 12, so index 14
    // is the second data byte and index 20 the fifth. Cases that call withChecksum have a matching
    // sum, so the refusal must come from the content itself. "S4 record" needs no such call
    // because the sum leaves out the type digit.
    const Case cases[] = {
        {"flipped digit", [](auto& l) { l[1][20] = l[1][20] == '0' ? '1' : '0'; }},
        {"cut line", [](auto& l) { l[2].resize(l[2].size() - 6); }},
        {"non-hexadecimal pair", [](auto& l) { l[1] = withChecksum(l[1].replace(14, 2, "G0")); }},
        {"empty line before a bad record", [](auto& l) { l.insert(l.begin() + 2, ""); l[3][20] ^= 1; }},
        {"data after the termination", [](auto& l) { l.push_back(l[1]); }},
        {"S4 record", [](auto& l) { l[1][1] = '4'; }},
        {"lower-case s", [](auto& l) { l[1][0] = 's'; }},
        {"trailing blank", [](auto& l) { l[1] += " "; }},
        {"header and termination only", [last](auto& l) { l = {l[0], l[last]}; }},
        // An empty data record has an address but nothing to write: erasing for it would leave no firmware.
        {"empty data record only", [last](auto& l) { l = {l[0], "S30508000000F2", l[last]}; }},
        // 16 bytes at 0xFFFFFFF8 would end past the 32-bit address space (the end wrapped to 8).
        {"data past the address space", [](auto& l) { l[1] = withChecksum("S315FFFFFFF8" + std::string(32, '0') + "00"); }},
    };
    for (const auto& c : cases) {
        // Each case damages a fresh copy, so the damages do not add up.
        auto damaged = lines;
        c.damage(damaged);
        UpdateFile file;
        EXPECT_FALSE(file.open(images.write(std::string(c.name) + ".srec", damaged))) << c.name;
    }
    UpdateFile missing;
    EXPECT_FALSE(missing.open(images.directory() + "/none.srec"));
    // Empty lines and a final carriage return are no damage.
    auto spaced = lines;
    spaced.insert(spaced.begin() + 1, "");
    spaced.push_back("\r");
    UpdateFile file;
    EXPECT_TRUE(file.open(images.write("spaced.srec", spaced)));
    // An empty data record beside the data does not widen the image.
    auto withEmpty = lines;
    // Count 05 covers four address bytes and the checksum, so there is no data. The address
    // 0x08000000 lies below the image and would pull lowestAddress() down if it counted.
    withEmpty.insert(withEmpty.begin() + 1, "S30508000000F2");
    UpdateFile widened;
    ASSERT_TRUE(widened.open(images.write("with-empty.srec", withEmpty)));
    EXPECT_EQ(widened.lowestAddress(), 0x08004000u);
    EXPECT_EQ(widened.endAddress(), 0x08004000u + 200);
}

// The 256 bytes take up 0x08004000 to 0x080040FF, and the range end is exclusive like the image's.
// The second case is one byte short at the end, the third starts one byte late.
TEST(UpdateFile, FitsTheRangeExactly) {
    SRecordImages images;
    UpdateFile file;
    ASSERT_TRUE(file.open(images.image("fit", firmwareBytes("v1.0.0", 256), 0x08004000, {"-address-length=4"})));
    struct Case {
        uint32_t start, end;
        bool fits;
    };
    const Case cases[] = {
        {0x08004000, 0x08004100, true},
        {0x08004000, 0x080040FF, false},
        {0x08004001, 0x08004100, false},
        {0x08000000, 0x08040000, true},
    };
    for (const auto& c : cases) {
        // The range is set by hand in place of a bootloader's answer; the image stays loaded
        // across the cases.
        file.info.rangeStart = c.start;
        file.info.rangeEnd = c.end;
        EXPECT_EQ(file.fitsDevice(), c.fits) << std::hex << c.start << " " << c.end;
    }
    file.info = BtlInfo{0x0102, 0x08004000, 0x08040000, "STM32L4", "KORVANE-BTL"};
    // Addresses and version are printed in hexadecimal without padding, so version 0x0102 shows as
    // 0x102.
    EXPECT_EQ(file.infoText(),
              "\tBTL APP : KORVANE-BTL\n\tBTL CPU : STM32L4\n\tBTL RANGE START : 0x8004000\n"
              "\tBTL RANGE END   : 0x8040000\n\tBTL Version   : 0x102\n");
}

TEST(BootloaderInfo, LayoutEdges) {
    // 00, version, nc, "CPU", na, "AP", start, size
    std::vector<uint8_t> data{0x00, 0x02, 0x01, 0, 0, 3, 'C', 'P', 'U', 2, 'A', 'P',
                              0x00, 0x40, 0x00, 0x08, 0x00, 0xC0, 0x03, 0x00};
    // Numbers are little-endian and each name follows its length byte. The last word is a size,
    // not an end: 0x08004000 + 0x0003C000 gives the rangeEnd 0x08040000.
    BtlInfo info;
    ASSERT_TRUE(BTL_parseInfo(data.data(), data.size(), info));
    EXPECT_EQ(info.version, 0x0102u);
    EXPECT_EQ(info.cpu, "CPU");
    EXPECT_EQ(info.application, "AP");
    EXPECT_EQ(info.rangeStart, 0x08004000u);
    EXPECT_EQ(info.rangeEnd, 0x08040000u);
    // One byte less cuts the size word; five bytes end just before the length of the CPU name.
    EXPECT_FALSE(BTL_parseInfo(data.data(), data.size() - 1, info));
    EXPECT_FALSE(BTL_parseInfo(data.data(), 5, info));
    data[5] = 40;  // the CPU name runs past the data
    EXPECT_FALSE(BTL_parseInfo(data.data(), data.size(), info));
}

TEST(FirmwareVersion, ParsesAndFormats) {
    struct Case {
        const char* text;
        uint64_t value;
    };
    // Each part keeps only its low 16 bits, so 65536 becomes 0 and 65537 becomes 1 rather than
    // being refused.
    const Case cases[] = {
        {"1.2.3", makeVersion(1, 2, 3)},
        {"v1.2.3", makeVersion(1, 2, 3)},
        {"v65536.1.65537", makeVersion(0, 1, 1)},
        {"0.0.0", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(parseVersion(c.text), c.value) << c.text;
    // Exactly three numeric parts are needed; an empty part is as bad as a missing one.
    for (const char* bad : {"1.2", "1.2.3.4", "a.b.c", "", "1..3", "1.2.3."})
        EXPECT_THROW(parseVersion(bad), std::invalid_argument) << bad;
    EXPECT_EQ(formatVersion(makeVersion(1, 2, 3)), "v1.2.3");
    // The major number starts at bit 32 and the patch number fills the lowest bits.
    EXPECT_EQ(formatVersion((uint64_t{2} << 32) | 9), "v2.0.9");
}

TEST(FirmwareVersion, FoundInTheFirstTwoLines) {
    SRecordImages images;
    // The data carries "x" for a version, so a match can only come from the header line.
    const auto withHeader = images.image("header", firmwareBytes("x", 64), 0x08004000,
                                         {"-address-length=4", "-header", "fw v3.1.4 build"});
    EXPECT_EQ(versionInSRecordFile(withHeader), "v3.1.4");
    const auto inData = images.image("data", firmwareBytes("v2.0.1", 64), 0x08004000, {"-address-length=4"});
    EXPECT_EQ(versionInSRecordFile(inData), "v2.0.1");
    const auto none = images.image("none", firmwareBytes("-", 64), 0x08004000, {"-address-length=4"});
    // A well-formed image without a version gives nullopt, while a malformed record throws, so a
    // caller can tell the two apart.
    EXPECT_EQ(versionInSRecordFile(none), std::nullopt);
    EXPECT_THROW(versionInSRecordFile(images.write("short.srec", {"S00"})), std::invalid_argument);
}
