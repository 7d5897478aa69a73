#pragma once

#include <QObject>
#include <QVariant>

// Builds a choice list of {"id": code, "value": label} entries for a GenericListModel.
class IdValueList : public QObject {
    Q_OBJECT

public:
    explicit IdValueList(QObject* parent = nullptr) : QObject(parent) {}

    QVariantList& list() { return m_entries; }
    void clear() { m_entries.clear(); }
    void append(const QString& id, const QString& value);

    // Lookups report the first entry with the id.
    int indexOfId(const QString& id) const;
    QVariantMap itemById(const QString& id) const;
    bool containsId(const QString& id) const { return !itemById(id).isEmpty(); }
    QString valueForId(const QString& id) const { return itemById(id).value("value").toString(); }

private:
    QVariantList m_entries;
};
