/*
 * Tests the update client from the parsing of updater messages up to the manager, against a
 * simulated updater on a loopback port. A package file is built and loaded, a handler uploads its
 * image and passes the updater's messages on, the engine turns these into events, and the session
 * and the manager add their states on top. Events arrive on other threads, so the tests collect
 * them in Heard and wait for an entry with a time limit. Port and root directory reach the code
 * through environment variables, which have to be set before the code under test uses them.
 */
#include <gtest/gtest.h>

#include <Poco/Net/HTTPRequestHandler.h>
#include <Poco/Net/HTTPRequestHandlerFactory.h>
#include <Poco/Net/HTTPServer.h>
#include <Poco/Net/HTTPServerRequest.h>
#include <Poco/Net/HTTPServerResponse.h>
#include <Poco/Net/ServerSocket.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <iostream>
#include <thread>

#include "UpdatePackageFactory.h"
#include "UpdaterSim.h"
#include "frontend/update/FsCpioUpdateImage.h"
#include "frontend/update/UpdateEngine.h"
#include "frontend/update/UpdateManager.h"
#include "frontend/update/UpdateSWUHandler.h"
#include "frontend/update/UpdateSessionManager.h"

using namespace korvane;
using namespace korvane::updatetest;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// What listeners heard, as (code or kind, text) pairs, with a wait for a condition.
class Heard {
public:
    // Called from whichever thread delivers the event; the wake-up lets waitFor test its condition
    // again.
    void add(int code, const std::string& text) {
        std::lock_guard<std::mutex> guard(lock);
        entries.emplace_back(code, text);
        changed.notify_all();
    }
    // Entries are kept and never consumed, so an event that came before the call satisfies it at
    // once. To wait for a repetition, pass the total: times = 2 waits until the entry was heard
    // twice. Returns false when the time runs out.
    bool waitFor(int code, const std::string& text, std::chrono::milliseconds timeout = 20s, int times = 1) {
        std::unique_lock<std::mutex> guard(lock);
        return changed.wait_for(guard, timeout, [&] { return countLocked(code, text) >= times; });
    }
    // Does not wait, so it suits events that are delivered within the call under test or were
    // already waited for.
    int count(int code, const std::string& text) {
        std::lock_guard<std::mutex> guard(lock);
        return countLocked(code, text);
    }
    // Returns a copy, so that the caller can search it while further events arrive.
    std::vector<std::pair<int, std::string>> all() {
        std::lock_guard<std::mutex> guard(lock);
        return entries;
    }
    // Keeps the order of arrival, which lets a test check a whole progress sequence.
    std::vector<std::string> textsOf(int code) {
        std::lock_guard<std::mutex> guard(lock);
        std::vector<std::string> texts;
        for (const auto& [c, t] : entries)
            if (c == code) texts.push_back(t);
        return texts;
    }

private:
    // The caller must hold the lock. Code and text both have to match exactly.
    int countLocked(int code, const std::string& text) const {
        return static_cast<int>(std::count(entries.begin(), entries.end(), std::make_pair(code, text)));
    }
    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::pair<int, std::string>> entries;
};

// Port 0 lets the system pick a free port. After the close nothing listens there, so a connection
// attempt fails without a fixed port number in the test.
int closedPort() {
    Poco::Net::ServerSocket socket(Poco::Net::SocketAddress("127.0.0.1", 0));
    const int port = socket.address().port();
    socket.close();
    return port;
}

