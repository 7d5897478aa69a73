// The method settings service over a real loopback channel, on a store of its own.
#include "ConcurrentCalls.h"
#include "EntityTables.h"
#include "constants/NameLimits.h"
#include "grpcserver/GrpcHost.h"
#include "methodsetting/MethodSettingManagementServiceImpl.h"

#include <grpcpp/create_channel.h>
#include <grpcpp/security/credentials.h>

#include <gtest/gtest.h>

using korvane::dblayer::DbMethodSettingManagement;
using korvane::entitytest::EntityDb;
using Stub = grpc::korvane::methodsetting::MethodSettingManagement::Stub;
using Message = DbMethodSettingManagement::MethodSettingMessage;

namespace {

// Qt keeps connections by name, so the clone in SetUp and the removal in TearDown must use this
// same one.
const char* const CONNECTION = "MethodSettingService";
// Fills both the creator and the editor field of each message that method() builds.
const char* const USER = "92b29708-4434-4bf8-93cf-384e53858ab2";

// Builds the whole path for each test: a database connection owned by the layer, a service sharing
// that layer, a host serving it and a stub calling the host. Tests mostly go through the stub, but
// may call the layer directly to prepare data.
class MethodSettingService : public EntityDb {
protected:
    // GoogleTest runs this once before the first test of the suite, whereas SetUp runs before each
    // test.
    static void SetUpTestSuite() { createDatabase("method_setting_service"); }
    void SetUp() override {
        EntityDb::SetUp();
        // The clone gives the layer a connection apart from db. Cloning copies the settings but
        // does not open the connection, hence the open() below.
        auto connection = std::make_unique<QSqlDatabase>(QSqlDatabase::cloneDatabase(db, CONNECTION));
        ASSERT_TRUE(connection->open());
        // The move leaves the local pointer null, so the connection has to be opened before this
        // point.
        layer = std::make_shared<DbMethodSettingManagement>(std::move(connection));
        host = std::make_shared<korvane::grpcserver::GrpcHost>(korvane::grpcserver::GrpcHostSettings{"Method test"});
        // The fixture keeps its own share of the layer; false turns payload logging off.
        host->addService(std::make_shared<MethodSettingManagementServiceImpl>(layer, false));
        ASSERT_TRUE(host->initialize());
        // The channel is built from the host's address, so the host has to be initialized first.
        stub = grpc::korvane::methodsetting::MethodSettingManagement::NewStub(
            ::grpc::CreateChannel(host->address(), ::grpc::InsecureChannelCredentials()));
    }
    void TearDown() override {
        // The order matters: the host stops before the layer's share is dropped, and the
        // connection name is removed last, because Qt expects no connection of that name to be in
        // use by then.
        host->uninitialize();
        layer.reset();
        QSqlDatabase::removeDatabase(CONNECTION);
    }
    // An empty itemId suits creation, where the server makes the id; an update passes the id of
    // the method to change. The version is "1" in both cases, and an update still ends up stored
    // as the next version.
    static Message method(const std::string& name, const std::string& itemId = {}) {
        Message m;
        m.mutable_header()->set_itemuuid(itemId);
        m.mutable_header()->set_name(name);
        m.mutable_header()->set_version("1");
        m.mutable_header()->set_createdbyuseruuid(USER);
        m.mutable_header()->set_editedbyuseruuid(USER);
        return m;
    }
    // The stored method with that item id, read through the service; empty name on failure.
    Message get(const std::string& itemId, std::string* failure = nullptr) {
        proto::korvane::ds::common::UniqueID id;
        id.set_uuid(itemId);
        proto::korvane::ds::common::GenericResponse reply;
        ::grpc::ClientContext context;
        Message stored;
        const ::grpc::Status status = stub->GetASpecificMethodSetting(&context, id, &reply);
        // The checks run from the outside in: the call, then the answer, then its payload. A
        // failed call puts its text in the gRPC status and a refused read puts it in the reply, so
        // joining the two gives whichever is set.
        if (!status.ok() || !reply.status().successfull() || !reply.data().UnpackTo(&stored)) {
            if (failure) *failure = status.error_message() + reply.status().error().text();
            return Message();
        }
        return stored;
    }

