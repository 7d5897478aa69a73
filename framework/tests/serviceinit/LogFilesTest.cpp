#include "logging/CompressingFileChannel.h"
#include "logging/LogLineFormatter.h"

#include <Poco/DirectoryIterator.h>
#include <Poco/File.h>
#include <Poco/FileStream.h>
#include <Poco/InflatingStream.h>
#include <Poco/Message.h>
#include <Poco/PatternFormatter.h>
#include <Poco/Pipe.h>
#include <Poco/PipeStream.h>
#include <Poco/Process.h>
#include <Poco/StreamCopier.h>
#include <Poco/TemporaryFile.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using korvane::logging::CompressingFileChannel;
using korvane::logging::LogLineFormatter;

namespace {

const std::string PATTERN = "[%Y-%m-%d %H:%M:%S:%i %Z][%P][%J][%q]: %t";

// Poco's formatter for a pattern of ours: %J as the message parameter that carries the thread id.
std::string pocoFormatted(std::string pattern, const Poco::Message& message) {
    for (std::size_t at = pattern.find("%J"); at != std::string::npos; at = pattern.find("%J", at))
        pattern.replace(at, 2, "%[tid]");
    Poco::AutoPtr<Poco::PatternFormatter> formatter(new Poco::PatternFormatter(pattern));
    std::string text;
    formatter->format(message, text);
    return text;
}

TEST(LogLineFormatter, WritesWhatPocosPatternFormatterWrites) {
    // Epoch microseconds: the epoch, a leap day's last millisecond, a century's leap day, the
    // turn of a year and of a century that is no leap year, a time of this decade.
    const std::vector<Poco::Timestamp::TimeVal> times = {0,
                                                         1709251199999000LL,
                                                         951782400123456LL,
                                                         1735689599999999LL,
                                                         4107542400000000LL,
                                                         1798545287060000LL};
    const std::vector<std::string> patterns = {PATTERN, "%q%t", "%Y%m%d %s %t", "%[tid] %t %"};
    for (const std::string& pattern : patterns) {
        LogLineFormatter formatter(pattern);
        for (const auto time : times) {
            for (int priority = 1; priority <= 8; ++priority) {
                Poco::Message message("source", priority % 2 ? "two\nlines" : "",
                                      static_cast<Poco::Message::Priority>(priority));
                message.setTime(Poco::Timestamp(time));
                if (priority != 3) message.set(LogLineFormatter::THREAD_ID_PARAMETER, "4242");
                std::string text = "kept|";
                formatter.format(message, text);
                const std::string expected = "kept|" + pocoFormatted(pattern, message);
                EXPECT_EQ(text, expected) << pattern << " at " << time;
                // The same line from its fields, as the log writer formats it; a pattern Poco's
                // formatter has to write is refused with nothing appended.
                const std::string threadId = message.get(LogLineFormatter::THREAD_ID_PARAMETER, "");
                std::string direct = "kept|";
                if (formatter.format({message.getTime(), priority, message.getText(), threadId}, direct))
                    EXPECT_EQ(direct, expected) << pattern << " at " << time;
                else
                    EXPECT_EQ(direct, "kept|") << pattern;
            }
        }
    }
}

std::string readAll(std::istream& in) {
    std::string text;
    Poco::StreamCopier::copyToString(in, text);
    return text;
}

class CompressingFileChannelTest : public ::testing::Test {
protected:
    std::string dir = Poco::TemporaryFile::tempName();
    std::string path = dir + "/service.log";

    void SetUp() override { Poco::File(dir).createDirectories(); }
    void TearDown() override { Poco::File(dir).remove(true); }

    Poco::AutoPtr<CompressingFileChannel> channel(const std::string& rotation) {
        Poco::AutoPtr<Poco::FileChannel> file(new Poco::FileChannel);
        file->setProperty("path", path);
        file->setProperty("rotation", rotation);
        file->setProperty("archive", "timestamp");
        file->setProperty("times", "local");
        file->setProperty("compress", "false");
        file->setProperty("purgeCount", "100");
        Poco::AutoPtr<CompressingFileChannel> result(new CompressingFileChannel(file));
        result->open();
        return result;
    }

