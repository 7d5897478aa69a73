#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ServiceContext.h"
#include "restkit/Route.h"

namespace korvane::tools::prod::rest {

// GET /api/v1/endtest/commands: the commands the policy allows.
class CommandListController final : public restkit::RestController {
public:
    explicit CommandListController(std::shared_ptr<ServiceContext> context) : context(std::move(context)) {}
    void get(const restkit::Request& request, restkit::Response& response) override;

private:
    std::shared_ptr<ServiceContext> context;
};

// /api/v1/endtest/commands/{cmd}: one run of the end-test command line.
class CommandController final : public restkit::RestController {
public:
    explicit CommandController(std::shared_ptr<ServiceContext> context) : context(std::move(context)) {}
    void get(const restkit::Request& request, restkit::Response& response) override;
    void post(const restkit::Request& request, restkit::Response& response) override;
    void put(const restkit::Request& request, restkit::Response& response) override;
    void patch(const restkit::Request& request, restkit::Response& response) override;
    void del(const restkit::Request& request, restkit::Response& response) override;
    void options(const restkit::Request& request, restkit::Response& response) override;

private:
    // The valid command name of the path, or empty after a 400.
    std::string commandNameFromPath(const restkit::Request& request, restkit::Response& response) const;
    void runCommand(const restkit::Request& request, const std::string& name, const std::vector<std::string>& args,
                    restkit::Response& response) const;
    void replyMethodNotAllowed(const restkit::Request& request, restkit::Response& response) const;

    std::shared_ptr<ServiceContext> context;
};

// The web page's files from the web root.
class StaticFileController final : public restkit::RestController {
public:
    explicit StaticFileController(std::shared_ptr<ServiceContext> context) : context(std::move(context)) {}
    void get(const restkit::Request& request, restkit::Response& response) override;

private:
    std::shared_ptr<ServiceContext> context;
};

// A request from a page of another origin is refused, so a browser page cannot fire commands.
class SameOriginCheck final : public restkit::Middleware {
public:
    bool before(restkit::Request& request, restkit::Response& response, restkit::RequestContext& context) override;
};

std::vector<restkit::RouteDef> BuildRoutes(const std::shared_ptr<ServiceContext>& context);

}  // namespace korvane::tools::prod::rest