    std::shared_ptr<DbMethodSettingManagement> layer;
    std::shared_ptr<korvane::grpcserver::GrpcHost> host;
    std::unique_ptr<Stub> stub;
};

TEST_F(MethodSettingService, CreatesListsReadsUpdatesAndDeletesOverTheChannel) {
    proto::korvane::ds::status::RequestStatus created;
    {
        ::grpc::ClientContext context;
        // A ClientContext may serve only one call, so each call here gets its own, kept in a block
        // of its own.
        ASSERT_TRUE(stub->CreateMethodSettings(&context, method("Titration"), &created).ok());
    }
    EXPECT_TRUE(created.successfull());
    EXPECT_FALSE(created.has_error());

    DbMethodSettingManagement::MethodSettingListResponse list;
    {
        ::grpc::ClientContext context;
        ASSERT_TRUE(stub->GetAllMethodSettings(&context, google::protobuf::Empty(), &list).ok());
    }
    ASSERT_TRUE(list.status().successfull());
    std::string itemId;
    // The list is searched by name because the id was made on the server; the id in the creation
    // reply is compared with it further down.
    for (const auto& m : list.methodsettings())
        if (m.header().name() == "Titration") itemId = m.header().itemuuid();
    ASSERT_FALSE(itemId.empty());
    EXPECT_NE(itemId, list.methodsettings(0).header().itemversionuuid());
    proto::korvane::ds::common::ItemVersionUuidPair pair;
    // The ids travel as a packed message in extended_status, and UnpackTo fails if another type
    // was packed there.
    ASSERT_TRUE(created.extended_status().UnpackTo(&pair));
    EXPECT_EQ(pair.itemuuid(), itemId);
    // The second id of the pair must be that of the version now stored, not just some fresh id.
    EXPECT_EQ(pair.versionuuid(), get(itemId).header().itemversionuuid());

    proto::korvane::ds::status::RequestStatus updated;
    {
        ::grpc::ClientContext context;
        ASSERT_TRUE(stub->UpdateMethodSetting(&context, method("Titration 2", itemId), &updated).ok());
    }
    ASSERT_TRUE(updated.successfull());
    const Message stored = get(itemId);
    EXPECT_EQ(stored.header().name(), "Titration 2");
    // The update message said "1", so "2" shows that the stored version is counted up and not
    // taken from the request.
    EXPECT_EQ(stored.header().version(), "2");

    proto::korvane::ds::common::UniqueID id;
    id.set_uuid(itemId);
    proto::korvane::ds::status::RequestStatus deleted;
    {
        ::grpc::ClientContext context;
        ASSERT_TRUE(stub->DeleteMethodSetting(&context, id, &deleted).ok());
    }
    EXPECT_TRUE(deleted.successfull());

    // A database failure is an answer, not a failed call.
    proto::korvane::ds::status::RequestStatus again;
    ::grpc::ClientContext context;
    // Deleting the same id a second time gives the layer something it must refuse, while the call
    // itself still has to be OK.
    ASSERT_TRUE(stub->DeleteMethodSetting(&context, id, &again).ok());
    EXPECT_FALSE(again.successfull());
    EXPECT_EQ(again.error().error_source(), "dblayer");
}

// The thread rule: the server's pool threads call one layer at once; every answer is right.
TEST_F(MethodSettingService, ManyThreadsCallingOneLayerGetTheirOwnAnswers) {
    // Sixteen threads with eight calls each make 128 rounds of update, read and list.
    constexpr int THREADS = 16;
    constexpr int CALLS = 8;
    std::vector<std::string> ids;
    for (int t = 0; t < THREADS; ++t) {
        // Calling the layer directly lets the test choose the item id, so it need not search a
        // list for it.
        const QUuid item = QUuid::createUuid();
        DbMethodSettingManagement::RequestStatus status;
        layer->CreateMethodSetting(method("method " + std::to_string(t)), &status, item, QUuid::createUuid());
        ASSERT_TRUE(status.successfull());
        // QUuid's toString() keeps the braces, and in this form the id is sent by the updates and
        // reads below.
        ids.push_back(item.toString().toStdString());
    }
    // Each round returns an empty text when all went well and a description otherwise. The
    // description is returned, not asserted, so the outcome is judged once, after the threads are
    // done.
    const auto failures = korvane::testsupport::callConcurrently(THREADS, CALLS, [&](int t, int i) -> std::string {
        const std::string name = "method " + std::to_string(t) + " edit " + std::to_string(i);
        proto::korvane::ds::status::RequestStatus updated;
        ::grpc::ClientContext context;
        const auto status = stub->UpdateMethodSetting(&context, method(name, ids[t]), &updated);
        if (!status.ok() || !updated.successfull()) return "update " + name + ": " + updated.error().text();
        std::string failure;
        const Message stored = get(ids[t], &failure);
        // Each thread edits only its own method, so the version is predictable: creation stores 1
        // and each update adds one, giving 2 for i = 0 and 9 for i = 7. Another number or name
        // would mean an answer or a write got mixed up between threads.
        if (stored.header().name() != name || stored.header().version() != std::to_string(i + 2))
            return "read " + name + ": got '" + stored.header().name() + "' version " + stored.header().version() +
                   " " + failure;
        DbMethodSettingManagement::MethodSettingListResponse list;
        ::grpc::ClientContext listContext;
        // At least THREADS entries are asked for, not exactly that many, so further methods in the
        // store do no harm.
        if (!stub->GetAllMethodSettings(&listContext, google::protobuf::Empty(), &list).ok() ||
            !list.status().successfull() || list.methodsettings_size() < THREADS)
            return "list: " + list.status().error().text();
        return {};
    });
    // The streamed part is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(failures.empty()) << failures.size() << " failed, first: " << failures.front();
}

}  // namespace