// The keys are shared by the suite, while root, stick and store are new for each test. The root
// holds the installed keys, the stick holds the packages, and the store is the simulated updater's
// directory.
class UpdateClient : public ::testing::Test {
protected:
    static void SetUpTestSuite() { keys = std::make_unique<SigningKeys>(makeTempDir("client-keys")); }
    static void TearDownTestSuite() {
        fs::remove_all(keys->directory());
        keys.reset();
    }
    void SetUp() override {
        root = makeTempDir("client-root");
        stick = makeTempDir("client-stick");
        store = makeTempDir("client-store");
        // Puts the keys below the root that the next line makes current, so that validation can
        // find them.
        keys->install(root);
        setenv("KORVANE_ROOT", root.c_str(), 1);
    }
    void TearDown() override {
        // The simulated updater is stopped before its store directory is removed.
        sim.reset();
        unsetenv("KORVANE_ROOT");
        // Unset so that a later test does not inherit the port of a server that is gone.
        unsetenv(UpdateSWUHandler::kPortVariable);
        fs::remove_all(root);
        fs::remove_all(stick);
        fs::remove_all(store);
    }
    // With fail set, the simulated installation ends in failure; with refuse set, the WebSocket
    // handshake is turned down. Call it before the code under test connects, as it sets the port
    // variable.
    void startSim(bool fail = false, bool refuse = false) {
        sim::UpdaterSimOptions options;
        options.port = 0;
        options.storeDirectory = store;
        options.fail = fail;
        options.refuseWebSocket = refuse;
        sim = std::make_unique<sim::UpdaterSim>(options);
        sim->start();
        // The system picks the port, so the number is known only after the start.
        setenv(UpdateSWUHandler::kPortVariable, std::to_string(sim->port()).c_str(), 1);
    }
    // Reads the image information first, because the image's file name inside the package comes
    // from it. The image itself is left unprepared. Returns null when the information cannot be
    // read, which the tests check before they use the package.
    std::shared_ptr<UpdatePackage> load(const std::string& path) {
        auto info = std::make_shared<FsCpioUpdateImageInfo>(path, path, "imageInfo.json");
        if (!info->prepare()) return nullptr;
        auto image = std::make_shared<FsCpioUpdateImage>(path, path, info->imageFileName());
        return std::make_shared<UpdatePackage>(path, image, info);
    }
    std::shared_ptr<UpdatePackage> package(const std::string& fileName, const PackageSpec& spec = PackageSpec{}) {
        // With sign switched off in the spec no keys are passed, which yields an unsigned package.
        return load(makePackage(stick, fileName, spec, spec.sign ? keys.get() : nullptr));
    }

    static inline std::unique_ptr<SigningKeys> keys;
    std::string root, stick, store;
    std::unique_ptr<sim::UpdaterSim> sim;
};

// Hands out a list that the test fills itself, which leaves devices and scanning out of the
// manager tests. Changes are announced when a test calls notify on it.
class ListNotifier : public UpdatePackageNotifier {
public:
    std::vector<std::shared_ptr<UpdatePackage>> getUpdatePackages() override { return packages; }
    std::vector<std::shared_ptr<UpdatePackage>> packages;
};

// A handler whose one task sends the given messages.
class ScriptedHandler : public UpdateBaseHandler {
public:
    explicit ScriptedHandler(std::vector<std::pair<int, std::string>> script, int tasks = 1)
        : UpdateBaseHandler("scripted"), script(std::move(script)), taskCount(tasks) {}
    // Every task sends the complete script, so with more than one task the messages repeat. The
    // tasks use this handler and must not outlive it.
    std::vector<std::shared_ptr<utils::RunnableTask>> createUpdateTasks(std::shared_ptr<UpdatePackage>) override {
        std::vector<std::shared_ptr<utils::RunnableTask>> tasks;
        for (int i = 0; i < taskCount; ++i)
            tasks.push_back(std::make_shared<utils::RunnableTask>([this] {
                for (const auto& [code, text] : script) sendMessage(code, text);
            }));
        return tasks;
    }
    void cancel() override {
        ++cancels;
        cancelThread = std::this_thread::get_id();
        UpdateBaseHandler::cancel();
    }
    std::vector<std::pair<int, std::string>> script;
    int taskCount;
    // Atomic because the engine cancels from another thread while the test polls the count.
    std::atomic<int> cancels{0};
    std::thread::id cancelThread;
};

class ScriptedEngine : public UpdateEngine {
public:
    // The name comes from the package's image handler entry. Names other than "scripted" take the
    // normal way, so one engine class serves both cases.
    std::shared_ptr<UpdateBaseHandler> createHandler(const std::string& name) override {
        if (name != "scripted") return UpdateEngine::createHandler(name);
        return handler;
    }
    std::shared_ptr<ScriptedHandler> handler;
};

}  // namespace

