#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QUuid>
#include <memory>
#include <string>
#include <vector>

#include "orm/ClassDef.h"
#include "orm/KeyedCollection.h"
#include "orm/LazyRelation.h"

// An entity class is written from one list of its columns and relations in registration order
// (to-many relations after the columns), one line each, so that adding a column is one line:
//
//   #define MethodSetting_FIELDS(F)  (every line but the last continued with a backslash)
//       F(ID, QUuid, MethodSetting_id)
//       F(COLUMN, std::string, method_name)
//       F(MANY_TO_ONE, Known_devices, relationship_with_known_device)
//       F(ONE_TO_MANY, List<MethodSetting_version>, relationship_with_version, "MethodSetting_id")
//       F(MANY_TO_MANY, KeyedList<PhBuffer_version>, relationship_with_buffers, "t_join", "own_id", "other_id")
//   KORVANE_ENTITY(MethodSetting)                                  in the header
//   KORVANE_ENTITY_REGISTRATION(MethodSetting, "t_MethodSetting")  in one source file
//
// KORVANE_ENTITY gives the class: its private record MethodSetting::MethodSetting_impl holding
// every field in list order (value-initialised), the constructors (also one from the id), copy
// and move, getX/setX per field, for a many-to-one link also getX(loadFromDatabase, ...), for a
// to-many relation (List: std::vector, KeyedList: KeyedCollection by QUuid, of std::shared_ptr)
// also X() as references and getX/X(loadFromDatabase, ...). A loading form fetches the relation
// with "{<id column>} | X" (plus appendRelations); on an error it keeps the held one and reports
// the error in daoError. KORVANE_ENTITY_REGISTRATION maps the list onto the table, enters the
// class in the class registry under its name and defines the destructor there, so that a
// program using the class links its registration.
namespace korvane::orm {

template <class U>
using List = std::vector<std::shared_ptr<U>>;
template <class U>
using KeyedList = KeyedCollection<QUuid, std::shared_ptr<U>>;

// Fetches relation of self by its name and hands the fetched copy to apply (see loadRelation).
template <class T, class Apply>
void loadNamedRelation(const T& self, const char* relation, const QString& further, QSqlDatabase* db,
                       QSqlError* daoError, Apply apply) {
    loadRelation(self, "{" + ClassDef<T>::instance().idColumn.name + "} | " + relation, further, db, daoError, apply);
}

}  // namespace korvane::orm

// Fields of the private record.
#define KORVANE_ENTITY_MEMBER(kind, ...) KORVANE_ENTITY_MEMBER_##kind(__VA_ARGS__)
#define KORVANE_ENTITY_MEMBER_ID(Type_, Name_) \
    using id_type = Type_;                     \
    Type_ Name_{};
#define KORVANE_ENTITY_MEMBER_COLUMN(Type_, Name_) Type_ Name_{};
#define KORVANE_ENTITY_MEMBER_MANY_TO_ONE(Target_, Name_) std::shared_ptr<Target_> Name_;
#define KORVANE_ENTITY_MEMBER_ONE_TO_MANY(Container_, Name_, ...) korvane::orm::Container_ Name_;
#define KORVANE_ENTITY_MEMBER_MANY_TO_MANY(Container_, Name_, ...) korvane::orm::Container_ Name_;

// The id set by the constructor from an id.
#define KORVANE_ENTITY_SET_ID(kind, ...) KORVANE_ENTITY_SET_ID_##kind(__VA_ARGS__)
#define KORVANE_ENTITY_SET_ID_ID(Type_, Name_) _PIMPL_->Name_ = id;
#define KORVANE_ENTITY_SET_ID_COLUMN(...)
#define KORVANE_ENTITY_SET_ID_MANY_TO_ONE(...)
#define KORVANE_ENTITY_SET_ID_ONE_TO_MANY(...)
#define KORVANE_ENTITY_SET_ID_MANY_TO_MANY(...)

// Accessors.
#define KORVANE_ENTITY_VALUE_ACCESSORS(Type_, Name_)                 \
    Type_ get##Name_() const { return _PIMPL_->Name_; }              \
    void set##Name_(const Type_& value) { _PIMPL_->Name_ = value; }
#define KORVANE_ENTITY_LOADED(Type_, Name_, Form_)                                                                 \
    Type_ Form_(bool loadFromDatabase, const QString& appendRelations = QString(), QSqlDatabase* database = nullptr, \
                QSqlError* daoError = nullptr) {                                                                   \
        if (daoError) *daoError = QSqlError();                                                                     \
        if (loadFromDatabase)                                                                                      \
            korvane::orm::loadNamedRelation(*this, #Name_, appendRelations, database, daoError,                    \
                                            [this](const auto& fetched) { _PIMPL_->Name_ = fetched._PIMPL_->Name_; }); \
        return _PIMPL_->Name_;                                                                                     \
    }
