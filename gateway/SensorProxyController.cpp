/*
 * Forwards authenticated requests to the sensor manager and turns its answers, failures and
 * refusals into the gateway's responses. There are two paths over shared helpers: forward keeps
 * its worker thread until the exchange is over, while forwardOnLoop moves a shared Pending through
 * callbacks on an event loop, from slotGiven to exchangeOnLoop. On either path a request with a
 * configured upstream passes the token check, the time-out check and, where slots are set,
 * UpstreamSlots, in that order, before it is sent. The time-out runs from the request's arrival,
 * so waiting uses up time the exchange could have had.
 */
#include "gateway/SensorProxyController.h"

#include "httpserver/GatedHttpServer.h"
#include "logging/Logger.h"
#include "restkit/JsonHelpers.h"
#include "restkit/RepeatedWarnings.h"
#include "restkit/UpstreamProxy.h"
#include "utils/WriteDeadline.h"

#include <Poco/DateTimeFormatter.h>
#include <Poco/Exception.h>
#include <Poco/Net/NetException.h>
#include <Poco/String.h>
#include <Poco/Timestamp.h>

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace korvane::gateway {

namespace {

int64_t steadyNowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Matches by prefix and suffix, so GET /api/v1/sensors/12/livedata counts and paths under
// /api/v1/wireless-sensors do not. The size test keeps the subtraction in the suffix comparison
// from wrapping below zero.
bool isLiveDataRead(const restkit::Request& request) {
    static const std::string suffix = "/livedata";
    const std::string& path = request.path;
    return request.method == "GET" && path.rfind("/api/v1/sensors/", 0) == 0 && path.size() > suffix.size() &&
           path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The sensor manager's own headers, which its callers set (the time a write has left): a
// client's are not passed on.
const std::vector<std::string_view> CLIENT_WITHHELD = {utils::kWallClockDeadlineHeader, utils::kTimeLeftHeader};

// How long a request of a route without a time-out may wait for a slot.
constexpr std::chrono::milliseconds UNTIMED_SLOT_WAIT(5000);

// A slot with the slots it goes back to, held as long as the sensor manager may be serving its
// exchange (past the caller's time-out too).
struct HeldSlot {
    // Declared before slot because members are destroyed in reverse order: the slot goes while its
    // UpstreamSlots is still alive.
    std::shared_ptr<UpstreamSlots> slots;
    UpstreamSlots::Slot slot;
};

// An exchange ended by its time-out before any answer: the sensor manager may still be serving
// it, and its slot, while held for it, counts as given up to its target.
void markGivenUp(HeldSlot* held, const std::exception_ptr& failure) {
    if (!held) return;
    try {
        // Rethrowing is how the failure's type is read. An answer that had begun shows a sensor
        // manager at work, so UnfinishedAnswerException is sorted out before the general time-out
        // and its slot is not given up.
        std::rethrow_exception(failure);
    } catch (const restkit::UnfinishedAnswerException&) {
    } catch (const Poco::TimeoutException&) {
        held->slot.giveUp();
    } catch (...) {
    }
}

// What a request's slot counts to: the sensor its path names (its first four segments, as in
// /api/v1/sensors/{id}/livedata), else the path itself (a list, the air pressure).
std::string slotTarget(const std::string& path) {
    // Each pass finds the next slash: for /api/v1/sensors/12/livedata end goes 4, 7, 15, 18 and
    // the target is /api/v1/sensors/12. For /api/v1/sensors the third search gives npos, and
    // substr then returns the whole path. The npos test in the loop matters, as npos + 1 wraps to
    // 0 and the search would find the leading slash again.
    std::size_t end = 0;
    for (int segment = 0; segment < 4 && end != std::string::npos; ++segment) end = path.find('/', end + 1);
    return path.substr(0, end);
}

}  // namespace

namespace {

// A live-data answer goes out with the time of its reading, and a length of its own.
void addReadTime(const restkit::Request& request, restkit::Response& response) {
    if (isLiveDataRead(request) && response.status == 200) {
        const int64_t receivedSteadyMs = steadyNowMs();
        const LiveDataExchangeTimes times{receivedSteadyMs, steadyNowMs(), Poco::Timestamp().epochMicroseconds() / 1000};
        if (addReadTimeForCallers(response.body, times)) {
            // The rewritten body no longer fits the Content-Length the upstream sent, so that
            // header is dropped however its name is capitalised. A body that was left alone keeps
            // its header. erase returns the next entry, which keeps the iterator valid while
            // removing.
            for (auto header = response.headers.begin(); header != response.headers.end();)
                header = Poco::icompare(header->first, "Content-Length") == 0 ? response.headers.erase(header)
                                                                                : std::next(header);
        }
    }
}

}  // namespace

// Works on a parsed copy and writes body only at the end, so each early return leaves the text as
// it was. A MeasureInfo without usable times still gets both fields, as null, and the result is
// true.
bool addReadTimeForCallers(std::string& body, const LiveDataExchangeTimes& times) {
    rapidjson::Document document;
    if (!restkit::parseJson(body, document) || !document.IsObject()) return false;
    auto info = document.FindMember("MeasureInfo");
    if (info == document.MemberEnd() || !info->value.IsObject()) return false;
    auto& measureInfo = info->value;
    // A missing field, or one that is no 64-bit integer, reads as 0, which the test on measured
    // below treats as no reading time.
    const auto number = [&](const char* key) -> int64_t {
        const auto found = measureInfo.FindMember(key);
        return found != measureInfo.MemberEnd() && found->value.IsInt64() ? found->value.GetInt64() : 0;
    };
    const int64_t measured = number("measuredAtMs");
    const int64_t answered = number("answeredAtMs");
    auto& allocator = document.GetAllocator();
    // AddMember appends without looking for the name, so values already sent under these names are
    // removed first to avoid duplicate keys.
    measureInfo.RemoveMember("measuredAt");
    measureInfo.RemoveMember("ageMs");
    // Its age at the sensor manager's answer and the time since that answer was in. An age beyond
    // the epoch tells no date.
    const int64_t sinceAnswer = std::max<int64_t>(0, times.answeringSteadyMs - times.receivedSteadyMs);
    // The two stamps come from another clock than the gateway's, so they are only subtracted from
    // each other. With measured 1000, answered 1250, sinceAnswer 50 and answeringEpochMs
    // 1800000000000, the age is 300 ms and the reading is placed at 1799999999700. The first two
    // tests rule out a missing stamp and a negative age.
    if (measured > 0 && answered >= measured && answered - measured <= times.answeringEpochMs - sinceAnswer) {
        const int64_t age = (answered - measured) + sinceAnswer;
        const Poco::Timestamp readAt(static_cast<Poco::Timestamp::TimeVal>(times.answeringEpochMs - age) * 1000);
        const std::string text = Poco::DateTimeFormatter::format(readAt, "%Y-%m-%dT%H:%M:%S.%iZ");
        // Passing the allocator makes the value copy text, which is gone by the time the document
        // is written out below.
        measureInfo.AddMember("measuredAt", rapidjson::Value(text.c_str(), allocator), allocator);
        measureInfo.AddMember("ageMs", rapidjson::Value(static_cast<int64_t>(age)), allocator);
    } else {
        measureInfo.AddMember("measuredAt", rapidjson::Value(rapidjson::kNullType), allocator);
        measureInfo.AddMember("ageMs", rapidjson::Value(rapidjson::kNullType), allocator);
    }
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.SetIndent(' ', 2);
    document.Accept(writer);
    body.assign(buffer.GetString(), buffer.GetSize());
    return true;
}

// Without upstreamSlots, requests are forwarded with no limit on how many are under way. A timeout
// of zero or less switches off the check in inTime, and a wait for a slot is then bounded by
// UNTIMED_SLOT_WAIT.
TokenProxyController::TokenProxyController(std::string prefix, std::string url, int32_t timeout,
                                           std::shared_ptr<const jwt::JwtService> service,
                                           std::shared_ptr<UpstreamSlots> upstreamSlots)
    : logPrefix(std::move(prefix)),
      baseUrl(std::move(url)),
      timeoutMs(timeout),
      jwtService(std::move(service)),
      upstreamShare(std::move(upstreamSlots)) {}

// The time-out is spent once exactly timeoutMs have passed. With timeoutMs 3000, a request that
// arrived 3200 ms ago is refused as busy with 3200 in its detail, and one that arrived 2999 ms ago
// goes on.
bool TokenProxyController::inTime(const restkit::Request& request, restkit::Response& response,
                                  std::chrono::steady_clock::time_point since) const {
    const auto now = std::chrono::steady_clock::now();
    if (timeoutMs <= 0 || now < since + std::chrono::milliseconds(timeoutMs)) return true;
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(now - since);
    refuseBusy(request, response,
               "The request waited " + std::to_string(waited.count()) +
                   " ms for a worker of the gateway, beyond its time-out of " + std::to_string(timeoutMs) +
                   " ms, and was not sent to the sensor manager");
    return false;
}

bool TokenProxyController::forwardToUpstream(const restkit::Request& request, restkit::Response& response,
                                             const restkit::RequestContext& caller) const {
    // A route without an upstream is a fault of the configuration, not of the sensor manager.
    if (baseUrl.empty()) {
        // Called outside the try block below and without a slot, so whatever it throws reaches the
        // caller instead of becoming a 502, 503 or 504 answer.
        restkit::proxyRequest(request, response, {baseUrl, timeoutMs, {}, &CLIENT_WITHHELD}, caller, request.path);
        return true;
    }
    // The request's wait in the server and for a slot count in the exchange's time-out.
    const auto since = httpserver::servedRequestArrival();
    const auto bound = since + (timeoutMs > 0 ? std::chrono::milliseconds(timeoutMs) : UNTIMED_SLOT_WAIT);
    if (!inTime(request, response, since)) return false;
    std::shared_ptr<HeldSlot> held;
    if (upstreamShare) {
        const std::string target = slotTarget(request.path);
        // The slot is tested only after it is stored, as a refused one still carries the reason
        // that busyCause reads. Shared ownership lets the exchange hold the slot beyond this call,
        // through the options given to proxyRequest.
        held = std::make_shared<HeldSlot>(HeldSlot{upstreamShare, upstreamShare->take(target, bound)});
        if (!held->slot) {
            refuseBusy(request, response, busyCause(held->slot, target));
            return false;
        }
    }
    try {
        restkit::proxyRequest(request, response, {baseUrl, timeoutMs, since, &CLIENT_WITHHELD, held}, caller,
                              request.path);
        return true;
    } catch (const Poco::Exception&) {
        // markGivenUp runs first because answerFailure may throw the failure on, and the slot
        // would then go uncounted.
        markGivenUp(held.get(), std::current_exception());
        answerFailure(request, response, std::current_exception());
    }
    return false;
}

void TokenProxyController::answerFailure(const restkit::Request& request, restkit::Response& response,
                                         std::exception_ptr failure) const {
    // The order of the handlers decides the answer. MessageException is a kind of IOException in
    // Poco, so behind that handler it would become 503 instead of 502. UnfinishedAnswerException
    // stands before TimeoutException to keep its own wording, an answer not whole, under the same
    // 504.
    try {
        std::rethrow_exception(failure);
    } catch (const Poco::Net::MessageException& e) {
        refuseUnanswered(request, response, 502, "upstream_malformed",
                         "The sensor manager sent a malformed answer: " + (e.message().empty() ? e.displayText() : e.message()) +
                             ".",
                         e);
    } catch (const restkit::UnfinishedAnswerException& e) {
        refuseUnanswered(request, response, 504, "upstream_timeout",
                         "The sensor manager did not send its whole answer within " + std::to_string(timeoutMs) +
                             " ms.",
                         e);
    } catch (const Poco::TimeoutException& e) {
        refuseUnanswered(request, response, 504, "upstream_timeout",
                         "The sensor manager did not answer within " + std::to_string(timeoutMs) + " ms.", e);
    } catch (const Poco::IOException& e) {
        refuseUnanswered(request, response, 503, "upstream_unavailable",
                         "The sensor manager did not answer: " + e.displayText(), e);
    }
}

// One request forwarded on an event loop, from its slot to its answer.
struct TokenProxyController::Pending {
    restkit::Request request;
    restkit::Response response;
    restkit::RequestContext caller;
    std::chrono::steady_clock::time_point since;
    std::chrono::steady_clock::time_point bound;
    std::string target;
    std::shared_ptr<HeldSlot> held;
    restkit::EventLoop& loop;
    restkit::UpstreamLoop& upstream;
    Finish finish;
    bool taking = false;  // the loop's thread: within takeLater
    // Set while the timer that ends the wait for a slot is pending, and emptied when it fires or
    // is cancelled, so that a finished timer is never cancelled.
    std::optional<restkit::EventLoop::Timers::iterator> withdrawal;  // the loop's thread
};

void TokenProxyController::forwardOnLoop(restkit::Request request, std::chrono::steady_clock::time_point arrival,
                                         restkit::EventLoop& loop, restkit::UpstreamLoop& upstream,
                                         Finish finish) const {
    // The initialisers follow the order of Pending's fields, so a field added or moved there has
    // to be matched here.
    auto pending = std::shared_ptr<Pending>(new Pending{std::move(request), {}, {}, arrival, {}, {}, nullptr, loop,
                                                        upstream, std::move(finish), false, std::nullopt});
    restkit::Response& response = pending->response;
    if (!authenticate(pending->request, response, pending->caller)) return pending->finish(response);
    if (baseUrl.empty()) {  // a fault of the configuration: answered at once, as the router does
        // An exception leaving this function would skip finish and leave the request without its
        // answer, so it is logged and turned into a 500 here.
        try {
            forwardToUpstream(pending->request, response, pending->caller);
        } catch (const std::exception& e) {
            logging::logError() << logPrefix << ": " << e.what();
            response.status = 500;
            response.json(restkit::errorBody("internal_error"));
        }
        return pending->finish(response);
    }
    if (!inTime(pending->request, response, arrival)) return pending->finish(response);
    pending->bound = arrival + (timeoutMs > 0 ? std::chrono::milliseconds(timeoutMs) : UNTIMED_SLOT_WAIT);
    if (!upstreamShare) return exchangeOnLoop(pending);
    pending->target = slotTarget(pending->request.path);
    // The slot's call comes on whichever thread gives it: the rest goes on on the loop, at once
    // when the slot was free.
    const auto loopThread = std::this_thread::get_id();
    // takeLater may call back before it returns; taking marks that case, in which slotGiven can
    // run directly.
    pending->taking = true;
    const std::uint64_t ticket =
        upstreamShare->takeLater(pending->target, [this, pending, loopThread](UpstreamSlots::Slot slot) {
            // The thread is compared first, so that taking is read on the loop's thread alone. A
            // call on that thread after takeLater has returned is posted too, which keeps
            // slotGiven from running inside whatever call gave the slot.
            if (std::this_thread::get_id() == loopThread && pending->taking) return slotGiven(pending, std::move(slot));
            // Held by shared_ptr, the slot can be moved out of a lambda that stays const and
            // copyable.
            auto given = std::make_shared<UpstreamSlots::Slot>(std::move(slot));
            pending->loop.post([this, pending, given] { slotGiven(pending, std::move(*given)); });
        });
    pending->taking = false;
    // A ticket of 0 leaves no wait to withdraw, so no timer is set. A call that came meanwhile
    // from another thread was posted and runs after this function has returned, so slotGiven finds
    // withdrawal already set.
    if (ticket == 0) return;
    // Ends the wait at its bound; cancelled when the slot's call comes first.
    pending->withdrawal = loop.at(pending->bound, [this, pending, ticket] {
        // The timer has fired, so slotGiven must not find its iterator and cancel it; the field is
        // emptied before withdraw for that reason.
        pending->withdrawal.reset();
        upstreamShare->withdraw(pending->target, ticket);
    });
}

void TokenProxyController::slotGiven(const std::shared_ptr<Pending>& pending, UpstreamSlots::Slot slot) const {
    // The timer goes first: left in place, it would later withdraw a ticket that is already
    // settled.
    if (pending->withdrawal) pending->loop.cancel(*std::exchange(pending->withdrawal, std::nullopt));
    if (!slot) {
        refuseBusy(pending->request, pending->response, busyCause(slot, pending->target));
        return pending->finish(pending->response);
    }
    pending->held = std::make_shared<HeldSlot>(HeldSlot{upstreamShare, std::move(slot)});
    exchangeOnLoop(pending);
}

void TokenProxyController::exchangeOnLoop(const std::shared_ptr<Pending>& pending) const {
    restkit::UpstreamRequest built = restkit::upstreamRequest(
        pending->request, {baseUrl, timeoutMs, pending->since, &CLIENT_WITHHELD, pending->held}, pending->caller,
        pending->request.path);
    restkit::UpstreamLoop::Exchange exchange;
    exchange.host = std::move(built.host);
    exchange.port = built.port;
    exchange.bytes = std::move(built.bytes);
    exchange.headRequest = pending->request.method == "HEAD";
    exchange.reusable = built.reusable;
    // The due time counts from the arrival, not from this moment. With a time-out of 3000 ms and
    // 1200 ms spent waiting for a slot, 1800 ms remain for the exchange.
    exchange.due = pending->bound;
    exchange.timeoutMs = timeoutMs;
    exchange.heldWhileServed = pending->held;
    // The lambda's copy of pending keeps the request and response alive until the outcome is in. A
    // failure arrives as an exception_ptr rather than thrown, and takes the same two steps as in
    // forwardToUpstream.
    pending->upstream.start(std::move(exchange), [this, pending](restkit::UpstreamLoop::Outcome& outcome) {
        restkit::Response& response = pending->response;
        if (outcome.failure) {
            markGivenUp(pending->held.get(), outcome.failure);
            answerFailure(pending->request, response, outcome.failure);
        } else {
            restkit::takeAnswer(*outcome.head, response, pending->request.method == "HEAD");
            response.body = std::move(outcome.body);
            addReadTime(pending->request, response);
            logging::logDebug() << logPrefix << ": upstream responded status=" << response.status;
        }
        // Pending lets go of the slot before finish runs; the exchange has a hold of its own in
        // heldWhileServed.
        pending->held.reset();
        pending->finish(response);
    });
}

// What held a refused request, in the words of its answer.
std::string TokenProxyController::busyCause(const UpstreamSlots::Slot& refused, const std::string& target) const {
    const std::string places = std::to_string(upstreamShare->limits().waiters) + " waiting places";
    switch (refused.refusal()) {
    case UpstreamSlots::Refusal::Displaced:
        return "Its place among the sensor manager's " + places + " went to a request for another target while " +
               target + " held more of them";
    case UpstreamSlots::Refusal::NoPlace:
        return "All " + places + " for the sensor manager are taken, by requests for " + target + " as many as any";
    case UpstreamSlots::Refusal::Stalled:
        return "The sensor manager has not answered " + std::to_string(upstreamShare->limits().givenUp) +
               " requests for " + target + " given up at their time-out; none more goes to it until it answers one";
    default:
        break;
    }
    // targetFull tells which limit was met: with 2 under way the text reads "2 requests for
    // /api/v1/sensors/12" when the target's own share was full, otherwise "all its 2 exchanges".
    const std::string underWay = refused.targetFull()
                                     ? std::to_string(refused.underWay()) + " requests for " + target
                                     : "all its " + std::to_string(refused.underWay()) + " exchanges";
    return "No exchange with the sensor manager came free for " + target + " within " + std::to_string(timeoutMs) +
           " ms: it had " + underWay + " under way";
}

void TokenProxyController::refuseBusy(const restkit::Request& request, restkit::Response& response,
                                      const std::string& cause) const {
    restkit::repeatedWarning(logPrefix + ": busy") << logPrefix << ": " << request.method << " " << request.path
                                                   << " -> 503 by the gateway, not sent to " << baseUrl << ": "
                                                   << cause;
    response.status = 503;
    response.headers["Retry-After"] = "1";
    response.json(restkit::errorBody("upstream_busy", cause + "; try again later."));
}

void TokenProxyController::refuseUnanswered(const restkit::Request& request, restkit::Response& response, int status,
                                            const std::string& code, const std::string& detail,
                                            const Poco::Exception& cause) const {
    // The code in the key keeps time-outs, malformed answers and failed connections apart in the
    // repeated warnings.
    restkit::repeatedWarning(logPrefix + ": " + code) << logPrefix << ": " << request.method << " " << request.path
                                                      << " -> " << status << ", " << baseUrl
                                                      << " did not answer: " << cause.displayText();
    response.status = status;
    response.json(restkit::errorBody(code, detail));
}

bool TokenProxyController::authenticate(const restkit::Request& request, restkit::Response& response,
                                        restkit::RequestContext& caller) const {
    // caller has to come in with an empty subject, since that alone is tested below. A missing
    // header, a token that check turns down and a token without a subject thus end in the same
    // 401.
    if (request.headers.has("Authorization")) {
        if (const auto token = jwtService->check(request.headers.get("Authorization"))) {
            caller.subject = token->subject();
            caller.roles = token->roles();
        }
    }
    if (caller.subject.empty()) {
        restkit::repeatedWarning(logPrefix + ": unauthorized")
            << logPrefix << ": unauthorized request " << request.method << " " << request.path;
        response.status = 401;
        response.json(restkit::errorBody("unauthorized"));
        return false;
    }
    logging::logDebug() << logPrefix << ": forwarding " << request.method << " " << request.path << " -> "
                        << baseUrl << " (subject=" << caller.subject << ")";
    caller.authenticated = true;
    return true;
}

void TokenProxyController::forward(const restkit::Request& request, restkit::Response& response) const {
    // A sensor's id holds no "/": one sent encoded would name the sensor before it.
    if (request.slashEncoded) {
        response.status = 404;
        response.json(restkit::errorBody("not_found"));
        return;
    }
    restkit::RequestContext caller;
    if (!authenticate(request, response, caller)) return;
    // False means the response already holds the gateway's own refusal or failure, so it is left
    // as it is.
    if (!forwardToUpstream(request, response, caller)) return;
    addReadTime(request, response);
    logging::logDebug() << logPrefix << ": upstream responded status=" << response.status;
}

}  // namespace korvane::gateway
