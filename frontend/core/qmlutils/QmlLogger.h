#pragma once

#include <QObject>

// Log records from QML ("_qmlLog"): "[UI][" tag "]" message through the toolkit's logging,
// category "default", which reaches standard error.
class QmlLogger : public QObject {
    Q_OBJECT

public:
    static QmlLogger* instance();

    Q_INVOKABLE void trace(const QString& tag, const QString& msg) const;
    Q_INVOKABLE void debug(const QString& tag, const QString& msg) const;
    Q_INVOKABLE void info(const QString& tag, const QString& msg) const;
    Q_INVOKABLE void warning(const QString& tag, const QString& msg) const;
    Q_INVOKABLE void error(const QString& tag, const QString& msg) const;

private:
    QmlLogger() = default;
};
