// The end-test REST server's rules as tables: policy grammar and matching, body grammar, the
// listing parser, file names, options and the request's logbook environment.
#include <gtest/gtest.h>

#include <Poco/Net/HTTPRequest.h>

#include "CliInvocation.h"
#include "CommandPolicy.h"
#include "EndtestReplies.h"
#include "EndtestRequests.h"
#include "RestOptions.h"
#include "StaticFiles.h"

using namespace korvane::tools::prod::rest;

TEST(CommandPolicy, Grammar) {
    // 64 characters is the longest name. A trailing star is not counted, so this name plus "*"
    // passes while the same name plus "A" fails.
    const std::string name64(64, 'A');
    struct Case {
        std::string text;
        bool ok;
        std::vector<std::string> entries;
        std::string error;
    };
    // An entry is a name in capitals, digits and underscores that starts with a letter, with at
    // most one star, at its end; a star alone also counts. Blank lines, comments and CRLF endings
    // are accepted, and duplicates are kept. One bad entry voids the whole policy: the two good
    // lines before 'get_c' are not returned.
    const std::vector<Case> cases{
        {"GET_TEMPERATURE_CPU\nSET_*\n*\n", true, {"GET_TEMPERATURE_CPU", "SET_*", "*"}, ""},
        {"GET_A\r\nSET_B\r\n", true, {"GET_A", "SET_B"}, ""},
        {"# only comments\n\n   \n# more\n", true, {}, ""},
        {"GET_A   # read A\n", true, {"GET_A"}, ""},
        {"GET_A\nGET_A\n", true, {"GET_A", "GET_A"}, ""},
        {name64 + "*\n", true, {name64 + "*"}, ""},
        {"GET_A\nGET_B\nget_c\n", false, {}, "line 3: invalid entry 'get_c'"},
        {name64 + "A\n", false, {}, "line 1: invalid entry '" + name64 + "A'"},
        {"GET_A GET_B\n", false, {}, "line 1: invalid entry 'GET_A GET_B'"},
        {"\nSET-X\n", false, {}, "line 2: invalid entry 'SET-X'"},
        {"1GET\n", false, {}, "line 1: invalid entry '1GET'"},
        {"**\n", false, {}, "line 1: invalid entry '**'"},
        {"GE*T\n", false, {}, "line 1: invalid entry 'GE*T'"},
    };
    for (const auto& c : cases) {
        const auto result = parsePolicy(c.text);
        EXPECT_EQ(result.ok, c.ok) << c.text;
        EXPECT_EQ(result.entries, c.entries) << c.text;
        EXPECT_EQ(result.error, c.error) << c.text;
    }
}

