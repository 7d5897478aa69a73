/*
 * Setters for one storage entry: each stores a new value first and then emits its change signal.
 * An equal value returns early, so QML bindings are not re-evaluated for nothing.
 */
#include "frontend/core/models/StorageLocation.h"

void StorageLocation::setDisplayName(const QString& name) {
    if (m_displayName == name) return;
    m_displayName = name;
    emit displayNameChanged();
}

void StorageLocation::setMountPath(const QString& path) {
    if (m_mountPath == path) return;
    m_mountPath = path;
    emit mountPathChanged();
}

void StorageLocation::setIsDir(bool dir) {
    if (m_isDir == dir) return;
    m_isDir = dir;
    emit isDirChanged();
}

void StorageLocation::setLocationName(const QString& name) {
    if (m_locationName == name) return;
    m_locationName = name;
    emit locationNameChanged();
}
