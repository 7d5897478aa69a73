#pragma once

#include <QByteArray>

#include <string>

namespace korvane::sensor {

// The hex form of an id, as the names of kept records carry it: always a plain file name.
inline std::string hexOf(const std::string& id) { return QByteArray::fromStdString(id).toHex().toStdString(); }

// The id whose hex form (as hexOf writes it) the text is; empty when it is none.
inline std::string idOfHex(const std::string& hex) {
    const QByteArray id = QByteArray::fromHex(QByteArray::fromStdString(hex));
    return !id.isEmpty() && id.toHex().toStdString() == hex ? id.toStdString() : std::string();
}

}  // namespace korvane::sensor
