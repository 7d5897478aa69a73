/*
 * Checks relation texts and the JSON form of an entity. parseRelations turns a text, or a list of
 * texts, into a tree whose nodes are looked up by relation name, while appendRelations stays at
 * text level and returns a longer string.
 */
#include <gtest/gtest.h>

#include "orm/LazyRelation.h"
#include "orm/RelationPath.h"

namespace orm = korvane::orm;

TEST(OrmRelationText, ParsesColumnsChainsAndInnerMarks) {
    // Braces before the bar list root columns, braces after a relation name list that relation's
    // columns. A mark belongs to the node on its right: relationship_with_role stays outer
    // although >>Role_id follows it.
    const orm::RelationTree t = orm::parseRelations(
        QString("{User_id} | relationship_with_version{User_version_id, version}->relationship_with_role>>Role_id"));
    EXPECT_EQ(t.rootColumns, QStringList{"User_id"});
    ASSERT_EQ(t.relations.count("relationship_with_version"), 1u);
    const orm::RelationNode& versions = t.relations.at("relationship_with_version");
    EXPECT_EQ(versions.columns, (QStringList{"User_version_id", "version"}));
    EXPECT_FALSE(versions.inner);
    const orm::RelationNode& role = versions.children.at("relationship_with_role");
    EXPECT_FALSE(role.inner);
    EXPECT_TRUE(role.children.at("Role_id").inner);

    // Both chains meet in one node a, which ends up with the children b and c.
    const orm::RelationTree merged = orm::parseRelations(QStringList{"a->b", "a->c", ">>d", ""});
    EXPECT_EQ(merged.relations.at("a").children.size(), 2u);
    EXPECT_TRUE(merged.relations.at("d").inner);
}

TEST(OrmRelationText, AppendsFurtherRelations) {
    const QString base = "{ApiAccess_id} | relationship_with_version";
    EXPECT_EQ(orm::appendRelations(base, ""), base);
    // A bare name is joined with "->"; a text that brings its own mark keeps it, without a second
    // one.
    EXPECT_EQ(orm::appendRelations(base, "ApiAccess_id"), base + "->ApiAccess_id");
    EXPECT_EQ(orm::appendRelations(base, "->ApiAccess_id"), base + "->ApiAccess_id");
    EXPECT_EQ(orm::appendRelations(base, ">>ApiAccess_id"), base + ">>ApiAccess_id");
}

#include "OrmTestEntities.h"
#include "orm/Dump.h"

TEST(OrmDump, WritesTheStoredFormOfEveryColumn) {
    Gadget g;
    g.setGadget_id(QUuid("{11111111-2222-3333-4444-555555555555}"));
    g.setlabel("x");
    g.setpredefined(true);
    g.setratio(0.5);
    const QString json = orm::dump(g);
    EXPECT_TRUE(json.contains("\"Gadget_id\":\"{11111111-2222-3333-4444-555555555555}\"")) << json.toStdString();
    EXPECT_TRUE(json.contains("\"predefined\":true"));
    EXPECT_TRUE(json.contains("\"ratio\":0.5"));
}
