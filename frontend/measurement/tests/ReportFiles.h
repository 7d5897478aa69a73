#pragma once

// The report files a test finds below a storage root, and what a program prints of them.
#include <QDirIterator>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace korvane::frontend::test {

// The program's standard output; a note in angle brackets when it did not finish in a minute.
inline QString programOutput(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000)) return QStringLiteral("<%1 did not finish>").arg(program);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The files below a folder, at any depth, by name pattern, sorted.
inline QStringList filesIn(const QString& folder, const QString& pattern) {
    QStringList files;
    QDirIterator it(folder, {pattern}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) files << it.next();
    files.sort();
    return files;
}

}  // namespace korvane::frontend::test
