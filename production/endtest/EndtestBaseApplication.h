#pragma once

#include <QString>

namespace korvane::tools::prod {

// Common base of the end-test programs.
class EndtestBaseApplication {
public:
    EndtestBaseApplication(const QString& name, const QString& version, const QString& description,
                           const QString& commandHelp);
    virtual ~EndtestBaseApplication() = default;
    virtual int Run(int argc, char** argv) = 0;

    const QString& GetName() const { return name; }
    const QString& GetVersion() const { return version; }
    const QString& GetDescription() const { return description; }
    const QString& GetCommandHelp() const { return commandHelp; }

private:
    QString name;
    QString version;
    QString description;
    QString commandHelp;
};

}  // namespace korvane::tools::prod
