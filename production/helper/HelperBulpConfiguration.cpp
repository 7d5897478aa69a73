/*
 * Sends a configuration file to the power board through sudo and the wirecli program, and
 * remembers success in a flag file. The flag is read before the child is started and set only
 * after it succeeded, so a failed attempt is repeated by the next call.
 */
#include "Helper.h"
#include "HelperChild.h"
#include "logging/Logger.h"
#include "utils/ProgramTable.h"

namespace korvane::tools::prod {

namespace {
constexpr int kBulpConfigurationTimeoutMs = 10000;
}

BulpConfigurationResult Helper::SetupBulpConfiguration(const std::string& configPath, const std::string& logPrefix,
                                                       bool force) {
    auto& log = logging::Logger::instance();
    log.information(logPrefix + "Setting up Bulp configuration.");
    // force skips the flag check altogether, so the configuration is sent even to a board that
    // already has it.
    if (!force && IsBulpConfigured()) {
        log.information(logPrefix + "Bulp configured flag is already set, skipping Bulp configuration.");
        return {true, std::nullopt};
    }
    log.information(logPrefix + "Bulp configured flag is not set, setting it now.");

    const QString program = ProgramPath(utils::PROGRAM_SUDO);
    const QStringList arguments{ProgramPath(WIRECLI_PROGRAM), "-t", ToQText(RootedPath(BULP_DEVICE)), "-b",
                                ToQText(configPath)};
    // The joined text is for the log only; the child gets the arguments as a list.
    log.debug(logPrefix + "Executing Bulp configuration command: " + program.toStdString() + " " +
              arguments.join(' ').toStdString());
    const ChildOutcome outcome = RunChild(program, arguments, kBulpConfigurationTimeoutMs);
    if (!outcome.succeeded) {
        const std::string error = "Failed to execute the Bulp configuration command. " + ExecutionStatusText(outcome);
        log.error(logPrefix + error);
        log.debug(logPrefix + "StdOutput: " + outcome.output);
        log.debug(logPrefix + "StdError: " + outcome.errorOutput);
        return {false, error};
    }
    log.debug(logPrefix + "StdOutput: " + outcome.output);
    log.debug(logPrefix + "StdError: " + outcome.errorOutput);
    // The board is configured by now, so a flag that cannot be written only causes a warning and
    // the result stays ok. The next unforced call then sends the configuration again.
    if (SetBulpConfigured()) {
        log.information(logPrefix + "Bulp configured flag set successfully.");
    } else {
        log.warning(logPrefix + "Failed to set the Bulp configured flag.");
    }
    return {true, std::nullopt};
}

}  // namespace korvane::tools::prod
