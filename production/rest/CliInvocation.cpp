#include "CliInvocation.h"

#include <Poco/Net/IPAddress.h>

#include <array>
#include <utility>

#include "utils/ProgramTable.h"

namespace korvane::tools::prod::rest {

namespace {

const std::array<std::pair<const char*, const char*>, 3> kProxyHeaders{{
    {"X-Kvn-Client", "KVN_FACTORYLOG_CLIENT"},
    {"X-Kvn-Local", "KVN_FACTORYLOG_LOCAL"},
    {"X-Kvn-User", "KVN_FACTORYLOG_WEB_USER"},
}};

bool isLoopback(const std::string& host) {
    Poco::Net::IPAddress address;
    return Poco::Net::IPAddress::tryParse(host, address) && address.isLoopback();
}

}  // namespace

std::vector<std::string> buildCliArgs(const std::string& command, const std::vector<std::string>& arguments) {
    std::vector<std::string> cli{"-n", ENDTEST_CLI_PROGRAM, command};
    cli.insert(cli.end(), arguments.begin(), arguments.end());
    return cli;
}

std::vector<std::string> listingCliArgs() { return {"-n", ENDTEST_CLI_PROGRAM, "-l"}; }

bool isValidHeaderValue(const std::string& value) {
    if (value.empty() || value.size() > 64) return false;
    for (const unsigned char c : value)
        if (!std::isalnum(c) && c != '-' && c != '.' && c != ':' && c != '@' && c != '_') return false;
    return true;
}

ChildEnvironment buildChildEnvironment(const restkit::Request& request, bool trustProxyHeaders) {
    ChildEnvironment environment{{"KVN_FACTORYLOG_VIA", "rest"}};
    if (!trustProxyHeaders || !isLoopback(request.peerHost)) return environment;
    for (const auto& [header, variable] : kProxyHeaders) {
        const std::string value = request.headers.get(header, "");
        if (isValidHeaderValue(value)) environment[variable] = value;
    }
    return environment;
}

ProcessResult runEndtestCli(const ServiceContext& context, const restkit::Request& request,
                            const std::vector<std::string>& arguments) {
    return context.runner->run(utils::ProgramTable::resolve(SUDO_PROGRAM), arguments,
                               buildChildEnvironment(request, context.trustProxyHeaders), context.timeoutMs);
}

}  // namespace korvane::tools::prod::rest
