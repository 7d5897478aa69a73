#pragma once

#include "SRecordImages.h"
#include "SimBoardFixture.h"

#include <fstream>
#include <string>
#include <vector>

namespace korvane::flashkit::testing {

// korvane-sim with the power board and one adapter, and korvane-flashkit runs against them.
class FlashkitFixture : public dozividadora::testing::SimBoardFixture {
protected:
    static constexpr uint32_t kRangeStart = 0x08004000;

    void SetUp() override {
        SimBoardFixture::SetUp();
        startSimulator({"--adapters", "1", "--bulp-board"});
    }
    Run flashkit(const std::vector<std::string>& arguments) { return run(KORVANE_FLASHKIT_PATH, arguments); }
    // The S3 image of the bytes at the range start, as srec_cat writes it.
    std::string image(const std::string& name, const std::vector<uint8_t>& bytes) {
        return images.image(name, bytes, kRangeStart, {"-address-length=4"});
    }
    // The board's programmable range as written, from "<board> dump".
    std::vector<uint8_t> dump(const std::string& board) {
        const std::string path = dir + "/" + board.substr(0, board.find(' ')) + ".dump";
        control(board + " dump " + path);
        const std::string bytes = readFile(path);
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    }
    // The range holds the bytes at its start and erased flash after them.
    void expectFlashed(const std::string& board, const std::vector<uint8_t>& bytes) {
        const auto flash = dump(board);
        ASSERT_GE(flash.size(), bytes.size());
        EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), flash.begin())) << board;
        EXPECT_TRUE(std::all_of(flash.begin() + static_cast<std::ptrdiff_t>(bytes.size()), flash.end(),
                                [](uint8_t b) { return b == 0xFF; }))
            << board;
    }
    std::string history(const std::string& board) { return control(board + " history"); }
    static bool has(const Run& result, const std::string& text) {
        return result.output.find(text) != std::string::npos;
    }

    SRecordImages images;
};

}  // namespace korvane::flashkit::testing
