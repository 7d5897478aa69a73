/*
 * Encrypts and decrypts by running the platform's crypt script on files. EncryptCredFile and
 * DecryptCredFile work on paths, while RunSecretCrypt wraps them for bytes in memory by writing an
 * input file, running the script and reading its output file. EnsureCryptKey has to succeed before
 * the first encryption, as the script needs the key file. Behaviour without a script differs by
 * direction: encryption fails, decryption copies.
 */
#include "SecretCrypt.h"

#include "common/CommandRun.h"
#include "utils/RootPrefix.h"
#include "common/SystemPrograms.h"
#include "logging/Logger.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;
using korvane::logging::logError;
using korvane::logging::logInformation;
using korvane::logging::logWarning;

namespace korvane::system_service {

namespace {

// Looks at the path itself and does not follow a link, so a dangling symbolic link counts as
// existing. An error while looking counts as missing.
bool exists(const std::string& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

system::CommandResult runScript(const std::vector<std::string>& arguments) {
    system::CommandSpec spec;
    spec.program = system::PROGRAM_CRYPT_SCRIPT;
    spec.arguments = arguments;
    spec.timeoutMs = CRYPT_TIMEOUT_MS;
    return system::runCommand(spec);
}

// The secret itself stays off the command line; the script gets only file paths. The log likewise
// names the source path and the script's error text, not the content.
bool cryptFile(const char* operation, const char* logName, const std::string& source, const std::string& target) {
    const auto result = runScript({operation, "-p", utils::rootedPath(CRYPT_POLICY_FILE), "-i", source, "-o", target});
    if (result.succeeded()) return true;
    logError() << logName << ": failed. src: " << source << ", reason: " << result.errorText;
    return false;
}

// A directory of a unique name in the temporary location, owner-only, removed with its content
// when the object goes.
class PrivateTempDir {
public:
    PrivateTempDir() {
        std::string pattern = (fs::temp_directory_path() / "korvane-crypt-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, hence the writable buffer. On failure path stays
        // empty, which is what RunSecretCrypt tests.
        if (mkdtemp(pattern.data()) != nullptr) path = pattern;
    }
    ~PrivateTempDir() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code error;
        if (!path.empty()) fs::remove_all(path, error);
    }
    std::string path;
};

bool writeOwnerOnly(const std::string& path, const std::string& bytes) {
    // O_EXCL makes the open fail if anything already has this name, so the mode 0600 is sure to
    // apply to a new file.
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0) return false;
    std::size_t written = 0;
    // write may take less than asked: of 10 bytes the first call may store 6, and the next then
    // starts at offset 6 with 4 left.
    while (written < bytes.size()) {
        const ssize_t count = ::write(descriptor, bytes.data() + written, bytes.size() - written);
        if (count <= 0) break;
        written += static_cast<std::size_t>(count);
    }
    // close stands first so that it runs even after a short write.
    return ::close(descriptor) == 0 && written == bytes.size();
}

}  // namespace

bool IsCryptScriptAvailable() { return exists(utils::ProgramTable::resolve(system::PROGRAM_CRYPT_SCRIPT)); }

bool EnsureCryptKey() {
    if (!IsCryptScriptAvailable()) {
        logWarning() << "EnsureCryptKey: crypt script not found — skipping key generation (dev/VM environment).";
        return true;
    }
    const std::string key = utils::rootedPath(CRYPT_KEY_FILE);
    // An existing key is kept; replacing it would make data encrypted with it unreadable.
    if (exists(key)) return true;
    logInformation() << "EnsureCryptKey: key not found — generating new key.";
    const auto result = runScript({"genkey", "-k", key});
    if (!result.succeeded()) {
        logError() << "EnsureCryptKey: genkey failed: " << result.errorText;
        return false;
    }
    logInformation() << "EnsureCryptKey: key generated successfully.";
    return true;
}

// Without a script this fails instead of copying, so plain text cannot pass for an encrypted file.
bool EncryptCredFile(const std::string& source, const std::string& target) {
    if (IsCryptScriptAvailable()) return cryptFile("encrypt", "EncryptCredFile", source, target);
    logWarning() << "EncryptCredFile: crypt script not found — nothing encrypted. src: " << source;
    return false;
}

bool DecryptCredFile(const std::string& source, const std::string& target) {
    if (IsCryptScriptAvailable()) return cryptFile("decrypt", "DecryptCredFile", source, target);
    logWarning() << "DecryptCredFile: crypt script not found — reading credentials as plaintext (dev/VM environment).";
    std::error_code error;
    // Overwrites the target, so a leftover file from an earlier run does not make the copy fail.
    fs::copy_file(source, target, fs::copy_options::overwrite_existing, error);
    if (error) {
        logError() << "DecryptCredFile: fallback copy failed: " << error.message();
        return false;
    }
    return true;
}

bool RunSecretCrypt(bool encrypt, const std::string& input, std::string& output) {
    // Declared first and so destroyed last: each return below removes both files, after the result
    // stream has been closed.
    const PrivateTempDir directory;
    if (directory.path.empty()) {
        logError() << "RunSecretCrypt: could not create temp dir.";
        return false;
    }
    const std::string in = directory.path + "/in.bin";
    const std::string out = directory.path + "/out.bin";
    if (!writeOwnerOnly(in, input)) {
        logError() << "RunSecretCrypt: could not open input temp file.";
        return false;
    }
    if (!(encrypt ? EncryptCredFile(in, out) : DecryptCredFile(in, out))) return false;
    std::ifstream result(out, std::ios::binary);
    if (!result) {
        logError() << "RunSecretCrypt: could not open output temp file.";
        return false;
    }
    // The only write to output, so a failed call leaves the caller's string as it was.
    output.assign(std::istreambuf_iterator<char>(result), std::istreambuf_iterator<char>());
    return true;
}

}  // namespace korvane::system_service
