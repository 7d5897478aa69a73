#pragma once

#include <QCoreApplication>
#include <QString>

namespace korvane::frontend::constants {

// The predefined data logger under the name the screens show, in the interface's language; its
// stored name stays PREDEFINED_METHOD_NAME.
inline QString dataLoggerShownName() {
    return QCoreApplication::translate("MethodAdapter", "T_Data_Logger", "Data Logger");
}

}  // namespace korvane::frontend::constants
