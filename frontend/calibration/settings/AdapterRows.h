#pragma once

#include <QString>

#include <memory>
#include <vector>

// What the buffer and buffer-set lists do alike over their rows of shared adapters.
namespace adapter_rows {

// Whether another row (another uuid) carries the name, letter case aside.
template <class Adapter>
bool nameTakenByOther(const std::vector<std::shared_ptr<Adapter>>& rows, const QString& name, const QString& uuid,
                      QString (Adapter::*nameOf)() const) {
    const QString wanted = name.toLower();
    for (const auto& row : rows)
        if (((*row).*nameOf)().toLower() == wanted && row->uuid() != uuid) return true;
    return false;
}

// The row of the uuid, -1 when none.
template <class Adapter>
int rowOf(const std::vector<std::shared_ptr<Adapter>>& rows, const QString& uuid) {
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i]->uuid() == uuid) return static_cast<int>(i);
    return -1;
}

}  // namespace adapter_rows
