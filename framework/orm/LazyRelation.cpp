#include "orm/LazyRelation.h"

namespace korvane::orm {

QString appendRelations(const QString& base, const QString& further) {
    if (further.isEmpty()) return base;
    if (further.startsWith("->") || further.startsWith(">>")) return base + further;
    return base + "->" + further;
}

}  // namespace korvane::orm
