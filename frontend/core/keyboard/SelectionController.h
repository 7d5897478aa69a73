/*
 * Exposes the choices and two maps keyed by their text as properties, each with a change signal
 * that carries the new value. initItems fills all three in one call; the selected index has no
 * property and reaches listeners through selectedItemIndexChanged alone.
 */
#pragma once

#include <QObject>
#include <QVariant>

// Data of a scrolling single-choice list: the choices, which one is selected (style map) and a
// scroll position per choice (70 pixels a row, five rows visible).
class SelectionController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantMap itemStyleMap READ itemStyleMap WRITE setItemStyleMap NOTIFY itemStyleMapChanged)
    Q_PROPERTY(QVariantList items READ items WRITE setItems NOTIFY itemsChanged)
    Q_PROPERTY(QVariantMap itemPositionMap READ itemPositionMap WRITE setItemPositionMap NOTIFY itemPositionMapChanged)

public:
    explicit SelectionController(QObject* parent = nullptr) : QObject(parent) {}

    // Returned by value: changing the result leaves the controller's own map as it is.
    QVariantMap itemStyleMap() const { return m_itemStyleMap; }
    QVariantList items() const { return m_items; }
    QVariantMap itemPositionMap() const { return m_itemPositionMap; }

    // An item is selected when its string form equals selectedItem exactly, case included.
    Q_INVOKABLE void initItems(const QVariantList& items, const QString& selectedItem);
    // Sends no change signal and leaves the selected index as it is.
    Q_INVOKABLE void clearItems();

public slots:
    void setItemStyleMap(const QVariantMap& itemStyleMap);
    void setItems(const QVariantList& items);
    void setItemPositionMap(const QVariantMap& itemPositionMap);

signals:
    void itemStyleMapChanged(QVariantMap itemStyleMap);
    void itemsChanged(QVariantList items);
    void itemPositionMapChanged(QVariantMap itemPositionMap);
    void selectedItemIndexChanged(int selectedItemIndex);

private:
    QVariantMap m_itemStyleMap;
    QVariantList m_items;
    QVariantMap m_itemPositionMap;
    // Stays -1 until an initItems call finds its selected text among the items.
    int m_selectedItemIndex = -1;
};
