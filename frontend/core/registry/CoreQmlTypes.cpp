/*
 * Fills Qt's QML type registry with the validators, models and timer that QML imports under one
 * shared URI, plus a key enum class under a URI of its own. The single entry point runs the whole
 * list inside a once-guard, and a small template supplies the URI and version 1.0 for the shared
 * entries. QML finds these types only after that call, so it has to come before loading any QML
 * that imports them.
 */
#include "frontend/core/registry/CoreQmlTypes.h"

#include "frontend/core/keyboard/VKeyBoardKeyEnumClass.h"
#include "frontend/core/models/GenericMultiSelectListModel.h"
#include "frontend/core/models/RoleSortProxyModel.h"
#include "frontend/core/models/StorageLocationModel.h"
#include "frontend/core/qmlutils/QmlTimer.h"
#include "frontend/core/validators/AddressValidators.h"
#include "frontend/core/validators/NameValidators.h"
#include "frontend/core/validators/NumberValidators.h"

#include <QtQml>

#include <mutex>

namespace korvane::frontend::core {

namespace {

const char* const CUSTOM_URI = "QtCustom";

// QML creates the instances itself, so T must derive from QObject and be default-constructible.
// The name is what QML code writes.
template <typename T>
void registerCustom(const char* name) {
    qmlRegisterType<T>(CUSTOM_URI, 1, 0, name);
}

}  // namespace

void registerCoreQmlTypes() {
    static std::once_flag once;
    // A second thread arriving during the first run waits here until the list is complete.
    std::call_once(once, [] {
        registerCustom<UserNameValidator>("UserNameValidator");
        registerCustom<CompleteNameValidator>("CompleteNameValidator");
        registerCustom<EmailValidator>("EmailValidator");
        registerCustom<DoubleTypeValidator>("DoubleTypeValidator");
        registerCustom<BufferNameValidator>("BufferNameValidator");
        registerCustom<RoleNameValidator>("RoleNameValidator");
        registerCustom<EmptyTextFieldValidator>("EmptyTextFieldValidator");
        registerCustom<IpAddressValidator>("IpAddressValidator");
        registerCustom<IpAddressWithPortValidator>("IpAddressWithPortValidator");
        registerCustom<NetworkAddressValidator>("NetworkAddressValidator");
        registerCustom<StoragePathValidator>("StoragePathValidator");
        registerCustom<SensorNameValidator>("SensorNameValidator");
        registerCustom<SerialPortNameValidator>("SerialPortNameValidator");
        registerCustom<NumberRangeValidator>("NumberRangeValidator");
        registerCustom<GenericMultiSelectListModel>("GenericMultiSelectListModel");
        registerCustom<StorageLocation>("StorageLocation");
        registerCustom<StorageLocationModel>("StorageLocationModel");
        registerCustom<QmlTimer>("QmlTimer");
        registerCustom<RoleSortProxyModel>("RoleSortProxyModel");
        qmlRegisterType<VKeyBoardKeyEnumClass>("VKeyBoardKeyEnumClass", 1, 0, "KeyEnums");
    });
}

}  // namespace korvane::frontend::core
