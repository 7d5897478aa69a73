// The print header of the reports: a header.json as the report writer finds it, read back,
// written again and read once more, and a logo picture on a stick, inspected and imported.
#include "FuzzInput.h"
#include "PrivateFile.h"

#include "frontend/core/features/data_transfer/PrintHeaderImportController.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

namespace {

QString privatePath(const std::string& tail) { return QString::fromStdString(fuzzing::privateDirectory() + tail); }

// Builds the application and the controller on the first call and hands out the same controller
// for later inputs. argc and argv are static because QGuiApplication keeps referring to them for
// its whole life.
PrintHeaderImportController& controller() {
    static int argc = 1;
    static char name[] = "print_headers_fuzz";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        // Has to be set before the constructor, which picks the platform plugin; no display is
        // then needed.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
    static PrintHeaderImportController instance(
        nullptr, nullptr, korvane::constants::ReportAssetLocation{false, "", fuzzing::privateDirectory()},
        [] { return QStringList{privatePath("/stick")}; });
    return instance;
}

// Truncating matters because the same paths are rewritten for each input: a shorter file would
// otherwise keep the tail of the longer one before it.
void write(const QString& path, const std::string& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) __builtin_trap();
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

QStringList fields(PrintHeaderImportAdpater& header) {
    return {header.companyName(), header.addressLine_1(), header.addressLine_2(), header.addressLine_3()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzInput input(data, size);
    PrintHeaderImportController& headers = controller();
    if (input.selector % 2 == 0) {
        write(privatePath("/.app/report-header/header.json"), input.rest);
        if (!headers.readSavedHeader().value("status").toBool()) return 0;
        // The texts are copied out before the import, so the second reading can be compared with
        // them: a header that could be read must import, and must then read back with the same
        // four fields.
        const QStringList read = fields(*headers.printHeaderImportAdpater());
        if (!headers.importHeader().value("status").toBool()) __builtin_trap();
        headers.readSavedHeader();
        if (fields(*headers.printHeaderImportAdpater()) != read) __builtin_trap();
    } else {
        // Nothing is checked for the logo, since a refused picture is an ordinary outcome here.
        write(privatePath("/stick/korvane-import/report-header/logo.jpeg"), input.rest);
        headers.loadHeaderLogo();
        headers.importHeaderLogo();
    }
    return 0;
}
