/*
 * Holds the header's texts, the logo's facts and the USB flag as Qt properties that a view can
 * bind to and the controller fills. One macro generates getter and setter of the text properties,
 * and a setter emits its signal only when the value differs, which keeps a two-way binding from
 * running in a loop. The values live in memory alone; reading and writing files is the
 * controller's part.
 */
#pragma once

#include <QObject>
#include <QString>

// The print header as the screen shows it: the four text lines and what is known of the logo.
class PrintHeaderImportAdpater : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString companyName READ companyName WRITE setCompanyName NOTIFY companyNameChanged)
    Q_PROPERTY(QString addressLine_1 READ addressLine_1 WRITE setAddressLine_1 NOTIFY addressLine_1Changed)
    Q_PROPERTY(QString addressLine_2 READ addressLine_2 WRITE setAddressLine_2 NOTIFY addressLine_2Changed)
    Q_PROPERTY(QString addressLine_3 READ addressLine_3 WRITE setAddressLine_3 NOTIFY addressLine_3Changed)
    Q_PROPERTY(QString logoName READ logoName WRITE setLogoName NOTIFY logoNameChanged)
    Q_PROPERTY(QString logoFormat READ logoFormat WRITE setLogoFormat NOTIFY logoFormatChanged)
    Q_PROPERTY(QString logoSize READ logoSize WRITE setLogoSize NOTIFY logoSizeChanged)
    Q_PROPERTY(QString logoPath READ logoPath WRITE setLogoPath NOTIFY logoPathChanged)
    Q_PROPERTY(QString logoFullPath READ logoFullPath WRITE setLogoFullPath NOTIFY logoFullPathChanged)
    Q_PROPERTY(bool isUSBFound READ isUSBFound WRITE setIsUSBFound NOTIFY isUSBFoundChanged)

public:
    PrintHeaderImportAdpater();

    // The folder on a USB stick that holds the logo to import.
    const QString importDirectory;

// For companyName this yields companyName() and setCompanyName(), working on m_companyName and
// emitting companyNameChanged(). A new property therefore needs a field and a signal named by the
// same pattern, or the expansion does not compile.
#define KORVANE_HEADER_TEXT(name, setter)             \
    QString name() const { return m_##name; }        \
    void setter(const QString& value) {              \
        if (m_##name == value) return;               \
        m_##name = value;                            \
        emit name##Changed();                        \
    }
    KORVANE_HEADER_TEXT(companyName, setCompanyName)
    KORVANE_HEADER_TEXT(addressLine_1, setAddressLine_1)
    KORVANE_HEADER_TEXT(addressLine_2, setAddressLine_2)
    KORVANE_HEADER_TEXT(addressLine_3, setAddressLine_3)
    KORVANE_HEADER_TEXT(logoName, setLogoName)
    KORVANE_HEADER_TEXT(logoFormat, setLogoFormat)
    KORVANE_HEADER_TEXT(logoSize, setLogoSize)
    KORVANE_HEADER_TEXT(logoPath, setLogoPath)
    KORVANE_HEADER_TEXT(logoFullPath, setLogoFullPath)
#undef KORVANE_HEADER_TEXT

    bool isUSBFound() const { return m_isUSBFound; }
    void setIsUSBFound(bool value) {
        if (m_isUSBFound == value) return;
        m_isUSBFound = value;
        emit isUSBFoundChanged();
    }

signals:
    void companyNameChanged();
    void addressLine_1Changed();
    void addressLine_2Changed();
    void addressLine_3Changed();
    void logoNameChanged();
    void logoFormatChanged();
    void logoSizeChanged();
    void logoPathChanged();
    void logoFullPathChanged();
    void isUSBFoundChanged();

private:
    QString m_companyName;
    QString m_addressLine_1;
    QString m_addressLine_2;
    QString m_addressLine_3;
    // Starting values, until the controller's loadHeaderLogo() overwrites name, format and size
    // with what ImageHandler reports.
    QString m_logoName = QStringLiteral("logo.jpeg");
    QString m_logoFormat = QStringLiteral(".jpeg");
    QString m_logoSize = QStringLiteral("N/A");
    // Declared after importDirectory and so initialised after it, which the constructor needs when
    // it copies that value.
    QString m_logoPath;
    QString m_logoFullPath;
    // The controller's importLogo() copies nothing while this is false.
    bool m_isUSBFound = false;
};
