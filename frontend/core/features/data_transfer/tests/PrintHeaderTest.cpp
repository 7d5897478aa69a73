// The print header: the image inspector, the header file round trip, the logo taken from USB
// sticks in a temporary tree, its size limits and the instrument's directory creation.
#include "frontend/core/features/data_transfer/PrintHeaderImportController.h"
#include "utils/ProgramTable.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A file that image readers take for a JPEG, padded to the given size.
void writeJpegOfSize(const QString& path, qint64 size) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A failed QVERIFY in a helper marks the test as failed but returns from the helper only; the
    // calling test runs on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The length is passed because the data contains zero bytes, at which a plain C string would
    // end.
    QByteArray bytes("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 20);
    // The size counts the whole file: 524 means 20 leading bytes and 504 zeros. Sizes below 20
    // still give 20 bytes, as a negative fill count adds nothing.
    bytes.append(QByteArray(size - bytes.size(), '\0'));
    file.write(bytes);
}

// The format argument decides the encoding, not the file name, so a PNG can be written under a
// ".jpeg" name.
void writeImage(const QString& path, const char* format, int width = 64, int height = 48) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QVERIFY(image.save(path, format));
}

// The one place on a stick where these tests put a logo; folder names and file name must match
// what the controller looks for.
QString candidateOn(const QString& stick) { return stick + "/korvane-import/report-header/logo.jpeg"; }

// A development tree (home base) with sticks below "usb/".
struct Tree {
    QTemporaryDir dir;
    QStringList sticks;
    // Declared last and so destroyed first, while the directory and the stick list its callback
    // reads are still there.
    std::unique_ptr<PrintHeaderImportController> controller;

    explicit Tree(bool onTarget = false) {
        korvane::constants::ReportAssetLocation where{onTarget, dir.filePath("root").toStdString(),
                                                      dir.filePath("home").toStdString()};
        // The callback reads the list at the time of the call, so sticks added after construction
        // are found. It holds a pointer to this Tree, which must therefore stay in place while the
        // controller lives.
        controller = std::make_unique<PrintHeaderImportController>(nullptr, nullptr, where, [this] { return sticks; });
    }
    // Creates the stick's folder and appends it to the list. The order of these calls is the order
    // in which the controller is given the sticks.
    QString stick(const QString& name) {
        const QString path = dir.filePath("usb/" + name);
        QDir().mkpath(path);
        sticks << path;
        return path;
    }
    // Holds for the development layout only; with onTarget set, the files are expected below
    // "root/media/data/.app" instead.
    QString storedLogo() const { return dir.filePath("home/.app/logo/logo.jpeg"); }
    QString storedHeader() const { return dir.filePath("home/.app/report-header/header.json"); }
};

}  // namespace

class PrintHeaderTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function and data row, also after a failed one, so a
    // program replaced in one test does not reach the next.
    void cleanup() { korvane::utils::ProgramTable::clearStandIns(); }

    void imageHandlerDescribesTheFile() {
        QTemporaryDir dir;
        ImageHandler handler;
        // The path exists but is a directory, which must count as no image and leave the
        // descriptions empty.
        handler.setImagePath(dir.path());
        QVERIFY(!handler.imageExists());
        QVERIFY(handler.fileName().isEmpty() && handler.format().isEmpty() && handler.fileSize().isEmpty());
        QVERIFY(handler.imageUrl().isEmpty());

        const QString jpeg = dir.filePath("logo.jpeg");
        writeImage(jpeg, "JPEG", 640, 480);
        handler.setImagePath(jpeg);
        QVERIFY(handler.imageExists());
        QCOMPARE(handler.fileName(), QString("logo.jpeg"));
        QCOMPARE(handler.format(), QString("JPEG"));
        QCOMPARE(handler.dimensions(), QString("640 x 480 pixels"));
        // One MB is 1048576 bytes here, shown with three decimals: the 1572864 bytes used below
        // give "1.500 MB".
        QCOMPARE(handler.fileSize(), QString::number(QFileInfo(jpeg).size() / 1048576.0, 'f', 3) + " MB");
        QCOMPARE(handler.imageUrl(), "file://" + jpeg);

        const QString text = dir.filePath("notes.jpeg");
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("just words");
        file.close();
        // The content decides, not the ending: a text file named ".jpeg" has no format and its
        // dimensions are "Unknown".
        handler.setImagePath(text);
        QVERIFY(handler.format().isEmpty());
        QCOMPARE(handler.dimensions(), QString("Unknown"));

        writeJpegOfSize(dir.filePath("big.jpeg"), 1572864);
        handler.setImagePath(dir.filePath("big.jpeg"));
        QCOMPARE(handler.fileSize(), QString("1.500 MB"));
        writeJpegOfSize(dir.filePath("empty.jpeg"), 20);
        // writeJpegOfSize() cannot write fewer than 20 bytes, so the file is cut to zero
        // afterwards.
        QFile::resize(dir.filePath("empty.jpeg"), 0);
        handler.setImagePath(dir.filePath("empty.jpeg"));
        QCOMPARE(handler.fileSize(), QString("0.000 MB"));
    }

    void imageHandlerSignalsInOrder() {
        QTemporaryDir dir;
        const QString jpeg = dir.filePath("logo.jpeg");
        writeImage(jpeg, "JPEG");
        ImageHandler handler;
        QStringList order;
        for (const char* name : {"imagePathChanged", "imageUrlChanged", "imageExistsChanged", "fileNameChanged",
                                 "formatChanged", "fileSizeChanged", "dimensionsChanged"}) {
            // The leading "2" is what Qt's SIGNAL() macro puts before a signature; adding it by
            // hand lets the loop connect signals by name. All of them go to one slot, which notes
            // the order.
            const QByteArray signature = QByteArray("2") + name + "()";
            connect(&handler, signature.constData(), this, SLOT(noteSignal()));
        }
        seen = &order;
        handler.setImagePath(jpeg);
        // imageUrlChanged comes twice: once among the changed properties and once more after
        // imagePathChanged.
        QCOMPARE(order, QStringList({"fileNameChanged", "fileSizeChanged", "formatChanged", "dimensionsChanged",
                                     "imageExistsChanged", "imageUrlChanged", "imagePathChanged", "imageUrlChanged"}));
        order.clear();
        handler.setImagePath(jpeg);
        // Setting the same path again changes no property, yet the path and URL signals are still
        // sent.
        QCOMPARE(order, QStringList({"imagePathChanged", "imageUrlChanged"}));
        order.clear();
        QFile::remove(jpeg);
        handler.setImagePath(jpeg);
        // For a file that has gone, formatChanged comes before fileSizeChanged, the reverse of the
        // order for a file that was found.
        QCOMPARE(order, QStringList({"fileNameChanged", "formatChanged", "fileSizeChanged", "dimensionsChanged",
                                     "imageExistsChanged", "imageUrlChanged", "imagePathChanged", "imageUrlChanged"}));
        // The path is kept although nothing is there any more.
        QCOMPARE(handler.imagePath(), jpeg);
        // The list is local to this test, so the pointer must not outlive it.
        seen = nullptr;
    }

    void headerTextsRoundTrip() {
        Tree tree;
        QAbstractItemModelTester tester(tree.controller->printHeaderImportModel());
        QCOMPARE(tree.controller->printHeaderImportModel()->rowCount(), 0);
        PrintHeaderImportAdpater* header = tree.controller->printHeaderImportAdpater();
        // Quotes, backslashes and non-ASCII letters have to survive both JSON escaping and the
        // UTF-8 encoding of the file.
        header->setCompanyName(QString::fromUtf8("Wasser \"Labor\" Müller"));
        header->setAddressLine_1(QString::fromUtf8("C:\\Daten\\Straße 1"));
        header->setAddressLine_2("");
        header->setAddressLine_3(QString::fromUtf8("Zürich ß €"));
        const QVariantMap written = tree.controller->importHeader();
        QCOMPARE(written.value("status").toBool(), true);
        QCOMPARE(written.value("msg").toString(), QString("T_header_import_successfully_"));
        QFile file(tree.storedHeader());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray json = file.readAll();
        QVERIFY(json.startsWith("{\"address_line_1\":"));
        QVERIFY(!json.contains("\": ") && !json.contains('\n'));  // compact
        // Keys are written in alphabetical order, not in the order the texts were set.
        QVERIFY(json.indexOf("address_line_3") < json.indexOf("company_name"));

        // Overwrites the text in memory, so the checks below can pass only if the value comes back
        // from the file.
        header->setCompanyName("changed");
        QCOMPARE(tree.controller->readSavedHeader().value("status").toBool(), true);
        QCOMPARE(header->companyName(), QString::fromUtf8("Wasser \"Labor\" Müller"));
        QCOMPARE(header->addressLine_1(), QString::fromUtf8("C:\\Daten\\Straße 1"));
        QCOMPARE(header->addressLine_3(), QString::fromUtf8("Zürich ß €"));
        QAbstractItemModel* model = tree.controller->printHeaderImportModel();
        QCOMPARE(model->rowCount(), 1);
        // Role 258 must give the company name and role 262 nothing, so renumbering the model's
        // roles breaks these checks.
        QCOMPARE(model->data(model->index(0, 0), 258).toString(), QString::fromUtf8("Wasser \"Labor\" Müller"));
        QVERIFY(!model->data(model->index(0, 0), 262).isValid());
    }

    void savedHeaderFiles_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("status");
        QTest::addColumn<QString>("company");
        // Valid JSON that is not an object counts as read, with empty texts; only the cut-off text
        // in the next row is reported as a failure.
        QTest::newRow("array") << QByteArray("[1,2]") << true << "";
        QTest::newRow("cut") << QByteArray("{\"company_name\":\"Ac") << false << "";
        // A value that is not a string reads as empty and an unknown key is ignored; neither makes
        // the read fail.
        QTest::newRow("other types") << QByteArray("{\"company_name\":7,\"extra\":\"x\",\"address_line_1\":\"A\"}") << true << "";
        QTest::newRow("plain") << QByteArray("{\"company_name\":\"Acme\"}") << true << "Acme";
    }
    void savedHeaderFiles() {
        QFETCH(QByteArray, content);
        QFETCH(bool, status);
        QFETCH(QString, company);
        Tree tree;
        QDir().mkpath(QFileInfo(tree.storedHeader()).absolutePath());
        QFile file(tree.storedHeader());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        // A text from before the read must not remain, not even when the file cannot be parsed.
        // The model gets its one row in that case too.
        tree.controller->printHeaderImportAdpater()->setCompanyName("before");
        QCOMPARE(tree.controller->readSavedHeader().value("status").toBool(), status);
        QCOMPARE(tree.controller->printHeaderImportAdpater()->companyName(), company);
        QCOMPARE(tree.controller->printHeaderImportModel()->rowCount(), 1);
    }

    void logoSizeLimits_data() {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("accepted");
        // Both limits are checked at the exact byte: 525 is the smallest size accepted and 5 *
        // 1048576 + 524 = 5243404 the largest.
        QTest::newRow("524") << qint64(524) << false;
        QTest::newRow("525") << qint64(525) << true;
        QTest::newRow("5 MiB + 524") << qint64(5 * 1048576 + 524) << true;
        QTest::newRow("5 MiB + 525") << qint64(5 * 1048576 + 525) << false;
    }
    void logoSizeLimits() {
        QFETCH(qint64, size);
        QFETCH(bool, accepted);
        Tree tree;
        writeJpegOfSize(candidateOn(tree.stick("stick1")), size);
        tree.controller->loadHeaderLogo();
        // The stick counts as found even with a logo of a refused size; the size matters only in
        // importHeaderLogo().
        QVERIFY(tree.controller->printHeaderImportAdpater()->isUSBFound());
        const QVariantMap result = tree.controller->importHeaderLogo();
        QCOMPARE(result.value("status").toBool(), accepted);
        if (accepted) {
            QCOMPARE(QFileInfo(tree.storedLogo()).size(), size);
        } else {
            // A logo that is too small gets the same message as one that is too large, and nothing
            // may be stored.
            QCOMPARE(result.value("msg").toString(), QString("T_Logo_size_should_be_less_equal_to_5_MB_"));
            QVERIFY(!QFile::exists(tree.storedLogo()));
        }
    }

    void theFirstStickWithAJpegWins() {
        Tree tree;
        // A PNG under the expected ".jpeg" name: the search has to pass over it and go on to the
        // next stick.
        writeImage(candidateOn(tree.stick("a-png")), "PNG");
        const QString jpegStick = tree.stick("b-jpeg");
        writeImage(candidateOn(jpegStick), "JPEG");
        // Comes after the match, to show that a later stick does not replace or clear the logo
        // already found.
        writeImage(candidateOn(tree.stick("c-png")), "PNG");
        tree.controller->loadHeaderLogo();
        PrintHeaderImportAdpater* header = tree.controller->printHeaderImportAdpater();
        QVERIFY(header->isUSBFound());
        QCOMPARE(header->logoFullPath(), candidateOn(jpegStick));
        QCOMPARE(header->logoFormat(), QString("JPEG"));
        // Relative to the stick and without the file name, unlike logoFullPath().
        QCOMPARE(header->logoPath(), QString("korvane-import/report-header"));
        QCOMPARE(tree.controller->importHeaderLogo().value("status").toBool(), true);
        QFile stored(tree.storedLogo());
        QFile original(candidateOn(jpegStick));
        QVERIFY(stored.open(QIODevice::ReadOnly) && original.open(QIODevice::ReadOnly));
        // The stored logo is a byte-for-byte copy, not an image encoded again.
        QCOMPARE(stored.readAll(), original.readAll());
    }

    void aPngNamedJpegOrALinkOutIsNoLogo() {
        Tree tree;
        writeImage(candidateOn(tree.stick("png")), "PNG");
        // A real JPEG that lies off the sticks, so its format gives no reason to refuse it; only
        // its location does.
        const QString outside = tree.dir.filePath("secret.jpeg");
        writeImage(outside, "JPEG");
        const QString linked = tree.stick("linked");
        QDir().mkpath(QFileInfo(candidateOn(linked)).absolutePath());
        QVERIFY(QFile::link(outside, candidateOn(linked)));
        const QString folderLink = tree.stick("folder-link");
        QDir().mkpath(folderLink + "/korvane-import");
        // Here the folder is the link and leads to the top of the temporary tree. The copy made
        // next puts a real JPEG there as "logo.jpeg", the name the search would reach through this
        // link.
        QVERIFY(QFile::link(QFileInfo(outside).absolutePath(), folderLink + "/korvane-import/report-header"));
        QFile::copy(outside, tree.dir.filePath("logo.jpeg"));
        tree.controller->loadHeaderLogo();
        PrintHeaderImportAdpater* header = tree.controller->printHeaderImportAdpater();
        QVERIFY(!header->isUSBFound());
        QCOMPARE(header->logoPath(), QString());
        // Nothing imported yet: the logo directory stands there, nothing to show.
        QCOMPARE(header->logoFullPath(), tree.dir.filePath("home/.app/logo"));
        const QVariantMap result = tree.controller->importHeaderLogo();
        // Applying without a logo on a stick is no failure: the status is true, and only the
        // message tells that nothing was copied.
        QCOMPARE(result.value("status").toBool(), true);
        QCOMPARE(result.value("msg").toString(), QString("T_usb_not_found_"));
        QVERIFY(!QFile::exists(tree.storedLogo()));
    }

    void aStickPulledBeforeApplyGivesLogoNotFound() {
        Tree tree;
        const QString stick = tree.stick("stick1");
        writeImage(candidateOn(stick), "JPEG");
        tree.controller->loadHeaderLogo();
        // The logo was found by loadHeaderLogo() and is gone at import. This has to be a failure,
        // unlike the case where no logo was found in the first place.
        QVERIFY(QDir(stick).removeRecursively());
        const QVariantMap result = tree.controller->importHeaderLogo();
        QCOMPARE(result.value("status").toBool(), false);
        QCOMPARE(result.value("msg").toString(), QString("T_logo_not_found_"));
    }

    void instrumentDirectoriesComeFromThePlatformScript() {
        Tree tree(true);
        writeImage(candidateOn(tree.stick("stick1")), "JPEG");
        korvane::utils::ProgramTable::setStandIn("sudo", "/bin/false");
        tree.controller->loadHeaderLogo();
        QVERIFY(tree.controller->printHeaderImportAdpater()->isUSBFound());
        QVariantMap result = tree.controller->importHeaderLogo();
        QCOMPARE(result.value("status").toBool(), false);
        QCOMPARE(result.value("msg").toString(), QString("T_logo_dir_creation_failed_"));
        // The header text has a directory and a message of its own, and fails separately from the
        // logo.
        result = tree.controller->importHeader();
        QCOMPARE(result.value("msg").toString(), QString("T_report_header_dir_creation_failed_"));
        QVERIFY(!QFile::exists(tree.dir.filePath("root/media/data/.app/logo/logo.jpeg")));

        // With the directories there the script is not needed.
        QVERIFY(QDir().mkpath(tree.dir.filePath("root/media/data/.app/logo")));
        QVERIFY(QDir().mkpath(tree.dir.filePath("root/media/data/.app/report-header")));
        QCOMPARE(tree.controller->importHeaderLogo().value("status").toBool(), true);
        QVERIFY(QFile::exists(tree.dir.filePath("root/media/data/.app/logo/logo.jpeg")));
        QCOMPARE(tree.controller->importHeader().value("status").toBool(), true);
        QVERIFY(QFile::exists(tree.dir.filePath("root/media/data/.app/report-header/header.json")));
    }

    // As a private slot this is also run by Qt Test as a test of its own. There is no sender then
    // and "seen" is null, so the check is what keeps that run from using either.
    void noteSignal() {
        if (seen) *seen << QString::fromLatin1(sender()->metaObject()->method(senderSignalIndex()).name());
    }

private:
    // Points to the list of the running signal test, and is null at all other times so that
    // noteSignal() does nothing.
    QStringList* seen = nullptr;
};

QTEST_MAIN(PrintHeaderTest)
#include "PrintHeaderTest.moc"
