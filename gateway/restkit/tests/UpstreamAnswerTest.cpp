/*
 * Feeds raw HTTP answers to an UpstreamAnswer without a socket and checks what it reads, what it
 * refuses and whether the connection may carry another answer. The calls go in a fixed order:
 * begin() for the request, take() with bytes until it returns true, closed() if the connection
 * ends first, then head(), body() and reusable(). The table test goes through read(), which folds
 * a result or a thrown exception into one Outcome. The other two tests call the parser directly,
 * since they look at it between calls.
 */
#include <gtest/gtest.h>

#include "restkit/UpstreamAnswer.h"

#include <Poco/Net/NetException.h>

#include <string>

using korvane::restkit::UpstreamAnswer;

namespace {

struct Outcome {
    int status = 0;
    std::string body;
    bool reusable = false;
    // Also "incomplete", which is not thrown: the bytes ran out with the answer still open.
    std::string error;  // the reason thrown, empty when none
};

// Feeds bytes in pieces of `piece` (0: all at once), then the connection's end when `closes`;
// bytes after a complete answer are fed too (they leave the connection unfit for another).
Outcome read(const std::string& bytes, std::size_t piece, bool closes, bool headRequest = false) {
    // The bound of 32 body bytes is what the table's "over the bound" cases exceed by one.
    UpstreamAnswer answer(32);
    answer.begin(headRequest);
    Outcome outcome;
    try {
        bool done = false;
        const std::size_t step = piece == 0 ? bytes.size() : piece;
        // take() stands left of || so that it still runs once done is true: in "okHTTP" the bytes
        // after "ok" must reach the parser to make reusable() false. Empty input gives a step of
        // 0, but the loop is then never entered.
        for (std::size_t at = 0; at < bytes.size(); at += step)
            done = answer.take(std::string_view(bytes).substr(at, step)) || done;
        // For a body without a length the close is what completes the answer; for one cut short,
        // closed() throws.
        if (!done && closes) done = answer.closed();
        if (!done) return {0, "", false, "incomplete"};
        outcome = {answer.head().status(), answer.body(), answer.reusable(), ""};
    } catch (const Poco::Net::NoMessageException&) {
        // NoMessageException derives from MessageException, so its handler has to come first or it
        // would never be reached.
        outcome.error = "no answer";
    } catch (const Poco::Net::MessageException& e) {
        outcome.error = e.message();
    }
    return outcome;
}

// Every framing, whole and split at every byte, gives the same answer: a piece boundary inside a
// line end, a chunk size or the empty line of the head must not change what is read.
TEST(UpstreamAnswer, EveryFramingReadsTheSameInAnyPieces) {
    struct Case {
        const char* name;
        std::string bytes;
        bool closes;
        bool headRequest;
        Outcome expected;
    };
    // Chunk sizes are hexadecimal: "10" and "11" announce 16 + 17 = 33 bytes, refused at the
    // second size line before its data. Cases that fail with closes false must throw from take()
    // itself, or they would end as "incomplete".
    const Case cases[] = {
        {"length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", false, false, {200, "hello", true, ""}},
        {"chunked with an extension and a trailer",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5;ext=1\r\nhello\r\n7\r\n, world\r\n0\r\nX-T: t\r\n\r\n",
         false, false, {200, "hello, world", true, ""}},
        {"bare line ends", "HTTP/1.1 200 OK\nTransfer-Encoding: chunked\n\n2\nok\n0\n\n", false, false,
         {200, "ok", true, ""}},
        {"interim answers first", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 201 Created\r\nContent-Length: 2\r\n\r\nok",
         false, false, {201, "ok", true, ""}},
        {"no content", "HTTP/1.1 204 No Content\r\n\r\n", false, false, {204, "", true, ""}},
        {"a HEAD request's answer", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\n", false, true, {200, "", true, ""}},
        {"until the close", "HTTP/1.1 200 OK\r\n\r\nall of it", true, false, {200, "all of it", false, ""}},
        {"closed by the upstream", "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: 2\r\n\r\nok", false, false,
         {200, "ok", false, ""}},
        {"bytes beyond the answer", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nokHTTP", false, false,
         {200, "ok", false, ""}},
        {"nothing at all", "", true, false, {0, "", false, "no answer"}},
        {"cut in the head", "HTTP/1.1 200 OK\r\nContent-Le", true, false,
         {0, "", false, "upstream answer cut off in its head"}},
        {"cut in the body", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nshort", true, false,
         {0, "", false, "upstream answer cut off in its body"}},
        {"cut in the chunks", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhel", true, false,
         {0, "", false, "upstream answer cut off in its chunks"}},
        {"a chunk size that is no number", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", false,
         false, {0, "", false, "invalid chunked upstream answer"}},
        {"a chunk longer than its size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nokx\r\n", false,
         false, {0, "", false, "invalid chunked upstream answer"}},
        {"a length over the bound", "HTTP/1.1 200 OK\r\nContent-Length: 33\r\n\r\n", false, false,
         {0, "", false, "upstream answer body longer than 32 bytes"}},
        {"chunks over the bound",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n10\r\n0123456789abcdef\r\n11\r\n", false, false,
         {0, "", false, "upstream answer body longer than 32 bytes"}},
        {"a close-framed body over the bound", "HTTP/1.1 200 OK\r\n\r\n" + std::string(33, 'x'), true, false,
         {0, "", false, "upstream answer body longer than 32 bytes"}},
        {"101 unasked", "HTTP/1.1 101 Switching Protocols\r\n\r\n", false, false,
         {0, "", false, "upstream answered 101 to a request that asked for no upgrade"}},
        {"a length that is no number", "HTTP/1.1 200 OK\r\nContent-Length: +5\r\n\r\nhello", false, false,
         {0, "", false, "invalid Content-Length"}},
    };
    for (const Case& c : cases) {
        // Pieces of 3 also join what single bytes keep apart: bytes 15 to 17 hold the status
        // line's end and the next line's first byte.
        for (std::size_t piece : {std::size_t{0}, std::size_t{1}, std::size_t{3}}) {
            SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(piece));
            const Outcome got = read(c.bytes, piece, c.closes, c.headRequest);
            // Compares only a prefix, so a message may go on after the expected text. An empty
            // expectation matches anything here, which is why the error is checked again below.
            EXPECT_EQ(got.error.substr(0, c.expected.error.size()), c.expected.error);
            if (!c.expected.error.empty()) continue;
            EXPECT_EQ(got.error, "");
            EXPECT_EQ(got.status, c.expected.status);
            EXPECT_EQ(got.body, c.expected.body);
            EXPECT_EQ(got.reusable, c.expected.reusable);
        }
    }
}

// An answer's head without its end is refused once it passes 64 KiB, not kept growing.
TEST(UpstreamAnswer, AHeadWithoutEndIsRefusedAtItsBound) {
    UpstreamAnswer answer(1024);
    answer.begin(false);
    EXPECT_FALSE(answer.take("HTTP/1.1 200 OK\r\nX-A: "));
    // 22 bytes so far plus 65436 make 65458, still under 65536; the next 200 pass it.
    EXPECT_FALSE(answer.take(std::string(64 * 1024 - 100, 'a')));
    EXPECT_THROW(answer.take(std::string(200, 'a')), Poco::Net::MessageException);
}

// A connection carries one answer after another: each begins afresh.
TEST(UpstreamAnswer, AKeptConnectionReadsItsNextAnswerAfresh) {
    UpstreamAnswer answer(1024);
    answer.begin(false);
    ASSERT_TRUE(answer.take("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nok\r\n0\r\n\r\n"));
    EXPECT_TRUE(answer.headIn());
    answer.begin(false);
    EXPECT_FALSE(answer.begun());
    EXPECT_FALSE(answer.headIn());
    // Framed by length after a chunked answer, so chunk state or the old "ok" left behind would
    // show in the body.
    ASSERT_TRUE(answer.take("HTTP/1.1 404 Not Found\r\nContent-Length: 1\r\n\r\nx"));
    EXPECT_EQ(answer.head().status(), 404);
    EXPECT_EQ(answer.body(), "x");
    EXPECT_TRUE(answer.reusable());
}

}  // namespace
