#pragma once

#include <QByteArray>
#include <QString>
#include <QTranslator>

// A translator over a catalogue file read whole into memory. A translator that loads the file
// itself maps it, and a catalogue written again while the program runs (a build beside it) then
// changes, cuts or garbles the texts in use, or ends the program on a read past the file's end.
class WholeCatalogue {
public:
    // The translator then answers the file's texts; false, and it answers none, when the file
    // cannot be read or holds no catalogue.
    bool load(const QString& path);
    QTranslator& translator() { return loaded; }

private:
    // Read by the translator, so it goes after it.
    QByteArray bytes;
    QTranslator loaded;
};
