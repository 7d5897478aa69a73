#pragma once

#include <QObject>
#include <QString>

// Base of the controller modules: each registers its registry as a QML singleton and fills it
// from the controllers the start-up hands over.
template <typename T>
class ControllerModuleInterface : public QObject {
public:
    using QObject::QObject;

    virtual T* registerModule(const QString& uri, int versionMajor, int versionMinor) = 0;
    virtual void initializeControllers() = 0;
    virtual void onBeforeInitialize() {}
    virtual void onAfterInitialize() {}
};
