/*
 * Checks network shares from the unit texts up to the manager's calls. The first tests compare
 * generated names, units and credential texts, and let systemd's own tools judge them where
 * installed. The fixture tests run a manager on a store under the test root, then look at its
 * files, its replies and the recorded systemctl, mount and umount calls. A share's id ties these
 * together: its store directory, unit names and runtime credential file all derive from it.
 */
#include "SysgovTestRoot.h"

#include "common/CommandRun.h"
#include "networkshare/NetworkShareManager.h"
#include "utils/OS.h"
#include "utils/TextUtils.h"

#include <QStandardPaths>

#include <set>
#include <sstream>

using namespace korvane::system::ns;

namespace {
// Fixed, so that the expected unit names can be written out in full.
const std::string SHARE_ID = "aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee";

// The user name carries its domain before the slash, and the password contains '%', which must
// reach the credential file unchanged.
pns::NetowkStorageConfig shareConfig() {
    pns::NetowkStorageConfig config;
    config.set_ipaddress("10.0.0.5");
    config.set_path("/exports");
    config.set_protocol("smb");
    config.set_connectionname("Lab share");
    config.mutable_credential()->set_username("LAB/user1");
    config.mutable_credential()->set_password("s3cret%pw");
    return config;
}

// The units named by one key of a unit file ("Requires", "After"), over all its lines.
std::set<std::string> unitsOf(const std::string& unitText, const std::string& key) {
    std::set<std::string> units;
    std::istringstream lines(unitText);
    for (std::string line; std::getline(lines, line);) {
        // Matches only at the start of the line and with the '=', so a longer key with the same
        // beginning is not taken. Repeated keys add up in the set, as the two After lines of the
        // mount unit need.
        if (line.rfind(key + "=", 0) != 0) continue;
        std::istringstream names(line.substr(key.size() + 1));
        for (std::string name; names >> name;) units.insert(name);
    }
    return units;
}
}  // namespace

TEST(NsUnits, NamesTextsAndCredentials) {
    // systemd names a mount unit after its path, with '/' turned into '-'. A dash inside the id
    // would have to be escaped, so the id's dashes become underscores: /mnt/aaaaaaaa_bbbb... gives
    // mnt-aaaaaaaa_bbbb....mount.
    const NsSystemdUnits units(SHARE_ID, "/store/" + SHARE_ID);
    EXPECT_EQ(units.mountPoint, "/mnt/aaaaaaaa_bbbb_cccc_dddd_eeeeeeeeeeee");
    EXPECT_EQ(units.mountUnitName, "mnt-aaaaaaaa_bbbb_cccc_dddd_eeeeeeeeeeee.mount");
    EXPECT_EQ(units.automountUnitName, "mnt-aaaaaaaa_bbbb_cccc_dddd_eeeeeeeeeeee.automount");
    EXPECT_EQ(units.installedMountUnitPath, "/lib/systemd/system/mnt-aaaaaaaa_bbbb_cccc_dddd_eeeeeeeeeeee.mount");
    // None, one or two leading slashes in the path lead to the same address.
    for (const std::string path : {"/exports", "exports", "//exports"}) {
        EXPECT_EQ(NsAddress("10.0.0.5", path), "//10.0.0.5/exports") << path;
    }
    // systemd expands '%' in unit files, so /ex%ports has to appear as /ex%%ports for the server
    // to be asked for the right name.
    const std::string unit = GenerateMountUnitContent("10.0.0.5", "/ex%ports", units.mountPoint, "/tmp/c.auth");
    // The ids depend on the machine, so the expected text is built from the same user lookup as
    // the unit.
    const std::string owner = OS::get_loggedin_username();
    const std::string ids = std::to_string(GetUidOfUser(owner)) + ",gid=" + std::to_string(GetGidOfUser(owner));
    EXPECT_EQ(unit,
              "[Unit]\nDescription=korvane ns mount unit\nRequires=network-online.target local-fs.target\n"
              "After=network-online.service local-fs.target remote-fs.target\nAfter=network-online.target\nStartLimitIntervalSec=0\n\n[Mount]\n"
              "What=//10.0.0.5/ex%%ports\nWhere=/mnt/aaaaaaaa_bbbb_cccc_dddd_eeeeeeeeeeee\n"
              "Options=credentials=/tmp/c.auth,rw,uid=" + ids +
                  ",vers=3.0,soft,echo_interval=5,_netdev,nofail,resilienthandles,cache=none\nType=cifs\n"
                  "TimeoutSec=30\n\n[Install]\nWantedBy=multi-user.target");
    EXPECT_EQ(GenerateAutomountUnitContent(units.mountPoint),
              "[Unit]\nDescription=korvane ns automount unit\nStartLimitIntervalSec=0\n\n[Automount]\n"
              "Where=/mnt/aaaaaaaa_bbbb_cccc_dddd_eeeeeeeeeeee\nTimeoutIdleSec=3600\n\n[Install]\nWantedBy=multi-user.target");
    // An unknown user gets uid 1000 rather than an error.
    EXPECT_EQ(GetUidOfUser("korvane-no-such-user"), 1000u);

    // The name is split at the slash into domain and user; without a domain the line stays, with
    // an empty value.
    EXPECT_EQ(GenerateCredAuthContent("LAB/user1", "pw"), "username=user1\npassword=pw\ndomain=LAB\n");
    EXPECT_EQ(GenerateCredAuthContent("user1", ""), "username=user1\npassword=\ndomain=\n");
    CredAuth parsed;
    // Carriage returns are dropped, and only the first '=' separates key from value, so the
    // password p=q survives whole.
    EXPECT_TRUE(ParseCredAuthContent("username=u\r\npassword=p=q\r\ndomain=D\r\n", parsed));
    EXPECT_EQ(parsed.username, "u");
    EXPECT_EQ(parsed.password, "p=q");
    EXPECT_EQ(parsed.domain, "D");
    CredAuth onlyDomain;
    // A domain alone is not a usable credential, so parsing reports failure.
    EXPECT_FALSE(ParseCredAuthContent("domain=LAB\n", onlyDomain));
    EXPECT_TRUE(isShareId(SHARE_ID));
    // Only lower-case ids count as share ids.
    EXPECT_FALSE(isShareId("AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE"));
}

