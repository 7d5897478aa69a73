#pragma once

#include <QDateTime>
#include <QString>

#include <mutex>
#include <optional>

namespace korvane::frontend {

// Why a run's note outlived the run's page.
enum class CalibrationRunCause {
    InterfaceStopped,  // the interface went away while it ran
    CancelNotReached,  // the user's cancel did not reach the backend
    LostWithBackend,   // the page told it lost with the backend
};

// The variants of a kind a note names (CalibrationRunNote::variant).
inline constexpr char kBodRunVariant[] = "BOD";
inline constexpr char kCheckRunVariant[] = "check";  // the oxygen check: no calibration

// A calibration run as the interface noted it, so that a later start can ask the backend what
// became of it after the interface went away.
struct CalibrationRunNote {
    QString sensorId;
    QDateTime startedAt;         // UTC, when its first step was asked for
    bool transferBegun = false;  // its result may have reached the sensor
    bool cancelFailed = false;   // a start after the cut could not end it in the backend
    CalibrationRunCause cause = CalibrationRunCause::InterfaceStopped;
    QString variant;             // what of the kind ran, where it names one (kBodRunVariant, kCheckRunVariant); empty: the kind itself
};

// The notes of the runs under way and of the cuts the user has not read yet, one of each per
// calibration kind ("pH", "oxygen", ...), in one INI file: a run's note from its first step until
// it ends; a cut's note from the start that found it until the user's OK, so that a second
// restart says it again.
//
// Threads: any; mutex serialises the file accesses. An empty path notes nothing.
class CalibrationRunNotes {
public:
    explicit CalibrationRunNotes(QString filePath);

    void beginRun(const QString& kind, const QString& sensorId, const QDateTime& startedAt,
                  const QString& variant = QString());
    // Marks the kind's run (if noted) as having begun its transfer.
    void markTransfer(const QString& kind);
    // Marks why the kind's run (if noted) outlives its page.
    void markCause(const QString& kind, CalibrationRunCause cause);
    void endRun(const QString& kind);
    std::optional<CalibrationRunNote> run(const QString& kind) const;

    void keepCut(const QString& kind, const CalibrationRunNote& note);
    void dropCut(const QString& kind);
    std::optional<CalibrationRunNote> cut(const QString& kind) const;

private:
    void write(const QString& group, const CalibrationRunNote& note);
    std::optional<CalibrationRunNote> read(const QString& group) const;
    void remove(const QString& group);

    const QString path;
    mutable std::mutex mutex;
};

}  // namespace korvane::frontend
