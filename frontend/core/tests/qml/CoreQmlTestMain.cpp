// Qt Quick Test runner of the core kit: the engine is set up as the start-up does it (the
// Korvane.Core module with the keyboard controllers in the registry, the style, the core tree).
#include "KitQmlEngine.h"

#include "frontend/app/tests/qml/CatalogueSwitch.h"

#include "frontend/core/qmlutils/QmlLogger.h"
#include "frontend/core/services/StorageLocationSelectorController.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

#include <memory>
#include <vector>

// Stands in for the product's sound player: counts the key clicks.
class KeyClickCounter : public QObject {
    Q_OBJECT
    Q_PROPERTY(int clicks MEMBER clicks NOTIFY clicksChanged)

public:
    Q_INVOKABLE void keyPressed() {
        ++clicks;
        emit clicksChanged();
    }

signals:
    void clicksChanged();

private:
    int clicks = 0;
};

// The USB drives the real location picker of the tests sees: (name, mount path) pairs set from QML.
class StickSources : public QObject, public IStorageLocationSources {
    Q_OBJECT

public:
    Q_INVOKABLE void setDrives(const QVariantList& pairs) {
        drives.clear();
        for (const QVariant& pair : pairs) {
            const QStringList parts = pair.toStringList();
            drives.append({parts.value(0), parts.value(1)});
        }
    }
    QList<QPair<QString, QString>> usbDriveLocations() override { return drives; }
    // A drive of its own holding empty files of the given names; its mount path.
    Q_INVOKABLE QString driveWithFiles(const QStringList& names) {
        folders.push_back(std::make_unique<QTemporaryDir>());
        const QDir dir(folders.back()->path());
        for (const QString& name : names) QFile(dir.filePath(name)).open(QIODevice::WriteOnly);
        return dir.path();
    }

private:
    QList<QPair<QString, QString>> drives;
    std::vector<std::unique_ptr<QTemporaryDir>> folders;
};

class CoreQmlSetup : public QObject {
    Q_OBJECT

public slots:
    void cleanupTestCase() { catalogue.reset(); }

    void applicationAvailable() {
        kit.registerTypes();
        stickPicker = std::make_unique<StorageLocationSelectorController>(nullptr, &sticks, nullptr);
    }

    void qmlEngineAvailable(QQmlEngine* engine) {
        engine->rootContext()->setContextProperty("_qmlLog", QmlLogger::instance());
        engine->rootContext()->setContextProperty("_productSoundPlayer", &keyClicks);
        engine->rootContext()->setContextProperty("_stickSources", &sticks);
        engine->rootContext()->setContextProperty("_stickPicker", stickPicker.get());
        publishArtifactsDir(*engine->rootContext());
        catalogue = std::make_unique<CatalogueSwitch>(*engine, QStringLiteral(KORVANE_ENGLISH_CATALOGUE));
        engine->rootContext()->setContextProperty("_catalogue", catalogue.get());
        engine->rootContext()->setContextProperty(
            "_coreComponents", QDir(QStringLiteral(":/core/components")).entryList({QStringLiteral("*.qml")}));
    }

private:
    KitQmlEngine kit;
    KeyClickCounter keyClicks;
    StickSources sticks;
    std::unique_ptr<StorageLocationSelectorController> stickPicker;
    std::unique_ptr<CatalogueSwitch> catalogue;
};

QUICK_TEST_MAIN_WITH_SETUP(korvane_core_qmltest, CoreQmlSetup)

#include "CoreQmlTestMain.moc"
