// A screen program whose document does not exist.
#include "EndtestGuiApplication.h"

int main(int argc, char** argv) {
    korvane::tools::prod::EndtestGuiApplication application("qrc:/gui/missing.qml", {}, "BROKEN_SCREEN_TEST",
                                                             "0.0.1", "broken", "BROKEN_SCREEN_TEST  help");
    return application.run(argc, argv);
}
