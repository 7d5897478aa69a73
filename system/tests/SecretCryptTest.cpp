/*
 * Runs secrets through SystemServiceManager's encryption and decryption, with kvn_sys_crypt.sh
 * working on a temporary root. Files in the state directory decide whether a script step fails or
 * hangs, and the tests then check the reply's status, the log and the recorded script calls. One
 * test replaces the program directory with an empty one to cover a system that lacks the script.
 */
#include "SysgovTestRoot.h"

#include "systemservice/SecretCrypt.h"
#include "systemservice/SystemServiceManager.h"

#include <QByteArray>

#include <chrono>

using korvane::system_service::SystemServiceManager;
namespace ds = proto::korvane::ds;

class SecretCryptTest : public SysgovTestRoot {
protected:
    // Success or failure is read from the status inside the reply, so the tests can treat both
    // directions alike.
    ds::common::GenericStrDataResponse crypt(SystemServiceManager& manager, bool encrypt, const std::string& data) {
        ds::common::GenericStrDataRequest request;
        request.set_data(data);
        ds::common::GenericStrDataResponse reply;
        encrypt ? manager.EncryptSecret(request, &reply) : manager.DecryptSecret(request, &reply);
        return reply;
    }
    const std::string plain = "api-secret-0815";
    // Computed from plain, so it must stay declared after it.
    const std::string plainBase64 = QByteArray::fromStdString(plain).toBase64().toStdString();
};

TEST_F(SecretCryptTest, SecretRoundTripMakesTheKeyOnceAndLogsNoSecret) {
    testing::internal::CaptureStderr();
    SystemServiceManager manager;
    const auto encrypted = crypt(manager, true, plainBase64);
    ASSERT_TRUE(encrypted.status().successfull());
    EXPECT_NE(encrypted.data(), plainBase64);
    EXPECT_TRUE(std::filesystem::exists(rooted(korvane::system_service::CRYPT_KEY_FILE)));
    const auto decrypted = crypt(manager, false, encrypted.data());
    ASSERT_TRUE(decrypted.status().successfull());
    EXPECT_EQ(decrypted.data(), plainBase64);
    // Not a result of the encryption above, so decryption has to fail with an error text instead
    // of returning data.
    const auto broken = crypt(manager, false, "bm90IGEgY2lwaGVydGV4dA==");
    EXPECT_EQ(broken.status().error().text(), "decrypt failed");
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(contains(log, "EnsureCryptKey: key generated successfully."));
    EXPECT_TRUE(contains(log, "DecryptCredFile: failed. src: "));
    EXPECT_FALSE(contains(log, plain));
    EXPECT_FALSE(contains(log, plainBase64));
    int genkeys = 0;
    // rfind with position 0 matches only at the start of the line, so it tests for a prefix, and
    // each match adds 1. One encryption and two decryptions must together leave a single genkey
    // call.
    for (const std::string& call : calls("kvn_sys_crypt.sh")) genkeys += call.rfind("genkey", 0) == 0;
    EXPECT_EQ(genkeys, 1);
}

TEST_F(SecretCryptTest, FailingKeyGenerationAnswersCryptKeyUnavailable) {
    answer("kvn_sys_crypt.sh.genkey", 1, "no entropy left");
    testing::internal::CaptureStderr();
    SystemServiceManager manager;
    const auto reply = crypt(manager, true, plainBase64);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(reply.status().successfull());
    EXPECT_EQ(reply.status().error().text(), "crypt key unavailable");
    EXPECT_TRUE(contains(log, "EnsureCryptKey: genkey failed: no entropy left"));
}

TEST_F(SecretCryptTest, HangingScriptFailsAfterFifteenSeconds) {
    // With a key file already present no key has to be generated, so the encrypt step is the one
    // that hangs.
    writeFile(rooted(korvane::system_service::CRYPT_KEY_FILE), "key");
    writeFile(state + "/kvn_sys_crypt.sh.encrypt.hang", "");
    SystemServiceManager manager;
    const auto started = std::chrono::steady_clock::now();
    const auto reply = crypt(manager, true, plainBase64);
    const auto elapsed = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(reply.status().error().text(), "encrypt failed");
    // The lower bound shows that the call really waited for the timeout and did not fail early;
    // the upper one allows 5000 ms for ending the script.
    EXPECT_GE(elapsed, std::chrono::milliseconds(korvane::system_service::CRYPT_TIMEOUT_MS));
    EXPECT_LT(elapsed, std::chrono::milliseconds(korvane::system_service::CRYPT_TIMEOUT_MS + 5000));
}

TEST_F(SecretCryptTest, WithoutTheScriptEncryptionFailsAndDecryptionCopies) {
    const std::string empty = root + "/no-programs";
    std::filesystem::create_directories(empty);
    // Overrides the directory chosen in SetUp; TearDown unsets the variable, so later tests are
    // not affected.
    setenv("KORVANE_PROGRAM_DIR", empty.c_str(), 1);
    ASSERT_FALSE(korvane::system_service::IsCryptScriptAvailable());
    SystemServiceManager manager;
    EXPECT_EQ(crypt(manager, true, plainBase64).status().error().text(), "encrypt failed");
    writeFile(root + "/cred.auth", "username=u\n");
    // Without the script decryption copies the file unchanged and reports success, while
    // encryption must fail, as plain text must not be returned as if it were encrypted.
    EXPECT_TRUE(korvane::system_service::DecryptCredFile(root + "/cred.auth", root + "/copy"));
    EXPECT_EQ(readFile(root + "/copy"), "username=u\n");
}
