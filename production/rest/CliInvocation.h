#pragma once

#include <string>
#include <vector>

#include "ServiceContext.h"
#include "restkit/Exchange.h"

namespace korvane::tools::prod::rest {

inline const std::string SUDO_PROGRAM = "/usr/bin/sudo";
inline const std::string ENDTEST_CLI_PROGRAM = "/usr/bin/kvn_factoryprobe";

// "-n", the command line, the command name, then its arguments.
std::vector<std::string> buildCliArgs(const std::string& command, const std::vector<std::string>& arguments);
// The command line's listing: "-n", the command line, "-l".
std::vector<std::string> listingCliArgs();

// 1 to 64 bytes of ASCII letters, digits, "-", ".", ":", "@" and "_".
bool isValidHeaderValue(const std::string& value);

// The request's origin for the production logbook: via=rest, and with trustProxyHeaders the
// proxy's client headers, taken only from a loopback peer.
ChildEnvironment buildChildEnvironment(const restkit::Request& request, bool trustProxyHeaders);

// Runs sudo with arguments through the context's runner, the request's environment and time-out.
ProcessResult runEndtestCli(const ServiceContext& context, const restkit::Request& request,
                            const std::vector<std::string>& arguments);

}  // namespace korvane::tools::prod::rest
