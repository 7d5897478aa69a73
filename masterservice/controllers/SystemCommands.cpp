/*
 * Builds argument vectors for privileged commands and runs them, a reboot being one fixed sudo
 * call.
 */
#include "controllers/SystemCommands.h"

#include "utils/OS.h"
#include "utils/ProgramTable.h"

#include <vector>

namespace korvane::masterservice {

bool runWithSudo(const QStringList& arguments) {
    // Only sudo is resolved through the program table; the words after it are passed on as given.
    std::vector<std::string> command{utils::ProgramTable::resolve(utils::PROGRAM_SUDO)};
    for (const QString& word : arguments) {
        command.push_back(word.toStdString());
    }
    return OS::execute_linux_command(command);
}

bool rebootSystem() {
    return runWithSudo({QString::fromStdString(utils::PROGRAM_SYSTEMCTL), QStringLiteral("reboot"),
                        QStringLiteral("--no-wall")});
}

}  // namespace korvane::masterservice
