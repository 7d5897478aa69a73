#pragma once

#include <QString>
#include <QUuid>
#include <QVariant>
#include <string>

// Conversions between entity member types and the values bound to or read from SQL.
namespace korvane::orm {

// A QUuid is stored as braced lower-case text; reading accepts the text with or without braces.
inline QVariant toVariant(const QUuid& v) { return QVariant(v.toString()); }
inline QVariant toVariant(const std::string& v) { return QVariant(QString::fromStdString(v)); }
inline QVariant toVariant(const QString& v) { return QVariant(v.isNull() ? QString("") : v); }
inline QVariant toVariant(bool v) { return QVariant(v); }
inline QVariant toVariant(int v) { return QVariant(v); }
inline QVariant toVariant(unsigned int v) { return QVariant(v); }
inline QVariant toVariant(long v) { return QVariant(static_cast<qlonglong>(v)); }
inline QVariant toVariant(long long v) { return QVariant(static_cast<qlonglong>(v)); }
inline QVariant toVariant(double v) { return QVariant(v); }
inline QVariant toVariant(float v) { return QVariant(static_cast<double>(v)); }

// A NULL column gives the member type's default value.
inline void fromVariant(const QVariant& v, QUuid& out) { out = QUuid::fromString(v.toString()); }
inline void fromVariant(const QVariant& v, std::string& out) { out = v.isNull() ? std::string() : v.toString().toStdString(); }
inline void fromVariant(const QVariant& v, QString& out) { out = v.isNull() ? QString() : v.toString(); }
inline void fromVariant(const QVariant& v, bool& out) { out = !v.isNull() && v.toBool(); }
inline void fromVariant(const QVariant& v, int& out) { out = v.isNull() ? 0 : v.toInt(); }
inline void fromVariant(const QVariant& v, unsigned int& out) { out = v.isNull() ? 0u : v.toUInt(); }
inline void fromVariant(const QVariant& v, long& out) { out = v.isNull() ? 0L : static_cast<long>(v.toLongLong()); }
inline void fromVariant(const QVariant& v, long long& out) { out = v.isNull() ? 0LL : v.toLongLong(); }
inline void fromVariant(const QVariant& v, double& out) { out = v.isNull() ? 0.0 : v.toDouble(); }
inline void fromVariant(const QVariant& v, float& out) { out = v.isNull() ? 0.0f : v.toFloat(); }

// The SQL NULL bound for an absent many-to-one link.
inline QVariant nullValue() { return QVariant(QVariant::String); }

}  // namespace korvane::orm
