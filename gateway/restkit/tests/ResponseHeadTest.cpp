/*
 * Reads the same response heads with Poco's own parser and with readResponseHead and requires
 * equal results, so Poco's behaviour is the specification and no expected values are written down.
 * outcome() reduces either reading to one line of text, failures included. A new case therefore
 * needs nothing but its head in the list.
 */
#include "restkit/ResponseHead.h"

#include <Poco/Exception.h>
#include <Poco/MemoryStream.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What a head reads as: version, status, reason and the fields in order, or the error's name.
std::string outcome(const std::string& head, bool viaPoco) {
    Poco::Net::HTTPResponse response;
    try {
        if (viaPoco) {
            Poco::MemoryInputStream text(head.data(), static_cast<std::streamsize>(head.size()));
            response.read(text);
        } else {
            korvane::restkit::readResponseHead(head, response);
        }
    } catch (const Poco::Exception& e) {
        // Only the exception's name counts, not its message: both readers must refuse a head with
        // the same kind of error. An exception that is not Poco's escapes and fails the test.
        return std::string("error ") + e.name();
    }
    // A 204 head without fields gives "HTTP/1.1|204|No Content|"; a field A with value b adds
    // "[A=b]". Repeated names show up in their order.
    std::string text = response.getVersion() + "|" + std::to_string(response.getStatus()) + "|" +
                       response.getReason() + "|";
    for (const auto& [name, value] : response) text += "[" + name + "=" + value + "]";
    return text;
}

TEST(ResponseHead, ReadsEveryHeadAsPocosParserDoes) {
    // Long input must agree too: a name of 256 characters, values of 8192 and 8193, and 101 fields
    // from X-0 to X-100.
    const std::string longName(256, 'n'), longValue(8192, 'v');
    std::string manyFields = "HTTP/1.1 200 OK\r\n";
    for (int i = 0; i < 101; ++i) manyFields += "X-" + std::to_string(i) + ": " + std::to_string(i) + "\r\n";
    const std::vector<std::string> heads = {
        "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 12\r\n\r\n",
        "HTTP/1.1 204 No Content\r\n\r\n",
        "HTTP/1.0 200\r\nA:b\r\n\r\n",                                   // no reason, no blank after the colon
        "HTTP/1.1 404 Not  Found \r\nX:  padded  \t\r\n\r\n",             // blanks kept in the reason, trimmed in values
        "HTTP/1.1 200 OK\nBare: line ends\n\n",                           // no carriage returns
        "HTTP/1.1 200 OK\r\nSet-Cookie: a=1\r\nset-cookie: b=2\r\n\r\n",  // repeated names keep their order
        "HTTP/1.1 200 OK\r\n: nameless\r\nempty:\r\n\r\n",
        "HTTP/1.1 200 OK\r\nFolded: one\r\n two\r\n\r\n",                 // continuation line
        "HTTP/1.1 200 OK\r\nSubject: =?UTF-8?Q?caf=C3=A9?=\r\n\r\n",     // encoded word
        "HTTP/1.1 200 OK\r\nno colon here\r\nA: b\r\n\r\n",
        "HTTP/1.1 200 OK\r\nA: b\rc\r\n\r\n",                              // stray carriage return
        "HTTP/1.1  200 OK\r\n\r\n",                                        // two blanks
        " HTTP/1.1 200 OK\r\n\r\n",
        "HTTP/1.1 2000 OK\r\n\r\n",
        "HTTP/1.1 20 OK\r\n\r\n",
        "HTTP/1.1 2x0 OK\r\n\r\n",
        "HTTP/1.10000 200 OK\r\n\r\n",
        "HTTP/1.1 200 " + std::string(600, 'r') + "\r\n\r\n",
        "HTTP/1.1 200 OK\r\n" + longName + ": x\r\n\r\n",
        "HTTP/1.1 200 OK\r\nLong: " + longValue + "\r\n\r\n",
        "HTTP/1.1 200 OK\r\nLonger: " + longValue + "v\r\n\r\n",
        manyFields + "\r\n",
    };
    // The message shows 80 characters at most, since some heads run to thousands.
    for (const std::string& head : heads)
        EXPECT_EQ(outcome(head, false), outcome(head, true)) << head.substr(0, 80);
}

}  // namespace
