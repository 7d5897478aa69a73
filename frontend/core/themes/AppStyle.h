#pragma once

namespace korvane::frontend::core {

// Registers "qrc:/core/themes/StandardStyle.qml" as the singleton AppStyle of
// "korvane.standard.style" 1.0, once per process.
void registerAppStyle();

}  // namespace korvane::frontend::core
