/*
 * Checks the small text utilities: replacement, random texts, SHA-512 hashes, regular-expression
 * matching, file search and whole-file reading. Fixed results are compared with tables or known
 * values. Random results are tested by alphabet, length and the absence of repeats, with samples
 * large enough that a chance failure is negligible. Failure cases also compare the log, captured
 * from standard error after the successful calls.
 */
#include "StandIn.h"

#include "utils/FileReading.h"
#include "utils/RandomText.h"
#include "utils/RegexMatch.h"
#include "utils/Sha2Hash.h"
#include "utils/TextUtils.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <set>

using namespace korvane::utils;
namespace fs = std::filesystem;

namespace {

// Anchors the pattern at both ends, so that a stray character before or after the expected text
// makes the check fail.
bool allMatch(const std::string& text, const char* pattern) {
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(QString::fromStdString(text)).hasMatch();
}

TEST(TextUtilsTest, ReplaceAll) {
    // Replaced text is not searched again: "aaa" with a to aa gives exactly six letters, where a
    // search that restarted would never end. An empty replacement deletes each occurrence.
    struct Case {
        const char* text;
        const char* search;
        const char* replacement;
        const char* result;
    } cases[] = {
        {"export.csv", "{DATETIME}", "X", "export.csv"},
        {"a_{DATETIME}_b_{DATETIME}", "{DATETIME}", "20240305", "a_20240305_b_20240305"},
        {"{DATETIME}", "{DATETIME}", "<{DATETIME}>", "<{DATETIME}>"},
        {"aaa", "a", "aa", "aaaaaa"},
        {"abcabc", "abc", "", ""},
        {"", "{DATETIME}", "x", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(replaceAll(c.text, c.search, c.replacement), c.result) << c.text;
}

TEST(TextUtilsTest, PlaceholderGetsOneTimeTextEverywhere) {
    const std::string result = replacePlaceholderWithCurrentTime("{T}-{T}", "{T}", "%Y%m%d_%H%M%S");
    ASSERT_TRUE(allMatch(result, "\\d{8}_\\d{6}-\\d{8}_\\d{6}")) << result;
    // The stamp has 8 + 1 + 6 = 15 characters, so the dash sits at index 15 and the second stamp
    // starts at 16.
    EXPECT_EQ(result.substr(0, 15), result.substr(16));
}

TEST(RandomTextTest, RandomStringsUseTheirAlphabetAndLength) {
    EXPECT_EQ(generateRandomString(0, true), "");
    EXPECT_TRUE(allMatch(generateRandomString(6, true), "[0-9]{6}"));
    const std::string long_ = generateRandomString(20000, false);
    ASSERT_EQ(long_.size(), 20000u);
    EXPECT_TRUE(allMatch(long_, "[0-9A-Za-z]+"));
    // With 62 characters and 20000 draws, each one is expected about 320 times, so a missing one
    // points to the generator and not to chance.
    EXPECT_EQ(std::set<char>(long_.begin(), long_.end()).size(), 62u) << "every character is reachable";
    const std::string digits = generateRandomString(2000, true);
    EXPECT_EQ(std::set<char>(digits.begin(), digits.end()).size(), 10u);
    EXPECT_NE(generateRandomString(32, false), generateRandomString(32, false));
}

TEST(RandomTextTest, TokensAndSaltsAreFreshSecureRandomTexts) {
    std::set<std::string> tokens;
    std::set<std::string> salts;
    for (int i = 0; i < 1000; ++i) {
        const std::string token = generateRandomToken();
        // 22 characters from an alphabet of 64 can carry up to 132 bits, and the 32 hexadecimal
        // digits of a salt 128 bits.
        EXPECT_TRUE(allMatch(token, "[A-Za-z0-9_-]{22}")) << token;
        tokens.insert(token);
        const std::string salt = generateSalt();
        EXPECT_TRUE(allMatch(salt, "[0-9a-f]{32}")) << salt;
        salts.insert(salt);
    }
    // A set keeps equal texts once, so a size of 1000 means that no token was repeated.
    EXPECT_EQ(tokens.size(), 1000u);
    EXPECT_EQ(salts.size(), 1000u);
    EXPECT_EQ(secureRandomBytes(0), "");
    EXPECT_EQ(secureRandomBytes(64).size(), 64u);
}

TEST(Sha2HashTest, KnownSha512Vectors) {
    EXPECT_EQ(computeSha2Hex(""),
              "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce"
              "47d0d13c5d85f2b0ff8318d2877eec2f63b931bd47417a81a538327af927da3e");
    EXPECT_EQ(computeSha2Hex("abc"),
              "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
              "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f");
    // A million bytes fill 7812 blocks of 128 bytes with 64 left over, which exercises the path
    // across many blocks and the padding of a partial one.
    EXPECT_EQ(computeSha2Hex(std::string(1000000, 'a')),
              "e718483d0ce769644e2e42c7bc15b4638e1f98b13b2044285632a803afa973eb"
              "de0ff244877ea60a4cb0432ce577c31beb009c5c2c49aa2e4eadb217ad8cc09b");
    // The length is given because the constructor would otherwise stop at the zero byte and build
    // just "pass".
    const std::string withZero("pass\0word", 9);
    EXPECT_NE(computeSha2Hex(withZero), computeSha2Hex("pass"));
    EXPECT_EQ(computeSha2Hex(withZero), computeSha2Hex(withZero));
}

TEST(RegexMatchTest, WholeTextMatch) {
    // The match must cover the whole text, so "xabc" and "abcx" fail, and the dot does not match a
    // newline.
    struct Case {
        const char* text;
        const char* pattern;
        bool match;
    } cases[] = {
        {"abc", "abc", true},   {"xabc", "abc", false}, {"abcx", "abc", false},
        {"USB1", "USB\\d+", true}, {"", ".*", true},    {"a\nb", "a.b", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isRegexMatch(c.text, c.pattern), c.match) << c.text << " " << c.pattern;

    LogCapture log;
    // An unclosed bracket is no valid pattern; it counts as no match and is logged instead of
    // throwing.
    EXPECT_FALSE(isRegexMatch("abc", "[abc"));
    EXPECT_TRUE(contains(log.text(), "isRegexMatch: Regex error: "));
}

TEST(RegexMatchTest, FindFilesListsMatchingRegularFilesOnly) {
    QTemporaryDir temp;
    const std::string dir = temp.path().toStdString();
    for (const char* name : {"a.csv", "b.txt"}) ASSERT_TRUE(QFile(temp.path() + "/" + name).open(QIODevice::WriteOnly));
    // A directory whose name fits the pattern must not be listed, nor a fitting file one level
    // down in "sub".
    fs::create_directory(dir + "/c.csv");
    fs::create_directory(dir + "/sub");
    ASSERT_TRUE(QFile(temp.path() + "/sub/deep.csv").open(QIODevice::WriteOnly));
    // A link to a regular file is listed under the link's own name, while the dangling e.csv is
    // left out.
    fs::create_symlink(dir + "/a.csv", dir + "/d.csv");
    fs::create_symlink(dir + "/missing", dir + "/e.csv");

    std::vector<std::string> found = findFilesInDirMatchingRegex(dir, ".*\\.csv");
    // Directory entries come in no fixed order, so the list is sorted before the comparison.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{dir + "/a.csv", dir + "/d.csv"}));

    LogCapture log;
    EXPECT_TRUE(findFilesInDirMatchingRegex(dir + "/b.txt", ".*").empty());
    EXPECT_TRUE(findFilesInDirMatchingRegex(dir + "/none", ".*").empty());
    // The pattern is tried on the names in the directory, so its error is logged by isRegexMatch,
    // while the two calls above stop at the directory check.
    EXPECT_TRUE(findFilesInDirMatchingRegex(dir, "(").empty());
    const std::string text = log.text();
    EXPECT_TRUE(contains(text, "findFilesInDirMatchingRegex: Directory not found or is not a directory: " + dir + "/b.txt"));
    EXPECT_TRUE(contains(text, "isRegexMatch: Regex error: "));
}

TEST(FileReadingTest, ReadsWholeFilesByteForByte) {
    QTemporaryDir temp;
    // The length of 16 keeps the zero byte and what follows it. The line ending, the zero and the
    // byte 0xff would each show a read in text mode, one that stops at zero, or one that converts
    // the encoding.
    const QByteArray bytes("line\r\nzero\0byte\xff", 16);
    {
        QFile file(temp.path() + "/data");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // The block's end closes the files, so the buffered bytes are on disk before they are
        // read.
        ASSERT_TRUE(QFile(temp.path() + "/empty").open(QIODevice::WriteOnly));
    }
    std::string content = "old";
    EXPECT_TRUE(readFileToString((temp.path() + "/data").toStdString(), content));
    EXPECT_EQ(content, bytes.toStdString());
    // The string still holds the first file's bytes, so an empty file must replace them with
    // nothing and still count as read.
    EXPECT_TRUE(readFileToString((temp.path() + "/empty").toStdString(), content));
    EXPECT_EQ(content, "");

    // The value is copied because the setenv below may invalidate the pointer that getenv
    // returned.
    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", temp.path().toUtf8().constData(), 1);
    EXPECT_TRUE(readFileToString("~/data", content));
    setenv("HOME", savedHome.c_str(), 1);
    EXPECT_EQ(content, bytes.toStdString());

    content = "kept";
    LogCapture log;
    EXPECT_FALSE(readFileToString("", content));
    EXPECT_FALSE(readFileToString((temp.path() + "/missing").toStdString(), content));
    EXPECT_FALSE(readFileToString("~", content));
    // A failed read leaves the caller's string as it was, so earlier content survives all three
    // calls.
    EXPECT_EQ(content, "kept");
    const std::string text = log.text();
    EXPECT_TRUE(contains(text, "readFileToString: invalid request"));
    EXPECT_TRUE(contains(text, "readFileToString: Unable to open file: " + temp.path().toStdString() + "/missing"));
}

}  // namespace
