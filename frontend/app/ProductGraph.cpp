#include "frontend/app/ProductGraph.h"

#include "frontend/app/CoreGraph.h"
#include "frontend/app/QmlRegistration.h"
#include "frontend/app/Wiring.h"
#include "logging/Logger.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>

namespace registration = korvane::frontend::app::registration;
namespace wiring = korvane::frontend::app::wiring;
using korvane::logging::logInformation;

ProductGraph::ProductGraph(CoreGraph& core) : core(core) {
    QQmlContext& context = *core.engine()->rootContext();
    registration::publishSensorContextProperties(context);
    registration::publishRootContextProperties(context, {});
    registration::loadExtensions(*core.engine(), extensionComponents);
    registration::registerTimerAndLanguage();
    translation.loadLang();
    registration::publishTranslation(context, translation);
}

int ProductGraph::run() {
    QQmlApplicationEngine& engine = *core.engine();
    // The storage watcher joins with its subsystem; until then the load check starts nothing.
    wiring::connectStartSteps(engine, core.application(), core.systemEvents(), core.mainViewUrl(), {});
    engine.load(core.mainViewUrl());
    logInformation() << "Orvel Trellium Tessaro Frontend UI loaded, starting event loop.";
    return QGuiApplication::exec();
}
