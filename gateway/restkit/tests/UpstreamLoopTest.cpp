#include <gtest/gtest.h>

#include "CannedUpstream.h"
#include "EchoUpstream.h"
#include "LoopThread.h"
#include "restkit/AbandonedExchanges.h"
#include "restkit/UpstreamLoop.h"
#include "restkit/UpstreamProxy.h"

#include <Poco/Net/NetException.h>

#include <future>
#include <memory>
#include <set>
#include <thread>

using namespace korvane::restkit;
using namespace korvane::restkit::test;
using namespace std::chrono_literals;

namespace {

struct Result {
    int status = 0;
    std::string body;
    std::string failure;  // "timeout", "unfinished", "malformed", "io" or empty
    std::string text;
};

Result resultOf(UpstreamLoop::Outcome& outcome) {
    Result result;
    if (!outcome.failure) {
        result.status = outcome.head->status();
        result.body = outcome.body;
        return result;
    }
    try {
        std::rethrow_exception(outcome.failure);
    } catch (const UnfinishedAnswerException& e) {
        result = {0, "", "unfinished", e.message()};
    } catch (const Poco::TimeoutException& e) {
        result = {0, "", "timeout", e.message()};
    } catch (const Poco::Net::MessageException& e) {
        result = {0, "", "malformed", e.message()};
    } catch (const Poco::IOException& e) {
        result = {0, "", "io", e.displayText()};
    }
    return result;
}

// Exchanges started at once on a loop, with their outcomes.
class Loop : public LoopThread {
public:
    using LoopThread::LoopThread;
    std::vector<Result> exchange(const std::vector<UpstreamLoop::Exchange>& exchanges) {
        std::vector<std::promise<Result>> promises(exchanges.size());
        onLoop([&] {
            for (std::size_t i = 0; i < exchanges.size(); ++i)
                upstream().start(exchanges[i], [&promises, i](UpstreamLoop::Outcome& outcome) {
                    promises[i].set_value(resultOf(outcome));
                });
        });
        std::vector<Result> results;
        for (auto& promise : promises) results.push_back(promise.get_future().get());
        return results;
    }
    Result exchange(const UpstreamLoop::Exchange& one) { return exchange(std::vector{one})[0]; }
    std::size_t idle() {
        std::size_t count = 0;
        onLoop([&] { count = upstream().idle(); });
        return count;
    }
};

// A GET as the proxy sends it.
UpstreamLoop::Exchange get(const std::string& url, const std::string& path, std::chrono::milliseconds timeout = 2000ms) {
    Request request;
    request.method = "GET";
    UpstreamRequest built = upstreamRequest(request, {url, static_cast<int32_t>(timeout.count())}, {}, path);
    UpstreamLoop::Exchange exchange;
    exchange.host = built.host;
    exchange.port = built.port;
    exchange.bytes = std::move(built.bytes);
    exchange.reusable = built.reusable;
    exchange.due = UpstreamLoop::Clock::now() + timeout;
    exchange.timeoutMs = static_cast<int32_t>(timeout.count());
    return exchange;
}

// Answers of every framing, whole or trickling in, are read as the blocking proxy reads them,
// over the loop's kept connections; one cut short is malformed and its connection not kept.
TEST(UpstreamLoop, AnswersOfEveryFramingArriveWholeOverKeptConnections) {
    CannedUpstream upstream({
        {"/chunked", {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5;x\r\nhello\r\n7\r\n, world\r\n0\r\n\r\n"}},
        {"/trickle", {"HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\nslowly", false, 20, 2ms}},
        {"/empty", {"HTTP/1.1 204 No Content\r\n\r\n"}},
        {"/until-close", {"HTTP/1.1 200 OK\r\n\r\nall of it", true}},
        {"/cut", {"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nshort", true}},
    });
    Loop loop;
    struct Case {
        const char* path;
        int status;
        const char* body;
        const char* failure;
    };
    const Case cases[] = {
        {"/chunked", 200, "hello, world", ""}, {"/trickle", 200, "slowly", ""}, {"/empty", 204, "", ""},
        {"/until-close", 200, "all of it", ""}, {"/cut", 0, "", "malformed"},   {"/chunked", 200, "hello, world", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const Result result = loop.exchange(get(upstream.url(), c.path));
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.body, c.body);
        EXPECT_EQ(result.failure, c.failure) << result.text;
    }
    EXPECT_EQ(upstream.connections(), 3);
    EXPECT_EQ(loop.idle(), 1u);
}

// Many exchanges at once on one loop all end with their answer, none waiting for another's.
TEST(UpstreamLoop, ManyExchangesAtOnceAreAllAnswered) {
    EchoUpstream upstream;
    upstream.answerJson("/slow", "{\"ok\":true}", 100ms);
    Loop loop;
    std::vector<UpstreamLoop::Exchange> exchanges(64, get(upstream.url(), "/slow"));
    const auto at = std::chrono::steady_clock::now();
    const std::vector<Result> results = loop.exchange(exchanges);
    EXPECT_LT(std::chrono::steady_clock::now() - at, 1500ms);
    for (const Result& result : results) {
        EXPECT_EQ(result.status, 200) << result.failure << " " << result.text;
        EXPECT_EQ(result.body, "{\"ok\":true}");
    }
    EXPECT_GT(upstream.mostAtOnce(), 8);
    EXPECT_EQ(loop.idle(), 64u);  // kept, up to the bound
}

// Loops share their kept connections: one a loop kept serves the other loop and comes back. One
// the upstream closed while it was kept is not used, and the one opened in its place (as a rule
// under the same descriptor number, which the loop's set dropped with the closed one) is watched.
TEST(UpstreamLoop, LoopsShareTheirKeptConnectionsAndWatchReusedDescriptors) {
    EchoUpstream upstream(Poco::Timespan(0, 200000));
    upstream.answerJson("/x", "{}");
    const auto kept = std::make_shared<UpstreamLoop::Kept>(2);
    Loop a(kept, 0);
    Loop b(kept, 1);
    const auto peers = [&upstream] {
        std::set<std::string> seen;
        for (const auto& request : upstream.seen()) seen.insert(request.peer);
        return seen.size();
    };
    // Each exchange after the last one's connection is kept again (its answer comes just before).
    const auto exchangeOn = [&](Loop& loop) {
        for (int i = 0; i < 100 && kept->size() == 0 && !upstream.seen().empty(); ++i) std::this_thread::sleep_for(1ms);
        const Result result = loop.exchange(get(upstream.url(), "/x"));
        EXPECT_EQ(result.status, 200) << result.failure << " " << result.text;
    };
    for (Loop* loop : {&a, &b, &a, &b, &a}) exchangeOn(*loop);
    EXPECT_EQ(peers(), 1u);
    std::this_thread::sleep_for(500ms);  // the upstream closes the idle connection
    for (Loop* loop : {&a, &a, &b, &a}) exchangeOn(*loop);
    EXPECT_EQ(peers(), 2u);
    // The last connection is kept just after its answer is told.
    for (int i = 0; i < 1000 && kept->size() == 0; ++i) std::this_thread::sleep_for(1ms);
    EXPECT_EQ(kept->size(), 1u);
}

// An upstream that does not answer ends the exchange at its deadline; what was held for it stays
// held with its connection until the upstream closes it. One cut off mid-answer at its deadline is
// unfinished; one nobody listens for is refused at once.
TEST(UpstreamLoop, DeadlinesHoldAndAnExchangeGivenUpKeepsWhatIsHeld) {
    auto held = std::make_unique<CannedUpstream>(
        std::map<std::string, CannedUpstream::Canned>{{"/held", {"", false, std::string::npos, 0ms, true}}});
    CannedUpstream slow({{"/slow", {"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nabc", false, 40, 50ms}}});
    Loop loop;
    auto slot = std::make_shared<int>(1);
    UpstreamLoop::Exchange exchange = get(held->url(), "/held", 300ms);
    exchange.heldWhileServed = slot;
    const std::size_t keptBefore = abandonedExchanges().kept();
    const auto at = std::chrono::steady_clock::now();
    const Result late = loop.exchange(exchange);
    exchange.heldWhileServed.reset();
    const auto took = std::chrono::steady_clock::now() - at;
    EXPECT_GE(took, 300ms);
    EXPECT_LT(took, 600ms);
    EXPECT_EQ(late.failure, "timeout");
    EXPECT_EQ(late.text, "no upstream answer within 300 ms");
    const std::weak_ptr<int> stillHeld = slot;
    slot.reset();
    EXPECT_FALSE(stillHeld.expired());
    EXPECT_EQ(abandonedExchanges().kept(), keptBefore + 1);

    const Result unfinished = loop.exchange(get(slow.url(), "/slow", 300ms));
    EXPECT_EQ(unfinished.failure, "unfinished");
    EXPECT_EQ(unfinished.text, "upstream answer not complete within 300 ms");

    const std::string url = held->url();
    held.reset();  // closes the held connection: what was held goes
    for (int i = 0; i < 200 && !stillHeld.expired(); ++i) std::this_thread::sleep_for(10ms);
    EXPECT_TRUE(stillHeld.expired());
    EXPECT_EQ(abandonedExchanges().kept(), keptBefore);
    EXPECT_EQ(loop.exchange(get(url, "/held")).failure, "io");
}

}  // namespace
