#pragma once

#include <QObject>

namespace korvane::frontend {

// A fixed result for QML: success flag and error message.
class ReturnStatus : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool status READ status CONSTANT FINAL)
    Q_PROPERTY(QString error_message READ error_message CONSTANT FINAL)

public:
    ReturnStatus(bool status, const QString& errorMessage) : m_status(status), m_errorMessage(errorMessage) {}

    bool status() const { return m_status; }
    QString error_message() const { return m_errorMessage; }

private:
    const bool m_status;
    const QString m_errorMessage;
};

}  // namespace korvane::frontend