#define KORVANE_ENTITY_LIST_ACCESSORS(Type_, Name_)                   \
    KORVANE_ENTITY_VALUE_ACCESSORS(Type_, Name_)                      \
    Type_& Name_() { return _PIMPL_->Name_; }                         \
    const Type_& Name_() const { return _PIMPL_->Name_; }             \
    KORVANE_ENTITY_LOADED(Type_, Name_, get##Name_)                   \
    KORVANE_ENTITY_LOADED(Type_&, Name_, Name_)

#define KORVANE_ENTITY_ACCESSORS(kind, ...) KORVANE_ENTITY_ACCESSORS_##kind(__VA_ARGS__)
#define KORVANE_ENTITY_ACCESSORS_ID(Type_, Name_) KORVANE_ENTITY_VALUE_ACCESSORS(Type_, Name_)
#define KORVANE_ENTITY_ACCESSORS_COLUMN(Type_, Name_) KORVANE_ENTITY_VALUE_ACCESSORS(Type_, Name_)
#define KORVANE_ENTITY_ACCESSORS_MANY_TO_ONE(Target_, Name_)               \
    KORVANE_ENTITY_VALUE_ACCESSORS(std::shared_ptr<Target_>, Name_)        \
    KORVANE_ENTITY_LOADED(std::shared_ptr<Target_>, Name_, get##Name_)
#define KORVANE_ENTITY_ACCESSORS_ONE_TO_MANY(Container_, Name_, ...) \
    KORVANE_ENTITY_LIST_ACCESSORS(korvane::orm::Container_, Name_)
#define KORVANE_ENTITY_ACCESSORS_MANY_TO_MANY(Container_, Name_, ...) \
    KORVANE_ENTITY_LIST_ACCESSORS(korvane::orm::Container_, Name_)

// Mapper registration; Self is the entity class.
#define KORVANE_ENTITY_REGISTER(kind, ...) KORVANE_ENTITY_REGISTER_##kind(__VA_ARGS__)
#define KORVANE_ENTITY_REGISTER_ID(Type_, Name_) d.id(#Name_, &Self::get##Name_, &Self::set##Name_);
#define KORVANE_ENTITY_REGISTER_COLUMN(Type_, Name_) d.column(#Name_, &Self::get##Name_, &Self::set##Name_);
#define KORVANE_ENTITY_REGISTER_MANY_TO_ONE(Target_, Name_) \
    d.manyToOne(#Name_, &Self::get##Name_, &Self::set##Name_);
#define KORVANE_ENTITY_REGISTER_ONE_TO_MANY(Container_, Name_, foreignKey) \
    d.oneToMany(#Name_, &Self::get##Name_, &Self::set##Name_, foreignKey);
#define KORVANE_ENTITY_REGISTER_MANY_TO_MANY(Container_, Name_, joinTable, ownColumn, otherColumn) \
    d.manyToMany(#Name_, &Self::get##Name_, &Self::set##Name_, joinTable, ownColumn, otherColumn);

#define KORVANE_ENTITY(Class)                                                                         \
    class Class;                                                                                      \
    template <>                                                                                       \
    void korvane::orm::registerClass(korvane::orm::ClassDef<Class>& d);                               \
    class Class {                                                                                     \
    public:                                                                                           \
        struct Class##_impl {                                                                         \
            Class##_FIELDS(KORVANE_ENTITY_MEMBER)                                                     \
        };                                                                                            \
        Class() : _PIMPL_(std::make_unique<Class##_impl>()) {}                                        \
        explicit Class(const Class##_impl::id_type& id) : Class() { Class##_FIELDS(KORVANE_ENTITY_SET_ID) } \
        Class(const Class& other) : _PIMPL_(std::make_unique<Class##_impl>(*other._PIMPL_)) {}        \
        Class(Class&& other) noexcept = default;                                                      \
        Class& operator=(const Class& other) {                                                        \
            if (this == &other) return *this;                                                         \
            if (_PIMPL_)                                                                              \
                *_PIMPL_ = *other._PIMPL_;                                                            \
            else                                                                                      \
                _PIMPL_ = std::make_unique<Class##_impl>(*other._PIMPL_);                             \
            return *this;                                                                             \
        }                                                                                             \
        Class& operator=(Class&& other) noexcept = default;                                           \
        virtual ~Class();                                                                             \
        Class##_FIELDS(KORVANE_ENTITY_ACCESSORS)                                                      \
                                                                                                      \
    private:                                                                                          \
        std::unique_ptr<Class##_impl> _PIMPL_;                                                        \
    };

#define KORVANE_ENTITY_REGISTRATION(Class, tableName)                         \
    template <>                                                               \
    void korvane::orm::registerClass(korvane::orm::ClassDef<Class>& d) {     \
        using Self = Class;                                                   \
        d.table(tableName);                                                   \
        Class##_FIELDS(KORVANE_ENTITY_REGISTER)                               \
    }                                                                         \
    Class::~Class() = default;                                                \
    static const korvane::orm::Factory<Class> factoryOf##Class(#Class);
