#include "frontend/core/translation/WholeCatalogue.h"

#include <QFile>
#include <QFileInfo>

bool WholeCatalogue::load(const QString& path) {
    QFile file(path);
    QByteArray read = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    // Every load lets go of the bytes before, whether it succeeds or not.
    if (!loaded.load(reinterpret_cast<const uchar*>(read.constData()), read.size(), QFileInfo(path).absolutePath()))
        return false;
    bytes = std::move(read);
    return true;
}
