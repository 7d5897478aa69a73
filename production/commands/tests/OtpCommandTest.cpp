/*
 * Checks that the OTP command tidies the typed challenge, passes it to the platform script and
 * returns the code without letting it reach a log. The expected code is computed here from the
 * same key that the fixture writes to the secret file, so a wrong normalisation changes the digits
 * and fails the comparison. The recorded script arguments reveal the output path, which lets the
 * test check both its place and its removal. Refused arguments get a test of their own, since it
 * ends by asserting that no script call and no temporary file exist.
 */
#include <Poco/HMACEngine.h>
#include <Poco/SHA2Engine.h>

#include <cstdio>

#include "CommandsFixture.h"
#include "LogbookParser.h"

namespace {

// HMACEngine takes the block and digest sizes, in bytes, as compile-time constants of its engine
// type and default-constructs that engine, which for SHA2Engine means SHA-256.
struct Sha256Engine : Poco::SHA2Engine {
    enum { BLOCK_SIZE = 64, DIGEST_SIZE = 32 };
};

// The code the platform script derives: HMAC-SHA-256 of serial ":" challenge, first four bytes, mod 10^6.
std::string expectedCode(const std::string& key, const std::string& serial, const std::string& challenge) {
    Poco::HMACEngine<Sha256Engine> hmac(key);
    hmac.update(serial + ":" + challenge);
    const Poco::DigestEngine::Digest& mac = hmac.digest();
    // The first byte is the most significant. It is widened before the shift because a promoted
    // int could overflow at 24 bits. Bytes 1, 2, 3, 4 give 16909060, hence the code 909060.
    const std::uint32_t head = (std::uint32_t{mac[0]} << 24) | (mac[1] << 16) | (mac[2] << 8) | mac[3];
    char code[8];
    // Leading zeros belong to the code: a remainder of 42 becomes 000042.
    std::snprintf(code, sizeof code, "%06u", head % 1000000u);
    return code;
}

class OtpCommand : public CommandsFixture {
protected:
    const std::string key = "s3cret-key";
    void SetUp() override {
        CommandsFixture::SetUp();
        write("/etc/kvn_hotp_secret/kvn_hotp_secret.key", key);
    }
    std::string scriptArguments() const {
        // An empty string stands for a script that was never called, since back() must not be used
        // on an empty list.
        const auto lines = calls("kvn_sys_hotp_gen_otp.sh");
        return lines.empty() ? std::string() : lines.back();
    }
};

const char* const kChallengeRule =
    "Challenge must be 12 hexadecimal characters or a service-mode code SM-<12 hex> (spaces/hyphens ignored).";

}  // namespace

TEST_F(OtpCommand, ChallengesAreNormalisedAndTheCodeStaysOutOfTheLogs) {
    // Separators go and letters become upper case, while the SM prefix gets its hyphen back even
    // when it was typed without one.
    const std::vector<std::pair<std::string, std::string>> accepted = {
        {"0a1b-2c3d 4e5f", "0A1B2C3D4E5F"},
        {"sm-0a1b-2c3d-4e5f", "SM-0A1B2C3D4E5F"},
        {"SM0a1b2c3d4e5f", "SM-0A1B2C3D4E5F"},
    };
    for (const auto& [typed, normalised] : accepted) {
        // The code covers the normalised challenge, including the SM- prefix, not the text as
        // typed.
        const std::string code = expectedCode(key, "KVN123", normalised);
        EXPECT_EQ(outcome({"GENERATE_OTP", "KVN123", QString::fromStdString(typed)}), (Outcome{"SUCCESSFUL", code}))
            << typed;
        const std::string arguments = scriptArguments();
        // Recorded arguments are joined by tabs, so the text after the last tab is the output
        // path. Only its beginning is known in advance, which is why it is taken from the call.
        const std::string output = arguments.substr(arguments.rfind('\t') + 1);
        EXPECT_EQ(arguments, "KVN123\t" + normalised + "\t" + root() + "/etc/kvn_hotp_secret/kvn_hotp_secret.key\t" + output);
        EXPECT_EQ(output.rfind(root() + "/tmp/kvn_endtest_otp-", 0), 0u) << output;
        // The directory holding the output file is checked, not just the file, so nothing of the
        // run may remain.
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(QString::fromStdString(output)).path())) << "removed after the run";

        const auto line = korvane::tools::prod::ParseLogbookLine(logbookLines().back());
        const auto out = std::find_if(line.extra.begin(), line.extra.end(), [](auto& f) { return f.first == "out"; });
        ASSERT_NE(out, line.extra.end());
        EXPECT_EQ(out->second, "***");
        QFile log(QString::fromStdString(homeDir() + "/korvane-korvane-factoryprobe.log"));
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        EXPECT_FALSE(log.readAll().contains(QByteArray::fromStdString(code))) << "the code reaches no log";
    }
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(calls("sudo").back().rfind(root() + "/programs/kvn_sys_hotp_gen_otp.sh\tKVN123\t", 0), 0u)
        << "the script runs through sudo";
}