TEST(CommandPolicy, Matching) {
    struct Case {
        std::vector<std::string> entries;
        std::string name;
        bool allowed;
    };
    // An entry for a command also covers its X_ASYNC_START_, X_ASYNC_STOP_ and X_ASYNC_STATUS_
    // forms. A star stands for zero or more characters: GET_* matches "GET_" but not "GET", which
    // lacks the underscore. A bare async prefix names no command, so only "*" lets it through.
    // Matching is case-sensitive, and an empty list allows nothing.
    const std::vector<Case> cases{
        {{"SET_POWER_HIGH"}, "SET_POWER_HIGH", true},
        {{"SET_POWER_HIGH"}, "X_ASYNC_START_SET_POWER_HIGH", true},
        {{"SET_POWER_HIGH"}, "X_ASYNC_STOP_SET_POWER_HIGH", true},
        {{"SET_POWER_HIGH"}, "X_ASYNC_STATUS_SET_POWER_HIGH", true},
        {{"SET_POWER_HIGH"}, "set_power_high", false},
        {{"SET_POWER_HIGH"}, "SET_POWER", false},
        {{"GET_*"}, "GET_", true},
        {{"GET_*"}, "GET_BRAND", true},
        {{"GET_*"}, "SET_BRAND", false},
        {{"GET_*"}, "GET", false},
        {{"SET_POWER_HIGH"}, "X_ASYNC_START_", false},
        {{"*"}, "X_ASYNC_START_", true},
        {{"*"}, "", true},
        {{}, "GET_BRAND", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isCommandAllowed(c.entries, c.name), c.allowed) << c.name;
}

TEST(CommandPolicy, PathSearch) {
    // The two lambdas replace the check for whether a file exists, so the search runs without
    // touching the disk.
    const auto none = [](const std::string&) { return false; };
    const auto all = [](const std::string&) { return true; };
    EXPECT_EQ(resolvePolicyPath("/x/p.conf", all), "/x/p.conf");
    // With no path given, the policy directly under endtest-rest wins over the one in default when
    // both exist.
    EXPECT_EQ(resolvePolicyPath("", all), "/etc/korvane/endtest-rest/policy.conf");
    // The default path comes back even though the check denies every file, so a caller can't take
    // the result as proof that the file exists.
    EXPECT_EQ(resolvePolicyPath("", none), "/etc/korvane/endtest-rest/default/policy.conf");
}

TEST(EndtestRequests, CommandNames) {
    // The length limit lies between the two long names: 64 characters pass, 65 fail.
    const std::vector<std::pair<std::string, bool>> names{
        {"GET_BRAND", true}, {std::string(64, 'A'), true}, {std::string(65, 'A'), false}, {"get_brand", false},
        {"1GET", false},     {"GET-BRAND", false},         {"", false},                    {"A", true},
    };
    for (const auto& [name, valid] : names) EXPECT_EQ(isValidCommandName(name), valid) << name;
    // The prefix decides, underscore included, and nothing has to follow it. Asking for the status
    // of an async command is read-only, starting one is not.
    EXPECT_TRUE(isReadOnlyCommand("GET_"));
    EXPECT_FALSE(isReadOnlyCommand("GET"));
    EXPECT_TRUE(isReadOnlyCommand("X_ASYNC_STATUS_"));
    EXPECT_FALSE(isReadOnlyCommand("X_ASYNC_START_SET_POWER_HIGH"));
    EXPECT_FALSE(needsBusyLock("GET_BRAND"));
    // The lock is not simply the opposite of read-only: these four GET_ commands need it although
    // their prefix marks them as reads.
    for (const char* exclusive : {"GET_FW_VERSION", "GET_PRODUCTION_DATA", "GET_POWER_CONSUMPTION",
                                  "GET_IMAGE_VERSION_INACTIVE", "SET_BRAND"})
        EXPECT_TRUE(needsBusyLock(exclusive)) << exclusive;
}

TEST(EndtestRequests, BodyGrammar) {
    const std::string long1024(1024, 'x');
    std::string seventeen = R"({"args":[)";
    // The first round adds no comma, which keeps the array valid JSON. With 17 elements it is one
    // over the limit, so the count alone causes the error.
    for (int i = 0; i < 17; ++i) seventeen += std::string(i ? "," : "") + "\"a\"";
    seventeen += "]}";
    struct Case {
        std::string body;
        std::vector<std::string> args;
        std::string error;
    };
    const std::vector<Case> cases{
        {"", {}, ""},
        {"{}", {}, ""},
        {R"({"args":[]})", {}, ""},
        {R"({"args":["a b","--x","\"q\""]})", {"a b", "--x", "\"q\""}, ""},
        {R"({"args":[")" + long1024 + "\"]}", {long1024}, ""},
        {R"({"args":[")" + long1024 + "x\"]}", {}, "an arg is longer than 1024 bytes"},
        {seventeen, {}, "at most 16 args"},
        {R"({"args":["a",1]})", {}, "args must be an array of strings"},
        {R"({"args":"a"})", {}, "args must be an array of strings"},
        {R"({"args":["a\u0000b"]})", {}, "an arg contains a NUL character"},
        {R"({"args":[],"more":1})", {}, "unknown member: more"},
        {R"(["a"])", {}, R"(body must be a JSON object: {"args":[...]})"},
        {"{", {}, "body is not valid JSON"},
        {"{} {}", {}, "body is not valid JSON"},
    };
    for (const auto& c : cases) {
        const auto parsed = parseArgsBody(c.body);
        // Cutting the text to 60 characters keeps the long bodies from flooding a failure message.
        EXPECT_EQ(parsed.error, c.error) << c.body.substr(0, 60);
        // The failing cases expect an empty list: arguments read before the error, such as "a" in
        // ["a",1], are not handed out.
        EXPECT_EQ(parsed.args, c.args) << c.body.substr(0, 60);
    }
}

TEST(EndtestRequests, ListingParser) {
    // An indented line continues the command above it. The first line here has no command to
    // continue, and the lower-case line is no command, so neither may reach the result.
    const std::string listing =
        "  orphan continuation\n"
        "GET_BRAND                  read the brand   \n"
        "                           second line\n"
        "\n"
        "not a command line\n"
        "SET_BRAND <text>           set the brand\n"
        "GET_SECRET                 hidden\n"
        "GET_BRAND                  later usage\n";
    const auto allowAllButSecret = [](const std::string& name) { return name != "GET_SECRET"; };
    // The repeated GET_BRAND gives one entry with the later usage, and "second line" goes with the
    // usage it belonged to. The name is the first word alone, while the usage keeps the whole
    // line, "<text>" included.
    EXPECT_EQ(parseCommandListing(listing, allowAllButSecret),
              R"([{"name":"GET_BRAND","usage":"GET_BRAND                  later usage"},)"
              R"({"name":"SET_BRAND","usage":"SET_BRAND <text>           set the brand"}])");
    // When nothing is allowed the result is still a valid, empty JSON array.
    EXPECT_EQ(parseCommandListing(listing, [](const std::string&) { return false; }), "[]");
    // A continuation is joined with a newline and keeps its indentation.
    EXPECT_EQ(parseCommandListing("GET_A  a\n  more\n", [](const std::string&) { return true; }),
              R"([{"name":"GET_A","usage":"GET_A  a\n  more"}])");
}