TEST(SwuMessages, UploadLengthAndTheUpdaterMessageTable) {
    // For the 7-letter name and 1000 image bytes the request is 198 bytes longer than the image. A
    // changed request layout shows up here.
    EXPECT_EQ(UpdateSWUHandler::uploadContentLength("rootfs1", 1000), 1198u);
    struct Case {
        std::string frame;
        int code;
        std::string text;
    };
    // A known type selects the code, and a string field supplies the text. What cannot be read
    // that way keeps the whole frame as its text: a numeric percent still gets code 6 but no "45",
    // and "Status" with a capital letter, a numeric type, JSON that is not an object, broken JSON
    // and an empty frame get code 0.
    const std::vector<Case> cases = {
        {R"({"type":"status","status":"SUCCESS"})", 1, "SUCCESS"},
        {R"({"type":"source","source":"usb"})", 2, "usb"},
        {R"({"type":"info","source":"from source","info":"not this"})", 2, "from source"},
        {R"({"type":"message","text":"hello"})", 5, "hello"},
        {R"({"type":"step","percent":"45"})", 6, "45"},
        {R"({"type":"step","percent":45})", 6, R"({"type":"step","percent":45})"},
        {R"({"type":"Status","status":"x"})", 0, R"({"type":"Status","status":"x"})"},
        {R"({"type":7})", 0, R"({"type":7})"},
        {"[1]", 0, "[1]"},
        {"12", 0, "12"},
        {"{not json", 0, "{not json"},
        {"", 0, ""},
    };
    for (const auto& c : cases) {
        UpdateSWUHandler::SWUMessage message(c.frame);
        EXPECT_EQ(message.code(), c.code) << c.frame;
        EXPECT_EQ(message.text(), c.text) << c.frame;
        // The frame is kept unchanged next to the parsed text, whatever the parsing made of it.
        EXPECT_EQ(message.rawText(), c.frame);
        EXPECT_EQ(message.source(), "swupdate");
    }
    // A message built from its parts has no frame behind it, so its raw text is empty. An event
    // without a message likewise gives an empty text.
    UpdateHandlerMessage plain(5, "t", "swupdate");
    EXPECT_TRUE(plain.rawText().empty());
    EXPECT_EQ(UpdateEvent(UpdateEvent::kNoHandler).messageText(), "");
}

TEST_F(UpdateClient, HandlerUploadsThePreparedImageAndPassesTheUpdatersMessagesOn) {
    startSim();
    auto pkg = package("a.kupdate");
    // The handler uploads the extracted image, so the package has to be prepared first.
    ASSERT_TRUE(pkg && pkg->prepare());
    Heard heard;
    UpdateSWUHandler handler;
    handler.registerCallback([&](std::shared_ptr<UpdateHandlerMessage> m) { heard.add(m->code(), m->text()); });
    const auto tasks = handler.createUpdateTasks(pkg);
    ASSERT_EQ(tasks.size(), 2u);
    // The first task runs the message channel, the second uploads. They need a thread each,
    // because the upload waits for the channel and the channel stays open until the updater is
    // done.
    std::thread messages([&] { tasks[0]->run(); });
    std::thread upload([&] { tasks[1]->run(); });
    upload.join();
    // Code 7 is the handler's last word. Waiting for it before the counts makes sure that the
    // earlier messages are in.
    EXPECT_TRUE(heard.waitFor(7, "Socket Connection Closed."));
    messages.join();
    EXPECT_EQ(heard.count(2, "Socket Connection established."), 1);
    EXPECT_EQ(heard.count(2, "Image uploading started."), 1);
    // 1000 is the size of the factory's default image. The text is compared as it is sent, without
    // a closing parenthesis.
    EXPECT_EQ(heard.count(2, "Image uploading finished. (1000 of 1000"), 1);
    EXPECT_EQ(heard.count(5, "Image uploading finished: server response: stored rootfs.swu status code: OK"), 1);
    EXPECT_EQ(heard.textsOf(6), (std::vector<std::string>{"0", "25", "50", "75", "100"}));
    EXPECT_EQ(heard.textsOf(1), (std::vector<std::string>{"SUCCESS"}));
    EXPECT_TRUE(handler.isWebSocketConnected()) << "a closed channel leaves the flag";
    const auto records = sim->records();
    ASSERT_EQ(records.size(), 2u);
    // The updater also keeps a record when nothing is uploaded, as the refused channel below
    // shows, so the upload is the second one.
    EXPECT_EQ(records[1].name, "rootfs.swu");
    // The hash over 1000 letters "i" proves that the image arrived whole and unchanged, not just
    // with the right length.
    EXPECT_EQ(records[1].sha256, sha256Hex(std::string(1000, 'i')));
}

