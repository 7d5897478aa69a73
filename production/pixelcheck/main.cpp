// kvn_pixelcheck: the display-pixel test of the production end test (DISPLAY_PIXEL_TEST).
#include "EndtestGuiApplication.h"

using namespace korvane::tools::prod;

int main(int argc, char** argv) {
    EndtestGuiApplication application(
        "qrc:gui/main.qml", {}, "DISPLAY_PIXEL_TEST", "0.0.1",
        "A Tool(Production endtest command) to test the help to detect the dead pixels on the display",
        "DISPLAY_PIXEL_TEST           To start the display pixel test.");
    return application.run(argc, argv);
}