TEST(StaticFiles, NamesAndTypes) {
    // A valid name has no leading dot, no ".." and no slash, and at most 128 characters: 124 plus
    // ".png" is exactly 128, 125 plus ".png" is one too many. Types are matched case-sensitively,
    // so INDEX.HTML is a valid name without a type. In ".html" the leading dot starts no
    // extension.
    const std::vector<std::tuple<std::string, bool, std::string>> cases{
        {"index.html", true, "text/html; charset=utf-8"}, {"app.js", true, "text/javascript; charset=utf-8"},
        {".hidden.html", false, "text/html; charset=utf-8"}, {"a..b.css", false, "text/css; charset=utf-8"},
        {"a/b.css", false, "text/css; charset=utf-8"},       {"INDEX.HTML", true, ""},
        {"x.txt", true, ""},                                 {".html", false, ""},
        {std::string(124, 'a') + ".png", true, "image/png"}, {std::string(125, 'a') + ".png", false, "image/png"},
    };
    // The two functions are independent: a rejected name such as "a/b.css" still gets a type, so a
    // type says nothing about whether the name is valid.
    for (const auto& [name, valid, type] : cases) {
        EXPECT_EQ(isValidFileName(name), valid) << name;
        EXPECT_EQ(mimeTypeFor(name), type) << name;
    }
}

TEST(RestOptions, CommandLines) {
    using Args = std::vector<std::string>;
    EXPECT_EQ(parseRestOptions({})->listen, "0.0.0.0:8090");
    EXPECT_EQ(parseRestOptions({})->timeoutSec, 300);
    // --timeout-sec appears twice to show that the last value wins, 9 over 7.
    const auto given = parseRestOptions({"--listen", "127.0.0.1:1", "--timeout-sec", "7", "--trust-proxy-headers",
                                         "--www", "/w", "--policy", "/p", "--timeout-sec", "9"});
    ASSERT_TRUE(given);
    EXPECT_EQ(given->listen, "127.0.0.1:1");
    EXPECT_EQ(given->timeoutSec, 9);
    EXPECT_TRUE(given->trustProxyHeaders);
    EXPECT_EQ(given->www, "/w");
    EXPECT_EQ(given->policy, "/p");
    EXPECT_TRUE(parseRestOptions({"-h"})->help);
    // The timeout must be a whole positive number that fits an int: 2147483648 is one above the
    // 32-bit maximum. A value must follow its option as a separate argument, so "--listen=1:2"
    // fails just as a bare "--listen" does.
    for (const Args& bad : {Args{"--timeout-sec", "0"}, Args{"--timeout-sec", "-3"}, Args{"--timeout-sec", "5s"},
                            Args{"--timeout-sec", "2147483648"}, Args{"--listen"}, Args{"--listen=1:2"}, Args{"x"}})
        EXPECT_FALSE(parseRestOptions(bad)) << bad[0];
}

TEST(CliInvocation, ArgumentsAndTheLogbookEnvironment) {
    // Each argument stays its own list element, so "a b" is passed on as one argument and "-x"
    // after the command name is kept as it is.
    EXPECT_EQ(buildCliArgs("SET_BRAND", {"a b", "-x"}),
              (std::vector<std::string>{"-n", "/usr/bin/kvn_factoryprobe", "SET_BRAND", "a b", "-x"}));
    EXPECT_TRUE(isValidHeaderValue("op@line-3:a.b_c"));
    EXPECT_FALSE(isValidHeaderValue("with space"));
    EXPECT_FALSE(isValidHeaderValue(std::string(65, 'a')));
    EXPECT_FALSE(isValidHeaderValue(""));

    korvane::restkit::Request request;
    request.headers.set("X-Kvn-Client", "10.0.0.7");
    // The blank makes this value invalid. Such a header is left out by itself, and the other two
    // still count.
    request.headers.set("X-Kvn-User", "bad value");
    request.headers.set("X-Kvn-Local", "bench-3");
    request.peerHost = "127.0.0.1";
    // Without trust in proxy headers none of them is used, even from a loopback peer; the VIA
    // entry is set regardless.
    EXPECT_EQ(buildChildEnvironment(request, false), (ChildEnvironment{{"KVN_FACTORYLOG_VIA", "rest"}}));
    EXPECT_EQ(buildChildEnvironment(request, true), (ChildEnvironment{{"KVN_FACTORYLOG_VIA", "rest"},
                                                                       {"KVN_FACTORYLOG_CLIENT", "10.0.0.7"},
                                                                       {"KVN_FACTORYLOG_LOCAL", "bench-3"}}));
    request.peerHost = "192.168.1.20";
    EXPECT_EQ(buildChildEnvironment(request, true), (ChildEnvironment{{"KVN_FACTORYLOG_VIA", "rest"}}))
        << "the proxy's headers count only from the loopback interface";
}

TEST(EndtestReplies, FirstLine) {
    // Only the end of the first line is trimmed here. An empty first line gives an empty result,
    // and the search does not move on to the next line.
    EXPECT_EQ(firstLineTrimmed("sudo: a password is required  \nmore"), "sudo: a password is required");
    EXPECT_EQ(firstLineTrimmed(""), "");
    EXPECT_EQ(firstLineTrimmed("\nsecond"), "");
}
