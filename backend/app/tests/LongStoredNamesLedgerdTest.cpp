// Records whose stored names are longer than the name cap (a database from before the cap holds
// them) through korvane-ledgerd on PostgreSQL: every change the screens make while keeping the
// name is stored (a method's deletion and settings, a user's lock, unlock and role, a role's
// permissions and deletion, a buffer's and a buffer set's edit and deletion); a new name over the
// cap is refused naming its field, also in a buffer import.
#include "LedgerdEnvironment.h"
#include "ListeningSockets.h"
#include "PgTestDatabase.h"
#include "ServiceProcess.h"
#include "UnaryCall.h"

#include "constants/NameLimits.h"
#include "constants/UserManagementDefaults.h"
#include "korvane_methodsetting_service.grpc.pb.h"
#include "korvane_phcalibration_service.grpc.pb.h"
#include "korvane_usermanagement_service.grpc.pb.h"
#include "serviceinit/NamedMutex.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <google/protobuf/empty.pb.h>
#include <grpcpp/create_channel.h>
#include <grpcpp/security/credentials.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

namespace {

namespace common = proto::korvane::ds::common;
namespace ms = proto::korvane::ds::methodsetting;
namespace phpb = proto::korvane::ds::phcal;
namespace um = proto::korvane::ds::usermanagement;
using RequestStatus = proto::korvane::ds::status::RequestStatus;
using Users = ::grpc::korvane::usermanagement::UserManagementService;
using Methods = ::grpc::korvane::methodsetting::MethodSettingManagement;
using Ph = ::grpc::korvane::phcalibration::PhCalibrationService;
using korvane::testsupport::unaryCall;

// Stored before the cap; a new name one byte over it.
const std::string kStoredLong(2500, 's');
// The letter differs from kStoredLong's, so a stored name and a refused one can never be equal and
// a comparison tells which of them the database holds.
const std::string kNewLong(korvane::constants::MAX_NAME_BYTES + 1, 'n');

// The whole answer text is compared with this, field name included. The number is written out here
// while kNewLong follows MAX_NAME_BYTES, so a change to the cap has to reach both.
std::string refusalOf(const std::string& field) { return "Text field \"" + field + "\" is longer than 2000 bytes"; }

common::UniqueID idOf(const std::string& uuid) {
    common::UniqueID id;
    id.set_uuid(uuid);
    return id;
}

// Gives each test its own database, home directory, running service and stubs. Tests change
// records through the stubs and reach past the service only in storeLong, which writes straight to
// the tables. The helpers that read a record ask the service for it anew on each call, so what
// they return is the state after the last change.
class LongStoredNamesOverLedgerd : public ::testing::Test {
protected:
    void SetUp() override {
        // The home directory goes into the environment and to the process below, so it is made
        // before either.
        std::filesystem::create_directories(home);
        auto env = korvane::testsupport::ledgerdEnvironment(home.string(), database.name().toStdString(),
                                                            database.server(), "0");
        // The services behind the backend are nowhere: nothing it forwards reaches this machine's.
        for (const char* name : {"KORVANE_SYSGOVD_GRPC_PORT", "KORVANE_KEYSTONED_GRPC_PORT", "KORVANE_PROBELINKD_HTTP_PORT"})
            env[name] = std::to_string(korvane::testsupport::freeLoopbackPort());
        // One korvane-ledgerd runs on a machine at a time: another test's is waited for.
        for (int i = 0; i < 3600 && korvane::serviceinit::isNamedLockHeld("korvane-ledgerd-launch"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // The wait above is bounded: 3600 rounds of 50 ms, about three minutes. After that the
        // launch is tried even if the lock is still held, and the port check below decides whether
        // it worked.
        ledgerd = std::make_unique<korvane::testsupport::ServiceProcess>(KORVANE_LEDGERD_PATH, home.string(), env);
        int port = 0;
        // Polls for up to 3000 rounds of 20 ms, about a minute. Zero means no port has been
        // reported yet; a process that has exited ends the loop at once instead of using up the
        // time.
        for (int i = 0; i < 3000 && port == 0 && ledgerd->running(); ++i) {
            port = ledgerd->reportedPort();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // A fatal failure in SetUp skips the test body, so no test runs with null stubs; TearDown
        // still runs. The service's own text is printed as the reason.
        ASSERT_NE(port, 0) << ledgerd->text();
        // One channel carries all three stubs. Creating it does not connect yet; the first call
        // does.
        auto channel = ::grpc::CreateChannel("127.0.0.1:" + std::to_string(port), ::grpc::InsecureChannelCredentials());
        users = Users::NewStub(channel);
        methods = Methods::NewStub(channel);
        ph = Ph::NewStub(channel);
    }
    void TearDown() override {
        // The process goes first, as it works in the home directory that is removed next. The
        // database is a member and outlives this call, so it is still there while the service
        // ends.
        ledgerd.reset();
        std::filesystem::remove_all(home);
    }

    // Stores kStoredLong in the column where it holds `shortName`, as a database from before the cap would.
    void storeLong(const QString& table, const QString& column, const std::string& shortName) {
        // Uses the test's own connection, because the service would refuse a name this long.
        QSqlQuery query(database.database());
        // Table and column names cannot be bound as parameters, so they are put into the text; %2
        // is filled in both places. The two values are bound.
        ASSERT_TRUE(query.prepare(QString("UPDATE %1 SET %2 = :long WHERE %2 = :short").arg(table, column)));
        query.bindValue(":long", QString::fromStdString(kStoredLong));
        query.bindValue(":short", QString::fromStdString(shortName));
        ASSERT_TRUE(query.exec()) << query.lastError().text().toStdString();
        // No matching row means a wrong table, column or short name, and the test would then go on
        // with short names and prove nothing. More than one row is fine, since a version table may
        // hold several for one item. The ASSERTs only leave this function, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_GE(query.numRowsAffected(), 1) << table.toStdString();
    }

    // The record comes packed in the reply's data, and unpacking fails when the reply holds
    // another type or nothing. The failure is recorded and an empty record returned, since a
    // function with a result cannot use ASSERT. The printed reply is cut to 300 characters because
    // the names alone run to 2500.
    ms::MethodSetting method(const std::string& id) {
        const auto reply = unaryCall(*methods, &Methods::Stub::GetASpecificMethodSetting, idOf(id));
        ms::MethodSetting stored;
        EXPECT_TRUE(reply.data().UnpackTo(&stored)) << reply.ShortDebugString().substr(0, 300);
        return stored;
    }
    um::User user(const std::string& id) {
        const auto reply = unaryCall(*users, &Users::Stub::GetASpecificUser, idOf(id));
        um::User stored;
        EXPECT_TRUE(reply.data().UnpackTo(&stored));
        return stored;
    }
    um::Role role(const std::string& id) {
        const auto reply = unaryCall(*users, &Users::Stub::GetASpecificRole, idOf(id));
        um::Role stored;
        EXPECT_TRUE(reply.data().UnpackTo(&stored));
        return stored;
    }
    // Here the reply has a typed field, so nothing is unpacked; a reply without a buffer yields an
    // empty record, whose name then fails the caller's comparison.
    phpb::PhBuffer buffer(const std::string& id) {
        return unaryCall(*ph, &Ph::Stub::GetASpecificPhBuffer, idOf(id)).buffer();
    }
    phpb::PhBufferset bufferset(const std::string& id) {
        return unaryCall(*ph, &Ph::Stub::GetASpecificPhBufferset, idOf(id)).bufferset();
    }
    // The predefined buffers, for new buffers and sets to start from.
    std::vector<phpb::PhBuffer> predefinedBuffers() {
        std::vector<phpb::PhBuffer> found;
        const auto all = unaryCall(*ph, &Ph::Stub::GetAllPhBuffers, google::protobuf::Empty());
        // The list holds ids only, so each buffer is fetched by its own call. The result keeps the
        // order of the reply, and the tests pick entries by index, so they read the list once and
        // keep it.
        for (const auto& id : all.uuids()) {
            const phpb::PhBuffer stored = buffer(id);
            if (stored.active() && stored.predefined()) found.push_back(stored);
        }
        return found;
    }
    // Asks the service by name, because a refused import gives no id by which a wrongly stored
    // buffer could be looked up.
    bool bufferNamed(const std::string& name) {
        phpb::CheckName check;
        check.set_name(name);
        return unaryCall(*ph, &Ph::Stub::CheckIfPhBufferNameExist, check).nameexist();
    }
    bool buffersetNamed(const std::string& name) {
        phpb::CheckName check;
        check.set_name(name);
        return unaryCall(*ph, &Ph::Stub::CheckIfPhBuffersetNameExist, check).nameexist();
    }

    // Declared first and so destroyed last, after the stubs and the process that use it.
    korvane::testsupport::PgTestDatabase database{"ledgerd_long_stored_names"};
    // The process id keeps test programs running at the same time out of each other's directory.
    std::filesystem::path home = std::filesystem::temp_directory_path() / ("long-names-" + std::to_string(::getpid()));
    std::unique_ptr<korvane::testsupport::ServiceProcess> ledgerd;
    std::unique_ptr<Users::Stub> users;
    std::unique_ptr<Methods::Stub> methods;
    std::unique_ptr<Ph::Stub> ph;
};

// One method, user, role, buffer and buffer set stored with names over the cap; each change is
// sent as the screens send it (the stored record re-sent with one field changed), in this order,
// so that a deletion comes last. A refused change answers the refusal; either way the stored
// name stays as it was.
TEST_F(LongStoredNamesOverLedgerd, ChangesKeepingTheNameAreStoredAndANewNameOverTheCapIsRefused) {
    // The records are created through the service with short names, which it accepts, and
    // lengthened in the tables afterwards.
    ms::MethodSetting newMethod;
    newMethod.mutable_header()->set_name("Long method");
    newMethod.mutable_header()->set_version("1");
    // The factor starts at 1 so that the later edit to 2 is a visible change. That edit is looked
    // for as text, so the spacing of the JSON matters too.
    newMethod.set_methodsetting(R"({"method_type": "OUR", "dilution_factor": 1})");
    common::ItemVersionUuidPair methodIds;
    // The new ids are packed in the extended status; unpacking them also serves as the check that
    // the creation succeeded.
    ASSERT_TRUE(unaryCall(*methods, &Methods::Stub::CreateMethodSettings, newMethod).extended_status().UnpackTo(&methodIds));
    const std::string methodId = methodIds.itemuuid();

    um::User newUser;
    // Login name and full name differ because they are lengthened separately, in two tables, and
    // are refused under two field names.
    newUser.mutable_header()->set_name("longuser");
    newUser.set_fullname("Long User");
    // Starts as administrator so that the later move to the guest role really changes something.
    newUser.mutable_role_uuid()->set_itemuuid(korvane::constants::ROLE_ADMIN_ID);
    newUser.set_password_plantext("Secret-1");
    const auto createdUser = unaryCall(*users, &Users::Stub::CreateUser, newUser);
    ASSERT_TRUE(createdUser.status().successfull()) << createdUser.ShortDebugString();
    const std::string userId = createdUser.itemversionuuidpair().itemuuid();

    um::Role newRole;
    // Created without permissions, so the technician's permissions given later cannot already be
    // there.
    newRole.mutable_header()->set_name("Long role");
    const auto createdRole = unaryCall(*users, &Users::Stub::CreateRole, newRole);
    ASSERT_TRUE(createdRole.status().successfull()) << createdRole.ShortDebugString();
    const std::string roleId = createdRole.itemversionuuidpair().itemuuid();

    const std::vector<phpb::PhBuffer> predefined = predefinedBuffers();
    // The first two become the set's members and the third replaces one of them later; the first
    // is also the pattern for the new buffer.
    ASSERT_GE(predefined.size(), 3u);
    // The copy still carries the predefined buffer's ids; the ones used from here on are those in
    // the reply.
    phpb::PhBuffer newBuffer = predefined[0];
    newBuffer.set_predefined(false);
    newBuffer.mutable_header()->set_name("Long buffer");
    const auto createdBuffer = unaryCall(*ph, &Ph::Stub::CreatePhBuffer, newBuffer);
    ASSERT_TRUE(createdBuffer.status().successfull()) << createdBuffer.ShortDebugString();
    const std::string bufferId = createdBuffer.itemversionuuidpair().itemuuid();

    phpb::PhBufferset newSet;
    newSet.mutable_header()->set_name("Long set");
    newSet.set_active(true);
    for (int i : {0, 1}) {
        auto& member = *newSet.add_bufferuuids();
        member.set_itemuuid(predefined[i].header().itemuuid());
        member.set_versionuuid(predefined[i].header().itemversionuuid());
    }
    const auto createdSet = unaryCall(*ph, &Ph::Stub::CreatePhBufferset, newSet);
    ASSERT_TRUE(createdSet.status().successfull()) << createdSet.ShortDebugString();
    const std::string setId = createdSet.itemversionuuidpair().itemuuid();

    // Comes after all the creations, as rows are found by their short names, and before the first
    // change, so that every record read for sending already has the long name. Names sit in
    // different places: a user's login name in t_user but the full name in t_user_version, and
    // buffer and set names in their version tables.
    ASSERT_NO_FATAL_FAILURE(storeLong("t_MethodSetting", "method_name", "Long method"));
    ASSERT_NO_FATAL_FAILURE(storeLong("t_user", "username", "longuser"));
    ASSERT_NO_FATAL_FAILURE(storeLong("t_user_version", "fullname", "Long User"));
    ASSERT_NO_FATAL_FAILURE(storeLong("t_role", "role_name", "Long role"));
    ASSERT_NO_FATAL_FAILURE(storeLong("t_PhBuffer_version", "name", "Long buffer"));
    ASSERT_NO_FATAL_FAILURE(storeLong("t_PhBufferset_version", "name", "Long set"));

    // Reads the record afresh for every change, so each request builds on what the earlier rows
    // stored and carries the current ids. An older copy would undo earlier changes or name an
    // outdated version. This call answers the status itself; the others wrap it.
    const auto sendMethod = [&](std::function<void(ms::MethodSetting&)> change) {
        ms::MethodSetting record = method(methodId);
        change(record);
        return unaryCall(*methods, &Methods::Stub::UpdateMethodSetting, record);
    };
    const auto sendUser = [&](std::function<void(um::User&)> change) {
        um::User record = user(userId);
        change(record);
        return unaryCall(*users, &Users::Stub::UpdateUser, record).status();
    };
    const auto sendRole = [&](std::function<void(um::Role&)> change) {
        um::Role record = role(roleId);
        change(record);
        return unaryCall(*users, &Users::Stub::UpdateRole, record).status();
    };
    const auto sendBuffer = [&](std::function<void(phpb::PhBuffer&)> change) {
        phpb::PhBuffer record = buffer(bufferId);
        change(record);
        return unaryCall(*ph, &Ph::Stub::UpdatePhBuffer, record).status();
    };
    const auto sendSet = [&](std::function<void(phpb::PhBufferset&)> change) {
        phpb::PhBufferset record = bufferset(setId);
        change(record);
        return unaryCall(*ph, &Ph::Stub::UpdatePhBufferset, record).status();
    };
    const um::Role guest = role(korvane::constants::ROLE_GUEST_ID);
    const um::Role technician = role(korvane::constants::ROLE_LAB_TECHNICIAN_ID);
    // With an empty list the permissions row would pass without any change having been stored.
    ASSERT_GT(technician.permissions_size(), 0);

    const struct {
        const char* kind;
        const char* action;
        // The three functions are called in the loop, not while the table is built, so each sees
        // what the rows before it left behind. Moving a row can break later ones: unlock means
        // something only after lock, and each kind's deletion stays last.
        std::function<RequestStatus()> send;
        std::string refusal;  // empty: stored
        // Read after sending. Rows that expect a refusal just return true here, as the unchanged
        // name is their proof.
        std::function<bool()> applied;
        // For users this is the login name in some rows and the full name in others, so both long
        // names are covered.
        std::function<std::string()> storedName;
    } cases[] = {
        {"method", "rename", [&] { return sendMethod([](auto& m) { m.mutable_header()->set_name(kNewLong); }); },
         refusalOf("header.name"), [] { return true; }, [&] { return method(methodId).header().name(); }},
        {"method", "edit its settings",
         [&] { return sendMethod([](auto& m) { m.set_methodsetting(R"({"method_type": "OUR", "dilution_factor": 2})"); }); },
         "", [&] { return method(methodId).methodsetting().find("\"dilution_factor\": 2") != std::string::npos; },
         [&] { return method(methodId).header().name(); }},
        {"method", "delete (active false)", [&] { return sendMethod([](auto& m) { m.set_active(false); }); }, "",
         [&] { return !method(methodId).active(); }, [&] { return method(methodId).header().name(); }},
        {"user", "rename", [&] { return sendUser([](auto& u) { u.mutable_header()->set_name(kNewLong); }); },
         refusalOf("header.name"), [] { return true; }, [&] { return user(userId).header().name(); }},
        {"user", "change the full name", [&] { return sendUser([](auto& u) { u.set_fullname(kNewLong); }); },
         refusalOf("fullname"), [] { return true; }, [&] { return user(userId).fullname(); }},
        {"user", "lock", [&] { return sendUser([](auto& u) { u.set_is_locked(true); }); }, "",
         [&] { return user(userId).is_locked(); }, [&] { return user(userId).fullname(); }},
        {"user", "unlock", [&] { return sendUser([](auto& u) { u.set_is_locked(false); }); }, "",
         [&] { return !user(userId).is_locked(); }, [&] { return user(userId).header().name(); }},
        {"user", "move to another role",
         [&] {
             return sendUser([](auto& u) {
                 u.mutable_role_uuid()->set_itemuuid(korvane::constants::ROLE_GUEST_ID);
                 // The record read back refers to the former role. Its version is cleared so that
                 // it is not paired with the guest role's item id.
                 u.mutable_role_uuid()->clear_versionuuid();
             });
         },
         "", [&] { return user(userId).role_uuid().itemuuid() == guest.header().itemuuid(); },
         [&] { return user(userId).fullname(); }},
        {"role", "rename", [&] { return sendRole([](auto& r) { r.mutable_header()->set_name(kNewLong); }); },
         refusalOf("header.name"), [] { return true; }, [&] { return role(roleId).header().name(); }},
        {"role", "change its permissions",
         [&] { return sendRole([&](auto& r) { *r.mutable_permissions() = technician.permissions(); }); }, "",
         [&] { return role(roleId).permissions_size() == technician.permissions_size(); },
         [&] { return role(roleId).header().name(); }},
        {"role", "delete",
         [&] { return unaryCall(*users, &Users::Stub::DeactivateRole, role(roleId)); }, "",
         [&] { return !role(roleId).is_active(); }, [&] { return role(roleId).header().name(); }},
        {"buffer", "rename", [&] { return sendBuffer([](auto& b) { b.mutable_header()->set_name(kNewLong); }); },
         refusalOf("header.name"), [] { return true; }, [&] { return buffer(bufferId).header().name(); }},
        {"buffer", "edit its points",
         [&] { return sendBuffer([](auto& b) { b.mutable_bufferpoints(0)->set_phvalue(b.bufferpoints(0).phvalue() + 0.01); }); },
         "",
         [&] {
             // The buffer began as a copy of predefined[0], so its first point must now be exactly
             // one step higher: 7.00 would become 7.01, and 7.01 - 7.00 - 0.01 leaves only
             // rounding error, for which 1e-9 allows. The step is added to the stored value, so
             // this row can be sent only once.
             return std::abs(buffer(bufferId).bufferpoints(0).phvalue() - predefined[0].bufferpoints(0).phvalue() - 0.01) <
                    1e-9;
         },
         [&] { return buffer(bufferId).header().name(); }},
        {"buffer", "delete",
         [&] {
             // Deletion sends the id alone, no name. The buffer must still be readable by that id
             // afterwards, inactive and with its name intact.
             phpb::DeleteUniqueID request;
             request.set_uuid(bufferId);
             return unaryCall(*ph, &Ph::Stub::DeletePhBuffer, request);
         },
         "", [&] { return !buffer(bufferId).active(); }, [&] { return buffer(bufferId).header().name(); }},
        {"buffer set", "rename", [&] { return sendSet([](auto& s) { s.mutable_header()->set_name(kNewLong); }); },
         refusalOf("header.name"), [] { return true; }, [&] { return bufferset(setId).header().name(); }},
        {"buffer set", "edit its buffers",
         [&] {
             return sendSet([&](auto& s) {
                 // The set goes from buffers 0 and 1 to 0 and 2. Item and version id change
                 // together, so that both refer to the same buffer.
                 s.mutable_bufferuuids(1)->set_itemuuid(predefined[2].header().itemuuid());
                 s.mutable_bufferuuids(1)->set_versionuuid(predefined[2].header().itemversionuuid());
             });
         },
         "",
         [&] { return bufferset(setId).bufferuuids(1).itemuuid() == predefined[2].header().itemuuid(); },
         [&] { return bufferset(setId).header().name(); }},
        {"buffer set", "delete",
         [&] {
             phpb::DeleteUniqueID request;
             request.set_uuid(setId);
             return unaryCall(*ph, &Ph::Stub::DeletePhBufferset, request);
         },
         "", [&] { return !bufferset(setId).active(); }, [&] { return bufferset(setId).header().name(); }},
    };
    // Only EXPECT is used inside, so one failing row does not hide the rows after it; the trace
    // names the row.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + ": " + c.action);
        const RequestStatus reply = c.send();
        EXPECT_EQ(reply.successfull(), c.refusal.empty()) << reply.ShortDebugString().substr(0, 300);
        // For a stored change the expected text is empty, so a success that still carries an error
        // message fails here.
        EXPECT_EQ(reply.error().text(), c.refusal);
        EXPECT_TRUE(c.applied());
        // Compared inside EXPECT_TRUE so that a failure does not print two strings of 2500
        // characters.
        EXPECT_TRUE(c.storedName() == kStoredLong);
    }
}

// A buffer import stores no new buffer or set named over the cap and answers the same refusal;
// a record of the file that replaces the stored long-named buffer in force keeps its name and is stored.
TEST_F(LongStoredNamesOverLedgerd, ABufferImportRefusesNewNamesOverTheCap) {
    // The fixture starts over with a new database, so the names used by the other test are free
    // again.
    const std::vector<phpb::PhBuffer> predefined = predefinedBuffers();
    ASSERT_GE(predefined.size(), 2u);
    phpb::PhBuffer stored = predefined[0];
    stored.set_predefined(false);
    stored.mutable_header()->set_name("Long buffer");
    const auto created = unaryCall(*ph, &Ph::Stub::CreatePhBuffer, stored);
    ASSERT_TRUE(created.status().successfull()) << created.ShortDebugString();
    ASSERT_NO_FATAL_FAILURE(storeLong("t_PhBuffer_version", "name", "Long buffer"));

    // Takes its points from predefined[1], while the stored buffer has those of predefined[0], so
    // a replacement shows in the values. The ids are made up and belong to nothing stored, which
    // leaves the name as the link to the buffer being replaced.
    const auto fileBuffer = [&](const std::string& name) {
        phpb::PhBuffer record = predefined[1];
        record.set_predefined(false);
        record.mutable_header()->set_name(name);
        record.mutable_header()->set_itemuuid("file buffer");
        record.mutable_header()->set_itemversionuuid("file buffer version");
        return record;
    };
    // Its members are buffers the database already holds, so the name is the only thing meant to
    // be refused.
    phpb::PhBufferset fileSet;
    fileSet.mutable_header()->set_name(kNewLong);
    for (int i : {0, 1}) {
        auto& member = *fileSet.add_bufferuuids();
        member.set_itemuuid(predefined[i].header().itemuuid());
        member.set_versionuuid(predefined[i].header().itemversionuuid());
    }
    const struct {
        const char* what;
        std::vector<phpb::PhBuffer> buffers;
        std::vector<phpb::PhBufferset> sets;
        std::string refusal;
    } cases[] = {
        {"a new buffer named over the cap", {fileBuffer(kNewLong)}, {}, refusalOf("header.name")},
        {"a new buffer set named over the cap", {}, {fileSet}, refusalOf("header.name")},
        {"the long-named buffer in force, replaced", {fileBuffer(kStoredLong)}, {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ::grpc::korvane::phcalibration::PhBufferImport request;
        // A list is created in the request only when a record is added, so a case without sets
        // sends no set list at all, and likewise for buffers.
        for (const auto& b : c.buffers) *request.mutable_bufferlist()->add_buffers() = b;
        for (const auto& s : c.sets) *request.mutable_buffersetlist()->add_buffersets() = s;
        const RequestStatus reply = unaryCall(*ph, &Ph::Stub::ImportPhBuffers, request);
        EXPECT_EQ(reply.successfull(), c.refusal.empty()) << reply.ShortDebugString().substr(0, 300);
        EXPECT_EQ(reply.error().text(), c.refusal);
        // Asked after every case, the accepted one included: no import may leave a record under
        // the new long name.
        EXPECT_FALSE(bufferNamed(kNewLong));
        EXPECT_FALSE(buffersetNamed(kNewLong));
    }
    // Looked up by the id from the creation, not the one in the file: the replacement must have
    // gone into the existing buffer.
    const phpb::PhBuffer replaced = buffer(created.itemversionuuidpair().itemuuid());
    EXPECT_TRUE(replaced.header().name() == kStoredLong);
    // The value from the file's record shows that the import was really stored; an unchanged name
    // alone would also be found if nothing had happened.
    EXPECT_DOUBLE_EQ(replaced.bufferpoints(0).phvalue(), predefined[1].bufferpoints(0).phvalue());
}

}  // namespace
