#pragma once

// "_catalogue" of the Qt Quick Test runners: switches the interface's texts to another catalogue
// lying beside the English one ("de_DE" opens de_DE.qm) and back, and retranslates the engine.
#include <QCoreApplication>
#include <QFileInfo>
#include <QObject>
#include <QQmlEngine>
#include <QTranslator>

class CatalogueSwitch : public QObject {
    Q_OBJECT

public:
    CatalogueSwitch(QQmlEngine& engine, QString englishCatalogue)
        : engine(engine), englishCatalogue(std::move(englishCatalogue)) {}

    // False when the catalogue cannot be opened; the texts stay as they are then.
    Q_INVOKABLE bool use(const QString& language) {
        QCoreApplication::removeTranslator(&other);
        bool loaded = true;
        if (language != "en_US") {
            loaded = other.load(QFileInfo(englishCatalogue).absolutePath() + "/" + language + ".qm");
            if (loaded) QCoreApplication::installTranslator(&other);
        }
        engine.retranslate();
        return loaded;
    }

private:
    QQmlEngine& engine;
    QString englishCatalogue;
    QTranslator other;
};