// Two methods with one name must stay two items, and each reply must carry the ids of its own. Ids
// looked up by name after the insert could belong to the other twin.
TEST_F(MethodSettingService, CreateAnswersItsOwnIdsBesideANamesake) {
    proto::korvane::ds::status::RequestStatus first, second;
    {
        ::grpc::ClientContext context;
        ASSERT_TRUE(stub->CreateMethodSettings(&context, method("Twin"), &first).ok());
    }
    {
        ::grpc::ClientContext context;
        ASSERT_TRUE(stub->CreateMethodSettings(&context, method("Twin"), &second).ok());
    }
    proto::korvane::ds::common::ItemVersionUuidPair a, b;
    ASSERT_TRUE(first.extended_status().UnpackTo(&a));
    ASSERT_TRUE(second.extended_status().UnpackTo(&b));
    EXPECT_NE(a.itemuuid(), b.itemuuid());
    // Reading back by the second item id must lead to the second version id, which ties both
    // halves of the pair to one method.
    EXPECT_EQ(get(b.itemuuid()).header().itemversionuuid(), b.versionuuid());
    EXPECT_EQ(get(a.itemuuid()).header().name(), "Twin");
}

// A method's name past the one cap for names (one byte past it, and eight megabytes) is refused
// naming its field, on creation and on update, and nothing changes; a name of exactly the cap
// is stored and read back whole.
TEST_F(MethodSettingService, ANamePastTheCapIsRefusedAndTheCapIsStored) {
    // Takes the stub's member function as a parameter, so creation and update share one helper.
    // The call is expected to be OK even for a refused name, since the refusal is in the reply.
    const auto send = [&](auto rpc, const Message& message) {
        proto::korvane::ds::status::RequestStatus reply;
        ::grpc::ClientContext context;
        EXPECT_TRUE(((*stub).*rpc)(&context, message, &reply).ok());
        return reply;
    };
    const auto created = send(&Stub::CreateMethodSettings, method("Kept"));
    proto::korvane::ds::common::ItemVersionUuidPair kept;
    ASSERT_TRUE(created.extended_status().UnpackTo(&kept));
    // Counted after "Kept" exists, so any row added by the refused calls shows up as a difference.
    const QString countBefore = scalar("SELECT count(*) FROM t_MethodSetting_version");
    // The sizes are 2001 and 8388608 bytes. The larger one is above gRPC's default receive limit
    // of 4 MB, so getting the field's error back also shows that the host takes such a message.
    for (const std::size_t size : {korvane::constants::MAX_NAME_BYTES + 1, std::size_t{8} << 20}) {
        SCOPED_TRACE(size);
        const std::string overlong(size, 'n');
        // The braced list is evaluated left to right before the body runs, so creation is sent
        // first, then the update of the kept method.
        for (const auto& reply : {send(&Stub::CreateMethodSettings, method(overlong)),
                                  send(&Stub::UpdateMethodSetting, method(overlong, kept.itemuuid()))}) {
            EXPECT_FALSE(reply.successfull());
            EXPECT_EQ(reply.error().text(), "Text field \"header.name\" is longer than 2000 bytes");
        }
    }
    EXPECT_EQ(scalar("SELECT count(*) FROM t_MethodSetting_version"), countBefore);
    // The row count alone would miss a change made in place, so the name is read back too.
    EXPECT_EQ(get(kept.itemuuid()).header().name(), "Kept");

    // The cap is inclusive: 2000 bytes pass where 2001 were refused. Comparing the whole text
    // would also reveal a shortened name.
    const std::string longest(korvane::constants::MAX_NAME_BYTES, 'n');
    proto::korvane::ds::common::ItemVersionUuidPair stored;
    ASSERT_TRUE(send(&Stub::CreateMethodSettings, method(longest)).extended_status().UnpackTo(&stored));
    EXPECT_EQ(get(stored.itemuuid()).header().name(), longest);
}
