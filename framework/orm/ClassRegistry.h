#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <typeinfo>

#include "orm/ClassDef.h"

// The class registry: one factory per entity class, keyed by the class name. Entity classes
// enter it with a static Factory object in their source file:
//   static const korvane::orm::Factory<ApiAccess> apiAccessFactory("ApiAccess");
namespace korvane::orm {

struct ClassInfo {
    QString name;
    const std::type_info* type = nullptr;
    std::function<QString()> table;  // runs the class's registration first
    std::function<std::shared_ptr<void>()> create;
    std::function<void*()> createRaw;
};

// Threads: static initialisers add; any database thread finds. Locks: mutex guards the map; a
// found entry stays valid as long as its class is not removed.
class ClassRegistry {
public:
    static ClassRegistry& instance();
    void add(ClassInfo info);
    void remove(const QString& name);
    // Null when no class has that name.
    const ClassInfo* find(const QString& name) const;
    QStringList keys() const;

private:
    mutable std::mutex mutex;
    std::map<QString, ClassInfo> classes;
};

template <class T>
class Factory {
public:
    explicit Factory(const QString& className) : name(className) {
        ClassInfo info;
        info.name = className;
        info.type = &typeid(T);
        info.table = [] { return ClassDef<T>::instance().tableName; };
        info.create = [] {
            ClassDef<T>::instance();
            return std::static_pointer_cast<void>(std::make_shared<T>());
        };
        info.createRaw = []() -> void* {
            ClassDef<T>::instance();
            return new T();
        };
        ClassRegistry::instance().add(std::move(info));
    }
    ~Factory() { ClassRegistry::instance().remove(name); }
    Factory(const Factory&) = delete;
    Factory& operator=(const Factory&) = delete;

private:
    QString name;
};

// A new object of the named class, or null; the caller knows its type.
template <class T>
std::shared_ptr<T> create(const QString& className) {
    const ClassInfo* info = ClassRegistry::instance().find(className);
    if (!info || *info->type != typeid(T)) return nullptr;
    return std::static_pointer_cast<T>(info->create());
}

}  // namespace korvane::orm
