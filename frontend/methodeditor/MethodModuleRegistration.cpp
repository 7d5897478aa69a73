/*
 * Fills the module registry with the three built-in kinds, in the order of the calls at the end.
 * Call it once the application object exists, because the registry can watch for language changes
 * only then.
 */
#include "frontend/methodeditor/GeneralMethodModuleController.h"
#include "frontend/methodeditor/MeasurementMethodModuleController.h"
#include "frontend/methodeditor/MethodModuleRegistry.h"
#include "frontend/methodeditor/ResultExportMethodModuleController.h"

#include <memory>

namespace korvane::tessaro::frontend::methodeditor {

namespace {

// Registers one module kind; its controllers are built with their parent and the given arguments.
template <typename Controller, typename... Args>
void registerModuleController(Args... args) {
    // A throwaway controller is asked for its type and name, so the descriptor cannot disagree
    // with the class.
    const auto sample = std::make_unique<Controller>(nullptr, args...);
    MethodModuleDescriptor descriptor;
    descriptor.typeId = sample->moduleInfo().typeId;
    descriptor.displayName = sample->moduleDisplayName();
    // The arguments are copied into the factory, which lives as long as the registry. A pointer
    // among them, such as channels, must stay valid for as long as controllers are created.
    descriptor.factory = [args...](QObject* parent) -> MethodModuleControllerBase* {
        return new Controller(parent, args...);
    };
    MethodModuleRegistry::instance()->registerDescriptor(descriptor);
}

}  // namespace

void registerMethodModules(DeviceChannelRegistry* channels) {
    // The first call decides: a later one with another channels pointer changes nothing.
    static bool registered = false;
    if (registered) return;
    registered = true;
    registerModuleController<GeneralMethodModuleController>();
    registerModuleController<MeasurementMethodModuleController>(channels);
    registerModuleController<ResultExportMethodModuleController>();
}

}  // namespace korvane::tessaro::frontend::methodeditor