TEST(NsUnits, UnitsAreAcceptedBySystemdUnderTheirEscapedNames) {
    const std::string analyzer = QStandardPaths::findExecutable("systemd-analyze").toStdString();
    const std::string escape = QStandardPaths::findExecutable("systemd-escape").toStdString();
    if (analyzer.empty() || escape.empty()) GTEST_SKIP() << "systemd tools are not installed";
    QTemporaryDir directory;
    const NsSystemdUnits units(SHARE_ID, directory.path().toStdString());
    // systemd-escape gives the name systemd itself expects for the mount point, which the name
    // built by NsSystemdUnits must equal.
    korvane::system::CommandSpec spec{escape, {"--path", units.mountPoint}};
    EXPECT_EQ(korvane::system::runCommand(spec).firstLine + ".mount", units.mountUnitName);
    // Each stream is a temporary that closes at the end of its statement, so both files are
    // complete before systemd-analyze reads them.
    std::ofstream(units.mountUnitCopyPath) << GenerateMountUnitContent("10.0.0.5", "/exports", units.mountPoint, "/tmp/c.auth");
    std::ofstream(units.automountUnitCopyPath) << GenerateAutomountUnitContent(units.mountPoint);
    korvane::system::CommandSpec verify{analyzer, {"verify", units.mountUnitCopyPath, units.automountUnitCopyPath}};
    // The complaints of systemd-analyze go to standard error; merged, they appear in the message
    // of a failed check.
    verify.mergeStandardError = true;
    const auto result = korvane::system::runCommand(verify);
    EXPECT_TRUE(result.succeeded()) << result.output;
}

class NetworkShareTest : public SysgovTestRoot {
protected:
    std::string base() const { return rooted("/home/" + OS::get_loggedin_username() + "/.app/nsconfig"); }
    std::string shareDir(const std::string& id) const { return base() + "/ns/" + id; }
    std::string installed(const std::string& name) const { return rooted("/lib/systemd/system/" + name); }
    void SetUp() override {
        SysgovTestRoot::SetUp();
        std::filesystem::create_directories(rooted("/lib/systemd/system"));
    }
    // Uses EXPECT because gtest's ASSERT cannot stand in a function that returns a value. It
    // therefore returns even after a failed add, and the caller has to check the id.
    std::string add(NetworkShareManager& manager, const pns::NetowkStorageConfig& config) {
        pns::AddRequest request;
        *request.mutable_netowkstorageconfig() = config;
        pns::Response reply;
        manager.AddNetworkStorage(request, &reply);
        EXPECT_TRUE(reply.status().successfull()) << reply.status().error().text();
        return reply.uuid();
    }
    pns::ListReply list(NetworkShareManager& manager) {
        pns::ListReply reply;
        manager.GetNetworkStorageList({}, &reply);
        return reply;
    }
};

