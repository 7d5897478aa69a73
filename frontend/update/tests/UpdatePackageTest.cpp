/*
 * Checks the image information parser, the loading and validation of update packages, and the cpio
 * reader against well-formed and damaged input. Most package tests build an archive with the
 * factory, load it, prepare it, which extracts the image, and compare the validator's verdict as
 * text. The fixture shares two key pairs across the suite, while every test gets its own root,
 * holding the installed public key, and its own directory for packages. KORVANE_ROOT points the
 * key lookup at that root, so it must be set before validation.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "UpdatePackageFactory.h"
#include "frontend/update/CpioArchive.h"
#include "frontend/update/FsCpioUpdateImage.h"
#include "frontend/update/UpdatePackageValidator.h"

using namespace korvane;
using namespace korvane::updatetest;
namespace fs = std::filesystem;

namespace {

// Hands text straight to parseImageInfo() without a package, so the preparation steps have nothing
// to do.
class TestInfo : public UpdateImageInfo {
public:
    explicit TestInfo(const std::string& text) : UpdateImageInfo("test") { setRawText(text); }
    bool prepare() override { return true; }
    bool undoPrepare() override { return true; }
};

// Must keep its first character "{" and last character "}", and contain img.swu once: the tests
// below cut and replace at these places.
const std::string kGoodInfo = R"({"Name":"N","Version":"1.0","ReleaseDate":"2026-01-02","ImageFileName":"img.swu",
 "ImageHandler":"swupdate","Hashes":"h","ImageSize":"10","CodeName":"C","TargetHardware":"T"})";

// Drops the closing brace, appends the tail and closes the object again, so a tail has to begin
// with a comma.
std::string withTail(const std::string& tail) { return kGoodInfo.substr(0, kGoodInfo.size() - 1) + tail + "}"; }

class UpdatePackages : public ::testing::Test {
protected:
    // Both pairs must exist before the first SetUp(), which installs the public half of keys. The
    // public half of otherKeys is never installed, so its signatures are well formed but must not
    // match.
    static void SetUpTestSuite() {
        keyDir = makeTempDir("update-keys");
        keys = std::make_unique<SigningKeys>(keyDir);
        otherKeys = std::make_unique<SigningKeys>(makeTempDir("update-other-keys"));
    }
    static void TearDownTestSuite() {
        // The directories are asked from the key objects, so they have to be removed before the
        // pointers are reset.
        fs::remove_all(keys->directory());
        fs::remove_all(otherKeys->directory());
        keys.reset();
        otherKeys.reset();
    }
    void SetUp() override {
        root = makeTempDir("update-root");
        stick = makeTempDir("update-stick");
        keys->install(root);
        // The variable belongs to the whole process; the last argument replaces a value that is
        // already set. TearDown() unsets it so that no later test sees a removed root.
        setenv("KORVANE_ROOT", root.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("KORVANE_ROOT");
        fs::remove_all(root);
        fs::remove_all(stick);
    }
    // A package as the storage scan builds it.
    std::shared_ptr<UpdatePackage> load(const std::string& path) {
        // The information is prepared first because it names the archive member that holds the
        // image. The image itself is not extracted until the package is prepared, which lets a
        // test change things between the two steps. A null result means the image information
        // could not be prepared.
        auto info = std::make_shared<FsCpioUpdateImageInfo>(path, path, "imageInfo.json");
        if (!info->prepare()) return nullptr;
        auto image = std::make_shared<FsCpioUpdateImage>(path, path, info->imageFileName());
        return std::make_shared<UpdatePackage>(path, image, info);
    }
    // Folds the stages into one string, so an expectation shows how far a package got: "not
    // loaded" from the image information, "not prepared" from the extraction, and otherwise
    // "valid" or the validator's own reason.
    std::string verdict(const std::string& path) {
        auto package = load(path);
        if (!package) return "not loaded";
        if (!package->prepare()) return "not prepared";
        UpdatePackageValidator validator(package);
        return validator.validate() ? "valid" : validator.errorText();
    }

    static inline std::string keyDir;
    static inline std::unique_ptr<SigningKeys> keys;
    static inline std::unique_ptr<SigningKeys> otherKeys;
    std::string root;
    std::string stick;
};

}  // namespace

TEST(ImageInfoReader, ReadsRequiredKeysAndRefusesWhatIsNotAnImageInfo) {
    struct Case {
        std::string text;
        bool ok;
        std::string errorText;
    };
    const std::vector<Case> cases = {
        {"", false, "JSON parse error: 1"},
        {"{} {}", false, "JSON parse error: 2"},
        {std::string(1000000, '[') + std::string(1000000, ']'), false, "JSON parse error: 16"},  // too deep
        {"[1, 2]", false, "JSON parse error: Required key(s) not found"},
        {"\"text\"", false, "JSON parse error: Required key(s) not found"},
        {withTail(R"(,"Extra":1)"), true, ""},
        {R"({"Name":"N","Version":"1.0","ReleaseDate":"d","ImageFileName":"img","ImageHandler":"swupdate",
            "Hashes":"h","ImageSize":1048576,"CodeName":"C","TargetHardware":"T"})",
         false, "JSON parse error: Required key(s) not found"},
        {std::string(kGoodInfo).replace(kGoodInfo.find("img.swu"), 7, "../x"), false, "Invalid ImageFileName"},
        {std::string(kGoodInfo).replace(kGoodInfo.find("img.swu"), 7, "/etc/x"), false, "Invalid ImageFileName"},
        {std::string(kGoodInfo).replace(kGoodInfo.find("img.swu"), 7, "*"), false, "Invalid ImageFileName"},
        {std::string(kGoodInfo).replace(kGoodInfo.find("img.swu"), 7, ".."), false, "Invalid ImageFileName"},
        {std::string(kGoodInfo).replace(kGoodInfo.find("img.swu"), 7, "a\\u0001b"), false, "Invalid ImageFileName"},
        {kGoodInfo + std::string("\0garbage", 8), true, ""},
    };
    for (const auto& c : cases) {
        TestInfo info(c.text);
        // Keeps failure messages short; one of the texts is two million characters long.
        const std::string shown = c.text.substr(0, 80);
        EXPECT_EQ(info.parseImageInfo(), c.ok) << shown;
        EXPECT_EQ(info.hasError(), !c.ok) << shown;
        EXPECT_EQ(info.errorText(), c.errorText) << shown;
    }
}

TEST(ImageInfoReader, KeepsFieldsReadBeforeAMissingKeyAndTakesFirstDuplicates) {
    // TargetHardware is the one key left out. Parsing fails, yet the fields that were read before
    // it keep their values.
    TestInfo missing(R"({"Name":"N","Version":"1.0","ReleaseDate":"d","ImageFileName":"img","ImageHandler":"h",
        "Hashes":"x","ImageSize":"1","CodeName":"C"})");
    EXPECT_FALSE(missing.parseImageInfo());
    EXPECT_EQ(missing.name(), "N");
    EXPECT_EQ(missing.codeName(), "C");
    EXPECT_EQ(missing.targetHardware(), "");

    // Splices two Version members in front of the good text without its opening brace. The object
    // then has three of them, first, second and 1.0, and the first one counts.
    TestInfo twice(R"({"Version":"first","Version":"second",)" + kGoodInfo.substr(1));
    ASSERT_TRUE(twice.parseImageInfo());
    EXPECT_EQ(twice.version(), "first");
}

TEST(ImageInfoReader, MetaDataArrayPairsWithLaterValuesAndOddElementsSkipped) {
    // The objects of the array merge into one map: a later "a" replaces 1 with 2, while b stays
    // from the first object. The bare 7 and the number under n are skipped without an error.
    TestInfo array(withTail(R"(,"MetaData":[{"a":"1","b":"x"},7,{"a":"2","n":3}])"));
    ASSERT_TRUE(array.parseImageInfo());
    EXPECT_EQ(array.metaData(), (std::map<std::string, std::string>{{"a", "2"}, {"b", "x"}}));
    // An object in place of the array is no parse error either; it just yields no pairs.
    TestInfo object(withTail(R"(,"MetaData":{"a":"1"})"));
    ASSERT_TRUE(object.parseImageInfo());
    EXPECT_TRUE(object.metaData().empty());
}

TEST(UpdateArtifacts, TwoArtifactsOfOneIdHaveDifferentUuids) {
    // Both artifacts get the id "test" from TestInfo, so the UUID cannot be derived from the id
    // alone. 36 is the length of the usual text form, 32 hex digits and four hyphens.
    TestInfo first("{}"), second("{}");
    EXPECT_NE(first.uuid(), second.uuid());
    EXPECT_EQ(first.uuid().size(), 36u);
}

TEST_F(UpdatePackages, DigestMatchesTheToolsAndUpperCaseOrAnotherDateIsRefused) {
    EXPECT_EQ(UpdatePackageValidator::imageDigest("1.0", "2026", (fs::path(stick) / "missing").string()), "");
    writeFile(stick + "/empty", "");
    // The hashed text is the version 1.0, the date 2026, no image bytes and the size 0, joined to
    // 1.020260.
    EXPECT_EQ(UpdatePackageValidator::imageDigest("1.0", "2026", stick + "/empty"), sha256Hex("1.02026" "0"));

    PackageSpec empty;
    empty.image = "";
    EXPECT_EQ(verdict(makePackage(stick, "empty.kupdate", empty, keys.get())), "valid");

    PackageSpec upper;
    std::string digest = toolHashes(upper.version, upper.releaseDate, upper.image);
    // The same digest in capitals is refused, so the comparison is case-sensitive. The cast is
    // needed because toupper() is undefined for negative char values.
    for (char& c : digest) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    upper.hashes = digest;
    EXPECT_EQ(verdict(makePackage(stick, "upper.kupdate", upper, keys.get())), "Hashes do not match");

    PackageSpec otherDate;
    // The digest is right for 2020-01-01, while the information still says 2026-12-01. The package
    // is properly signed, so only the digest can reveal the difference.
    otherDate.hashes = toolHashes(otherDate.version, "2020-01-01", otherDate.image);
    EXPECT_EQ(verdict(makePackage(stick, "date.kupdate", otherDate, keys.get())), "Hashes do not match");

    PackageSpec noHashes;
    noHashes.hashes = "";
    EXPECT_EQ(verdict(makePackage(stick, "nohash.kupdate", noHashes, keys.get())), "Image info has no hashes");
}

TEST_F(UpdatePackages, SignatureBindsTheExactImageInfoToTheInstalledKey) {
    const std::string good = makePackage(stick, "good.kupdate", PackageSpec{}, keys.get());
    EXPECT_EQ(verdict(good), "valid");

    PackageSpec otherInfo;
    // Turning sign off leaves the signature out even though a key is passed below.
    otherInfo.sign = false;
    EXPECT_EQ(verdict(makePackage(stick, "unsigned.kupdate", otherInfo, keys.get())), "Package signature is missing");
    EXPECT_EQ(verdict(makePackage(stick, "other.kupdate", PackageSpec{}, otherKeys.get())),
              "Package signature does not match");

    // The info re-hashed for another image, under the signature of the first.
    const std::string scratch = makeTempDir("resign");
    PackageSpec original;
    // Signs the information of the original image. The swapped package gets fresh hashes for its
    // own image, so its digest is correct and nothing but the signature stands against it.
    const std::string signature =
        signBytes(*keys, imageInfoText(original, toolHashes(original.version, original.releaseDate, original.image)),
                  scratch);
    PackageSpec swapped;
    swapped.image = std::string(1000, 'X');
    swapped.sign = false;
    // The old signature goes in as a leading member. With sign left on, makePackage() would
    // overwrite it with a matching one.
    swapped.leadingMembers = {{"imageInfo.json.sig", signature}};
    EXPECT_EQ(verdict(makePackage(stick, "swapped.kupdate", swapped, keys.get())), "Package signature does not match");
    fs::remove_all(scratch);

    // The package that was valid above is refused once the key is gone, which shows that the key
    // is looked up at each validation and not kept from the first.
    fs::remove_all(root + "/usr/share/korvane/update");
    EXPECT_EQ(verdict(good), "Update signing key not available");
}

// The signed size must be the extracted image's, and the archive holds nothing but the image
// information, its signature and the image.
TEST_F(UpdatePackages, SignedSizeAndTheListOfMembersAreChecked) {
    PackageSpec spec;
    const std::string hashes = toolHashes(spec.version, spec.releaseDate, spec.image);
    const std::string right = imageInfoText(spec, hashes);
    // Must match the spacing of imageInfoText() and the 1000 bytes of the default image. The
    // assertion below catches a mismatch before replace() would throw on a position that was not
    // found.
    const std::string sizeField = "\"ImageSize\": \"1000\"";
    ASSERT_NE(right.find(sizeField), std::string::npos);
    // 999 is a proper number that differs from the 1000 extracted bytes; the other values are not
    // plain decimal numbers and get a different reason.
    const std::pair<std::string, std::string> sizes[] = {
        {"\"ImageSize\": \"999\"", "Image size does not match"},
        {"\"ImageSize\": \"01000x\"", "Image info has no valid image size"},
        {"\"ImageSize\": \"-1000\"", "Image info has no valid image size"},
        {"\"ImageSize\": \"\"", "Image info has no valid image size"},
    };
    int n = 0;
    for (const auto& [field, reason] : sizes) {
        PackageSpec wrong = spec;
        // makePackage() signs the altered text, and the hashes in it stay right for the image, so
        // the size is the only thing wrong.
        wrong.infoText = std::string(right).replace(right.find(sizeField), sizeField.size(), field);
        EXPECT_EQ(verdict(makePackage(stick, "size" + std::to_string(n++) + ".kupdate", wrong, keys.get())), reason)
            << field;
    }

    PackageSpec extra = spec;
    extra.leadingMembers = {{"notes.txt", "extra"}};
    EXPECT_EQ(verdict(makePackage(stick, "extra.kupdate", extra, keys.get())),
              "Package holds an unexpected member: notes.txt");

    // A failed preparation keeps its reason on the image.
    PackageSpec absent = spec;
    absent.imageFileName = "absent.swu";
    const std::string absentPath = makePackage(stick, "absent.kupdate", absent, keys.get());
    auto package = load(absentPath);
    ASSERT_TRUE(package);
    // The image information has been read by now, but the image has not. Removing the archive here
    // makes the extraction fail, and the reason is expected on the image object.
    fs::remove(absentPath);
    EXPECT_FALSE(package->prepare());
    EXPECT_EQ(package->image()->errorText(), "Package does not hold the image as one regular file: absent.swu");
}

// scripts/make-update-package.sh, as a development run prints it, makes what the validator takes.
TEST_F(UpdatePackages, ThePackingScriptsPackagesVerify) {
    const std::string image = stick + "/rootfs.swu";
    // The quote and the backslash in the image, like the quotes in the name below, would break a
    // script that passes them on without proper quoting or JSON escaping.
    writeFile(image, std::string(3000, 'r') + "\"\\ end");
    const std::string script = std::string(KORVANE_SOURCE_DIR) + "/scripts/make-update-package.sh";
    for (const auto& [key, expected] : {std::pair{keys.get(), "valid"}, {otherKeys.get(), "Package signature does not match"}}) {
        // Nothing here creates the "made" directory, so the script has to. Both runs must succeed;
        // the key decides only what the validator says afterwards.
        const std::string package = stick + "/made/" + (key == keys.get() ? "own" : "other") + ".kupdate";
        ASSERT_TRUE(shell("bash '" + script + "' --key '" + key->privateKey() + "' --image '" + image + "' --out '" +
                          package + "' --name 'Dev \"quoted\" image' --version 3.0.1 >/dev/null"));
        EXPECT_EQ(verdict(package), expected) << package;
    }
    // This run names a .tar output and gives neither name nor version; the script has to end with
    // a non-zero status.
    EXPECT_FALSE(shell("bash '" + script + "' --key '" + keys->privateKey() + "' --image '" + image + "' --out '" +
                       stick + "/wrong.tar' 2>/dev/null"));
}

TEST_F(UpdatePackages, ValidatorReportsErrorBeforeUnavailability) {
    auto package = load(makePackage(stick, "a.kupdate", PackageSpec{}, keys.get()));
    ASSERT_TRUE(package && package->prepare());
    package->setAvailable(false);
    UpdatePackageValidator unavailable(package);
    EXPECT_FALSE(unavailable.validate());
    EXPECT_EQ(unavailable.errorText(), "Image info or image is not available");
    package->imageInfo()->setError("broken");
    // The package is still unavailable here, so both conditions hold at once and the error must be
    // the one reported.
    UpdatePackageValidator broken(package);
    EXPECT_FALSE(broken.validate());
    EXPECT_EQ(broken.errorText(), "Image info or image has error");
}

TEST_F(UpdatePackages, ImageInfoMustLieInTheHeadAndPreparationIsUndone) {
    PackageSpec late;
    // The padding alone fills the head, and its own header comes on top, so imageInfo.json starts
    // behind the first kHeadBytes bytes and is not found.
    late.leadingMembers = {{"padding.bin", std::string(CpioExtractor::kHeadBytes, 'p')}};
    const std::string latePath = makePackage(stick, "late.kupdate", late, keys.get());
    EXPECT_EQ(load(latePath), nullptr);

    PackageSpec big;
    // The archive is larger than the head, but the image information comes before the image and
    // still lies inside it, so loading works.
    big.image = std::string(2 * CpioExtractor::kHeadBytes, 'b');
    const std::string bigPath = makePackage(stick, "big.kupdate", big, keys.get());
    auto package = load(bigPath);
    ASSERT_NE(package, nullptr) << "a complete head is enough for the image information";
    EXPECT_EQ(package->imageInfo()->name(), "Bench OS");
    ASSERT_TRUE(package->prepare());
    // Taken before undoPrepare() so that the directory can be checked after its removal.
    const std::string imageFile = package->image()->filePath();
    EXPECT_EQ(fs::file_size(imageFile), big.image.size());
    // The extraction directory must be open to its owner alone, with no permission for group or
    // others.
    EXPECT_EQ(fs::status(fs::path(imageFile).parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_TRUE(package->prepare()) << "prepared twice";
    EXPECT_TRUE(package->undoPrepare());
    // Undoing removes the whole directory, not just the image file in it.
    EXPECT_FALSE(fs::exists(fs::path(imageFile).parent_path()));
    EXPECT_FALSE(package->isPrepared());
    EXPECT_EQ(package->image()->filePath(), imageFile) << "the path stays until the next preparation";
}

TEST_F(UpdatePackages, HostileMembersTouchNothingOutsideTheirDirectory) {
    const std::string outside = makeTempDir("update-outside");
    // The one file outside that the archives below aim at, by absolute name or as a link target;
    // its content and its directory are compared at the end.
    writeFile(outside + "/victim", "untouched");
    PackageSpec spec;
    const std::string info = imageInfoText(spec, toolHashes(spec.version, spec.releaseDate, spec.image));
    const std::string scratch = makeTempDir("hostile");
    const std::string signature = signBytes(*keys, info, scratch);

    // Traversal names and an absolute one beside a good image information.
    writeFile(stick + "/names.kupdate",
              newcArchive({{"../victim", "overwritten"}, {outside + "/victim", "overwritten"},
                           {"imageInfo.json", info}, {"imageInfo.json.sig", signature},
                           {"rootfs.swu", spec.image}}));
    // The good information and signature let the package load and prepare, so it is the validator
    // that refuses it, naming the first foreign member in archive order.
    EXPECT_EQ(verdict(stick + "/names.kupdate"), "Package holds an unexpected member: ../victim");

    // The image information as a link to a file outside.
    writeFile(stick + "/infolink.kupdate",
              newcArchive({{"imageInfo.json", outside + "/victim", 0120777}, {"rootfs.swu", spec.image}}));
    // Mode 0120777 marks a symbolic link and the data is its target. The information is neither
    // read through the link nor accepted as a link.
    EXPECT_EQ(load(stick + "/infolink.kupdate"), nullptr);

    // The image as a link, then as a link followed by a file of the same name.
    writeFile(stick + "/imagelink.kupdate",
              newcArchive({{"imageInfo.json", info}, {"imageInfo.json.sig", signature},
                           {"rootfs.swu", outside + "/victim", 0120777}}));
    EXPECT_EQ(verdict(stick + "/imagelink.kupdate"), "not prepared");
    writeFile(stick + "/twice.kupdate",
              newcArchive({{"imageInfo.json", info}, {"imageInfo.json.sig", signature},
                           {"rootfs.swu", outside + "/victim", 0120777}, {"rootfs.swu", "overwritten"}}));
    // Extracting both members in turn would create the link and then write "overwritten" through
    // it into the victim, so preparation must fail.
    EXPECT_EQ(verdict(stick + "/twice.kupdate"), "not prepared");

    EXPECT_EQ(readFile(outside + "/victim"), "untouched");
    // Exactly one entry means that no new file appeared beside the victim either.
    EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()), 1);
    // This is where ../victim would land if it were resolved against the directory of the
    // packages.
    EXPECT_FALSE(fs::exists(fs::path(stick).parent_path() / "victim"));
    fs::remove_all(outside);
    fs::remove_all(scratch);
}

// Each member once, as a regular file: otherwise the package is refused with the reason, by
// the image information's preparation or by the validator.
TEST_F(UpdatePackages, LinkedOrRepeatedMembersAreRefusedWithTheirReason) {
    PackageSpec spec;
    const std::string info = imageInfoText(spec, toolHashes(spec.version, spec.releaseDate, spec.image));
    const std::string scratch = makeTempDir("repeated");
    const std::string signature = signBytes(*keys, info, scratch);
    PackageSpec other = spec;
    other.version = "9.9.9";
    // Consistent in itself, with hashes that fit version 9.9.9, but not covered by the signature.
    // It is tried both before and after the signed one, so neither a "first wins" nor a "last
    // wins" reading can pass.
    const std::string otherInfo = imageInfoText(other, toolHashes(other.version, other.releaseDate, other.image));
    const RawMember infoMember{"imageInfo.json", info};
    const RawMember signatureMember{"imageInfo.json.sig", signature};
    const RawMember imageMember{"rootfs.swu", spec.image};
    const struct {
        const char* name;
        std::vector<RawMember> members;
        std::string verdict;
    } cases[] = {
        {"information as a link", {{"imageInfo.json", "/etc/passwd", 0120777}, signatureMember, imageMember},
         "not loaded: Package does not hold the image information as one regular file: imageInfo.json"},
        {"unsigned second information", {infoMember, signatureMember, imageMember, {"imageInfo.json", otherInfo}},
         "not loaded: Package does not hold the image information as one regular file: imageInfo.json"},
        {"unsigned first information", {{"imageInfo.json", otherInfo}, infoMember, signatureMember, imageMember},
         "not loaded: Package does not hold the image information as one regular file: imageInfo.json"},
        {"signature twice", {infoMember, signatureMember, signatureMember, imageMember},
         "Package holds a member twice: imageInfo.json.sig"},
        {"signature as a link", {infoMember, {"imageInfo.json.sig", "/etc/passwd", 0120777}, imageMember},
         "Package member is not a regular file: imageInfo.json.sig"},
        {"sound", {infoMember, signatureMember, imageMember}, "valid"},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string path = stick + "/members" + std::to_string(n++) + ".kupdate";
        writeFile(path, newcArchive(c.members));
        // load() drops the information object on failure, and its error text with it, so a
        // separate probe is prepared to get the reason. Only when that works does the package go
        // through the full verdict.
        FsCpioUpdateImageInfo probe(path, path, "imageInfo.json");
        // The local variable hides the fixture's method of the same name, hence this-> in the
        // call.
        const std::string verdict =
            probe.prepare() ? this->verdict(path) : "not loaded: " + probe.errorText();
        EXPECT_EQ(verdict, c.verdict) << c.name;
    }
    fs::remove_all(scratch);
}

TEST(CpioArchiveReader, ListsMembersAndRefusesMalformedHeaders) {
    const std::string archive = newcArchive({{"a", "12345"}, {"dir", "", 040755}, {"link", "a", 0120777}});
    const auto entries = CpioArchive::listBytes(archive);
    ASSERT_TRUE(entries);
    // Three members were given; the trailer that ends the archive is not listed.
    ASSERT_EQ(entries->size(), 3u);
    EXPECT_EQ((*entries)[0].name, "a");
    EXPECT_EQ((*entries)[0].size, 5u);
    EXPECT_TRUE((*entries)[0].isRegularFile());
    EXPECT_FALSE((*entries)[1].isRegularFile());
    EXPECT_FALSE((*entries)[2].isRegularFile());

    std::string hugeName = archive;
    // Offset 94 is the name size in the first header: 6 magic characters and eleven fields of 8
    // digits. The value claims a name far beyond the end of the archive.
    hugeName.replace(94, 8, "FFFFFFFF");
    std::string hugeSize = archive;
    // Offset 54 is the file size, after 6 magic characters and six fields, and claims data that is
    // not there.
    hugeSize.replace(54, 8, "FFFFFFFF");
    std::string notHex = archive;
    // Index 20 falls into the mode field, which covers 14 to 21, so a field with one bad digit is
    // refused as a whole.
    notHex[20] = 'g';
    // Cutting at 100 ends inside the 110-byte header. Cutting at 115 leaves header and name whole,
    // up to 112, but just three of the five data bytes. The last text differs from the sound
    // archive in its magic alone.
    for (const std::string& bad : {std::string(), archive.substr(0, 100), archive.substr(0, 115), hugeName,
                                   hugeSize, notHex, std::string("070707") + archive.substr(6)}) {
        std::string error;
        EXPECT_FALSE(CpioArchive::listBytes(bad, &error));
        EXPECT_FALSE(error.empty());
    }
}
