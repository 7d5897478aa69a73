#pragma once

#include <QFileInfo>
#include <QObject>
#include <QString>

// Describes one image file: whether a regular file is there, its name, format, size in MiB and
// pixel dimensions, each change announced by its signal.
class ImageHandler : public QObject {
    Q_OBJECT

public:
    ImageHandler() = default;

    // Stores the path and inspects the file; always ends with imagePathChanged and imageUrlChanged.
    Q_INVOKABLE void setImagePath(const QString& path);

    Q_INVOKABLE QString imagePath() const { return m_imagePath; }
    Q_INVOKABLE QString imageUrl() const { return m_imageExists ? QStringLiteral("file://") + m_imagePath : QString(); }
    Q_INVOKABLE bool imageExists() const { return m_imageExists; }
    Q_INVOKABLE QString fileName() const { return m_fileName; }
    Q_INVOKABLE QString format() const { return m_format; }
    Q_INVOKABLE QString fileSize() const { return m_fileSize; }
    Q_INVOKABLE QString dimensions() const { return m_dimensions; }

signals:
    void imagePathChanged();
    void imageUrlChanged();
    void imageExistsChanged();
    void fileNameChanged();
    void formatChanged();
    void fileSizeChanged();
    void dimensionsChanged();

private:
    void refresh();

    QString m_unit = QStringLiteral("MB");
    QString m_imagePath;
    QFileInfo m_fileInfo;
    bool m_imageExists = false;
    QString m_fileName;
    QString m_format;
    QString m_fileSize;
    QString m_dimensions;
};