TEST_F(NetworkShareTest, AddEditAndRemoveWithTheirFilesAndSystemctlCalls) {
    NetworkShareManager manager;
    const std::string id = add(manager, shareConfig());
    // Stops here on a bad id, since every path below is built from it.
    ASSERT_TRUE(isShareId(id));
    const NsSystemdUnits units(id, shareDir(id));
    const std::string config = readFile(shareDir(id) + "/config.json");
    EXPECT_TRUE(contains(config, "\"connectionName\": \"Lab share\""));
    // The password may be in neither stored file in readable form: config.json has no credential
    // part at all, and cred.auth.enc does not show it.
    EXPECT_FALSE(contains(config, "credential"));
    EXPECT_FALSE(contains(config, "s3cret"));
    EXPECT_FALSE(contains(readFile(shareDir(id) + "/cred.auth.enc"), "s3cret"));
    const std::string runtime = NetworkShareManager::GetTmpfsCredFilePath(id);
    // The runtime file is the plain text that the mount reads, so it must be readable and writable
    // by its owner alone.
    EXPECT_EQ(readFile(runtime), "username=user1\npassword=s3cret%pw\ndomain=LAB\n");
    EXPECT_EQ(std::filesystem::status(runtime).permissions(), std::filesystem::perms(0600));
    EXPECT_EQ(readFile(installed(units.mountUnitName)), readFile(units.mountUnitCopyPath));
    // A unit the mount requires must also be started before it: the network is up when it mounts.
    const std::string mountUnit = readFile(installed(units.mountUnitName));
    const std::set<std::string> after = unitsOf(mountUnit, "After");
    // Without this check, an empty Requires would let the loop below pass with nothing compared.
    EXPECT_FALSE(unitsOf(mountUnit, "Requires").empty());
    for (const std::string& required : unitsOf(mountUnit, "Requires")) EXPECT_TRUE(after.count(required)) << required;
    EXPECT_TRUE(contains(readFile(units.mountUnitCopyPath), "Where=" + rooted("/mnt/" + units.escapedId)));
    // The reload comes before enable and start, because systemd must first learn of the new unit
    // files. Only the automount unit is enabled and started; it triggers the mount on first
    // access.
    EXPECT_EQ(calls("systemctl"), (std::vector<std::string>{"daemon-reload", "enable\t" + units.automountUnitName,
                                                            "start\t" + units.automountUnitName, "daemon-reload"}));
    auto shares = list(manager);
    ASSERT_EQ(shares.netowrkstorageinfo_size(), 1);
    // The list joins domain and user again and leaves the password unset, not merely empty.
    EXPECT_EQ(shares.netowrkstorageinfo(0).config().credential().username(), "LAB/user1");
    EXPECT_FALSE(shares.netowrkstorageinfo(0).config().credential().has_password());

    pns::EditRequest rename;  // only the name changes: the stored password stays
    rename.set_uuid(id);
    rename.mutable_netowkstorageconfig()->set_connectionname("Renamed");
    pns::Response renamed;
    manager.EditNetworkStorage(rename, &renamed);
    EXPECT_TRUE(renamed.status().successfull()) << renamed.status().error().text();
    EXPECT_EQ(list(manager).netowrkstorageinfo(0).config().connectionname(), "Renamed");
    EXPECT_EQ(readFile(runtime), "username=user1\npassword=s3cret%pw\ndomain=LAB\n");
    // The backup is removed once an edit has succeeded.
    EXPECT_FALSE(std::filesystem::exists(base() + "/backup/" + id));

    pns::EditRequest broken = rename;  // cannot be applied: rolled back from the backup
    // The line break would start a new section in the mount unit, so this address cannot be
    // applied.
    broken.mutable_netowkstorageconfig()->set_ipaddress("10.0.0.6\n[Install]");
    pns::Response refused;
    manager.EditNetworkStorage(broken, &refused);
    EXPECT_EQ(refused.status().error().text(), "EditNetworkStorage: failed to apply new config. uuid: " + id);
    EXPECT_EQ(refused.status().error().code(), 1);
    // The rollback restores the state after the rename, not that of the first add: the name is
    // still Renamed, the unit is installed and the credentials are back. After a failed edit the
    // backup stays.
    EXPECT_TRUE(contains(readFile(shareDir(id) + "/config.json"), "\"Renamed\""));
    EXPECT_TRUE(std::filesystem::exists(installed(units.mountUnitName)));
    EXPECT_TRUE(std::filesystem::exists(base() + "/backup/" + id));
    EXPECT_EQ(readFile(runtime), "username=user1\npassword=s3cret%pw\ndomain=LAB\n");
    EXPECT_EQ(list(manager).netowrkstorageinfo(0).config().ipaddress(), "10.0.0.5");

    // Clears the record, so that the comparison below sees only the calls of the removal.
    std::filesystem::remove(state + "/systemctl.calls");
    pns::Request remove;
    remove.set_uuid(id);
    pns::Response removed;
    manager.RemoveNetworkStorage(remove, &removed);
    EXPECT_TRUE(removed.status().successfull());
    // The automount is stopped before the mount; the other way round, an access in between could
    // mount the share again.
    EXPECT_EQ(calls("systemctl"), (std::vector<std::string>{"disable\t" + units.automountUnitName,
                                                            "stop\t" + units.automountUnitName,
                                                            "stop\t" + units.mountUnitName}));
    EXPECT_FALSE(std::filesystem::exists(shareDir(id)));
    EXPECT_FALSE(std::filesystem::exists(installed(units.mountUnitName)));
    EXPECT_FALSE(std::filesystem::exists(runtime));
    EXPECT_EQ(list(manager).netowrkstorageinfo_size(), 0);
    // A second removal is an error, not a silent success.
    pns::Response again;
    manager.RemoveNetworkStorage(remove, &again);
    EXPECT_EQ(again.status().error().text(), "NS not found. uuid: " + id);
}

