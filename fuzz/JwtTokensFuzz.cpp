// Bearer tokens as clients present them: any text, and tokens whose header and claims are any
// text but whose signature is right, so that the claims' checks and the introspection that reads
// them get the fuzzed JSON.
#include "FuzzInput.h"
#include "FuzzJwt.h"

#include "gateway/SessionControllers.h"

using namespace korvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzInput input(data, size);
    const auto service = fuzzing::fuzzJwtService();
    std::string presented = input.rest;
    if (input.selector % 2 == 1) {
        // Header and claims split at the first NUL; a missing header is the usual one.
        const std::size_t split = input.rest.find('\0');
        const std::string header = split == std::string::npos ? R"({"alg":"RS256","typ":"JWT"})" : input.rest.substr(0, split);
        const std::string claims = split == std::string::npos ? input.rest : input.rest.substr(split + 1);
        presented = "Bearer " + fuzzing::signedToken(header, claims);
    }
    const auto verified = service->check(presented);
    if (verified && verified->expiresAt() == 0) __builtin_trap();
    restkit::Request request;
    request.headers.set("Authorization", presented);
    restkit::Response response;
    try {
        gateway::SessionController(service).post(request, response);
    } catch (const Poco::Exception&) {
        // the router answers 500
    }
    if (!verified && response.status != 401) __builtin_trap();
    return 0;
}
