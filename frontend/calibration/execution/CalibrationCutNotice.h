#pragma once

#include "frontend/calibration/execution/CalibrationExecutionController.h"
#include "frontend/calibration/execution/CalibrationRunNotes.h"
#include "frontend/calibration/execution/CutRunFate.h"

#include <QObject>
#include <QStringList>
#include <QThreadPool>
#include <QTimer>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace korvane::frontend {

// At the interface's start: ends every calibration run the backend still has open, which no
// earlier start of the interface can finish any more (it went away mid-run), through each
// kind's cancel, and says for each run that was cut what the backend knows became of it, until
// the user has read it. A run that was only opened (no step begun) is ended without a word. What
// is not known yet is asked again while the notice is shown; an unread notice is kept in the
// run notes, so that the next start says it again.
//
// Threads: the GUI thread; each controller's check runs on its own call thread, the history's
// reads on the notice's pool, which its end waits for. The controllers are only pointed to and
// outlive the notice.
class CalibrationCutNotice : public QObject {
    Q_OBJECT
    // The cut runs' kinds ("pH", "oxygen", "conductivity", "turbidity"), in the order given.
    Q_PROPERTY(QStringList cutKinds READ cutKinds NOTIFY cutKindsChanged FINAL)
    // What became of each, one paragraph per kind, then one per kept result the backend set
    // aside unread by the user.
    Q_PROPERTY(QString message READ message NOTIFY cutKindsChanged FINAL)
    // How many paragraphs message holds: the notice is shown while there are any.
    Q_PROPERTY(int told READ told NOTIFY cutKindsChanged FINAL)

public:
    struct Kind {
        QString name;
        CalibrationExecutionController* run;
    };

    // Gives each kind's controller its run notes.
    CalibrationCutNotice(std::vector<Kind> kinds, std::shared_ptr<CalibrationRunNotes> notes,
                         QObject* parent = nullptr);
    ~CalibrationCutNotice() override;

    // Once, at start, before the user can start a calibration; the records set aside are asked
    // again every few seconds from then on.
    void check();
    QStringList cutKinds() const;
    QString message() const;
    int told() const;
    // The user has read it: the records set aside told are acknowledged to the backend.
    Q_INVOKABLE void dismiss();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void cutKindsChanged();
    // Every kind's check has come back, with the history's first answers.
    void checked();

private:
    struct Cut {
        bool cut = false;
        CalibrationRunNote note;
        bool asked = false;  // the history has answered for it
        CutRunFate fate = CutRunFate::NotTaken;
        // Its kind's backend did not answer the check: the run may still be open there.
        bool awaitingBackend = false;
    };
    void kindChecked(std::size_t i, const CalibrationExecutionController::LeftOpen& found);
    // Checks the kind again (its open run ended) until its backend answers, while its cut is told.
    void checkAgain(std::size_t i);
    // Reads the fate of each cut whose fate is not settled; done once every answer came.
    void askFates(std::function<void()> done);
    bool settled(const Cut& cut) const;
    // Said once the history has answered for it.
    static bool shown(const Cut& cut);
    QString paragraph(const Kind& kind, const Cut& cut) const;
    static QString causeText(const QString& name, const Cut& cut);
    static QString checkCauseText(const QString& name, const Cut& cut);
    QString fateText(const Cut& cut) const;
    // The kind's name, or its variant's that ran.
    QString kindName(const QString& kind, const QString& variant) const;
    // Asks every kind for the kept results set aside that the user has not acknowledged.
    void askSetAside();
    struct SetAside {
        std::size_t kind;
        proto::korvane::ds::calibration::KeptResultFate fate;
    };
    QString paragraph(const SetAside& aside) const;
    // Told in its cut's paragraph already.
    bool inCutParagraph(const SetAside& aside) const;
    // An oxygen record of a cut that did not begin its transfer: its settings alone, set aside.
    static bool settingsSetAside(const Cut& cut, const SetAside& aside);
    bool settingsSetAside(const Cut& cut) const;

    std::vector<Kind> kinds;
    std::shared_ptr<CalibrationRunNotes> notes;
    std::vector<Cut> cuts;
    // Each kind's count of the user's calls at the start's check.
    std::vector<int> callsAtCheck;
    int pending = 0;
    int asking = 0;
    QTimer again;
    std::vector<SetAside> setAside;
    int askingSetAside = 0;
    // Acknowledged by this start: not told again.
    std::set<std::string> acknowledged;
    QTimer setAsideAgain;
    // The backend reads of the notice (fates, records set aside, acknowledgements).
    QThreadPool reads;
};

}  // namespace korvane::frontend
