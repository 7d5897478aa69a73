/*
 * Declares entities that refer to one another through shared pointers and get their fields and
 * accessors from ORM_TEST_MEMBER. The registrations in OrmTestEntities.cpp take the addresses of
 * these accessors, so their names and signatures matter there.
 */
#pragma once

#include <QString>
#include <QUuid>
#include <memory>
#include <string>
#include <vector>

#include "orm/ClassDef.h"
#include "orm/KeyedCollection.h"

// Small entities covering every member type and relation kind of the mapper.
#define ORM_TEST_MEMBER(Type, name)                         \
public:                                                     \
    Type get##name() const { return m_##name; }             \
    void set##name(const Type& v) { m_##name = v; }         \
                                                            \
private:                                                    \
    Type m_##name{};

// The shared pointers below accept incomplete types, so these declarations are enough for classes
// that refer to each other.
class Gadget_tag;
class Gadget_version;

class Gadget {
    // Each use leaves the access private, aliases that follow included. Fields are
    // value-initialised: numbers start at 0, pointers at null.
    ORM_TEST_MEMBER(QUuid, Gadget_id)
    ORM_TEST_MEMBER(std::string, current_version_id)
    ORM_TEST_MEMBER(std::string, label)
    ORM_TEST_MEMBER(QString, note)
    ORM_TEST_MEMBER(bool, predefined)
    ORM_TEST_MEMBER(int, small)
    ORM_TEST_MEMBER(unsigned int, count)
    ORM_TEST_MEMBER(long, big)
    ORM_TEST_MEMBER(double, ratio)
    using Versions = std::vector<std::shared_ptr<Gadget_version>>;
    ORM_TEST_MEMBER(Versions, relationship_with_version)
};

class Gadget_version {
    ORM_TEST_MEMBER(QUuid, Gadget_version_id)
    ORM_TEST_MEMBER(std::string, version)
    ORM_TEST_MEMBER(std::string, payload)
    using Item = std::shared_ptr<Gadget>;
    ORM_TEST_MEMBER(Item, Gadget_id)
    using Tags = std::vector<std::shared_ptr<Gadget_tag>>;
    ORM_TEST_MEMBER(Tags, relationship_with_tag)
};

class Gadget_tag {
    // This key is a std::string, unlike the QUuid keys of the other two entities.
    ORM_TEST_MEMBER(std::string, Gadget_tag_id)
    ORM_TEST_MEMBER(std::string, name)
    using Users = korvane::orm::KeyedCollection<QUuid, std::shared_ptr<Gadget_version>>;
    // The alias is needed: the comma in the template arguments would split the macro call into
    // three arguments.
    ORM_TEST_MEMBER(Users, list_of_Gadget_version)
};

// The schema of the test entities.
extern const char* const kGadgetSchema;
