#pragma once

#include <QDataStream>
#include <QVariant>

#include "orm/ClassDef.h"

// The QDataStream form of a registered entity: its id and its columns in registration order,
// each as a QVariant. Relations other than the many-to-one link columns are not part of it.
namespace korvane::orm {

template <class T>
QDataStream& saveToStream(QDataStream& out, const T& object) {
    const ClassDef<T>& def = ClassDef<T>::instance();
    out << def.idColumn.read(object);
    for (const Column<T>& c : def.columns) out << c.read(object);
    return out;
}

// Reads what saveToStream wrote; on a short or corrupt stream the object is left as it was
// and the stream's status tells.
template <class T>
QDataStream& loadFromStream(QDataStream& in, T& object) {
    const ClassDef<T>& def = ClassDef<T>::instance();
    std::vector<QVariant> values(def.columns.size() + 1);
    for (QVariant& v : values) in >> v;
    if (in.status() != QDataStream::Ok) return in;
    def.idColumn.write(object, values[0]);
    for (std::size_t i = 0; i < def.columns.size(); ++i) def.columns[i].write(object, values[i + 1]);
    return in;
}

}  // namespace korvane::orm