TEST_F(UpdateClient, HandlerWithoutUpdaterOrWithARefusedChannelEndsItsTasks) {
    setenv(UpdateSWUHandler::kPortVariable, std::to_string(closedPort()).c_str(), 1);
    auto pkg = package("a.kupdate");
    ASSERT_TRUE(pkg && pkg->prepare());
    {
        Heard heard;
        UpdateSWUHandler handler;
        handler.registerCallback([&](std::shared_ptr<UpdateHandlerMessage> m) { heard.add(m->code(), m->text()); });
        const auto tasks = handler.createUpdateTasks(pkg);
        const auto started = std::chrono::steady_clock::now();
        // Run directly on the test's thread: with no updater listening, the task has to return by
        // itself after reporting the error with code 4 and the end with code 7.
        tasks[0]->run();
        EXPECT_EQ(heard.count(4, "WebSocket connection error."), 1);
        EXPECT_EQ(heard.count(7, "WebSocket connection error."), 1);
        // The upload task finds no channel and gives up. The limit of 8 s covers both tasks, so
        // neither may hang.
        tasks[1]->run();
        EXPECT_EQ(heard.count(7, "WebSocket not connected"), 1);
        EXPECT_LT(std::chrono::steady_clock::now() - started, 8s);
    }
    // Replaces the closed port with a live updater that turns the handshake down; the prepared
    // package is used again.
    startSim(false, true);
    Heard heard;
    UpdateSWUHandler handler;
    handler.registerCallback([&](std::shared_ptr<UpdateHandlerMessage> m) { heard.add(m->code(), m->text()); });
    handler.createUpdateTasks(pkg)[0]->run();
    // The complete list is compared, so the order counts and no further message may appear: the
    // error, the detail with the HTTP status, then the end.
    EXPECT_EQ(heard.all(), (std::vector<std::pair<int, std::string>>{
                               {4, "Socket Connection failed."},
                               {5, "Socket Connection failed:  Forbidden status: 403"},
                               {7, "Socket Connection Closed."}}));
    EXPECT_FALSE(handler.isWebSocketConnected());
    EXPECT_TRUE(sim->records().size() == 1u) << "nothing uploaded";
}

// A loopback HTTP server that answers every request, the WebSocket handshake included, with
// one status and an empty body.
class PlainHttpServer {
public:
    // The HTTP server takes over the factory and the parameters, so nothing here deletes them.
    // Port 0 asks for a free port, which port() reports.
    explicit PlainHttpServer(Poco::Net::HTTPResponse::HTTPStatus status)
        : server(new Factory(status), Poco::Net::ServerSocket(Poco::Net::SocketAddress("127.0.0.1", 0)),
                 new Poco::Net::HTTPServerParams) {
        server.start();
    }
    // Ends running connections too, so that the destructor does not wait for a client.
    ~PlainHttpServer() { server.stopAll(true); }
    int port() const { return server.port(); }

private:
    struct Answer : Poco::Net::HTTPRequestHandler {
        explicit Answer(Poco::Net::HTTPResponse::HTTPStatus status) : status(status) {}
        void handleRequest(Poco::Net::HTTPServerRequest&, Poco::Net::HTTPServerResponse& response) override {
            response.setStatusAndReason(status);
            // An explicit length of 0 tells the client that the answer is complete.
            response.setContentLength(0);
            response.send();
        }
        Poco::Net::HTTPResponse::HTTPStatus status;
    };
    struct Factory : Poco::Net::HTTPRequestHandlerFactory {
        explicit Factory(Poco::Net::HTTPResponse::HTTPStatus status) : status(status) {}
        Poco::Net::HTTPRequestHandler* createRequestHandler(const Poco::Net::HTTPServerRequest&) override {
            // Poco's server deletes the handler after the request, so each request needs a new
            // one.
            return new Answer(status);
        }
        Poco::Net::HTTPResponse::HTTPStatus status;
    };
    Poco::Net::HTTPServer server;
};

// Every handshake answer but 101, a plain 200 among them, is a refused channel.
TEST_F(UpdateClient, HandlerReportsAHandshakeAnsweredWithoutAnUpgradeAsARefusedChannel) {
    auto pkg = package("a.kupdate");
    ASSERT_TRUE(pkg && pkg->prepare());
    // 200 is the telling case: it is a success for HTTP but no upgrade to a WebSocket. 404 stands
    // for an ordinary error answer.
    const struct {
        Poco::Net::HTTPResponse::HTTPStatus status;
        std::string detail;
    } cases[] = {
        {Poco::Net::HTTPResponse::HTTP_OK, "Socket Connection failed:  OK status: 200"},
        {Poco::Net::HTTPResponse::HTTP_NOT_FOUND, "Socket Connection failed:  Not Found status: 404"},
    };
    for (const auto& c : cases) {
        // Names the case in a failure message, as both cases run through the same checks.
        SCOPED_TRACE(c.detail);
        PlainHttpServer updater(c.status);
        setenv(UpdateSWUHandler::kPortVariable, std::to_string(updater.port()).c_str(), 1);
        Heard heard;
        UpdateSWUHandler handler;
        handler.registerCallback([&](std::shared_ptr<UpdateHandlerMessage> m) { heard.add(m->code(), m->text()); });
        // The temporary task list lives to the end of this statement, so the task stays valid
        // while it runs.
        handler.createUpdateTasks(pkg)[0]->run();
        EXPECT_EQ(heard.all(), (std::vector<std::pair<int, std::string>>{{4, "Socket Connection failed."},
                                                                         {5, c.detail},
                                                                         {7, "Socket Connection Closed."}}));
        EXPECT_FALSE(handler.isWebSocketConnected());
    }
}

