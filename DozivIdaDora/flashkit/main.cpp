#include "MyApplication.h"

#include <iostream>

int main(int argc, char** argv) {
    MyApplication application(argc, argv);
    MyApplication::setApplicationName("STM32 Updater");
    MyApplication::setApplicationVersion("1.5.1");
    switch (application.preprocess()) {
    case -1:
        std::cerr << "Error in preprocessing!" << std::endl;
        return 255;
    case 1:
        return 0;
    default:
        return application.startUpdateProcess();
    }
}