TEST_F(OtpCommand, RefusedArgumentsStartNothing) {
    // The rows sit just outside the limits: 65 characters against 64 for the serial, 11 and 13
    // digits against 12 for the challenge. G and X are not hexadecimal, and a tab is not among the
    // ignored separators.
    const std::vector<std::pair<QStringList, std::string>> refused = {
        {{"GENERATE_OTP", "KVN123"}, "Expected exactly two arguments <serial> <challenge>."},
        {{"GENERATE_OTP", "a", "b", "c"}, "Expected exactly two arguments <serial> <challenge>."},
        {{"GENERATE_OTP", QString(65, 'A'), "0A1B2C3D4E5F"}, "Serial number must be 1-64 letters or digits."},
        {{"GENERATE_OTP", "", "0A1B2C3D4E5F"}, "Serial number must be 1-64 letters or digits."},
        {{"GENERATE_OTP", "KVN-1", "0A1B2C3D4E5F"}, "Serial number must be 1-64 letters or digits."},
        {{"GENERATE_OTP", "KVN1", "0A1B2C3D4E5"}, kChallengeRule},
        {{"GENERATE_OTP", "KVN1", "0A1B2C3D4E5F0"}, kChallengeRule},
        {{"GENERATE_OTP", "KVN1", "0A1B2C3D4E5G"}, kChallengeRule},
        {{"GENERATE_OTP", "KVN1", "0A1B\t2C3D4E5F"}, kChallengeRule},
        {{"GENERATE_OTP", "KVN1", "SM-0A1B2C3D4EXF"}, kChallengeRule},
    };
    for (const auto& [arguments, error] : refused) {
        EXPECT_EQ(outcome(arguments), (Outcome{"ERROR", error})) << arguments.join(' ').toStdString();
    }
    // The arguments below are valid, so the missing secret is the only reason left to refuse.
    QFile::remove(QString::fromStdString(root() + "/etc/kvn_hotp_secret/kvn_hotp_secret.key"));
    EXPECT_EQ(outcome({"GENERATE_OTP", "KVN1", "0A1B2C3D4E5F"}),
              (Outcome{"ERROR",
                       "OTP generation is not available on this device (/usr/bin/kvn_sys_hotp_gen_otp.sh or its secret "
                       "missing)."}));
    EXPECT_TRUE(calls("kvn_sys_hotp_gen_otp.sh").empty());
    EXPECT_TRUE(QDir(QString::fromStdString(root() + "/tmp")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST_F(OtpCommand, ScriptFailures) {
    // An exit code of 0 is not enough for success; the output file must be there as well.
    answer("kvn_sys_hotp_gen_otp.sh", "exit", "0");  // ends before writing the file
    EXPECT_EQ(outcome({"GENERATE_OTP", "KVN1", "0A1B2C3D4E5F"}), (Outcome{"ERROR", "Failed to read the generated OTP."}));
    answer("kvn_sys_hotp_gen_otp.sh", "exit", "4");
    EXPECT_EQ(outcome({"GENERATE_OTP", "KVN1", "0A1B2C3D4E5F"}), (Outcome{"ERROR", "OTP generation failed (exit code: 4)."}));
    // Taking the exit answer away leaves the hang answer to decide the next run.
    std::filesystem::remove(state() + "/kvn_sys_hotp_gen_otp.sh.exit");
    answer("kvn_sys_hotp_gen_otp.sh", "hang", "");
    EXPECT_EQ(outcome({"GENERATE_OTP", "KVN1", "0A1B2C3D4E5F"}),
              (Outcome{"ERROR", "/usr/bin/kvn_sys_hotp_gen_otp.sh timed out."}));
}
