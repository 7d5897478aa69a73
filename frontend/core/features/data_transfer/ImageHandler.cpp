/*
 * Inspects one file and turns what it finds into display texts. setImagePath() stores the path and
 * runs refresh(), which sets the texts through update() so that a signal goes out only for a real
 * change. Anything but an existing regular file clears the texts and the exists flag.
 */
#include "frontend/core/features/data_transfer/ImageHandler.h"

#include <QImageReader>

namespace {

// Stores the text and emits the signal when it changed.
template <typename Signal>
void update(ImageHandler* handler, QString& field, const QString& value, Signal signal) {
    if (field == value) return;
    field = value;
    emit(handler->*signal)();
}

}  // namespace

void ImageHandler::setImagePath(const QString& path) {
    m_imagePath = path;
    refresh();
    emit imagePathChanged();
    emit imageUrlChanged();
}

void ImageHandler::refresh() {
    m_fileInfo = QFileInfo(m_imagePath);
    m_fileInfo.refresh();
    const bool existed = m_imageExists;
    if (!m_imagePath.isEmpty() && m_fileInfo.exists() && m_fileInfo.isFile()) {
        m_imageExists = true;
        update(this, m_fileName, m_fileInfo.fileName(), &ImageHandler::fileNameChanged);
        // Bytes over 1024 * 1024: 1572864 bytes give "1.500 MB", the number-space-unit form that
        // logoSizeAccepted() splits.
        const double mib = static_cast<double>(m_fileInfo.size()) / 1048576.0;
        update(this, m_fileSize, QString::number(mib, 'f', 3) + ' ' + m_unit, &ImageHandler::fileSizeChanged);
        // A file the reader cannot make out still counts as existing: its format is empty and its
        // dimensions read "Unknown".
        QImageReader reader(m_imagePath);
        const QByteArray name = reader.format();
        update(this, m_format, name.isEmpty() ? QString() : QString::fromLatin1(name).toUpper(), &ImageHandler::formatChanged);
        const QSize size = reader.size();
        update(this, m_dimensions,
               size.isValid() ? QStringLiteral("%1 x %2 pixels").arg(size.width()).arg(size.height()) : QStringLiteral("Unknown"),
               &ImageHandler::dimensionsChanged);
    } else {
        m_imageExists = false;
        for (auto [field, signal] : {std::pair{&m_fileName, &ImageHandler::fileNameChanged},
                                     std::pair{&m_format, &ImageHandler::formatChanged},
                                     std::pair{&m_fileSize, &ImageHandler::fileSizeChanged},
                                     std::pair{&m_dimensions, &ImageHandler::dimensionsChanged}}) {
            if (!field->isEmpty()) {
                *field = QString();
                emit(this->*signal)();
            }
        }
    }
    if (m_imageExists != existed) {
        emit imageExistsChanged();
        // imageUrl() is empty without a file, so it changes along with the flag.
        emit imageUrlChanged();
    }
}
