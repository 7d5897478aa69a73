/*
 * Forwards QML log calls to Qt's message logging with a tag prefix. Five levels map onto two:
 * trace and info go out as debug, error as warning.
 */
#include "frontend/core/qmlutils/QmlLogger.h"

#include <QDebug>

QmlLogger* QmlLogger::instance() {
    static QmlLogger logger;
    return &logger;
}

void QmlLogger::trace(const QString& tag, const QString& msg) const { debug(tag, msg); }

void QmlLogger::debug(const QString& tag, const QString& msg) const {
    // Null file and function: the records carry no source position.
    QMessageLogger(nullptr, 0, nullptr, "default").debug() << "[UI][" << tag << "]" << msg;
}

void QmlLogger::info(const QString& tag, const QString& msg) const { debug(tag, msg); }

void QmlLogger::warning(const QString& tag, const QString& msg) const {
    QMessageLogger(nullptr, 0, nullptr, "default").warning() << "[UI][" << tag << "]" << msg;
}

void QmlLogger::error(const QString& tag, const QString& msg) const { warning(tag, msg); }