TEST_F(UpdateClient, HandlerTaskRunsOnceAtATimeAndCancelStopsTheWaitOnce) {
    setenv(UpdateSWUHandler::kPortVariable, std::to_string(closedPort()).c_str(), 1);
    auto pkg = package("a.kupdate");
    ASSERT_TRUE(pkg && pkg->prepare());
    Heard heard;
    UpdateSWUHandler handler;
    handler.registerCallback([&](std::shared_ptr<UpdateHandlerMessage> m) { heard.add(m->code(), m->text()); });
    const auto tasks = handler.createUpdateTasks(pkg);
    const auto started = std::chrono::steady_clock::now();
    // Only the upload task is started. Without a channel it keeps waiting, which holds the task
    // busy for the checks below.
    std::thread waiting([&] { tasks[1]->run(); });
    // The first run holds the task once it has made its upload session.
    while (!handler.currentSession() && std::chrono::steady_clock::now() - started < 3s) std::this_thread::sleep_for(5ms);
    ASSERT_TRUE(handler.currentSession());
    // The second run returns at once on this thread with an error and an end message, while the
    // first one goes on waiting.
    tasks[1]->run();
    EXPECT_EQ(heard.count(4, "Another Image upload task is active."), 1);
    EXPECT_EQ(heard.count(7, "Another Image upload task is active."), 1);
    handler.cancel();
    // Repeated on purpose: the second cancel must neither block nor produce another message.
    handler.cancel();
    waiting.join();
    // Shows that the task was woken by the cancel and did not sit out its own waiting time.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 4s) << "cancel ends the wait";
    EXPECT_TRUE(handler.isCancelled());
    // The message may be absent, but it must not come twice.
    EXPECT_LE(heard.count(7, "Update is cancled."), 1);
}

TEST_F(UpdateClient, EngineHandsMessagesOnAndEndsOnCodeSeven) {
    PackageSpec upper;
    // No handler answers to the upper-case name, so the engine has to report that with an event.
    upper.imageHandler = "SWUPDATE";
    auto noHandler = package("upper.kupdate", upper);
    ASSERT_TRUE(noHandler);
    {
        Heard heard;
        UpdateEngine engine;
        engine.registerCallback([&](std::shared_ptr<UpdateEvent> e) { heard.add(e->kind(), e->messageText()); });
        engine.startUpdate(noHandler);
        EXPECT_TRUE(heard.waitFor(UpdateEvent::kNoHandler, ""));
        // Cancelling an engine that never got a handler has to be harmless.
        engine.cancelUpdate();
    }
    PackageSpec scripted;
    scripted.imageHandler = "scripted";
    auto pkg = package("scripted.kupdate", scripted);
    // Declared before the engine and so destroyed after it, which keeps the list valid for late
    // events.
    Heard heard;
    ScriptedEngine engine;
    // The first two messages are to be passed on as they are, and code 7 ends the update. Its text
    // has to come back in the abort event.
    engine.handler = std::make_shared<ScriptedHandler>(
        std::vector<std::pair<int, std::string>>{{2, "one"}, {2, "two"}, {7, "WebSocket connection error."}});
    std::atomic<bool> onCallerThread{false};
    const auto caller = std::this_thread::get_id();
    engine.registerCallback([&](std::shared_ptr<UpdateEvent> e) {
        // Records whether an event was delivered on the test's own thread; startUpdate must not
        // call listeners from within itself.
        if (std::this_thread::get_id() == caller) onCallerThread = true;
        heard.add(e->kind(), e->messageText());
    });
    engine.startUpdate(pkg);
    EXPECT_TRUE(heard.waitFor(UpdateEvent::kAborted, "WebSocket connection error."));
    EXPECT_TRUE(heard.waitFor(UpdateEvent::kHandlerMessage, "one"));
    EXPECT_TRUE(heard.waitFor(UpdateEvent::kHandlerMessage, "two"));
    // The abort event does not tell that the cancel has run, so the count is polled with a
    // deadline.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (engine.handler->cancels == 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(10ms);
    EXPECT_EQ(engine.handler->cancels, 1);
    // The handler's cancel was called, but not on the thread that started the update.
    EXPECT_NE(engine.handler->cancelThread, caller) << "cancel runs on a pool thread";
    EXPECT_FALSE(onCallerThread);
}

