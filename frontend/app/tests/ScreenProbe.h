#pragma once

// What the touch interface's end-to-end tests do with the X server's screen: grab it (saved as
// a test picture when named), count pixels of a colour or changed pixels in an area, and tap.
#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QScreen>
#include <QString>

namespace korvane::frontend::test {

// The whole screen; saved as <name>.png in the test artifacts folder unless name is empty.
inline QImage grabScreen(const QString& name = {}) {
    const QImage image =
        QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    if (!name.isEmpty()) {
        const QString dir = qEnvironmentVariable("KORVANE_TEST_ARTIFACTS", QDir::tempPath());
        QDir().mkpath(dir);
        image.save(dir + "/" + name + ".png");
    }
    return image;
}

// Pixels within tolerance of the colour in every channel, inside the area.
inline int pixelsOf(const QImage& image, const QRect& area, QColor colour, int tolerance = 40) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom() && y < image.height(); ++y) {
        for (int x = area.left(); x <= area.right() && x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - colour.red()) < tolerance && qAbs(c.green() - colour.green()) < tolerance &&
                qAbs(c.blue() - colour.blue()) < tolerance)
                ++count;
        }
    }
    return count;
}

// Pixels that differ between two pictures inside the area, leaving out the part skip.
inline int changedPixels(const QImage& before, const QImage& after, const QRect& area, const QRect& skip = {}) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (!skip.contains(x, y) && before.pixel(x, y) != after.pixel(x, y)) ++count;
    return count;
}

inline void tap(const QPoint& at) {
    QProcess::execute("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
}

}  // namespace korvane::frontend::test
