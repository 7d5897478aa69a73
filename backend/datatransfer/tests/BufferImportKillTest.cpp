// A buffer import with override that korvane-ledgerd does not live to finish: killed at random
// moments of the import and restarted, each time either the whole file is in force or nothing
// of it. Files the import refuses answer their reason to the caller.
#include "ChildProcess.h"
#include "DamagedImportFiles.h"
#include "LedgerdEnvironment.h"
#include "PgTestDatabase.h"

#include "clients/PhCalibrationServiceClient.h"
#include "constants/NameLimits.h"
#include "constants/UserManagementDefaults.h"
#include "helpers/TransferFiles.h"
#include "korvane_datatransfer_service.grpc.pb.h"

#include <Poco/Net/ServerSocket.h>
#include <grpcpp/create_channel.h>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <thread>

using namespace std::chrono_literals;
namespace fs = std::filesystem;
namespace common = proto::korvane::ds::common;
namespace dt = proto::korvane::ds::datatransfer;
namespace phpb = proto::korvane::ds::phcal;
using korvane::testsupport::PgTestDatabase;

namespace {

// Tests that run korvane-ledgerd as a child process on a database of its own and import buffer
// files into it. SetUp stores four buffers and a set with reference point 0, then writes two files
// of the same names with points 1 and 2, so the point tells which content is in force. The kill
// test imports the file not in force, kills the process at a random moment, restarts it on the
// same home, database and port, and reads the records back. The other tests send files that must
// be refused and check the reason in the reply.
const std::vector<std::string> kBuffers = {"Kill acid", "Kill neutral", "Kill base", "Kill high"};
constexpr char kSet[] = "Kill set";
constexpr int kRounds = 20;

// Port 0 lets the system pick an unused port. The socket closes on return, which frees the number
// for ledgerd to bind.
uint16_t freeLoopbackPort() {
    Poco::Net::ServerSocket socket(Poco::Net::SocketAddress("127.0.0.1", 0));
    return socket.address().port();
}

// The reference point is the content that differs between the stored records and the two files;
// the names stay equal so that an import meets duplicates.
phpb::PhBuffer buffer(const std::string& name, unsigned referencePoint) {
    phpb::PhBuffer b;
    b.mutable_header()->set_name(name);
    b.mutable_header()->set_createdbyuseruuid(korvane::constants::DEFAULT_USER_ID);
    b.set_active(true);
    b.set_refrencebufferpointindex(referencePoint);
    return b;
}

class BufferImportKill : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart; a folder left by an
        // earlier process with the same id is removed first.
        home = fs::temp_directory_path() / ("buffer-import-kill-" + std::to_string(::getpid()));
        fs::remove_all(home);
        fs::create_directories(home / "Orvel");
        port = std::to_string(freeLoopbackPort());
        // A failed ASSERT inside startLedgerd returns from that method alone, so the macro is
        // needed to stop SetUp as well.
        ASSERT_NO_FATAL_FAILURE(startLedgerd());

        // The records in force before any import: the buffers and a set of all of them.
        korvane::clients::PhCalibrationServiceClient ph("localhost:" + port);
        phpb::PhBufferset set;
        set.mutable_header()->set_name(kSet);
        set.mutable_header()->set_createdbyuseruuid(korvane::constants::DEFAULT_USER_ID);
        set.set_active(true);
        for (const auto& name : kBuffers) {
            common::CreateUpateResponse created;
            ASSERT_TRUE(ph.CreatePhBuffer(buffer(name, 0), &created));
            // The pair names the stored version, and the set refers to the buffers in the order of
            // kBuffers, which consistentState relies on.
            ASSERT_TRUE(created.status().successfull()) << name;
            *set.add_bufferuuids() = created.itemversionuuidpair();
        }
        common::CreateUpateResponse created;
        ASSERT_TRUE(ph.CreatePhBufferset(set, &created));
        ASSERT_TRUE(created.status().successfull());

