// settings.ini as the interface finds it in its settings directory: read through the store the
// location picker uses, one selection key changed and the file written and read back. Qt keeps
// read settings files by path and tells a changed one by its time stamp and size, so every input
// gets a file of its own name (a rewrite within the same second would read as unchanged). The
// target runs as the interface does, in a QGuiApplication (offscreen here): a stored "@Variant"
// of a picture type is made as it is there. The selection keys are read as the strings the
// interface writes.
#include "PrivateFile.h"

#include <QFile>
#include <QGuiApplication>

#include "frontend/core/services/IniSettings.h"

namespace {

void startApplication() {
    static int argc = 1;
    static char name[] = "ini_settings_fuzz";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Kept for the whole process and never destroyed, as the interface's lives until it ends.
    static QGuiApplication* application = new QGuiApplication(argc, argv);
    (void)application;
}

QString selection(IniSettings& settings, const QString& key) {
    const QVariant value = settings.getProperty(key);
    return value.userType() == QMetaType::QString ? value.toString() : QString();
}

void readChangeAndReread(const QString& file) {
    const QString key = QStringLiteral("exportTargets/selectedMountPaths");
    {
        IniSettings settings(file);
        for (const char* name : {"exportTargets/selectedMountPaths", "exportTargets/selectedNames", "exportTargets/selectedPaths"})
            if (settings.hasProperty(name)) (void)selection(settings, name).split('|');
        if (!settings.isWritable()) return;
        settings.setProperty(key, QStringLiteral("/media/stick1|/mnt/share"));
    }
    IniSettings reread(file);
    if (selection(reread, key) != QStringLiteral("/media/stick1|/mnt/share")) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static unsigned long inputs = (startApplication(), 0);
    const std::string& path = fuzzing::writePrivateFile("settings.ini", std::string(reinterpret_cast<const char*>(data), size));
    const QString file = QString::fromStdString(path + "." + std::to_string(inputs++));
    if (!QFile::rename(QString::fromStdString(path), file)) __builtin_trap();
    readChangeAndReread(file);
    QFile::remove(file);
    return 0;
}
