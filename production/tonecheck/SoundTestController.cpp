/*
 * Runs the sound player and the volume script through sudo and turns each outcome into a return
 * value or a logged warning. Both go through one helper that waits for the program, so the calling
 * thread is blocked meanwhile. The path prefix is fixed in the constructor; a root directory
 * changed later does not affect an existing controller.
 */
#include "SoundTestController.h"

#include "logging/Logger.h"
#include "utils/ProcessRunner.h"
#include "utils/ProgramTable.h"
#include "utils/RootPrefix.h"

namespace korvane::tools::prod {

namespace {

const std::string kSoundDirectory = "/usr/share/korvane/prod/sounds";
const QString kSoundFilePrefix = "korvane_sound_";
const QString kSoundFileExtension = ".wav";
const QString kVolumeScript = "/usr/bin/kvn_sys_set_speaker_volume.sh";
const QString kVolumePercent = "75";
const QString kPlayer = "aplay";
constexpr int kProgramTimeoutMs = 30000;

// The first argument is the program sudo starts, the rest are that program's own arguments.
utils::ProcessOutcome runAsRoot(const QStringList& arguments) {
    utils::ProcessRequest request;
    request.program = QString::fromStdString(utils::ProgramTable::resolve(utils::PROGRAM_SUDO));
    request.arguments = arguments;
    request.startTimeoutMs = kProgramTimeoutMs;
    request.finishTimeoutMs = kProgramTimeoutMs;
    return utils::runProcess(request);
}

std::string failureText(const utils::ProcessOutcome& outcome) {
    switch (outcome.state) {
        case utils::ProcessOutcome::State::NotStarted: return "not started " + outcome.standardError.toStdString();
        // The limit is written out in this text, so it has to change together with
        // kProgramTimeoutMs.
        case utils::ProcessOutcome::State::NotFinished: return "no end within 30000 ms";
        case utils::ProcessOutcome::State::Crashed: return "crashed " + outcome.standardError.toStdString();
        // Leaves the switch for the return below, which reports the exit code.
        case utils::ProcessOutcome::State::Exited: break;
    }
    return "exit code " + std::to_string(outcome.exitCode) + " " + outcome.standardError.toStdString();
}

}  // namespace

SoundTestController::SoundTestController()
    : soundPathPrefix(QString::fromStdString(utils::rootedPath(kSoundDirectory)) + "/" + kSoundFilePrefix) {}

bool SoundTestController::playSound(const QString& soundName) {
    // Without a root prefix, "tone_500Hz" becomes
    // /usr/share/korvane/prod/sounds/korvane_sound_tone_500Hz.wav.
    const auto outcome = runAsRoot({kPlayer, soundPathPrefix + soundName + kSoundFileExtension});
    if (outcome.succeeded()) return true;
    logging::Logger::instance().warning("Failed to play sound:  stderr: " + outcome.standardError.toStdString() +
                                        " stdout: " + outcome.standardOutput.toStdString());
    return false;
}

void SetSpeakerVolume() {
    const auto outcome = runAsRoot({kVolumeScript, kVolumePercent});
    if (!outcome.succeeded())
        logging::Logger::instance().warning("Failed to set speaker volume to 75%: " + failureText(outcome));
}

}  // namespace korvane::tools::prod
