/*
 * Stores calibration notes as groups of an INI file and reads them back. The public methods turn a
 * kind into a run group or a cut group and pass it to write, read or remove. Those three open
 * their own QSettings under the mutex, so no note is cached in memory and the file is the only
 * state they share. The mark methods change a note by reading it, altering one field and writing
 * it back whole.
 */
#include "frontend/calibration/execution/CalibrationRunNotes.h"

#include <QSettings>

namespace korvane::frontend {

namespace {
// Separate prefixes keep a kind's two notes apart: "pH" gives calibrationRun_pH and
// calibrationCut_pH, so ending a run leaves the cut's note in place.
QString runGroup(const QString& kind) { return QStringLiteral("calibrationRun_") + kind; }
QString cutGroup(const QString& kind) { return QStringLiteral("calibrationCut_") + kind; }
const QString kSensor = QStringLiteral("sensor");
const QString kStarted = QStringLiteral("startedAt");
const QString kTransfer = QStringLiteral("transferBegun");
const QString kCancelFailed = QStringLiteral("cancelFailed");
const QString kCause = QStringLiteral("cause");
const QString kVariant = QStringLiteral("variant");

// The causes as the file names them; a note without one is of an interface that stopped.
QString causeName(CalibrationRunCause cause) {
    switch (cause) {
    case CalibrationRunCause::CancelNotReached: return QStringLiteral("cancelNotReached");
    case CalibrationRunCause::LostWithBackend: return QStringLiteral("lostWithBackend");
    case CalibrationRunCause::InterfaceStopped: break;
    }
    return QStringLiteral("interfaceStopped");
}
CalibrationRunCause causeOf(const QString& name) {
    // Comparing against causeName keeps both directions in step. A missing or unknown name reads
    // as InterfaceStopped.
    if (name == causeName(CalibrationRunCause::CancelNotReached)) return CalibrationRunCause::CancelNotReached;
    if (name == causeName(CalibrationRunCause::LostWithBackend)) return CalibrationRunCause::LostWithBackend;
    return CalibrationRunCause::InterfaceStopped;
}
}  // namespace

CalibrationRunNotes::CalibrationRunNotes(QString filePath) : path(std::move(filePath)) {}

void CalibrationRunNotes::beginRun(const QString& kind, const QString& sensorId, const QDateTime& startedAt,
                                   const QString& variant) {
    // The fields not set here keep their defaults, so marks left by an earlier run of the same
    // kind are overwritten.
    CalibrationRunNote note;
    note.sensorId = sensorId;
    note.startedAt = startedAt.toUTC();
    note.variant = variant;
    write(runGroup(kind), note);
}

void CalibrationRunNotes::markTransfer(const QString& kind) {
    std::optional<CalibrationRunNote> note = read(runGroup(kind));
    // A mark never creates a note, and a repeated one costs no file write.
    if (!note || note->transferBegun) return;
    note->transferBegun = true;
    write(runGroup(kind), *note);
}

void CalibrationRunNotes::markCause(const QString& kind, CalibrationRunCause cause) {
    std::optional<CalibrationRunNote> note = read(runGroup(kind));
    if (!note || note->cause == cause) return;
    note->cause = cause;
    write(runGroup(kind), *note);
}

void CalibrationRunNotes::endRun(const QString& kind) { remove(runGroup(kind)); }

std::optional<CalibrationRunNote> CalibrationRunNotes::run(const QString& kind) const { return read(runGroup(kind)); }

void CalibrationRunNotes::keepCut(const QString& kind, const CalibrationRunNote& note) { write(cutGroup(kind), note); }

void CalibrationRunNotes::dropCut(const QString& kind) { remove(cutGroup(kind)); }

std::optional<CalibrationRunNote> CalibrationRunNotes::cut(const QString& kind) const { return read(cutGroup(kind)); }

void CalibrationRunNotes::write(const QString& group, const CalibrationRunNote& note) {
    if (path.isEmpty()) return;
    std::lock_guard<std::mutex> lock(mutex);
    QSettings settings(path, QSettings::IniFormat);
    settings.beginGroup(group);
    settings.setValue(kSensor, note.sensorId);
    // Qt::ISODate drops the milliseconds. The UTC time is written with a trailing Z, which lets
    // read restore it as UTC.
    settings.setValue(kStarted, note.startedAt.toString(Qt::ISODate));
    settings.setValue(kTransfer, note.transferBegun);
    settings.setValue(kCancelFailed, note.cancelFailed);
    // The cause is stored by name, so reordering the enum does not change the meaning of existing
    // files.
    settings.setValue(kCause, causeName(note.cause));
    settings.setValue(kVariant, note.variant);
    settings.endGroup();
    settings.sync();
}

std::optional<CalibrationRunNote> CalibrationRunNotes::read(const QString& group) const {
    if (path.isEmpty()) return std::nullopt;
    std::lock_guard<std::mutex> lock(mutex);
    QSettings settings(path, QSettings::IniFormat);
    settings.beginGroup(group);
    // write sets the sensor key in each note, so its absence means there is no note. Other missing
    // keys fall back to false, empty text or an invalid date.
    if (!settings.contains(kSensor)) return std::nullopt;
    CalibrationRunNote note;
    note.sensorId = settings.value(kSensor).toString();
    note.startedAt = QDateTime::fromString(settings.value(kStarted).toString(), Qt::ISODate).toUTC();
    note.transferBegun = settings.value(kTransfer).toBool();
    note.cancelFailed = settings.value(kCancelFailed).toBool();
    note.cause = causeOf(settings.value(kCause).toString());
    note.variant = settings.value(kVariant).toString();
    return note;
}

void CalibrationRunNotes::remove(const QString& group) {
    if (path.isEmpty()) return;
    std::lock_guard<std::mutex> lock(mutex);
    QSettings settings(path, QSettings::IniFormat);
    // Removing the group name drops all keys below it; an absent group is no error.
    settings.remove(group);
    settings.sync();
}

}  // namespace korvane::frontend
