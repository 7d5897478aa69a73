#pragma once

#include <QObject>
#include <QStringList>

// Chooses the manual's page folder for the interface language, the default language's when the
// language has no pages. A product sets the path template with "<languageCode>" in it.
class ProductManualController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString manualUrl READ manualUrl NOTIFY manualUrlChanged)
    Q_PROPERTY(QStringList manualFileFormatFilters READ manualFileFormatFilters CONSTANT)

public:
    explicit ProductManualController(QObject* parent = nullptr);

    QString manualUrl() const { return m_manualUrl; }
    QStringList manualFileFormatFilters() const { return fileFilters; }
    QString manualPathTemplate() const { return pathTemplate; }
    // The viewer's pages: the chosen folder's files matching the filters in exact case, by name, as file URLs.
    Q_INVOKABLE QStringList manualPageFiles() const;

public slots:
    void onLanguageChanged(const QString& code);

signals:
    void manualUrlChanged();

protected:
    void setManualPathTemplate(const QString& value) { pathTemplate = value; }

private:
    QString pathTemplate;
    QString m_manualUrl;
    const QStringList fileFilters{QStringLiteral("*.png"), QStringLiteral("*.svg")};
};
