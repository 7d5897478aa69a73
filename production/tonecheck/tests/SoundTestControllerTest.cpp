// The loudspeaker test's program calls: sudo with the real aplay playing into ALSA's file plugin,
// the tone measured with sox; the volume script through its stand-in.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdlib>
#include <fstream>
#include <regex>

#include "SoundTestController.h"

using korvane::tools::prod::SetSpeakerVolume;
using korvane::tools::prod::SoundTestController;

namespace {

// A file that can't be opened reads as empty, so a missing call log shows up as a failed
// comparison.
std::string readText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

// Each test gets its own temporary root, and environment variables point the code and its programs
// there. No call log or recording carries over from one test to the next.
class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString sounds = root.path() + "/usr/share/korvane/prod/sounds";
        QDir().mkpath(sounds);
        for (const auto& name : QDir(KORVANE_TEST_SOUND_DIR).entryList({"*.wav"}))
            QFile::copy(QString(KORVANE_TEST_SOUND_DIR) + "/" + name, sounds + "/" + name);
        // ALSA's default device becomes a file plugin over a null device, so the samples land in
        // played.raw and no sound card is needed. The temporary stream closes at the end of the
        // statement, which completes the file before a player reads it.
        std::ofstream(alsaConfig().toStdString()) << "pcm.!default {\n type file\n slave.pcm { type null }\n file \""
                                                  << played().toStdString() << "\"\n format \"raw\"\n}\n";
        // Set before the test body creates a controller, whose constructor fixes the path prefix.
        setenv("KORVANE_ROOT", root.path().toUtf8().constData(), 1);
        setenv("KORVANE_PROGRAM_DIR", KORVANE_PLATFORM_BIN_DIR, 1);
        setenv("KORVANE_PLATFORM_STATE", state().toUtf8().constData(), 1);
        setenv("ALSA_CONFIG_PATH", alsaConfig().toUtf8().constData(), 1);
    }
    // The variables belong to the whole process and would otherwise point later tests at a deleted
    // directory.
    void TearDown() override {
        for (const char* name : {"KORVANE_ROOT", "KORVANE_PROGRAM_DIR", "KORVANE_PLATFORM_STATE", "ALSA_CONFIG_PATH"})
            unsetenv(name);
    }

    QString alsaConfig() const { return root.path() + "/asound.conf"; }
    QString played() const { return root.path() + "/played.raw"; }
    QString state() const { return root.path() + "/platform"; }

    // The frequency sox finds in what the player wrote.
    int playedFrequency() const {
        QProcess sox;
        // Raw samples carry no header, so rate, encoding and channel count are given here and must
        // match what was played. "remix 1" keeps the first channel, and stat writes its report to
        // stderr.
        sox.start("sox", {"-t", "raw", "-r", "48000", "-e", "signed", "-b", "16", "-c", "2", played(), "-n", "remix",
                          "1", "stat"});
        sox.waitForFinished(10000);
        std::smatch match;
        const std::string report = sox.readAllStandardError().toStdString();
        // Without a frequency in the report, -1 lies outside the tolerance of each tone tested.
        if (!std::regex_search(report, match, std::regex(R"(Rough\s+frequency:\s+(\d+))"))) return -1;
        return std::stoi(match[1]);
    }

    // Deletes the directory when the fixture is destroyed, which is after TearDown.
    QTemporaryDir root;
};

}  // namespace

TEST_F(SoundTest, PlaysTheNamedToneThroughSudoAndAplay) {
    SoundTestController controller;
    for (const int frequency : {500, 2000}) {
        // Removes the previous recording, so the second measurement can't pass on the first tone.
        QFile::remove(played());
        ASSERT_TRUE(controller.playSound(QString("tone_%1Hz").arg(frequency)));
        // The tolerance is 2 %: 10 Hz at 500 Hz and 40 Hz at 2000 Hz.
        EXPECT_NEAR(playedFrequency(), frequency, frequency / 50);
    }
    // The call log separates arguments with tabs. It holds the calls for both tones, so the
    // expected line is searched for rather than compared with the whole text.
    const std::string expectedCall = "aplay\t" + root.path().toStdString() +
                                     "/usr/share/korvane/prod/sounds/korvane_sound_tone_2000Hz.wav\n";
    EXPECT_NE(readText(state() + "/sudo.calls").find(expectedCall), std::string::npos)
        << readText(state() + "/sudo.calls");
}

TEST_F(SoundTest, EveryScreenSoundExists) {
    SoundTestController controller;
    // playSound returns true only if the player succeeded, so a file that exists but can't be
    // played fails here too.
    for (const char* name : {"click", "l_peep", "tone_500Hz", "tone_1000Hz", "tone_2000Hz", "tone_4000Hz",
                             "CantinaBand3", "endMeasurement", "tap"})
        EXPECT_TRUE(controller.playSound(name)) << name;
}

TEST_F(SoundTest, AMissingFileFailsWithThePlayersErrorInTheWarning) {
    SoundTestController controller;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(controller.playSound("no_such_sound"));
    const std::string warning = testing::internal::GetCapturedStderr();
    EXPECT_NE(warning.find("Failed to play sound:  stderr: "), std::string::npos) << warning;
    // playSound adds no path to its warning, so the file name must come from the player's own
    // output.
    EXPECT_NE(warning.find("korvane_sound_no_such_sound.wav"), std::string::npos) << warning;
}

TEST_F(SoundTest, VolumeIsSetTo75AndAFailureOnlyWarns) {
    SetSpeakerVolume();
    // Comparing the whole log also proves that sudo was called exactly once.
    EXPECT_EQ(readText(state() + "/sudo.calls"), "/usr/bin/kvn_sys_set_speaker_volume.sh\t75\n");
    EXPECT_EQ(readText(state() + "/speaker-volume"), "75\n");

    std::ofstream(state().toStdString() + "/kvn_sys_set_speaker_volume.sh.exit") << "3";
    testing::internal::CaptureStderr();
    SetSpeakerVolume();
    const std::string warning = testing::internal::GetCapturedStderr();
    EXPECT_NE(warning.find("Failed to set speaker volume to 75%: exit code 3"), std::string::npos) << warning;
}
