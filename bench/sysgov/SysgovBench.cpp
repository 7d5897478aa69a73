// In alternated rounds, each round's figure the median of its calls:
//  - one press reaching all of 8 open SystemEventNotificationStream clients, against a bare
//    GetVersion round trip on the same loopback server (target: at most 3x);
//  - EncryptSecret plus DecryptSecret over gRPC, against the crypt script's encrypt and decrypt
//    runs made directly (target: at most 1.3x).
// The services run without payload logging; the platform programs are the stand-ins.
#include "AlternatedRounds.h"
#include "common/CommandRun.h"
#include "common/SystemPrograms.h"
#include "notification/NotificationManager.h"
#include "services/SystemServiceManagementServiceImpl.h"
#include "services/SystemServiceNotificationServiceImpl.h"
#include "services/SystemgRPCServiceImpl.h"
#include "systemservice/SecretCrypt.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QTemporaryDir>

#include <grpcpp/grpcpp.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using proto::korvane::ds::systemservice::SystemEventNotification;
using Notification = grpc::korvane::systemservice::notification::SystemServiceNotification;

// Stands in for the power button: press() makes notify() public, and the NotificationManager built
// on this controller turns each call into one event per open stream. The stamp is just the press
// index taken as nanoseconds, not a time of day.
class BenchPowerController : public korvane::system::PowerControllerBase {
public:
    void press(std::int64_t stamp) { notify(true, std::chrono::nanoseconds(stamp)); }
};

struct Figures {
    double median;
    double p99;
};

// Takes its samples by value because it sorts them, and needs at least one. With 60 samples the
// median is index 30, the upper of the two middle ones, and p99 is index 5940 / 100 = 59, the
// largest; with 250 they are indexes 125 and 247.
Figures figures(std::vector<double> microseconds) {
    std::sort(microseconds.begin(), microseconds.end());
    return {microseconds[microseconds.size() / 2], microseconds[microseconds.size() * 99 / 100]};
}

Figures unaryRoundTrip(const std::shared_ptr<grpc::Channel>& channel, int calls) {
    auto stub = grpc::korvane::system::SystemBase::NewStub(channel);
    std::vector<double> samples;
    for (int i = 0; i < calls; ++i) {
        // A ClientContext serves a single call, so each pass makes a new one, before the clock
        // starts.
        grpc::ClientContext context;
        proto::korvane::system::VersionInfo version;
        const auto before = Clock::now();
        // Aborts because a call that fails early would otherwise count as a fast sample.
        if (!stub->GetVersion(&context, {}, &version).ok()) std::abort();
        samples.push_back(std::chrono::duration<double, std::micro>(Clock::now() - before).count());
    }
    return figures(samples);
}

// Opens all streams first, then times each press until the slowest stream has read its event. The
// reader threads and this one share received and last under the mutex.
Figures fanOut(const std::shared_ptr<grpc::Channel>& channel, BenchPowerController& power, int streams, int presses) {
    std::mutex mutex;
    std::condition_variable arrived;
    int received = 0;
    Clock::time_point last;
    std::vector<std::unique_ptr<grpc::ClientContext>> contexts;
    std::vector<std::thread> readers;
    for (int s = 0; s < streams; ++s) {
        contexts.push_back(std::make_unique<grpc::ClientContext>());
        auto reader = Notification::NewStub(channel)->SystemEventNotificationStream(contexts.back().get(), {});
        // Holds back the presses until the server has answered on this stream, so that the first
        // press finds every stream open. It relies on the service sending its headers without
        // waiting for an event.
        reader->WaitForInitialMetadata();
        // The reader is moved into the closure because the loop variable ends with this pass. The
        // rest is captured by reference, so the threads must be joined before this function
        // returns.
        readers.emplace_back([&, reader = std::shared_ptr<grpc::ClientReader<SystemEventNotification>>(std::move(reader))] {
            SystemEventNotification event;
            while (reader->Read(&event)) {
                std::lock_guard<std::mutex> lock(mutex);
                ++received;
                // Each arrival overwrites the time, so once the count is complete it is that of
                // the last stream. Taking it here keeps the wake-up of the pressing thread out of
                // the sample.
                last = Clock::now();
                arrived.notify_all();
            }
        });
    }
    std::vector<double> samples;
    for (int p = 0; p < presses; ++p) {
        const auto before = Clock::now();
        power.press(p);
        // Locked only after the press, so readers may already have counted some events; wait()
        // tests the condition before it sleeps, so an early notification is not missed.
        std::unique_lock<std::mutex> lock(mutex);
        // The count runs on over all presses: with 8 streams, press index 2 waits for 24. The
        // equality holds only if a press gives exactly one event per stream.
        arrived.wait(lock, [&] { return received == (p + 1) * streams; });
        samples.push_back(std::chrono::duration<double, std::micro>(last - before).count());
    }
    // Cancelling makes the blocked Read() return false, which ends each reader's loop. The joins
    // below would wait forever without it.
    for (auto& context : contexts) context->TryCancel();
    for (auto& reader : readers) reader.join();
    return figures(samples);
}

