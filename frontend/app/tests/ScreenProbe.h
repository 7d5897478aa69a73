#pragma once

// What the touch interface's end-to-end tests do with the X server's screen: grab it (saved as
// a test picture when named), count pixels of a colour or changed pixels in an area, and tap.
#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QList>
#include <QMap>
#include <QPair>
#include <QPixmap>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QScreen>
#include <QString>
#include <QTest>

#include <unistd.h>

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

// Grabs every 100 ms until the screen has not changed for quietMs (three grabs alike at the
// default), at most limitMs: a sliding page, a fading popup or a loaded machine's slow redraw is
// over. False when it never stood still.
inline bool awaitStill(int limitMs = 20000, int quietMs = 200) {
    QElapsedTimer clock, quiet;
    clock.start();
    quiet.start();
    QImage last = grabScreen();
    while (clock.elapsed() < limitMs) {
        QTest::qWait(100);
        const QImage next = grabScreen();
        if (next != last) {
            last = next;
            quiet.restart();
        } else if (quiet.elapsed() >= quietMs) {
            return true;
        }
    }
    return false;
}

// Grabs every 50 ms until the screen differs from the picture, at most limitMs; false when it
// never did.
inline bool awaitChange(const QImage& from, int limitMs) {
    QElapsedTimer clock;
    clock.start();
    while (grabScreen() == from) {
        if (clock.elapsed() > limitMs) return false;
        QTest::qWait(50);
    }
    return true;
}

// Waits until the screen differs from the picture (at most changeMs) and then stands still; false
// when it never changed.
inline bool awaitChangeAndStill(const QImage& from, int changeMs) {
    const bool changed = awaitChange(from, changeMs);
    awaitStill();
    return changed;
}

// Waits at least the time given, then until the screen stands still.
inline void settleScreen(int waitMs = 0) {
    QTest::qWait(waitMs);
    awaitStill();
}

// Taps, then waits until the screen has changed (at most changeMs) and stands still again: the
// page the tap opens is in place. False, and a line in the log, when nothing changed.
inline bool tapAndSettle(const QPoint& at, int changeMs = 10000) {
    const QImage before = grabScreen();
    tap(at);
    if (awaitChangeAndStill(before, changeMs)) return true;
    qInfo("tap at %d,%d: the screen did not change within %d ms", at.x(), at.y(), changeMs);
    return false;
}

// The home screen's tiles show on the picture.
inline bool homeTilesShown(const QImage& screen) {
    return pixelsOf(screen, QRect(64, 303, 256, 232), QColor("#0085AD")) > 2000;
}

// The home screen's tiles are in place and the screen stands still after the welcome note's fade:
// ready for a first tap. False when the tiles never show.
inline bool awaitHomeScreen(int limitMs = 60000) {
    QElapsedTimer clock;
    clock.start();
    while (!homeTilesShown(grabScreen())) {
        if (clock.elapsed() > limitMs) return false;
        QTest::qWait(100);
    }
    return awaitStill();
}

// Taps a text field and waits for its text-entry page to cover the screen; false when it never opens.
inline bool openTextEntry(const QPoint& field, const QImage& before) {
    const QRect screen(0, 0, 1024, 552);
    tap(field);
    for (int wait = 0; wait < 50 && changedPixels(before, grabScreen(), screen) <= 50000; ++wait) QTest::qWait(200);
    if (changedPixels(before, grabScreen(), screen) <= 50000) return false;
    awaitStill();
    return true;
}

// Waits for the text-entry page to close again after its input was applied.
inline void awaitTextEntryClosed(const QImage& before) {
    const QRect screen(0, 0, 1024, 552);
    for (int wait = 0; wait < 50 && changedPixels(before, grabScreen(), screen) >= 50000; ++wait) QTest::qWait(200);
    awaitStill();
}

// Taps a text field, waits for its text-entry page with the on-screen keyboard, replaces the text
// there by typing and applies it with Return; waits for the page to close again. False when the
// page never opened.
inline bool typeInto(const QPoint& field, const QString& text) {
    const auto xdotool = [](const QStringList& arguments) { QProcess::execute("xdotool", arguments); };
    const QImage before = grabScreen();
    if (!openTextEntry(field, before)) return false;
    xdotool({"key", "ctrl+a", "BackSpace"});
    xdotool({"type", "--delay", "30", text});
    xdotool({"key", "Return"});
    awaitTextEntryClosed(before);
    return true;
}

// The centre of a key of the on-screen keyboard's letter page: four rows of keys 90 px apart, the
// space bar two keys wide in the last row; (-1, -1) for a character the page has no key for.
inline QPoint onScreenKey(QChar character) {
    static const QStringList rows{"1234567890", "qwertyuiop,", "asdfghjkl-.", "\tzxc\t\tvbnm"};
    if (character == ' ') return {467, 500};
    for (int row = 0; row < rows.size(); ++row) {
        const int column = rows[row].indexOf(character);
        if (character != '\t' && column >= 0) return {62 + 90 * column, 245 + 85 * row};
    }
    return {-1, -1};
}

