// kvn_tonecheck: the loudspeaker test of the production end test (SET_SOUNDTEST).
#include "EndtestGuiApplication.h"
#include "SoundTestController.h"

using namespace korvane::tools::prod;

int main(int argc, char** argv) {
    // Declared before the application, which receives its address, so that it is destroyed after
    // it.
    SoundTestController sounds;
    EndtestGuiApplication application("qrc:/gui/main.qml", {{"_sound_test_controller", &sounds}}, "SET_SOUNDTEST",
                                      "0.0.1", "A Tool (Production end test command) to help test sound output.",
                                      "SET_SOUNDTEST                To start the sound output test.");
    // Hands the function over without calling it; this has to happen before run() takes control.
    application.setBeforeScreen(SetSpeakerVolume);
    return application.run(argc, argv);
}
