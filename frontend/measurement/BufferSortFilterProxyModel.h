#pragma once

#include "frontend/core/models/SortFilterProxyModel.h"

namespace korvane::sensor {

// Orders pH buffers by the number in one role (their nominal value) instead of its text.
class BufferSortFilterProxyModel : public SortFilterProxyModel {
    Q_OBJECT
    Q_PROPERTY(QByteArray sortRoleDouble READ sortRoleDouble WRITE setSortRoleDouble)
    Q_PROPERTY(bool bufferSort READ bufferSort WRITE setBufferSort)

public:
    explicit BufferSortFilterProxyModel(QObject* parent = nullptr) : SortFilterProxyModel(parent) {}

    QByteArray sortRoleDouble() const { return roleName; }
    void setSortRoleDouble(const QByteArray& name);
    bool bufferSort() const { return byValue; }
    void setBufferSort(bool value);

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    QByteArray roleName;
    bool byValue = false;
};

}  // namespace korvane::sensor
