/*
 * Binds the test entities to their tables by pairing each column or relation name with a getter
 * and a setter, and supplies the SQL that creates those tables. The names in the registrations and
 * in the schema have to agree, so a rename belongs in both places.
 */
#include "OrmTestEntities.h"

#include "orm/ClassRegistry.h"

using korvane::orm::ClassDef;

template <>
void korvane::orm::registerClass(ClassDef<Gadget>& d) {
    d.table("t_Gadget");
    d.id("Gadget_id", &Gadget::getGadget_id, &Gadget::setGadget_id);
    d.column("current_version_id", &Gadget::getcurrent_version_id, &Gadget::setcurrent_version_id);
    d.column("label", &Gadget::getlabel, &Gadget::setlabel);
    d.column("note", &Gadget::getnote, &Gadget::setnote);
    d.column("predefined", &Gadget::getpredefined, &Gadget::setpredefined);
    d.column("small", &Gadget::getsmall, &Gadget::setsmall);
    d.column("count", &Gadget::getcount, &Gadget::setcount);
    d.column("big", &Gadget::getbig, &Gadget::setbig);
    d.column("ratio", &Gadget::getratio, &Gadget::setratio);
    // The last argument is the column of t_Gadget_version that points back to the gadget.
    d.oneToMany("relationship_with_version", &Gadget::getrelationship_with_version,
                &Gadget::setrelationship_with_version, "Gadget_id");
    // A second relation name over the same member, so whichever is set last replaces the whole
    // vector. The version column is TEXT and sorts by character: in descending order "9" comes
    // before "10".
    d.oneToMany("newest_version_first", &Gadget::getrelationship_with_version, &Gadget::setrelationship_with_version,
                "Gadget_id", "t_Gadget_version.version DESC");
}

template <>
void korvane::orm::registerClass(ClassDef<Gadget_version>& d) {
    d.table("t_Gadget_version");
    d.id("Gadget_version_id", &Gadget_version::getGadget_version_id, &Gadget_version::setGadget_version_id);
    d.column("version", &Gadget_version::getversion, &Gadget_version::setversion);
    d.column("payload", &Gadget_version::getpayload, &Gadget_version::setpayload);
    // The member holds the parent object, while the column holds the parent's key.
    d.manyToOne("Gadget_id", &Gadget_version::getGadget_id, &Gadget_version::setGadget_id);
    // After the link table come this side's key column and then the other side's. Gadget_tag
    // registers the same table with the two columns swapped.
    d.manyToMany("relationship_with_tag", &Gadget_version::getrelationship_with_tag,
                 &Gadget_version::setrelationship_with_tag, "t_qxee_Gadget_version_Tag", "Gadget_version_id",
                 "Gadget_tag_id");
}

template <>
void korvane::orm::registerClass(ClassDef<Gadget_tag>& d) {
    d.table("t_Gadget_tag");
    d.id("Gadget_tag_id", &Gadget_tag::getGadget_tag_id, &Gadget_tag::setGadget_tag_id);
    d.column("name", &Gadget_tag::getname, &Gadget_tag::setname);
    d.manyToMany("list_of_Gadget_version", &Gadget_tag::getlist_of_Gadget_version,
                 &Gadget_tag::setlist_of_Gadget_version, "t_qxee_Gadget_version_Tag", "Gadget_tag_id",
                 "Gadget_version_id");
}

// These objects are constructed during static initialisation, without a call from a test.
static const korvane::orm::Factory<Gadget> gadgetFactory("Gadget");
static const korvane::orm::Factory<Gadget_version> gadgetVersionFactory("Gadget_version");

// Referenced tables are created before the tables that refer to them. The string holds several
// statements, so whoever executes it must run them all.
const char* const kGadgetSchema = R"(
CREATE TABLE t_Gadget (Gadget_id TEXT NOT NULL PRIMARY KEY, current_version_id TEXT, label TEXT, note TEXT,
  predefined BOOLEAN, small INTEGER, count INTEGER, big BIGINT, ratio FLOAT);
CREATE TABLE t_Gadget_version (Gadget_version_id TEXT NOT NULL PRIMARY KEY, version TEXT, payload TEXT,
  Gadget_id TEXT REFERENCES t_Gadget (Gadget_id));
CREATE TABLE t_Gadget_tag (Gadget_tag_id TEXT NOT NULL PRIMARY KEY, name TEXT NOT NULL);
CREATE TABLE t_qxee_Gadget_version_Tag (Gadget_version_id TEXT REFERENCES t_Gadget_version (Gadget_version_id),
  Gadget_tag_id TEXT REFERENCES t_Gadget_tag (Gadget_tag_id));
)";
