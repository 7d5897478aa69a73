/*
 * Builds two maps keyed by item text, one telling whether the item is selected and one where to
 * scroll for it, and publishes them after the list itself. The selected index goes out last,
 * through its signal.
 */
#include "frontend/core/keyboard/SelectionController.h"

#include <algorithm>

namespace {

const int ROW_HEIGHT = 70;
const int VISIBLE_ROWS = 5;

}  // namespace

void SelectionController::initItems(const QVariantList& items, const QString& selectedItem) {
    QVariantMap style;
    QVariantMap position;
    // The furthest scroll offset. With 8 items it is 560 - 350 = 210: rows 0 to 3 get 0, 70, 140
    // and 210, and rows 4 to 7 stay at 210.
    const int limit = ROW_HEIGHT * items.size() - ROW_HEIGHT * VISIBLE_ROWS;
    for (int i = 0; i < items.size(); ++i) {
        const QString text = items.at(i).toString();
        const bool selected = text == selectedItem;
        if (selected) {
            m_selectedItemIndex = i;
        }
        // Equal texts share one entry, so the position of the last one stays.
        style.insert(text, selected);
        position.insert(text, std::min(ROW_HEIGHT * i, limit));
    }
    setItems(items);
    setItemStyleMap(style);
    setItemPositionMap(position);
    emit selectedItemIndexChanged(m_selectedItemIndex);
}

void SelectionController::clearItems() {
    m_items.clear();
    m_itemStyleMap.clear();
    m_itemPositionMap.clear();
}

void SelectionController::setItemStyleMap(const QVariantMap& itemStyleMap) {
    // Tests whether both maps share the same data, not whether their contents are equal; the
    // signal is sent either way.
    if (!m_itemStyleMap.isSharedWith(itemStyleMap)) {
        m_itemStyleMap = itemStyleMap;
    }
    emit itemStyleMapChanged(m_itemStyleMap);
}

void SelectionController::setItems(const QVariantList& items) {
    m_items = items;
    emit itemsChanged(m_items);
}

void SelectionController::setItemPositionMap(const QVariantMap& itemPositionMap) {
    if (!m_itemPositionMap.isSharedWith(itemPositionMap)) {
        m_itemPositionMap = itemPositionMap;
    }
    emit itemPositionMapChanged(m_itemPositionMap);
}
