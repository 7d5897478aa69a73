#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "BaseCmdHandler.h"

namespace korvane::tools::prod {

class BaseCmdHandlerFactory {
public:
    virtual ~BaseCmdHandlerFactory() = default;
    virtual std::shared_ptr<BaseCmdHandler> CreateCmdHandler(const std::string& word) = 0;
    virtual std::vector<std::string_view> GetHelpTexts() = 0;
    virtual std::vector<std::string> GetImportedCommandLines() { return {}; }
};

// Looks a word up as an imported, an installed, a built-in and an asynchronous command, in
// this order; throws "Unsupported command" when none knows it.
class EndtestCmdHandlerFactory : public BaseCmdHandlerFactory {
public:
    std::shared_ptr<BaseCmdHandler> CreateCmdHandler(const std::string& word) override;
    std::vector<std::string_view> GetHelpTexts() override;
    std::vector<std::string> GetImportedCommandLines() override;

    // The imported-command directory below the root prefix.
    static std::string ImportedDirectory();

private:
    static std::optional<std::string> FindInstalled(const std::string& word);
};

constexpr int kExternalCommandTimeoutMs = 1920000;

}  // namespace korvane::tools::prod
