// Log-in bodies of POST /api/auth as any client may send them, through the gateway's controller
// over a user service that knows one secret.
#include "FuzzJwt.h"

#include "gateway/SessionControllers.h"
#include "gateway/UserManagementClient.h"

#include <rapidjson/document.h>

using namespace korvane;

namespace {

// Posts the input as the body of a log-in request straight to the controller, without a server or
// a connection. The user service here accepts a single secret and denies password log-ins with a
// default result, so both outcomes can be reached. Whatever the body, the answer must have status
// 200, 400 or 401 and be a JSON object. A 200 must also carry a token that the issuing service
// itself accepts.
class OneSecretUsers final : public gateway::UserManagementClient {
public:
    gateway::AuthResult authenticateUser(const std::string&, const std::string&) override { return {}; }
    gateway::AuthResult validateApiAccess(const std::string& secret) override {
        gateway::AuthResult result;
        // An exact match sets the flag, the user id and the role together; otherwise the id is
        // empty and no role is added.
        result.ok = secret == "fuzz-right-secret";
        result.userUuidKnown = result.ok;
        result.userUuid = result.ok ? "{00000000-0000-0000-0000-000000000001}" : "";
        if (result.ok) result.roles = {"VEX Sensor Manager API"};
        return result;
    }
    std::vector<std::string> getUserPermissionNames(const std::string&) override { return {}; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The users and the token service last for the whole process; the controller is made anew for
    // each input.
    static const auto users = std::make_shared<OneSecretUsers>();
    restkit::Request request;
    request.method = "POST";
    request.path = "/api/auth";
    request.body.assign(reinterpret_cast<const char*>(data), size);
    restkit::Response response;
    gateway::AuthController(users, fuzzing::fuzzJwtService()).post(request, response);
    if (response.status != 200 && response.status != 400 && response.status != 401) __builtin_trap();
    rapidjson::Document answer;
    answer.Parse(response.body.c_str(), response.body.size());
    if (answer.HasParseError() || !answer.IsObject()) __builtin_trap();
    // The status is tested first, so a refusal needs no access_token.
    if (response.status == 200 && !fuzzing::fuzzJwtService()->check(answer["access_token"].GetString())) __builtin_trap();
    return 0;
}
