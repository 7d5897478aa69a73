// settings.ini as the interface finds it in its settings directory: read through the store the
// location picker uses, one selection key changed and the file written and read back. Qt keeps
// read settings files by path and tells a changed one by its time stamp and size, so every input
// gets a file of its own name (a rewrite within the same second would read as unchanged).
#include "PrivateFile.h"

#include <QFile>

#include "frontend/core/services/IniSettings.h"

namespace {

void readChangeAndReread(const QString& file) {
    const QString key = QStringLiteral("exportTargets/selectedMountPaths");
    {
        IniSettings settings(file);
        for (const char* name : {"exportTargets/selectedMountPaths", "exportTargets/selectedNames", "exportTargets/selectedPaths"})
            if (settings.hasProperty(name)) (void)settings.getProperty(name).toString().split('|');
        if (!settings.isWritable()) return;
        settings.setProperty(key, QStringLiteral("/media/stick1|/mnt/share"));
    }
    IniSettings reread(file);
    if (reread.getProperty(key).toString() != QStringLiteral("/media/stick1|/mnt/share")) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static unsigned long inputs = 0;
    const std::string& path = fuzzing::writePrivateFile("settings.ini", std::string(reinterpret_cast<const char*>(data), size));
    const QString file = QString::fromStdString(path + "." + std::to_string(inputs++));
    if (!QFile::rename(QString::fromStdString(path), file)) __builtin_trap();
    readChangeAndReread(file);
    QFile::remove(file);
    return 0;
}