    // The archives in the order written, then the current file.
    std::vector<std::string> files() {
        std::vector<std::string> names;
        for (Poco::DirectoryIterator it(dir), end; it != end; ++it) names.push_back(it.name());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(CompressingFileChannelTest, RotatedFilesBecomeGzipArchivesThatHoldEveryLine) {
    auto log = channel("1 K");
    std::string expected;
    for (int block = 0; block < 40; ++block) {
        const std::string text = "block " + std::to_string(block) + " " + std::string(100, 'a' + block % 26);
        log->log(Poco::Message("test", text, Poco::Message::PRIO_INFORMATION));
        expected += text + "\n";
        // A rotation at most once a millisecond, as under any real rotation size.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    log->close();

    std::string written;
    int archives = 0;
    for (const std::string& name : files()) {
        if (name == "service.log") continue;
        ASSERT_EQ(name.rfind("service.log.", 0), 0u) << name;
        ASSERT_EQ(name.substr(name.size() - 3), ".gz") << name << " left uncompressed";
        Poco::FileInputStream file(dir + "/" + name);
        Poco::InflatingInputStream inflated(file, Poco::InflatingStreamBuf::STREAM_GZIP);
        written += readAll(inflated);
        ++archives;
    }
    Poco::FileInputStream current(path);
    written += readAll(current);
    EXPECT_GE(archives, 3);
    EXPECT_EQ(written, expected);
}

TEST_F(CompressingFileChannelTest, LeavesAnArchiveWhoseCompressedNameIsTaken) {
    // An archive left by an earlier run, and a compressed one of the same name that must survive.
    Poco::FileOutputStream(path + ".20260101000000000") << "old lines\n";
    Poco::FileOutputStream(path + ".20260101000000000.gz") << "kept";
    Poco::FileOutputStream(path + ".20260101000000001") << "older lines\n";
    auto log = channel("1 K");
    log->log(Poco::Message("test", std::string(1100, 'x'), Poco::Message::PRIO_INFORMATION));
    log->log(Poco::Message("test", "after", Poco::Message::PRIO_INFORMATION));
    log->close();

    Poco::FileInputStream kept(path + ".20260101000000000.gz");
    EXPECT_EQ(readAll(kept), "kept");
    EXPECT_TRUE(Poco::File(path + ".20260101000000000").exists());
    EXPECT_FALSE(Poco::File(path + ".20260101000000001").exists());
    Poco::FileInputStream file(path + ".20260101000000001.gz");
    Poco::InflatingInputStream inflated(file, Poco::InflatingStreamBuf::STREAM_GZIP);
    EXPECT_EQ(readAll(inflated), "older lines\n");
}

// Archives of every size around the compressor's block (none, one byte, one block, one block
// and a byte, several blocks) become gzip files that zcat reads back to the same bytes.
TEST_F(CompressingFileChannelTest, ArchivesOfEverySizeReadBackWholeWithZcat) {
    constexpr std::size_t BLOCK = 64 * 1024;
    const std::size_t sizes[] = {0, 1, BLOCK - 1, BLOCK, BLOCK + 1, 3 * BLOCK + 77};
    std::vector<std::string> contents;
    for (std::size_t i = 0; i < std::size(sizes); ++i) {
        std::string text;
        for (unsigned line = 0; text.size() < sizes[i]; ++line)
            text += "[2026-12-30 05:11:54:777 GMT][15191][15215][I]: restkit.res id=" + std::to_string(line * 7919u) + "\n";
        text.resize(sizes[i]);
        Poco::FileOutputStream(path + ".2026010100000000" + std::to_string(i)) << text;
        contents.push_back(text);
    }
    auto log = channel("1 K");
    log->log(Poco::Message("test", std::string(1100, 'x'), Poco::Message::PRIO_INFORMATION));
    log->log(Poco::Message("test", "after", Poco::Message::PRIO_INFORMATION));
    log->close();

    for (std::size_t i = 0; i < contents.size(); ++i) {
        SCOPED_TRACE(sizes[i]);
        const std::string archive = path + ".2026010100000000" + std::to_string(i);
        EXPECT_FALSE(Poco::File(archive).exists());
        Poco::Pipe out;
        Poco::ProcessHandle zcat = Poco::Process::launch("/bin/zcat", {archive + ".gz"}, nullptr, &out, nullptr);
        Poco::PipeInputStream stream(out);
        EXPECT_EQ(readAll(stream), contents[i]);
        EXPECT_EQ(zcat.wait(), 0);
    }
}

}  // namespace
