/*
 * Keeps the interface's language in a flag file and in one installed translator. loadLang reads
 * the file and installs what it names; updatelang writes the new number first and then switches.
 * Both go through installCatalogue and end with emptystringChanged, so bindings are evaluated
 * again only once the translator has been exchanged.
 */
#include "frontend/core/translation/mytrans.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>

#include "logging/Logger.h"

namespace {

const char* const ENGLISH_CATALOGUE = "en_US_develop.qm";
const char* const GERMAN_CATALOGUE = "de_DE.qm";

}  // namespace

mytrans::mytrans(QObject* parent) : QObject(parent) {}

QString mytrans::flagFilePath() { return QCoreApplication::applicationDirPath() + QStringLiteral("/languageFlag.txt"); }

// Loads the language's catalogue by bare name (the working directory, else the program's
// directory) and installs the translator even when loading failed; other languages remove it.
bool mytrans::installCatalogue(int language) {
    if (language != 0 && language != 1) {
        QCoreApplication::removeTranslator(&catalogue.translator());
        return false;
    }
    const QString name = QString::fromLatin1(language == 1 ? GERMAN_CATALOGUE : ENGLISH_CATALOGUE);
    const bool loaded = catalogue.load(name) || catalogue.load(QCoreApplication::applicationDirPath() + '/' + name);
    QCoreApplication::installTranslator(&catalogue.translator());
    return loaded;
}

int mytrans::loadLang() {
    QFile flag(flagFilePath());
    if (!flag.open(QIODevice::ReadOnly)) {
        // A fresh installation has no flag yet: it shows English rather than the text keys.
        const bool loaded = installCatalogue(0);
        korvane::logging::logInformation() << "mytrans: no readable " << flag.fileName().toStdString()
                                           << ", installing the English catalogue (language 0)"
                                           << (loaded ? "" : ", which could not be loaded");
        emit emptystringChanged();
        return 0;
    }
    const QString content = QString::fromUtf8(flag.readAll());
    // The text must match exactly: "1" gives 1, "0" gives 0, and anything else, an empty file
    // included, gives -1, which takes the translator out.
    installCatalogue(content == QLatin1String("1") ? 1 : content == QLatin1String("0") ? 0 : -1);
    emit emptystringChanged();
    // toInt yields 0 for a text that is no number, so a returned 0 does not prove that English was
    // installed.
    return content.toInt();
}

void mytrans::updatelang(int language) {
    QFile flag(flagFilePath());
    if (flag.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        flag.write(QByteArray::number(language));
        flag.close();
    } else {
        // A flag that cannot be opened does not stop the switch: the language still changes for
        // this run.
        qDebug() << "file open error";
    }
    const bool loaded = installCatalogue(language);
    if (language == 0 || language == 1) {
        qDebug() << "qm load : " << (loaded ? "true" : "false");
    }
    emit emptystringChanged();
}
