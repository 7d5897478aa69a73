#include "EndtestBaseApplication.h"

namespace korvane::tools::prod {

EndtestBaseApplication::EndtestBaseApplication(const QString& name, const QString& version,
                                               const QString& description, const QString& commandHelp)
    : name(name), version(version), description(description), commandHelp(commandHelp) {}

}  // namespace korvane::tools::prod