        // The file at index n carries reference point n + 1, which is why the kill test picks
        // files[next - 1].
        files[0] = writeFile(set, 1);
        files[1] = writeFile(set, 2);
    }

    // A file of the same names with new content (the reference point), the set referring to
    // the file's buffers.
    fs::path writeFile(const phpb::PhBufferset& set, unsigned referencePoint) {
        phpb::PhBufferList bufferList;
        phpb::PhBuffersetList setList;
        phpb::PhBufferset fileSet = set;
        // The references to stored versions are dropped and replaced by the file's own
        // identifiers, such as file-item-0 with file-version-0, so the import has to map them to
        // the versions it stores.
        fileSet.clear_bufferuuids();
        for (std::size_t n = 0; n < kBuffers.size(); ++n) {
            phpb::PhBuffer b = buffer(kBuffers[n], referencePoint);
            b.mutable_header()->set_itemuuid("file-item-" + std::to_string(n));
            b.mutable_header()->set_itemversionuuid("file-version-" + std::to_string(n));
            *bufferList.add_buffers() = b;
            auto* reference = fileSet.add_bufferuuids();
            reference->set_itemuuid(b.header().itemuuid());
            reference->set_versionuuid(b.header().itemversionuuid());
        }
        *setList.add_buffersets() = fileSet;
        const auto content = korvane::tessaro::buildBufferTransferFile(
            korvane::tessaro::bufferTransferMetaData("product", "serial", "brand", "2026-01-01T00:00:00+0000"),
            bufferList, setList);
        const fs::path path = home / "Orvel" / ("buffers-" + std::to_string(referencePoint) + ".json");
        // The temporary stream is closed at the end of the statement, so the content is on disk
        // before the path is returned.
        std::ofstream(path) << korvane::tessaro::bufferTransferFileJson(content).value();
        return path;
    }

    void TearDown() override {
        // The process is gone before its home folder is removed. The pointer is null if SetUp
        // failed before the first start.
        if (ledgerd) ledgerd->signal(SIGKILL);
        ledgerd.reset();
        fs::remove_all(home);
    }

    // Starts korvane-ledgerd; while another test's instance holds the single-instance lock, tries
    // again until that one is gone.
    void startLedgerd() {
        // Home, database and port are the same at each start, so a restarted process finds the
        // records its predecessor left.
        auto environment = korvane::testsupport::ledgerdEnvironment(home.string(), database.name().toStdString(),
                                                                   database.server(), port);
        const auto deadline = std::chrono::steady_clock::now() + 5min;
        while (true) {
            ledgerd = std::make_unique<korvane::testing::ChildProcess>(KORVANE_LEDGERD_PATH, std::vector<std::string>{},
                                                                       environment);
            const auto started = std::chrono::steady_clock::now();
            // Waits in steps of 200 ms, so that a refusal by the single-instance lock is noticed
            // soon and not after the full 60 seconds.
            while (!ledgerd->waitFor("is listening on: localhost:", 200ms)) {
                if (ledgerd->output().find("Another instance") != std::string::npos) break;
                ASSERT_LT(std::chrono::steady_clock::now() - started, 60s) << ledgerd->output();
            }
            // The inner loop ends either because the service listens or because the lock was
            // taken; without the lock message it is listening.
            if (ledgerd->output().find("Another instance") == std::string::npos) return;
            // The refused process gets time to exit before the next attempt replaces it. The
            // deadline of five minutes spans all attempts, the 60 seconds above just one.
            ledgerd->waitExit(10s);
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the lock stayed taken";
        }
    }

    // The reference point shared by every buffer of the file in force, with the set in force
    // referring to exactly the versions in force; nothing when the records are of two imports.
    std::optional<unsigned> consistentState(korvane::clients::PhCalibrationServiceClient& ph) {
        std::optional<unsigned> point;
        std::vector<common::ItemVersionUuidPair> inForce;
        for (const auto& name : kBuffers) {
            phpb::CheckName query;
            query.set_name(name);
            phpb::CheckNameResponse found;
            ph.CheckIfPhBufferNameExist(query, &found);
            // A name that is missing or inactive means the old record was taken out without a new
            // one in force, which counts as inconsistent.
            if (!found.nameexist() || !found.active()) return std::nullopt;
            common::UniqueID id;
            id.set_uuid(found.header().itemuuid());
            phpb::PhBufferResponse stored;
            ph.GetASpecificPhBuffer(id, &stored);
            // With points 1, 1, 2 the third buffer differs from the one before it, so the state is
            // mixed and no point is returned.
            if (point && *point != stored.buffer().refrencebufferpointindex()) return std::nullopt;
            point = stored.buffer().refrencebufferpointindex();
            common::ItemVersionUuidPair pair;
            pair.set_itemuuid(stored.buffer().header().itemuuid());
            pair.set_versionuuid(stored.buffer().header().itemversionuuid());
            inForce.push_back(pair);
        }
        phpb::CheckName query;
        query.set_name(kSet);
        phpb::CheckNameResponse found;
        ph.CheckIfPhBuffersetNameExist(query, &found);
        if (!found.nameexist() || !found.active()) return std::nullopt;
        common::UniqueID id;
        id.set_uuid(found.header().itemuuid());
        phpb::PhBufferSetResponse set;
        ph.GetASpecificPhBufferset(id, &set);
        // The size is compared first, so that the index into inForce stays in range below.
        if (set.bufferset().bufferuuids_size() != static_cast<int>(inForce.size())) return std::nullopt;
        for (int n = 0; n < set.bufferset().bufferuuids_size(); ++n) {
            // Compared by position, which works because both the set and inForce follow kBuffers.
            // The version must match too: a set still linked to a replaced version would have the
            // right item but stale content.
            if (set.bufferset().bufferuuids(n).itemuuid() != inForce[n].itemuuid() ||
                set.bufferset().bufferuuids(n).versionuuid() != inForce[n].versionuuid())
                return std::nullopt;
        }
        return point;
    }

    common::DataTransferStatusType import(const fs::path& file, std::chrono::milliseconds deadline) {
        const auto reply = importReply(file, deadline);
        // A call that failed and a reply of kUnknownError look alike here; importReply keeps them
        // apart.
        return reply ? reply->statustype() : common::kUnknownError;
    }
    std::optional<dt::DataTransferResponse> importReply(const fs::path& file, std::chrono::milliseconds deadline) {
        // The channel is made anew for each call, since ledgerd may have been restarted in
        // between.
        auto stub = grpc::korvane::datatransfer::DataTransferService::NewStub(
            ::grpc::CreateChannel("localhost:" + port, ::grpc::InsecureChannelCredentials()));
        dt::DataImportRequest request;
        request.set_datatype(common::kBuffer);
        request.set_datalocation(file.string());
        request.set_useruuid(korvane::constants::DEFAULT_USER_ID);
        // The files repeat stored names, so without override the import would be refused as a
        // duplicate.
        request.set_overrideduplicates(true);
        ::grpc::ClientContext context;
        // The deadline bounds the wait if the service does not answer, which also bounds the join
        // in the kill test.
        context.set_deadline(std::chrono::system_clock::now() + deadline);
        dt::DataTransferResponse reply;
        // Empty when the call itself failed, as it does when the process is killed during the
        // import.
        if (!stub->ImportData(&context, request, &reply).ok()) return std::nullopt;
        return reply;
    }

    // Constructed before SetUp runs and, being declared first, destroyed after the process that
    // uses it.
    PgTestDatabase database{"buffer_import_kill"};
    fs::path home;
    fs::path files[2];
    std::string port;
    std::unique_ptr<korvane::testing::ChildProcess> ledgerd;
};

