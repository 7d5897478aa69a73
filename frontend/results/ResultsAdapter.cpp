/*
 * Announces a row's flags and comment just when their value differs, and registers the packed
 * record type with Qt's meta-type system once per process, when the first row is built.
 */
#include "frontend/results/ResultsAdapter.h"

ResultsAdapter::ResultsAdapter(QObject* parent) : QObject(parent) {
    static const int registered = qRegisterMetaType<proto::korvane::ds::common::GenericRequest>();
    Q_UNUSED(registered)
}

void ResultsAdapter::setIsCal(bool value) {
    if (value == m_isCal) return;
    m_isCal = value;
    emit isCalChanged();
}

void ResultsAdapter::setIsSelected(bool value) {
    if (value == m_isSelected) return;
    m_isSelected = value;
    emit isSelectedChanged();
}

void ResultsAdapter::setComment(const QString& value) {
    if (value == m_comment) return;
    m_comment = value;
    emit commentChanged();
}
