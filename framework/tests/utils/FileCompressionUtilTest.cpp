#include "StandIn.h"

#include "utils/FileCompressionUtil.h"
#include "utils/ProgramTable.h"

#include <QCryptographicHash>

#include <filesystem>
#include <thread>
#include <vector>

using korvane::utils::FileCompressionUtil;
using korvane::utils::ProgramTable;

namespace {

class FileCompressionUtilTest : public testing::Test {
protected:
    void TearDown() override { ProgramTable::clearStandIns(); }

    QString file(const QString& name) const { return temp.path() + "/" + name; }

    // A failed ASSERT leaves only this helper: the failure is recorded, but the calling test
    // continues.
    void write(const QString& name, const QByteArray& content) {
        QFile out(file(name));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
    }

    // The marker keeps a file that cannot be opened apart from an empty one, which some tests
    // below rely on.
    QByteArray read(const QString& name) const {
        QFile in(file(name));
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<missing>");
    }

    // Feeds the file to the hash piece by piece, so large files are compared without loading them
    // or printing their content on a mismatch.
    static QByteArray digest(const QString& path) {
        QFile in(path);
        QCryptographicHash hash(QCryptographicHash::Sha256);
        if (!in.open(QIODevice::ReadOnly) || !hash.addData(&in)) return {};
        return hash.result();
    }

    // 50 MB: blocks of zeros, each stamped with its number, so that gzip is quick but any
    // lost, doubled or reordered block changes the content.
    void writeLargeFile(const QString& name) {
        QFile out(file(name));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        QByteArray block(64 * 1024, '\0');
        // 800 blocks of 65536 bytes make 52428800 bytes, the 50 * 1024 * 1024 that the round trip
        // test checks.
        for (int number = 0; number < 800; ++number) {
            const QByteArray stamp = QByteArray::number(number);
            // Overwrites as many bytes as the number has digits, so the block keeps its size.
            // Numbers only grow, so each one covers the digits of the one before.
            block.replace(0, stamp.size(), stamp);
            ASSERT_EQ(out.write(block), block.size());
        }
    }

