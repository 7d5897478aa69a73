#pragma once

namespace korvane::frontend::core {

// Registers the kit's common QML types ("QtCustom" 1.0 and "VKeyBoardKeyEnumClass" 1.0) once per
// process; later calls do nothing.
void registerCoreQmlTypes();

}  // namespace korvane::frontend::core
