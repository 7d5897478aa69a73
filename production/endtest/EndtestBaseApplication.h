#pragma once

#include <QString>

namespace korvane::tools::prod {

// Common base of the end-test programs.
class EndtestBaseApplication {
public:
    EndtestBaseApplication(const QString& commandName, const QString& version, const QString& description,
                           const QString& helpText);
    virtual ~EndtestBaseApplication() = default;
    virtual int run(int argc, char** argv) = 0;

    const QString& GetName() const { return commandName; }
    const QString& GetVersion() const { return version; }
    const QString& GetDescription() const { return description; }
    const QString& GetCommandHelp() const { return helpText; }

private:
    QString commandName;
    QString version;
    QString description;
    QString helpText;
};

}  // namespace korvane::tools::prod
