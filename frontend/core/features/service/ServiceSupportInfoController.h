/*
 * Exposes four brand texts as Qt properties, each with its own notify signal, so bound QML follows
 * a change without asking again. QML can also call fetchBrandData, which reads the texts for the
 * brand that the service controller leads to. The platform is a constructor argument with
 * Platform::current() as default, so a test can pass one whose root lies in a temporary directory.
 */
#pragma once

#include "frontend/core/services/BaseController.h"
#include "utils/Platform.h"

#include <QString>

class ServiceController;

// The brand's support contacts and manual QR code for the technical-support and manual pages.
class ServiceSupportInfoController : public korvane::frontend::BaseController {
    Q_OBJECT
    Q_PROPERTY(QString qrCodePath READ qrCodePath WRITE setQrCodePath NOTIFY qrCodePathChanged)
    Q_PROPERTY(QString brandName READ brandName WRITE setBrandName NOTIFY brandNameChanged)
    Q_PROPERTY(QString telephone READ telephone WRITE setTelephone NOTIFY telephoneChanged)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)

public:
    ServiceSupportInfoController(ServiceController* serviceController, QObject* parent,
                                 korvane::utils::Platform platform = korvane::utils::Platform::current());

    QString qrCodePath() const { return m_qrCodePath; }
    QString brandName() const { return m_brandName; }
    QString telephone() const { return m_telephone; }
    QString email() const { return m_email; }
    void setQrCodePath(const QString& value);
    void setBrandName(const QString& value);
    void setTelephone(const QString& value);
    void setEmail(const QString& value);

    Q_INVOKABLE virtual void fetchBrandData();

signals:
    void qrCodePathChanged();
    void emailChanged();
    void brandNameChanged();
    void telephoneChanged();

private:
    // A plain pointer that may be null; the built-in contacts then apply, even on the instrument.
    ServiceController* serviceController;
    korvane::utils::Platform platform;
    QString m_qrCodePath;
    QString m_email;
    QString m_brandName;
    QString m_telephone;
};