// One sample covers an encrypt and a decrypt, to match the two script runs in
// scriptRunsDirectly(). The encrypted data goes back into the request unchanged, and both the gRPC
// status and the reply's own status must be good.
Figures secretsOverGrpc(const std::shared_ptr<grpc::Channel>& channel, int rounds) {
    auto stub = grpc::korvane::systemservice::SystemServiceManagement::NewStub(channel);
    std::vector<double> samples;
    for (int i = 0; i < rounds; ++i) {
        proto::korvane::ds::common::GenericStrDataRequest request;
        request.set_data(QByteArray("api-secret-0815").toBase64().toStdString());
        proto::korvane::ds::common::GenericStrDataResponse encrypted, decrypted;
        const auto before = Clock::now();
        grpc::ClientContext first, second;
        if (!stub->EncryptSecret(&first, request, &encrypted).ok() || !encrypted.status().successfull()) std::abort();
        request.set_data(encrypted.data());
        if (!stub->DecryptSecret(&second, request, &decrypted).ok() || !decrypted.status().successfull()) std::abort();
        samples.push_back(std::chrono::duration<double, std::micro>(Clock::now() - before).count());
    }
    return figures(samples);
}

// KORVANE_ROOT must be set before this is called, as main does. The input file holds the same text
// that the gRPC side sends in base64, and its temporary stream closes with the statement, so the
// text is on file before the first run.
Figures scriptRunsDirectly(const std::string& directory, int rounds) {
    const std::string policy = std::string(std::getenv("KORVANE_ROOT")) + korvane::system_service::CRYPT_POLICY_FILE;
    std::ofstream(directory + "/in.bin") << "api-secret-0815";
    std::vector<double> samples;
    for (int i = 0; i < rounds; ++i) {
        const auto before = Clock::now();
        // The order matters: decrypt reads the enc.bin that encrypt has just written.
        for (const auto& [operation, from, to] : {std::tuple{"encrypt", "/in.bin", "/enc.bin"},
                                                  std::tuple{"decrypt", "/enc.bin", "/out.bin"}}) {
            korvane::system::CommandSpec spec{korvane::system::PROGRAM_CRYPT_SCRIPT,
                                              {operation, "-p", policy, "-i", directory + from, "-o", directory + to}};
            if (!korvane::system::runCommand(spec).succeeded()) std::abort();
        }
        samples.push_back(std::chrono::duration<double, std::micro>(Clock::now() - before).count());
    }
    return figures(samples);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QTemporaryDir root;
    // The environment is set before the services are built and before any program runs, so they
    // all see the temporary root.
    setenv("KORVANE_ROOT", root.path().toUtf8().constData(), 1);
    setenv("KORVANE_PROGRAM_DIR", KORVANE_PLATFORM_BIN, 1);
    setenv("KORVANE_PLATFORM_STATE", (root.path() + "/state").toUtf8().constData(), 1);

    auto power = std::make_shared<BenchPowerController>();
    auto notifications = std::make_shared<SystemServiceNotificationServiceImpl>(
        std::make_shared<korvane::system::service::NotificationManager>(power), false);
    SystemgRPCServiceImpl version;
    SystemServiceManagementServiceImpl management(std::make_shared<korvane::system_service::SystemServiceManager>(), false);
    // BuildAndStart() fills this in with the port the system chose, so the channel can only be
    // made after it.
    int port = 0;
    grpc::ServerBuilder builder;
    builder.AddListeningPort("127.0.0.1:0", grpc::InsecureServerCredentials(), &port);
    builder.RegisterService(notifications.get()).RegisterService(&version).RegisterService(&management);
    auto server = builder.BuildAndStart();
    auto channel = grpc::CreateChannel("127.0.0.1:" + std::to_string(port), grpc::InsecureChannelCredentials());

    unaryRoundTrip(channel, 200);  // warm-up
    using korvane::bench::alternatedRounds;
    // Each round opens 8 new streams and closes them again, so none is open while the GetVersion
    // side runs.
    alternatedRounds(
        "press until the 8th stream has it, against a GetVersion round trip", 8,
        [&] { return fanOut(channel, *power, 8, 60).median; }, [&] { return unaryRoundTrip(channel, 250).median; },
        korvane::bench::ratioAtMost(3.0), "us");

    secretsOverGrpc(channel, 3);  // makes the key
    const std::string directory = root.path().toStdString();
    alternatedRounds(
        "EncryptSecret + DecryptSecret over gRPC, against the crypt script's runs", 8,
        [&] { return secretsOverGrpc(channel, 5).median; }, [&] { return scriptRunsDirectly(directory, 5).median; },
        korvane::bench::ratioAtMost(1.3), "us");
    // Shutdown() waits for calls still in progress; fanOut() has already cancelled and joined its
    // streams, so none holds it up.
    server->Shutdown();
    return 0;
}
