#include "httpserver/PlainHead.h"

#include <Poco/Exception.h>
#include <Poco/Net/HTTPRequest.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using korvane::httpserver::PlainHead;
using korvane::httpserver::splitPlainHead;

namespace {

// Poco's parse of the head, as "METHOD|uri|version|name=value|..." (or "refused").
std::string pocoView(const std::string& head) {
    Poco::Net::HTTPRequest request;
    try {
        std::istringstream in(head);
        request.read(in);
    } catch (const Poco::Exception&) {
        return "refused";
    }
    std::string text = request.getMethod() + "|" + request.getURI() + "|" + request.getVersion();
    for (const auto& [name, value] : request) text += "|" + name + "=" + value;
    return text;
}

// The request the worker makes of the split head: its fields added in their order.
std::string plainView(const PlainHead& head) {
    Poco::Net::HTTPRequest request;
    for (const auto& [name, value] : head.fields) request.add(std::string(name), std::string(value));
    std::string text = std::string(head.method) + "|" + std::string(head.uri) + "|" + std::string(head.version);
    for (const auto& [name, value] : request) text += "|" + name + "=" + value;
    return text;
}

}  // namespace

// Every head the split takes reads the same as Poco's parse of it; the others are left to Poco.
TEST(PlainHead, TakesOnlyHeadsPocoReadsTheSameWay) {
    const std::string longValue(5000, 'v');
    const struct {
        std::string head;
        bool plain;
    } cases[] = {
        {"GET /api/v1/sensors HTTP/1.1\r\nHost: a\r\nAuthorization: Bearer x.y.z\r\n\r\n", true},
        {"POST /api/auth?x=1 HTTP/1.0\r\nContent-Length: 5\r\nX-A:b\r\nX-B:   c  \r\nX-Empty:\r\n\r\n", true},
        {"GET / HTTP/1.1\r\nA: 1\r\nA: 2\r\n\r\n", true},
        {"GET / HTTP/1.1\r\nA: 1\r\nB: 2\r\na: 3\r\n\r\n", true},  // fields of one name kept together
        {"GET / HTTP/1.1\r\n\r\n", true},
        {" GET / HTTP/1.1\r\n\r\n", false},               // blank before the method
        {"get / HTTP/1.1\r\n\r\n", false},                // lower-case method
        {"GET  / HTTP/1.1\r\n\r\n", false},               // two blanks
        {"GET / HTTP/2.0\r\n\r\n", false},
        {"GET /\x01 HTTP/1.1\r\n\r\n", false},
        {"GET / HTTP/1.1\nHost: a\n\n", false},           // bare LF
        {"GET / HTTP/1.1\r\nHost: a\rb\r\n\r\n", false},  // bare CR
        {"GET / HTTP/1.1\r\nHost : a\r\n\r\n", false},    // blank in the name
        {"GET / HTTP/1.1\r\nNoColon\r\n\r\n", false},
        {"GET / HTTP/1.1\r\nA: 1\r\n folded\r\n\r\n", false},
        {"GET / HTTP/1.1\r\nA: a\tb\r\n\r\n", false},
        {"GET / HTTP/1.1\r\nA: =?utf-8?B?w6Q=?=\r\n\r\n", false},  // an encoded word
        {"GET / HTTP/1.1\r\nA: " + longValue + "\r\n\r\n", false},
        {"GET / HTTP/1.1\r\nA: 1\r\n\r\nextra", false},  // bytes beyond the empty line
        {"GET / HTTP/1.1\r\nA: 1\r\n", false},           // no empty line
    };
    for (const auto& c : cases) {
        PlainHead head;
        const bool plain = splitPlainHead(c.head, head);
        EXPECT_EQ(plain, c.plain) << c.head;
        if (plain) {
            EXPECT_EQ(plainView(head), pocoView(c.head)) << c.head;
        }
    }
}

TEST(PlainHead, LeavesManyFieldsToPoco) {
    std::string head = "GET / HTTP/1.1\r\n";
    for (int i = 0; i < 64; ++i) head += "F" + std::to_string(i) + ": v\r\n";
    PlainHead split;
    EXPECT_TRUE(splitPlainHead(head + "\r\n", split));
    EXPECT_EQ(split.fields.size(), 64u);
    EXPECT_FALSE(splitPlainHead(head + "F64: v\r\n\r\n", split));
}
