/*
 * Turns a command description into a process request, runs it and waits, then reduces the outcome
 * to plain standard types for callers.
 */
#include "CommandRun.h"

#include "utils/ProcessRunner.h"
#include "utils/ProgramTable.h"

namespace korvane::system {

CommandResult runCommand(const CommandSpec& spec) {
    utils::ProcessRequest request;
    request.program = QString::fromStdString(utils::ProgramTable::resolve(spec.program));
    for (const std::string& argument : spec.arguments) request.arguments << QString::fromStdString(argument);
    request.mergeStandardError = spec.mergeStandardError;
    request.standardInput = spec.standardInput;
    request.finishTimeoutMs = spec.timeoutMs;
    const utils::ProcessOutcome outcome = utils::runProcess(request);

    CommandResult result;
    result.started = outcome.state != utils::ProcessOutcome::State::NotStarted;
    // A crash counts as finished, because the program did end; a run past its time limit does not.
    result.finished = outcome.state == utils::ProcessOutcome::State::Exited ||
                      outcome.state == utils::ProcessOutcome::State::Crashed;
    result.exitCode = outcome.status();
    result.output = outcome.standardOutput.toStdString();
    // "a\nb" gives "a"; without a line feed find returns npos and the whole output is taken.
    result.firstLine = result.output.substr(0, result.output.find('\n'));
    result.errorText = outcome.standardError.trimmed().toStdString();
    return result;
}

}  // namespace korvane::system