    QTemporaryDir temp;
};

TEST_F(FileCompressionUtilTest, RoundTripGivesTheSameBytes) {
    write("empty", "");
    // The length 27 counts the zero byte and the final 0xff. Without it the content would stop
    // before "binary".
    write("text", QByteArray("pH 7.00\nORP 220 mV\n\0binary\xff", 27));
    writeLargeFile("large");
    for (const QString name : {"empty", "text", "large"}) {
        ASSERT_TRUE(FileCompressionUtil::compressFile(file(name), file(name + ".gz"))) << name.toStdString();
        EXPECT_TRUE(QFile::exists(file(name))) << "input kept";
        // Starts after the compression, so the text searched below comes from the decompression
        // alone.
        LogCapture log;
        ASSERT_TRUE(FileCompressionUtil::decompressFile(file(name + ".gz"), file(name + ".out")));
        EXPECT_EQ(digest(file(name + ".out")), digest(file(name))) << name.toStdString();
        EXPECT_TRUE(contains(log.text(), "FileCompressionUtil::decompressFile: Successfully decompressed to " +
                                             file(name + ".out").toStdString() + " (" +
                                             std::to_string(QFileInfo(file(name)).size()) + " bytes)"));
    }
    EXPECT_EQ(QFileInfo(file("large")).size(), 50 * 1024 * 1024);
}

TEST_F(FileCompressionUtilTest, ExistingOutputIsReplaced) {
    write("in", "content");
    // Far longer than the new output. If the old content were not cut off, its tail would follow
    // the gzip data and the -t check would complain.
    write("out.gz", QByteArray(100000, 'x'));
    ASSERT_TRUE(FileCompressionUtil::compressFile(file("in"), file("out.gz")));
    ASSERT_TRUE(FileCompressionUtil::runGzip({"-t", file("out.gz")}, "test"));
    ASSERT_TRUE(FileCompressionUtil::decompressFile(file("out.gz"), file("back")));
    EXPECT_EQ(read("back"), "content");
}

TEST_F(FileCompressionUtilTest, MissingInputStartsNothingAndKeepsTheOutput) {
    RecordingStandIn gzip(temp.path(), "gzip");
    ProgramTable::setStandIn(korvane::utils::PROGRAM_GZIP, gzip.path());
    // Content that must survive: it would be gone if the output were opened before the input was
    // found missing.
    write("out", "keep");
    LogCapture log;
    EXPECT_FALSE(FileCompressionUtil::compressFile(file("missing"), file("out")));
    EXPECT_FALSE(FileCompressionUtil::decompressFile(file("missing"), file("out")));
    EXPECT_FALSE(gzip.ran());
    EXPECT_EQ(read("out"), "keep");
    EXPECT_TRUE(contains(log.text(), "FileCompressionUtil::compressFile: Input file does not exist: " +
                                         file("missing").toStdString()));
    EXPECT_TRUE(contains(log.text(), "FileCompressionUtil::decompressFile: Input file does not exist: "));
}

TEST_F(FileCompressionUtilTest, NonGzipInputFailsCleanly) {
    write("plain", "this is not gzip data\n");
    LogCapture log;
    EXPECT_FALSE(FileCompressionUtil::decompressFile(file("plain"), file("out")));
    const std::string text = log.text();
    EXPECT_TRUE(contains(text, "FileCompressionUtil::decompressFile: gzip failed with exit code 1: ")) << text;
    EXPECT_TRUE(contains(text, "gzip: " + file("plain").toStdString() + ": not in gzip format")) << text;
    EXPECT_EQ(read("plain"), "this is not gzip data\n");
    // Empty and not "<missing>": the output file has already been created when gzip rejects the
    // input, so a failed call can leave an empty file.
    EXPECT_EQ(read("out"), "");
}

TEST_F(FileCompressionUtilTest, ConvertingAFileOntoItselfIsRefused) {
    write("data", "precious");
    std::filesystem::create_symlink(file("data").toStdString(), file("link").toStdString());
    std::filesystem::create_hard_link(file("data").toStdString(), file("hard").toStdString());
    // The same file under four names: its own path, a symbolic link, a hard link and a path with
    // an extra "./". Comparing the paths as text would catch only the first, and opening any of
    // them for writing would empty the input.
    for (const QString& output : {file("data"), file("link"), file("hard"), temp.path() + "/./data"}) {
        LogCapture log;
        EXPECT_FALSE(FileCompressionUtil::compressFile(file("data"), output)) << output.toStdString();
        EXPECT_FALSE(FileCompressionUtil::decompressFile(file("data"), output)) << output.toStdString();
        EXPECT_TRUE(contains(log.text(), "Input and output are the same file"));
        EXPECT_EQ(read("data"), "precious");
    }
}

TEST_F(FileCompressionUtilTest, UnwritableOutputOrMissingGzipFailsToStart) {
    write("in", "x");
    {
        LogCapture log;
        // The folder of the output does not exist. This is reported with the same message as a
        // gzip that cannot be started.
        EXPECT_FALSE(FileCompressionUtil::compressFile(file("in"), file("no-dir/out.gz")));
        EXPECT_TRUE(contains(log.text(), "FileCompressionUtil::compressFile: Failed to start gzip process"));
    }
    EXPECT_TRUE(FileCompressionUtil::isGzipAvailable());
    // From here on the program name leads to a path where no file exists, so starting it must
    // fail.
    ProgramTable::setStandIn(korvane::utils::PROGRAM_GZIP, file("no-such-gzip").toStdString());
    EXPECT_FALSE(FileCompressionUtil::isGzipAvailable());
    LogCapture log;
    EXPECT_FALSE(FileCompressionUtil::runGzip({"-t", file("in")}, "context"));
    EXPECT_TRUE(contains(log.text(), "context: Failed to start gzip process"));
}

TEST_F(FileCompressionUtilTest, RunsOnSeveralThreadsAtOnce) {
    constexpr int THREADS = 4;
    // Each input repeats its own letter, so output mixed up between threads would show in the
    // comparison.
    for (int i = 0; i < THREADS; ++i) write(QString("in%1").arg(i), QByteArray(200000, char('a' + i)));
    // Holds int and not bool: a vector of bool packs its elements together, and threads writing
    // neighbouring ones would race.
    std::vector<int> results(THREADS, 0);
    std::vector<std::thread> threads;
    for (int i = 0; i < THREADS; ++i) {
        threads.emplace_back([this, i, &results] {
            const QString name = QString("in%1").arg(i);
            results[i] = FileCompressionUtil::compressFile(file(name), file(name + ".gz")) &&
                         FileCompressionUtil::decompressFile(file(name + ".gz"), file(name + ".out"));
        });
    }
    // Every thread must be done before the results are read, and they refer to this function's
    // local vector.
    for (std::thread& thread : threads) thread.join();
    for (int i = 0; i < THREADS; ++i) {
        EXPECT_TRUE(results[i]) << i;
        EXPECT_EQ(read(QString("in%1.out").arg(i)), QByteArray(200000, char('a' + i)));
    }
}

TEST_F(FileCompressionUtilTest, RunGzipReportsTheExitCode) {
    write("plain", "plain");
    LogCapture log;
    // The -t option only tests the file, and plain text makes gzip exit with 1. The second
    // argument becomes the prefix of the log line.
    EXPECT_FALSE(FileCompressionUtil::runGzip({"-t", file("plain")}, "check"));
    EXPECT_TRUE(contains(log.text(), "check: gzip failed with exit code 1: "));
}

}  // namespace