TEST_F(NetworkShareTest, AddsThatCannotBeConfiguredLeaveNothing) {
    NetworkShareManager manager;
    // Three kinds of unusable server: one with shell characters, one whose line break would add a
    // What line to the unit, and one that a command would read as an option.
    for (const std::string server : {"10.0.0.5; rm -rf /", "evil\nWhat=//x/y", "-o"}) {
        pns::AddRequest request;
        *request.mutable_netowkstorageconfig() = shareConfig();
        request.mutable_netowkstorageconfig()->set_ipaddress(server);
        pns::Response reply;
        manager.AddNetworkStorage(request, &reply);
        EXPECT_EQ(reply.status().error().text(), "error while adding new NS.") << server;
    }
    pns::Response empty;
    manager.AddNetworkStorage(pns::AddRequest(), &empty);
    EXPECT_FALSE(empty.status().successfull());
    // The ns directory itself remains, but no refused add leaves an entry in it, and mount was not
    // called for any of them.
    EXPECT_TRUE(std::filesystem::is_empty(base() + "/ns"));
    EXPECT_TRUE(calls("mount").empty());
}

TEST_F(NetworkShareTest, LoadEncryptsAPlainCredentialFileAndSkipsStrangeEntries) {
    const std::string id = "12345678-1234-4234-8234-123456789abc";
    // This store still has its password in plain text, in config.json and in cred.auth. Loading
    // has to move it into cred.auth.enc and remove it from both.
    writeFile(shareDir(id) + "/config.json",
              "{\"uuid\": \"" + id + "\", \"mountpath\": \"x\", \"config\": {\"ipaddress\": \"10.0.0.7\", \"path\": "
              "\"/data\", \"connectionName\": \"Old\", \"credential\": {\"username\": \"u\", \"password\": \"old\"}}}");
    writeFile(shareDir(id) + "/cred.auth", "username=bob\npassword=pw\ndomain=LAB\n");
    const NsSystemdUnits copies(id, shareDir(id));  // the mount unit copy is missing: made at load
    writeFile(copies.automountUnitCopyPath, GenerateAutomountUnitContent(copies.mountPoint));
    writeFile(base() + "/ns/readme.txt", "x");
    std::filesystem::create_directories(base() + "/ns/not-a-uuid");
    // Capture starts before the manager is built, because the store is loaded in its constructor.
    testing::internal::CaptureStderr();
    NetworkShareManager manager;
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(contains(log, "SearchForConfiguredNs: unexpected file in NS config dir: readme.txt"));
    EXPECT_TRUE(contains(log, "SearchForConfiguredNs: unexpected file in NS config dir: not-a-uuid"));
    EXPECT_FALSE(contains(log, "password=pw"));
    EXPECT_FALSE(std::filesystem::exists(shareDir(id) + "/cred.auth"));
    EXPECT_TRUE(std::filesystem::exists(shareDir(id) + "/cred.auth.enc"));
    EXPECT_FALSE(contains(readFile(shareDir(id) + "/config.json"), "old"));
    const auto shares = list(manager);
    ASSERT_EQ(shares.netowrkstorageinfo_size(), 1) << log;
    // The user comes from cred.auth, with its domain, and not from the "u" in config.json.
    EXPECT_EQ(shares.netowrkstorageinfo(0).config().credential().username(), "LAB/bob");
    const NsSystemdUnits units(id, shareDir(id));
    EXPECT_TRUE(std::filesystem::exists(installed(units.automountUnitName)));  // recreated from the copies

    pns::Request check;
    check.set_uuid(id);
    pns::Response accessible;
    manager.IsNetworkStorageAccessible(check, &accessible);
    EXPECT_TRUE(accessible.status().successfull());
    ASSERT_EQ(calls("mount").size(), 1u);
    // Access is tested by a real mount call on a directory below korvane_ns_mount_test, followed
    // by one umount.
    EXPECT_TRUE(contains(calls("mount")[0], "-t\tcifs\t//10.0.0.7/data\t" + rooted("/tmp/korvane_ns_mount_test/")));
    EXPECT_EQ(calls("umount").size(), 1u);
    // From here on mount fails with exit code 32. The reply hides mount's own text, and the
    // temporary mount directory has to go in this case too.
    answer("mount", 32, "mount error(113): Could not connect");
    pns::Response unreachable;
    manager.IsNetworkStorageAccessible(check, &unreachable);
    EXPECT_EQ(unreachable.status().error().text(), "network share not accessible. uuid: " + id);
    EXPECT_TRUE(std::filesystem::is_empty(rooted("/tmp/korvane_ns_mount_test")));
}