TEST_F(UpdateClient, SessionRefusesWhatItsFlagsForbidAndUndoesAFailedInitialisation) {
    Heard heard;
    UpdateSessionManager session([](std::shared_ptr<UpdateEvent>) {});
    session.registerCallback([&](UpdateSessionEvent e, const std::string& text) { heard.add(e, text); });
    // A new session counts as terminated, so there is nothing to end. The refusal is heard before
    // the call returns, which is why no wait follows.
    EXPECT_FALSE(session.startTerminateTask(0));
    const auto refusals = heard.textsOf(kSessionTaskError);
    ASSERT_EQ(refusals.size(), 1u);
    // The two flags in the text tell this refusal from one caused by a running termination.
    EXPECT_NE(refusals[0].find("sessionTerminateStatus: true"), std::string::npos) << refusals[0];
    EXPECT_NE(refusals[0].find("sessionisBeingTerminateStatus: false"), std::string::npos);

    PackageSpec unsignedSpec;
    unsignedSpec.sign = false;
    auto unsignedPackage = package("unsigned.kupdate", unsignedSpec);
    // Loading succeeds without a signature, because just the image information is read here. The
    // signature is missed later, when the session validates the package.
    ASSERT_TRUE(unsignedPackage);
    EXPECT_TRUE(session.startInitTask(unsignedPackage));
    // The reason in parentheses is the validator's own text, set into the session's frame.
    EXPECT_TRUE(heard.waitFor(kSessionInitFailed,
                              "Update Session Manager: ERROR: Update package is not valid. (Package signature is missing)"));
    EXPECT_TRUE(heard.waitFor(kSessionInfo, "Preparing update package for update."));
    const std::string extracted = unsignedPackage->image()->filePath();
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // The failure is announced before the preparation is undone, so the directory may still exist
    // for a moment.
    while (fs::exists(fs::path(extracted).parent_path()) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    EXPECT_FALSE(fs::exists(fs::path(extracted).parent_path())) << "a failed initialisation undoes its preparation";
    EXPECT_FALSE(session.isSessionInitialized());
    // A failed initialisation leaves the flags as they were before the start, which is why the
    // next start below is accepted.
    EXPECT_TRUE(session.isSessionTerminated());
    EXPECT_FALSE(session.startTerminateTask(0)) << "still terminated";

    PackageSpec missingImage;
    // The image information names a file that the package does not contain. Loading still works,
    // as it does not touch the image.
    missingImage.imageFileName = "absent.swu";
    missingImage.leadingMembers = {};
    auto broken = package("noimage.kupdate", missingImage);
    ASSERT_TRUE(broken);
    // The file goes away after loading, so the session meets a package it can no longer read.
    fs::remove(stick + "/noimage.kupdate");
    EXPECT_TRUE(session.startInitTask(broken));
    // The image's own reason appears in the frame, picked by preparationFailure ahead of the
    // package's general error.
    EXPECT_TRUE(heard.waitFor(kSessionInitFailed, "Update Session Manager: Unable to prepare package for update "
                                                  "(Package does not hold the image as one regular file: absent.swu)"));
}

TEST_F(UpdateClient, SessionTerminationWaitsItsDelayAndAStartDuringItWaitsForTheEnd) {
    // No updater listens, yet the session becomes initialised: the initialisation ends once the
    // engine is started and does not wait for the update's result.
    setenv(UpdateSWUHandler::kPortVariable, std::to_string(closedPort()).c_str(), 1);
    Heard heard;
    UpdateSessionManager session([](std::shared_ptr<UpdateEvent>) {});
    session.registerCallback([&](UpdateSessionEvent e, const std::string& text) { heard.add(e, text); });
    auto pkg = package("a.kupdate");
    ASSERT_TRUE(session.startInitTask(pkg));
    ASSERT_TRUE(heard.waitFor(kSessionInfo, "Update Session Manager: Update Session initilized."));
    EXPECT_TRUE(session.isSessionInitialized());
    EXPECT_FALSE(session.isSessionTerminated());
    // Remembered now, because the path belongs to this first preparation and is checked after the
    // termination.
    const std::string imageDir = fs::path(pkg->image()->filePath()).parent_path().string();
    const auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(session.startTerminateTask(2000));
    // Refused because the first termination is on its way, even though it is still in its delay.
    EXPECT_FALSE(session.startTerminateTask(0)) << "one termination at a time";
    // The flag is set by the task's thread, not by the start method, so the test has to wait until
    // the task has got that far.
    while (!session.isSessionBeingTerminated() && std::chrono::steady_clock::now() - started < 1500ms)
        std::this_thread::sleep_for(5ms);
    // The termination is still sleeping with sessionLock held. The new task is started now but has
    // to wait for the lock.
    EXPECT_TRUE(session.startInitTask(pkg)) << "a start during the termination is accepted";
    ASSERT_TRUE(heard.waitFor(kSessionInfo, "Update Session Manager: update session terminated."));
    // The delay is 2000 ms; the check allows 100 ms of tolerance.
    EXPECT_GE(std::chrono::steady_clock::now() - started, 1900ms);
    // The first initialisation already left one such entry, so the total has to reach two.
    const bool second = heard.waitFor(kSessionInfo, "Update Session Manager: Update Session initilized.", 20s, 2);
    const auto all = heard.all();
    ASSERT_TRUE(second);
    const auto terminated = std::find(all.begin(), all.end(),
                                      std::make_pair(int(kSessionInfo), std::string("Update Session Manager: update session terminated.")));
    // The search begins at the termination's entry, so the first initialisation cannot satisfy it.
    EXPECT_NE(std::find(terminated, all.end(),
                        std::make_pair(int(kSessionInfo), std::string("Update Session Manager: Update Session initilized."))),
              all.end())
        << "the second initialisation ran after the termination";
    // The second preparation extracted its image elsewhere, so the first directory has to be gone
    // although a session is live again.
    EXPECT_FALSE(fs::exists(imageDir));
}

TEST(UpdateManagerNames, TypeAndStateNames) {
    // 9 lies outside the known types and gets a name instead of an error; an empty state name
    // likewise maps to INVALID.
    EXPECT_EQ(UpdateManagerEvent::typeName(9), "UNKNOWN");
    EXPECT_EQ(UpdateManagerEvent::typeName(2), "STATE_CHANGED");
    EXPECT_EQ(UpdateManager::stateFromName("UPDATE_FAILED"), 4);
    EXPECT_EQ(UpdateManager::stateFromName(""), UpdateManager::INVALID);
}

TEST_F(UpdateClient, ManagerListsPackagesAndRefusesUnknownOnes) {
    auto notifier = std::make_shared<ListNotifier>();
    notifier->packages = {package("a.kupdate"), package("b.kupdate")};
    Heard heard;
    UpdateManager manager(notifier);
    manager.registerCallback([&](std::shared_ptr<UpdateManagerEvent> e) { heard.add(e->type(), e->message()); });
    manager.startUpdate("no-such-uuid");
    // The refusal is delivered within the call, so the complete list can be compared at once: the
    // log entry, the error, then the state. The state becomes UPDATE_FAILED although no update
    // ran.
    EXPECT_EQ(heard.all(), (std::vector<std::pair<int, std::string>>{
                               {UpdateManagerEvent::LOG_ERROR, "The Selected Update Package not found."},
                               {UpdateManagerEvent::ERROR, "The Selected Update Package not found."},
                               {UpdateManagerEvent::STATE_CHANGED, "UPDATE_FAILED"}}));
    manager.startPackageMonitoring();
    // Starting to monitor reports the packages that are already there, one event for each of the
    // two.
    EXPECT_EQ(heard.count(UpdateManagerEvent::UPDATE_PACKAGE_ADDED, ""), 2);
    manager.startPackageMonitoring();
    // A second start while monitoring runs is ignored; reporting again would give four.
    EXPECT_EQ(heard.count(UpdateManagerEvent::UPDATE_PACKAGE_ADDED, ""), 2);
    // The test plays the notifier's part here, and the manager has to pass the removal on.
    notifier->notify(notifier->packages[0], kPackageRemoved);
    EXPECT_EQ(heard.count(UpdateManagerEvent::UPDATE_PACKAGE_REMOVED, ""), 1);
    manager.stopPackageMonitoring();
    manager.startPackageMonitoring();
    // After a stop, a new start reports the present packages again: two from before and two now
    // make four.
    EXPECT_EQ(heard.count(UpdateManagerEvent::UPDATE_PACKAGE_ADDED, ""), 4);
    // With no update running this leaves a warning and nothing else is needed to recover.
    manager.terminateUpdate();
    EXPECT_EQ(heard.count(UpdateManagerEvent::LOG_WARNING, "No update in progress."), 1);
}

TEST_F(UpdateClient, ManagerRunsAnUpdateOverTheStandInToSuccessThenWantsAReboot) {
    startSim();
    auto notifier = std::make_shared<ListNotifier>();
    notifier->packages = {package("a.kupdate")};
    Heard heard;
    UpdateManager manager(notifier);
    manager.registerCallback([&](std::shared_ptr<UpdateManagerEvent> e) { heard.add(e->type(), e->message()); });
    manager.startPackageMonitoring();
    manager.startUpdate(notifier->packages[0]->uuid());
    // The state changes before startUpdate returns, so a second start right after it is already
    // refused.
    EXPECT_EQ(heard.count(UpdateManagerEvent::STATE_CHANGED, "UPDATE_INPROGRESS"), 1);
    manager.startUpdate(notifier->packages[0]->uuid());
    EXPECT_EQ(heard.count(UpdateManagerEvent::ERROR, "Can not Update, it is already in progress."), 1);
    // Covers preparation, validation, upload and the simulated installation, hence the longer
    // limit of 30 s.
    ASSERT_TRUE(heard.waitFor(UpdateManagerEvent::STATE_CHANGED, "UPDATE_SUCCESSFUL", 30s));
    EXPECT_EQ(heard.count(UpdateManagerEvent::LOG_PROGRESS, "100"), 1);
    // Still one after the refused start, which therefore did not touch the state.
    EXPECT_EQ(heard.count(UpdateManagerEvent::STATE_CHANGED, "UPDATE_INPROGRESS"), 1) << "no change on the refusal";
    // A successful update blocks further ones until the system restarts, even for the same
    // package.
    manager.startUpdate(notifier->packages[0]->uuid());
    EXPECT_EQ(heard.count(UpdateManagerEvent::ERROR, "System need to be rebooted."), 1);
    manager.terminateUpdate();
    EXPECT_EQ(heard.count(UpdateManagerEvent::LOG_WARNING, "No update in progress."), 1);
    // Neither the refused start nor the termination without an update may overwrite the success.
    EXPECT_EQ(manager.state(), UpdateManager::UPDATE_SUCCESSFUL);
}

TEST_F(UpdateClient, ManagerReportsAFailedInstallationAndAllowsANewStart) {
    // The simulated updater accepts the upload but lets the installation fail.
    startSim(true);
    auto notifier = std::make_shared<ListNotifier>();
    notifier->packages = {package("a.kupdate")};
    Heard heard;
    UpdateManager manager(notifier);
    manager.registerCallback([&](std::shared_ptr<UpdateManagerEvent> e) { heard.add(e->type(), e->message()); });
    manager.startPackageMonitoring();
    manager.startUpdate(notifier->packages[0]->uuid());
    // From here the failure is known, but the session behind it is still live and has to be ended
    // before a new one can start.
    ASSERT_TRUE(heard.waitFor(UpdateManagerEvent::STATE_CHANGED, "UPDATE_FAILED", 30s));
    EXPECT_TRUE(heard.waitFor(UpdateManagerEvent::ERROR,
                              "Update Failed. For further information, please check update logs"));
    // The session ends 5 s after the updater's word; a start is taken once the termination runs.
    ASSERT_TRUE(heard.waitFor(UpdateManagerEvent::LOG_INFO, "Update Session Manager: Session terminate task started"));
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    // The first start made one UPDATE_INPROGRESS, so the second one marks the accepted restart.
    // Earlier attempts may be refused while the session is still live, which is why the start is
    // repeated until the deadline.
    while (heard.count(UpdateManagerEvent::STATE_CHANGED, "UPDATE_INPROGRESS") < 2 &&
           std::chrono::steady_clock::now() < deadline) {
        manager.startUpdate(notifier->packages[0]->uuid());
        // Checked again so that the loop sleeps after a refusal only.
        if (heard.count(UpdateManagerEvent::STATE_CHANGED, "UPDATE_INPROGRESS") < 2) std::this_thread::sleep_for(100ms);
    }
    // Exactly two: the restart was accepted once, and the refused attempts announced no progress.
    EXPECT_EQ(heard.count(UpdateManagerEvent::STATE_CHANGED, "UPDATE_INPROGRESS"), 2) << "a new start is allowed";
}
