#pragma once

#include <QObject>
#include <QString>

namespace korvane::tools::prod {

// The screen's way out: prints the verdict as the command's status record and ends the event loop.
class ExternalCmdGuiController : public QObject {
    Q_OBJECT

public:
    ExternalCmdGuiController(QString commandName, QObject* parent);

    Q_INVOKABLE void exitPASSED();
    Q_INVOKABLE void exitFAILED();
    Q_INVOKABLE void exitRESULT(const QString& result);

private:
    QString commandName;
};

}  // namespace korvane::tools::prod
