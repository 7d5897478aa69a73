#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "EndtestBaseApplication.h"
#include "EndtestCmdHandlerFactory.h"

namespace korvane::tools::prod {

// kvn_factoryprobe: runs one end-test command per call and logs it in the production logbook.
class EndtestCliApplication : public EndtestBaseApplication {
public:
    EndtestCliApplication(std::shared_ptr<BaseCmdHandlerFactory> factory, const QString& name,
                          const QString& version, const QString& description, std::string_view logDirectory,
                          const QString& commandHelp);
    int run(int argc, char** argv) override;

    void WriteLogbookEntry(const std::string& command, const std::vector<std::string>& args,
                           const std::string& reply, std::chrono::steady_clock::time_point start,
                           bool confidentialArgs, bool confidentialReply);

private:
    void initializeLog();
    int runCommand(const std::string& command, const std::vector<std::string>& args, bool detail);

    std::shared_ptr<BaseCmdHandlerFactory> factory;
    std::string logDirectory;
};

}  // namespace korvane::tools::prod
