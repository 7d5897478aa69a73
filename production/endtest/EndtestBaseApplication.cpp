#include "EndtestBaseApplication.h"

namespace korvane::tools::prod {

EndtestBaseApplication::EndtestBaseApplication(const QString& commandName, const QString& version,
                                               const QString& description, const QString& helpText)
    : commandName(commandName), version(version), description(description), helpText(helpText) {}

}  // namespace korvane::tools::prod
