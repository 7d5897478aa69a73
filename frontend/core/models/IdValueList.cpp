#include "frontend/core/models/IdValueList.h"

void IdValueList::append(const QString& id, const QString& value) {
    m_entries.append(QVariantMap{{"id", id}, {"value", value}});
}

int IdValueList::indexOfId(const QString& id) const {
    for (int i = 0; i < m_entries.size(); ++i) {
        const QVariant& entry = m_entries.at(i);
        if (!entry.canConvert<QVariantMap>()) {
            continue;
        }
        const QVariantMap map = entry.toMap();
        if (map.contains("id") && map.value("id").toString() == id) {
            return i;
        }
    }
    return -1;
}

QVariantMap IdValueList::itemById(const QString& id) const {
    const int index = indexOfId(id);
    return index < 0 ? QVariantMap() : m_entries.at(index).toMap();
}