// Taps an empty text field, waits for its text-entry page, taps the text there key by key on
// the on-screen keyboard (lower-case letters, digits, "-", ".", "," and blanks) and its Apply;
// waits for the page to close again. False when the page never opened or a character has no key.
inline bool tapKeysInto(const QPoint& field, const QString& text) {
    const QPoint apply(746, 145);
    for (const QChar character : text)
        if (onScreenKey(character).y() < 0) return false;
    const QImage before = grabScreen();
    if (!openTextEntry(field, before)) return false;
    for (const QChar character : text) {
        tap(onScreenKey(character));
        QTest::qWait(80);
    }
    tap(apply);
    awaitTextEntryClosed(before);
    return true;
}

// Flicks a list from one point towards another until the picture inside the area stays the same,
// that is the list stands at its end.
inline void flickToEnd(const QPoint& from, const QPoint& to, const QRect& area) {
    const auto xdotool = [](const QStringList& arguments) { QProcess::execute("xdotool", arguments); };
    QImage last = grabScreen().copy(area);
    for (int flick = 0; flick < 40; ++flick) {
        xdotool({"mousemove", QString::number(from.x()), QString::number(from.y()), "mousedown", "1"});
        for (int step = 1; step <= 6; ++step) {
            const QPoint at = from + (to - from) * step / 6;
            xdotool({"mousemove", QString::number(at.x()), QString::number(at.y())});
        }
        xdotool({"mouseup", "1"});
        awaitStill(3000);
        const QImage next = grabScreen().copy(area);
        if (next == last) return;
        last = next;
    }
}

// What tesseract reads on the picture file with the arguments given (page mode, language, output
// format). One thread: on a loaded machine its OpenMP threads stall each other for minutes.
inline QString tesseract(const QString& path, const QStringList& arguments) {
    QProcess ocr;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("OMP_THREAD_LIMIT", "1");
    ocr.setProcessEnvironment(environment);
    ocr.start("tesseract", QStringList{path, "stdout"} + arguments);
    ocr.waitForFinished(60000);
    return QString::fromUtf8(ocr.readAllStandardOutput());
}

// The text lines tesseract reads on the picture, each with its box; the picture is read at scale
// times its size (twice reads small list texts best).
inline QList<QPair<QString, QRect>> textLines(const QImage& image, int scale = 2) {
    const QString path = QDir::temp().filePath(QString("korvane-ocr-%1.png").arg(::getpid()));
    (scale == 1 ? image : image.scaled(image.size() * scale, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)).save(path);
    const QString read = tesseract(path, {"--psm", "11", "-l", "eng", "tsv"});
    QFile::remove(path);
    // Words by line: level 5 rows carry block, paragraph, line, position and text.
    QMap<QString, int> index;
    QList<QPair<QString, QRect>> lines;
    for (const QString& row : read.split('\n')) {
        const QStringList f = row.split('\t');
        if (f.size() < 12 || f[0] != "5" || f[11].trimmed().isEmpty()) continue;
        const QString key = f[2] + "." + f[3] + "." + f[4];
        const QRect box(f[6].toInt() / scale, f[7].toInt() / scale, f[8].toInt() / scale, f[9].toInt() / scale);
        if (!index.contains(key)) {
            index[key] = lines.size();
            lines.append({f[11].trimmed(), box});
        } else {
            auto& line = lines[index[key]];
            line.first += " " + f[11].trimmed();
            line.second = line.second.united(box);
        }
    }
    return lines;
}

// The centre of the first line holding the words whose centre lies inside the area; (-1, -1)
// when there is none. The picture is read at scale times its size.
inline QPoint lineWith(const QString& words, const QImage& image, const QRect& area, int scale = 2,
                       Qt::CaseSensitivity sensitivity = Qt::CaseSensitive) {
    for (const auto& line : textLines(image, scale))
        if (line.first.contains(words, sensitivity) && area.contains(line.second.center())) return line.second.center();
    return {-1, -1};
}

// The words tesseract reads in the area alone, at scale times its size, in the page mode given
// ("11": sparse text; "7": one line): for a field's text, which the page's other lines would
// otherwise swallow.
inline QString wordsIn(const QImage& image, const QRect& area, const QString& pageMode = "11", int scale = 2) {
    const QString path = QDir::temp().filePath(QString("korvane-ocr-area-%1.png").arg(::getpid()));
    image.copy(area).scaled(area.size() * scale, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).save(path);
    const QString read = tesseract(path, {"--psm", pageMode, "-l", "eng"});
    QFile::remove(path);
    return read.simplified();
}

}  // namespace korvane::frontend::test
