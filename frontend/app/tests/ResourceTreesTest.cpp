// The program's three resource trees: every whole "qrc:/" address that a view, script or the
// start-up names is a file of one of them.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

namespace {

// Whole addresses only: a literal that ends at a folder or is joined with a name at run time
// ("qrc:/.../Calibration/" + name) names no file by itself.
// "qrc:/a" and "qrc:///a" name the same file.
const QRegularExpression kAddress(QStringLiteral("\"qrc:/+([^\"\\s]+\\.(?:qml|js|svg|png|wav|wmv))\""));

QStringList viewFiles() {
    QStringList files;
    for (const QString& root : {QStringLiteral(":/tessaro"), QStringLiteral(":/core"), QStringLiteral(":/sensorfrontend")}) {
        QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (path.endsWith(QLatin1String(".qml")) || path.endsWith(QLatin1String(".js"))) files.append(path);
        }
    }
    return files;
}

}  // namespace

class ResourceTreesTest : public QObject {
    Q_OBJECT

private slots:
    void everyNamedAddressIsInATree() {
        const QStringList files = viewFiles();
        QVERIFY2(files.size() > 100, qPrintable(QString::number(files.size())));
        QStringList missing;
        int named = 0;
        for (const QString& path : files) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(file.readAll());
            for (auto match = kAddress.globalMatch(text); match.hasNext();) {
                const QString address = match.next().captured(1);
                ++named;
                if (!QFile::exists(QLatin1String(":/") + address)) missing.append(path + QLatin1String(" -> ") + address);
            }
        }
        QVERIFY(named > 100);
        missing.removeDuplicates();
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
    }

    // What the start-up loads and hands out by address, and what the main window opens.
    void startUpAddressesResolve_data() {
        QTest::addColumn<QString>("path");
        for (const char* path :
             {":/tessaro/qml/main.qml", ":/core/themes/StandardStyle.qml",
              ":/tessaro/qml/Service/DevelopmentFeaturesExtension.qml",
              ":/tessaro/qml/Extensions/DataTransferExtensions.qml", ":/tessaro/qml/Extensions/SettingsExtensions.qml",
              ":/tessaro/qml/Extensions/AuditTrailExportHandler.qml", ":/tessaro/qml/Settings/subView/MiscSettings.qml",
              ":/tessaro/qml/modules/Korvane/Tessaro/qmldir", ":/core/modules/Korvane/Core/qmldir",
              ":/core/features/session/qml/LoginView.qml", ":/tessaro/qml/Wireless/WirelessSensorsView.qml",
              ":/core/features/product_manual/qml/ProductManualViewer.qml",
              ":/core/assets/sounds/ORV-Tessaro-SOUNDS_endMeasurement.wav",
              ":/core/assets/sounds/ORV-Tessaro-SOUNDS_tap.wav"})
            QTest::newRow(path) << QString::fromLatin1(path);
    }
    void startUpAddressesResolve() {
        QFETCH(QString, path);
        QVERIFY2(QFile::exists(path), qPrintable(path));
    }
};

QTEST_GUILESS_MAIN(ResourceTreesTest)
#include "ResourceTreesTest.moc"
