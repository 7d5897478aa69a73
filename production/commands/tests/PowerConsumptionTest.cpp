#include "CommandsFixture.h"

namespace {
// korvane-wirecli answering one line of <state>/replies per call; "exit N" ends with code N.
class PowerConsumption : public CommandsFixture {
protected:
    void SetUp() override {
        CommandsFixture::SetUp();
        const std::string script = root() + "/programs/korvane-wirecli";
        std::ofstream(script) << "#!/bin/sh\n. \"$(dirname \"$0\")/standin-lib.sh\"\nrecord korvane-wirecli \"$@\"\n"
                                 "n=$(wc -l < \"$STATE/korvane-wirecli.calls\")\n"
                                 "line=$(sed -n \"${n}p\" \"$STATE/replies\")\n"
                                 "case $line in exit*) exit ${line#exit } ;; esac\nprintf '%s\\n' \"$line\"\n";
    }
    void replies(const std::vector<std::string>& lines) const {
        std::filesystem::create_directories(state());
        // Old calls would push the line number past the start of the new series.
        std::filesystem::remove(state() + "/korvane-wirecli.calls");
        std::string all;
        for (const auto& line : lines) all += line + "\n";
        std::ofstream(state() + "/replies") << all;
    }
    // The payload is inserted as raw JSON, so the caller decides whether it is a string, a number
    // or something else.
    static std::string reading(const std::string& payload) {
        return R"({"cmd_execution_status":"SUCCESSFUL","cmd_result":"PASSED","result_any":{"payload":)" + payload +
               "}}";
    }
};
}  // namespace

TEST_F(PowerConsumption, OutliersDroppedAndFailedReadingsListed) {
    struct Case {
        QStringList arguments;
        std::vector<std::string> lines;
        std::string mean;
        std::string samples;
    };
    // A successful execution whose result is not PASSED still counts as a failed reading.
    const std::string busy = R"({"cmd_execution_status":"SUCCESSFUL","cmd_result":"BUSY","result_any":{"payload":"7"}})";
    // Five valid readings lose the lowest and the highest: 20, 30 and 40 average 30.00. Four are
    // all kept: 503 / 4 = 125.75. In the last case 1, 42, 3, 5 and 7 are valid, and 3, 5 and 7
    // average 5.00. A numeric 42.9 is cut to 42, while the string 4.2 is an error.
    const std::vector<Case> cases = {
        {{"GET_POWER_CONSUMPTION", "5"},
         {reading("\"10\""), reading("\"20\""), reading("30"), reading("\"40\""), reading("\"1000\"")},
         "30.00", "10, 20, 30, 40, 1000"},
        {{"GET_POWER_CONSUMPTION", "4"}, {reading("100"), reading("101"), reading("102"), reading("200")}, "125.75",
         "100, 101, 102, 200"},
        {{"GET_POWER_CONSUMPTION", "1"}, {reading("\"-3\"")}, "-3.00", "-3"},
        {{"GET_POWER_CONSUMPTION", "8"},
         {reading("1"), busy, reading("42.9"), "exit 2", reading("\"4.2\""), reading("3"), reading("5"),
          reading("7")},
         "5.00", "1, ERROR, 42, ERROR, ERROR, 3, 5, 7"},
    };
    for (const Case& c : cases) {
        replies(c.lines);
        const QJsonObject status = reply(c.arguments);
        EXPECT_EQ(text(status, "cmd_result"), c.mean) << c.arguments.join(' ').toStdString();
        // The list keeps the order of reading and still shows the dropped values, with ERROR in
        // the place of each failed reading.
        EXPECT_EQ(text(status, "debug_info"), c.samples) << c.arguments.join(' ').toStdString();
    }
    EXPECT_EQ(calls("sudo").back(), root() + "/programs/korvane-wirecli\t-p\t" + root() + "/dev/ttymxc0\t-c\t204");
}

TEST_F(PowerConsumption, SampleCountsAndNoValidReading) {
    // A number too large for any integer type is reported as out of range, whereas text without a
    // number is invalid.
    const std::vector<std::pair<QStringList, Outcome>> refused = {
        {{"GET_POWER_CONSUMPTION", "0"}, {"ERROR", "Number of samples must be between 1 and 1000"}},
        {{"GET_POWER_CONSUMPTION", "-3"}, {"ERROR", "Number of samples must be between 1 and 1000"}},
        {{"GET_POWER_CONSUMPTION", "1001"}, {"ERROR", "Number of samples must be between 1 and 1000"}},
        {{"GET_POWER_CONSUMPTION", "99999999999999999999"}, {"ERROR", "Number of samples must be between 1 and 1000"}},
        {{"GET_POWER_CONSUMPTION", "x"}, {"ERROR", "Invalid number of samples"}},
    };
    for (const auto& [arguments, expected] : refused) {
        EXPECT_EQ(outcome(arguments), expected) << arguments.join(' ').toStdString();
    }
    EXPECT_TRUE(calls("korvane-wirecli").empty());

    // Twelve replies are on offer, so a count of ten comes from the command and not from the
    // series running out.
    replies(std::vector<std::string>(12, reading("\"150\"")));
    EXPECT_EQ(outcome({"GET_POWER_CONSUMPTION"}), (Outcome{"SUCCESSFUL", "150.00"}));
    EXPECT_EQ(calls("korvane-wirecli").size(), 10u) << "ten readings by default";
    replies(std::vector<std::string>(12, reading("\"150\"")));
    // Digits before other text are accepted, so 12x asks for twelve readings.
    EXPECT_EQ(outcome({"GET_POWER_CONSUMPTION", "12x"}), (Outcome{"SUCCESSFUL", "150.00"}));
    EXPECT_EQ(calls("korvane-wirecli").size(), 12u);

    // Four ways to fail: an exit code, output that is not JSON, a boolean payload and a string
    // without a number. With nothing left to average, the command reports an error instead of a
    // mean.
    replies({"exit 1", "not json", reading("true"), reading("\"abc\"")});
    EXPECT_EQ(outcome({"GET_POWER_CONSUMPTION", "4"}), (Outcome{"ERROR", "No valid samples collected"}));
}
