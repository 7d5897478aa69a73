/*
 * Creates the Qt application, the core graph and the product graph that refers to it, then returns
 * the event loop's exit code.
 */
#include "frontend/app/PaneluiApp.h"

#include "frontend/app/CoreGraph.h"
#include "frontend/app/ProductGraph.h"
#include "utils/TerminationRequests.h"
#include "logging/Logger.h"

#include <QGuiApplication>

using korvane::logging::logInformation;

std::int32_t PaneluiApp::serviceMain() {
    logInformation() << "Orvel Trellium Tessaro Frontend starting...";
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    int argumentCount = getArgc();
    QGuiApplication application(argumentCount, getArgv());
    korvane::utils::TerminationRequests terminationRequests;

    CoreGraph core(application, [this] { signalReady(); });
    ProductGraph product(core);
    const int code = product.run();

    logInformation() << "Orvel Trellium Tessaro Frontend is exiting with code: " << code;
    // The engine goes while both graphs still stand, because its QML uses objects that the product
    // graph, destroyed first, owns.
    core.deleteEngine();
    return code;
}