TEST_F(NetworkShareTest, PlantedLinkAtTheCredentialsDirectoryIsRefused) {
    const std::string elsewhere = root + "/elsewhere";
    std::filesystem::create_directories(elsewhere);
    std::filesystem::create_directories(rooted("/tmp"));
    // The credentials directory is now a link to another place. The manager must still be built,
    // but an add fails, and nothing may be written through the link.
    std::filesystem::create_directory_symlink(elsewhere, rooted("/tmp/korvane_ns_creds"));
    testing::internal::CaptureStderr();
    NetworkShareManager manager;
    pns::AddRequest request;
    *request.mutable_netowkstorageconfig() = shareConfig();
    pns::Response reply;
    manager.AddNetworkStorage(request, &reply);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(contains(log, "LoadCache: failed to create tmpfs cred dir: "));
    EXPECT_EQ(reply.status().error().text(), "error while adding new NS.");
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
}

TEST_F(NetworkShareTest, UnusableStoreFailsTheShareCallsInsteadOfEndingTheService) {
    // A plain file at this path keeps the store's directories from being made. The constructor
    // must not throw; the calls report the failure instead.
    writeFile(base(), "a file where the store should be");
    NetworkShareManager manager;
    EXPECT_EQ(list(manager).status().error().text(), NS_STORE_UNAVAILABLE);
    pns::Response reply;
    // Even an empty request gets the store's error, so the store is checked before the request's
    // contents.
    manager.AddNetworkStorage(pns::AddRequest(), &reply);
    EXPECT_EQ(reply.status().error().text(), NS_STORE_UNAVAILABLE);
}

TEST_F(NetworkShareTest, ConnectionTestMountsOnceAndLeavesNoCredentials) {
    pns::Response reply;
    NetworkShareManager manager;
    manager.TestNetworkStorageConnection(shareConfig(), &reply);
    EXPECT_TRUE(reply.status().successfull());
    // The test mount is made once, with no second try, and reads its credentials from a file in a
    // directory of its own.
    ASSERT_EQ(calls("mount").size(), 1u);
    EXPECT_TRUE(contains(calls("mount")[0], "credentials=" + rooted("/tmp/korvane_ns_connection_test/")));
    // The credential file is gone after the test, while the directory stays, open to its owner
    // only.
    EXPECT_TRUE(std::filesystem::is_empty(rooted("/tmp/korvane_ns_connection_test")));
    EXPECT_EQ(std::filesystem::status(rooted("/tmp/korvane_ns_connection_test")).permissions(), std::filesystem::perms(0700));
}