TEST_F(BufferImportKill, EachKilledImportLeavesTheWholeFileOrNothingOfItInForce) {
    korvane::clients::PhCalibrationServiceClient before("localhost:" + port);
    ASSERT_EQ(consistentState(before), 0u);
    // A whole import first, to learn how long one takes on this machine.
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(import(files[0], 60s), common::kNoError) << ledgerd->output();
    // The measured time sets the range of the kill moments, so the test adapts to slow and fast
    // machines.
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
    unsigned state = 1;
    ASSERT_EQ(consistentState(before), state);

    std::mt19937 random(std::random_device{}());
    // Moments reach half as far again as one import takes: 200,000 µs measured gives 0 to 300,000
    // µs, so kills can fall before, during and after the work. The range is at least 1,000 µs,
    // whatever was measured.
    std::uniform_int_distribution<long> moment(0, std::max<long>(took.count() * 3 / 2, 1000));
    int applied = 0;
    for (int round = 0; round < kRounds; ++round) {
        // Each round imports the file that is not in force, so that a half import shows.
        const unsigned next = state == 1 ? 2 : 1;
        // The result is ignored because the call may fail or succeed depending on when the kill
        // lands.
        std::thread client([this, next] { import(files[next - 1], 30s); });
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        ledgerd->signal(SIGKILL);
        ledgerd->waitExit(10s);
        // The client ends before the restart, so its import cannot reach the new process.
        client.join();
        ASSERT_NO_FATAL_FAILURE(startLedgerd());
        korvane::clients::PhCalibrationServiceClient ph("localhost:" + port);
        const auto now = consistentState(ph);
        // With state 1 and next 2, a result of 1 means nothing was applied and 2 means the whole
        // file was. An empty result equals neither and fails.
        ASSERT_TRUE(now == state || now == next) << "round " << round << ": records of two imports in force";
        // The count is just printed; any split between applied and dropped imports passes.
        applied += *now == next;
        state = *now;
    }
    std::cout << "killed imports applied whole: " << applied << " of " << kRounds << std::endl;
}

