#pragma once

#include <QObject>
#include <QStringList>

#include <vector>

namespace korvane::frontend {

class CalibrationExecutionController;

// At the interface's start: ends every calibration run the backend still has open, which no
// earlier start of the interface can finish any more (it went away mid-run), through each
// kind's cancel, and names the kinds whose run was cut until the user has read it.
//
// Threads: the GUI thread; each controller's check runs on its own call thread. The controllers
// are only pointed to and outlive the notice.
class CalibrationCutNotice : public QObject {
    Q_OBJECT
    // The cut runs' kinds ("pH", "oxygen", "conductivity", "turbidity"), in the order given.
    Q_PROPERTY(QStringList cutKinds READ cutKinds NOTIFY cutKindsChanged FINAL)

public:
    struct Kind {
        QString name;
        CalibrationExecutionController* run;
    };

    explicit CalibrationCutNotice(std::vector<Kind> kinds, QObject* parent = nullptr);

    // Once, at start, before the user can start a calibration.
    void check();
    QStringList cutKinds() const;
    // The user has read it.
    Q_INVOKABLE void dismiss();

signals:
    void cutKindsChanged();
    // Every kind's check has come back.
    void checked();

private:
    std::vector<Kind> kinds;
    std::vector<bool> cut;
    int pending = 0;
};

}  // namespace korvane::frontend
