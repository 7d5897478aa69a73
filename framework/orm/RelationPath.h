#pragma once

#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <vector>

// Relation texts of the mapper, parsed into a tree:
//   "{col,...}"                 limits the columns read of the object itself;
//   "rel" or "rel{col,...}"     fills relation rel (optionally reading only those columns);
//   "rel->next", "rel>>next"    continues into the related rows' own relation next
//                               ("->": related rows may be missing; ">>": a row without one is dropped).
// A list holds several texts; one text may hold several separated by "|".
namespace korvane::orm {

struct RelationNode {
    QStringList columns;  // empty: every column
    bool inner = false;
    std::map<QString, RelationNode> children;
};

struct RelationTree {
    QStringList rootColumns;  // empty: every column
    std::map<QString, RelationNode> relations;
    bool empty() const { return relations.empty(); }
};

RelationTree parseRelations(const QStringList& texts);
// Splits a text at "|" (empty parts kept) and parses the parts.
RelationTree parseRelations(const QString& text);

}  // namespace korvane::orm