// Files nested far deeper than any import file are refused with their reason by the same
// process, six times over (more than a supervisor's restart budget), which then imports a
// sound file.
TEST_F(BufferImportKill, DeeplyNestedFilesAreRefusedByTheRunningService) {
    // Taken before the imports, to show afterwards that the same process served them all.
    const int pid = ledgerd->processId();
    const std::pair<const char*, std::string> nested[] = {{"objects.json", korvane::testsupport::nestedObjects()},
                                                          {"arrays.json", korvane::testsupport::nestedArrays()}};
    for (const auto& [name, text] : nested) std::ofstream(home / "Orvel" / name) << text;
    for (int round = 0; round < 3; ++round) {
        for (const auto& file : nested) {
            const auto reply = importReply(home / "Orvel" / file.first, 60s);
            ASSERT_TRUE(reply) << file.first << ": the call failed\n" << ledgerd->output();
            EXPECT_EQ(reply->statustype(), common::kInvalidFileContent) << file.first;
            // The reason is searched for within the text, so it may be surrounded by further
            // words.
            EXPECT_NE(reply->status().error().text().find(korvane::testsupport::kTooDeep), std::string::npos)
                << file.first << ": " << reply->status().error().text();
        }
    }
    EXPECT_EQ(ledgerd->processId(), pid);
    // Signal 0 delivers nothing; kill just reports whether the process exists.
    EXPECT_EQ(::kill(pid, 0), 0) << ledgerd->output();
    EXPECT_EQ(import(files[1], 60s), common::kNoError) << ledgerd->output();
}

// A file whose buffer the pH calibration service will not store (a name over the name cap, a name
// holding a NUL) is refused with the service's reason in the reply, not only in the log, and
// nothing of it is stored.
TEST_F(BufferImportKill, AFileTheStoreRefusesAnswersItsReason) {
    // The first name is one byte over the cap. The second needs its length of 8 (three letters,
    // the NUL, four letters), since a plain C string would end at the NUL and leave the sound name
    // "Nul".
    const struct {
        const char* what;
        std::string name;
        common::DataTransferStatusType status;
        std::string reason;
    } cases[] = {
        {"a name over the cap", std::string(korvane::constants::MAX_NAME_BYTES + 1, 'n'), common::kInvalidFileContent,
         "Text field \"header.name\" is longer than 2000 bytes"},
        {"a name with a NUL", std::string("Nul\0name", 8), common::kInvalidFileContent,
         "Text field \"bufferList.buffers.header.name\" holds a NUL character"},
    };
    korvane::clients::PhCalibrationServiceClient ph("localhost:" + port);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The file is sealed and well formed and holds no sets, so the name is the one thing to
        // refuse.
        phpb::PhBufferList bufferList;
        phpb::PhBuffer b = buffer(c.name, 0);
        b.mutable_header()->set_itemuuid("refused-item");
        b.mutable_header()->set_itemversionuuid("refused-version");
        *bufferList.add_buffers() = b;
        const auto content = korvane::tessaro::buildBufferTransferFile(
            korvane::tessaro::bufferTransferMetaData("product", "serial", "brand", "2026-01-01T00:00:00+0000"),
            bufferList, phpb::PhBuffersetList());
        const fs::path path = home / "Orvel" / "refused.json";
        std::ofstream(path) << korvane::tessaro::bufferTransferFileJson(content).value();

        const auto reply = importReply(path, 60s);
        ASSERT_TRUE(reply) << ledgerd->output();
        EXPECT_FALSE(reply->status().successfull());
        EXPECT_EQ(reply->statustype(), c.status);
        const std::string& text = reply->status().error().text();
        // The whole text is compared, so the reason must reach the caller unchanged and without
        // additions.
        EXPECT_EQ(text, c.reason);
        phpb::CheckName query;
        query.set_name(c.name);
        phpb::CheckNameResponse found;
        ph.CheckIfPhBufferNameExist(query, &found);
        // Asked of the pH calibration service directly, not concluded from the refusal.
        EXPECT_FALSE(found.nameexist());
    }
}

}  // namespace
