#include "ExternalCmdGuiController.h"

#include <QCoreApplication>

#include "Helper.h"

namespace korvane::tools::prod {

namespace {
void printAndQuit(const CmdExeStatus& status) {
    Helper::PrintCommandStatus(status);
    QCoreApplication::exit(0);
}
}  // namespace

ExternalCmdGuiController::ExternalCmdGuiController(QString commandName, QObject* parent)
    : QObject(parent), commandName(std::move(commandName)) {}

void ExternalCmdGuiController::exitPASSED() { printAndQuit(Helper::CreatePassedStatus(commandName.toStdString())); }

void ExternalCmdGuiController::exitFAILED() { printAndQuit(Helper::CreateFailedStatus(commandName.toStdString())); }

void ExternalCmdGuiController::exitRESULT(const QString& result) {
    printAndQuit(Helper::CreateSuccessStatus(commandName.toStdString(), result.toStdString()));
}

}  // namespace korvane::tools::prod
