#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
OptionMap parse(std::vector<std::string> args) {
    args.insert(args.begin(), "korvane-probelinkd");
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}
}  // namespace

TEST(CommandLine, ParsesValuesAndFlags) {
    auto a = parse({"--uartA=/dev/ttyUSB0"});
    auto b = parse({"--uartA", "/dev/ttyUSB0"});
    EXPECT_EQ(OptionValue(a, "uartA"), "/dev/ttyUSB0");
    EXPECT_EQ(a, b);
    auto dash = parse({"--uartA", "-r"});
    EXPECT_EQ(OptionValue(dash, "uartA"), "");
    EXPECT_TRUE(HasOption(dash, "r"));
    auto both = parse({"--vexA", "/dev/b", "--uartA", "/dev/a"});
    EXPECT_EQ(OptionValue(both, "uartA", "vexA"), "/dev/a");
    auto twice = parse({"--logdir", "/x", "--logdir", "/y"});
    EXPECT_EQ(OptionValue(twice, "logdir"), "/y");
    EXPECT_TRUE(parse({"bare", "-xyz"}).empty());
}

TEST(CommandLine, ShortPortListingFromTheHelpIsAccepted) {
    EXPECT_TRUE(HasOption(parse({"-lp"}), "lp", "listPorts"));
    EXPECT_TRUE(HasOption(parse({"--lp"}), "lp", "listPorts"));
    EXPECT_TRUE(HasOption(parse({"--listPorts"}), "lp", "listPorts"));
}

TEST(CommandLine, OverlongArgumentEndsParsing) {
    const auto options = parse({"-v", "-" + std::string(1000, 'x'), "-h"});
    EXPECT_TRUE(HasOption(options, "v"));
    EXPECT_FALSE(HasOption(options, "h"));
    EXPECT_TRUE(HasOption(parse({"-" + std::string(999, 'x'), "-h"}), "h"));
    // A value is not examined for its length.
    EXPECT_EQ(OptionValue(parse({"--logdir", std::string(1001, 'x')}), "logdir").size(), 1001u);
}
