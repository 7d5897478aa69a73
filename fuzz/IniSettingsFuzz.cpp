// settings.ini as the interface finds it in its settings directory: read through the store the
// location picker uses, one selection key changed and the file written and read back.
#include "PrivateFile.h"

#include "frontend/core/services/IniSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = fuzzing::writePrivateFile("settings.ini", std::string(reinterpret_cast<const char*>(data), size));
    const QString file = QString::fromStdString(path);
    const QString key = QStringLiteral("exportTargets/selectedMountPaths");
    {
        IniSettings settings(file);
        for (const char* name : {"exportTargets/selectedMountPaths", "exportTargets/selectedNames", "exportTargets/selectedPaths"})
            if (settings.hasProperty(name)) (void)settings.getProperty(name).toString().split('|');
        if (!settings.isWritable()) return 0;
        settings.setProperty(key, QStringLiteral("/media/stick1|/mnt/share"));
    }
    IniSettings reread(file);
    if (reread.getProperty(key).toString() != QStringLiteral("/media/stick1|/mnt/share")) __builtin_trap();
    return 0;
}
