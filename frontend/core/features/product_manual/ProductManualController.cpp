/*
 * Turns an interface language code into a folder of manual pages and lists the page images in it.
 * A language change fills the path template, checks that folder for matching files, settles on it
 * or on the default language's folder, then signals the new value. The page list is read from disk
 * on every call, so it follows whichever folder was chosen last. The template has to be set before
 * the language change arrives, because the folder is worked out only there.
 */
#include "frontend/core/features/product_manual/ProductManualController.h"

#include "logging/Logger.h"

#include <QDir>
#include <QUrl>

using korvane::logging::logDebug;
using korvane::logging::logWarning;

namespace {

const QString kPlaceholder = QStringLiteral("<languageCode>");
// The language part of the interface's default "en_US".
const QString kDefaultLanguage = QStringLiteral("en");

}  // namespace

ProductManualController::ProductManualController(QObject* parent) : QObject(parent) {}

QStringList ProductManualController::manualPageFiles() const {
    // Before the first language change the folder is empty, and a QDir on an empty path would list
    // the working directory.
    if (m_manualUrl.isEmpty()) return {};
    QDir directory(m_manualUrl);
    directory.setNameFilters(fileFilters);
    directory.setFilter(QDir::Files | QDir::CaseSensitive);
    directory.setSorting(QDir::Name);
    QStringList pages;
    // entryList gives bare names, so each is joined to the folder before it becomes a file URL.
    for (const QString& name : directory.entryList()) pages.append(QUrl::fromLocalFile(directory.filePath(name)).toString());
    return pages;
}

void ProductManualController::onLanguageChanged(const QString& code) {
    logDebug() << "ProductManualController::onLanguageChanged " << code.toStdString();
    // Keeps the part before the first underscore: "de_DE" gives "de", and a code without an
    // underscore is kept whole.
    QString language = code.section(QLatin1Char('_'), 0, 0);
    if (language.isEmpty()) language = kDefaultLanguage;
    QString folder = pathTemplate;
    folder.replace(kPlaceholder, language);
    QDir directory(folder);
    directory.setNameFilters(fileFilters);
    directory.setFilter(QDir::Files);
    // An existing folder without a matching file counts as missing too, so an empty language
    // folder also leads to the default.
    const bool found = directory.exists() && !directory.entryList().isEmpty();
    if (!found) {
        logWarning() << "ProductManualController: No manual files found for language: " << language.toStdString();
        if (language != kDefaultLanguage) {
            logWarning() << "ProductManualController: Falling back to default language for manual: "
                         << kDefaultLanguage.toStdString();
            language = kDefaultLanguage;
        }
    } else {
        logDebug() << "ProductManualController: Manual files found for language: " << language.toStdString();
    }
    // Starts again from the template, since the language may have changed to the default after the
    // folder above was built.
    m_manualUrl = pathTemplate;
    m_manualUrl.replace(kPlaceholder, language);
    emit manualUrlChanged();
}
