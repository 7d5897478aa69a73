#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

#include "EndtestBaseApplication.h"

namespace korvane::tools::prod {

// A full-screen production test: one QML screen whose verdict is printed as the command's
// status record. A program gives only its command texts, its document and its context objects.
class EndtestGuiApplication : public EndtestBaseApplication {
public:
    using ContextProperties = std::vector<std::pair<QString, QObject*>>;

    EndtestGuiApplication(QString qmlUrl, ContextProperties contextProperties, const QString& commandName,
                          const QString& version, const QString& description, const QString& helpText);

    int run(int argc, char** argv) override;
    // A step taken once the command line asked for the screen, before it is shown (never for
    // --help, --version or -u).
    void setBeforeScreen(std::function<void()> step) { beforeScreen = std::move(step); }

private:
    int runScreen(QObject* application);

    ContextProperties contextProperties;
    QString qmlUrl;
    std::function<void()> beforeScreen;
};

}  // namespace korvane::tools::prod
