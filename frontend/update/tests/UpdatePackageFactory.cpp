/*
 * Builds update packages for tests by running openssl, cpio and sha256sum through the shell on
 * files staged in temporary directories, and builds raw newc bytes in memory where cpio is not
 * used. A package flows from a PackageSpec through the JSON text and its digest to a signature
 * over that exact text, then into one archive whose member order follows the staged name list. The
 * helpers hand data to the tools through files, so each file must be fully written before its
 * command runs.
 */
#include "UpdatePackageFactory.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace korvane::updatetest {

namespace {

// Quotes but does not escape: the path must hold no single quote, which would end the quoting
// early.
std::string shellQuoted(const std::string& path) { return "'" + path + "'"; }

std::string capture(const std::string& commandLine) {
    std::string output;
    if (FILE* pipe = popen(commandLine.c_str(), "r")) {
        char buffer[256];
        std::size_t count;
        while ((count = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, count);
        pclose(pipe);
    }
    return output;
}

// Escapes just the quote and the backslash, so a"b becomes "a\"b"; other characters, control
// characters included, pass through as they are.
std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Gives the fixed eight digits of a newc header field, so 1000 becomes 000003E8. Values must fit
// in 32 bits, because the buffer has room for eight digits and the terminator.
std::string hex8(std::uint64_t value) {
    char text[9];
    std::snprintf(text, sizeof text, "%08llX", static_cast<unsigned long long>(value));
    return text;
}

// Alignment is counted from the start of the archive, so the archive must begin at offset 0 of the
// string.
void pad(std::string& archive) {
    while (archive.size() % 4 != 0) archive += '\0';
}

}  // namespace

bool shell(const std::string& commandLine) { return std::system(commandLine.c_str()) == 0; }

void writeFile(const std::string& path, const std::string& bytes) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before a following shell command reads it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string makeTempDir(const std::string& prefix) {
    std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp replaces the X characters in place, so pattern holds the real directory name
    // afterwards. The caller has to remove the directory.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

SigningKeys::SigningKeys(const std::string& directory)
    : privatePem(directory + "/signing-private.pem"), publicPem(directory + "/signing-public.pem") {
    // The directory must already exist. The public key is derived from the private file, hence the
    // && between the two commands.
    if (!shell("openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out " + shellQuoted(privatePem) +
               " 2>/dev/null && openssl pkey -in " + shellQuoted(privatePem) + " -pubout -out " + shellQuoted(publicPem) +
               " 2>/dev/null"))
        throw std::runtime_error("openssl could not make a key pair");
}

std::string SigningKeys::directory() const { return fs::path(privatePem).parent_path().string(); }

void SigningKeys::install(const std::string& root) const {
    const fs::path target = fs::path(root) / "usr/share/korvane/update";
    fs::create_directories(target);
    fs::copy_file(publicPem, target / "update-signing-key.pem", fs::copy_options::overwrite_existing);
}

std::string sha256Hex(const std::string& bytes) {
    const std::string scratch = makeTempDir("sha");
    writeFile(scratch + "/data", bytes);
    const std::string line = capture("sha256sum " + shellQuoted(scratch + "/data"));
    fs::remove_all(scratch);
    // sha256sum prints 64 lower-case hex digits followed by the file name; only the digits are
    // kept.
    return line.substr(0, 64);
}

std::string toolHashes(const std::string& version, const std::string& releaseDate, const std::string& image) {
    // The parts are joined without separators, the size in decimal last: version 1.0, date 2026
    // and an empty image hash the text 1.020260.
    return sha256Hex(version + releaseDate + image + std::to_string(image.size()));
}

std::string imageInfoText(const PackageSpec& spec, const std::string& hashes) {
    // ImageSize is written as a JSON string, not a number. Spacing matters too: the signature
    // covers these bytes, and a test searches for the size field literally.
    return "{\n  \"Name\": " + jsonString(spec.name) + ",\n  \"Version\": " + jsonString(spec.version) +
           ",\n  \"ReleaseDate\": " + jsonString(spec.releaseDate) + ",\n  \"ImageFileName\": " +
           jsonString(spec.imageFileName) + ",\n  \"ImageHandler\": " + jsonString(spec.imageHandler) +
           ",\n  \"Hashes\": " + jsonString(hashes) + ",\n  \"ImageSize\": " +
           jsonString(std::to_string(spec.image.size())) + ",\n  \"CodeName\": " + jsonString(spec.codeName) +
           ",\n  \"TargetHardware\": " + jsonString(spec.targetHardware) +
           ",\n  \"MetaData\": [{\"Channel\": \"stable\"}]\n}\n";
}

std::string signBytes(const SigningKeys& keys, const std::string& bytes, const std::string& scratchDirectory) {
    // The file names are fixed, so two signings must not use one scratch directory at the same
    // time.
    const std::string input = scratchDirectory + "/to-sign";
    const std::string output = scratchDirectory + "/to-sign.sig";
    writeFile(input, bytes);
    if (!shell("openssl dgst -sha256 -sign " + shellQuoted(keys.privateKey()) + " -out " + shellQuoted(output) + " " +
               shellQuoted(input)))
        throw std::runtime_error("openssl could not sign");
    const std::string signature = readFile(output);
    fs::remove(input);
    fs::remove(output);
    return signature;
}

std::string makePackage(const std::string& directory, const std::string& fileName, const PackageSpec& spec,
                        const SigningKeys* keys) {
    const std::string stage = makeTempDir("stage");
    std::vector<std::string> names;
    // Leading members may include an imageInfo.json.sig of the caller's, but then spec.sign must
    // be false, or the file is overwritten and its name listed twice.
    for (const auto& [name, data] : spec.leadingMembers) {
        writeFile(stage + "/" + name, data);
        names.push_back(name);
    }
    const std::string hashes = spec.hashes ? *spec.hashes : toolHashes(spec.version, spec.releaseDate, spec.image);
    writeFile(stage + "/imageInfo.json", spec.infoText ? *spec.infoText : imageInfoText(spec, hashes));
    names.push_back("imageInfo.json");
    if (spec.sign && keys != nullptr) {
        // Signs the staged file itself, so a custom infoText gets a matching signature as well.
        if (!shell("openssl dgst -sha256 -sign " + shellQuoted(keys->privateKey()) + " -out " +
                   shellQuoted(stage + "/imageInfo.json.sig") + " " + shellQuoted(stage + "/imageInfo.json")))
            throw std::runtime_error("openssl could not sign");
        names.push_back("imageInfo.json.sig");
    }
    // A name that cannot be a plain file in the stage directory leaves the image out, while the
    // image information still carries that name.
    if (spec.imageFileName.find('/') == std::string::npos && !spec.imageFileName.empty() &&
        spec.imageFileName != "." && spec.imageFileName != "..") {
        writeFile(stage + "/" + spec.imageFileName, spec.image);
        names.push_back(spec.imageFileName);
    }
    std::string list;
    // cpio archives the names in this order. The list file is not named in it and so stays out of
    // the package.
    for (const auto& name : names) list += name + "\n";
    writeFile(stage + "/.list", list);
    const std::string target = directory + "/" + fileName;
    // The command changes directory first, so the target path must be absolute.
    if (!shell("cd " + shellQuoted(stage) + " && cpio -o -H newc --quiet < .list > " + shellQuoted(target)))
        throw std::runtime_error("cpio -o failed");
    fs::remove_all(stage);
    return target;
}

std::string newcArchive(const std::vector<RawMember>& members) {
    std::string archive;
    std::uint64_t inode = 1;
    auto add = [&](const std::string& name, const std::string& data, std::uint32_t mode) {
        // A header is the six magic characters and thirteen fields of eight digits, 110 bytes in
        // all. The file size therefore starts at offset 54 and the name size, which counts the
        // terminating zero, at offset 94.
        archive += "070701";
        for (std::uint64_t field : {inode++, std::uint64_t(mode), std::uint64_t(0), std::uint64_t(0),
                                    std::uint64_t(1), std::uint64_t(0), std::uint64_t(data.size()),
                                    std::uint64_t(0), std::uint64_t(0), std::uint64_t(0), std::uint64_t(0),
                                    std::uint64_t(name.size() + 1), std::uint64_t(0)})
            archive += hex8(field);
        archive += name;
        archive += '\0';
        // The name is padded so that the data starts aligned, and the data so that the next header
        // does. For a first member "a" with five bytes, the data starts at 112 and the next header
        // at 120.
        pad(archive);
        archive += data;
        pad(archive);
    };
    // Names go in unchecked and in order, so duplicates, "../" and absolute names are possible;
    // for a link mode, data is the link target.
    for (const auto& member : members) add(member.name, member.data, member.mode);
    add("TRAILER!!!", "", 0);
    while (archive.size() % 512 != 0) archive += '\0';
    return archive;
}

}  // namespace korvane::updatetest
