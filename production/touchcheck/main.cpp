// kvn_touchcheck: the touch-screen test of the production end test (SET_TOUCHTEST).
#include "EndtestGuiApplication.h"

using namespace korvane::tools::prod;

int main(int argc, char** argv) {
    EndtestGuiApplication application(
        "qrc:gui/main.qml", {}, "TOUCH_SCREEN_TEST", "0.0.1",
        "A Tool(Production endtest command) to test the help to test the touch screen.",
        "TOUCH_SCREEN_TEST           To start the screen test.");
    return application.run(argc, argv);
}
