/*
 * Tells the user which calibration runs were cut and what became of them, together with kept
 * results the backend has set aside. check() turns noted runs into cuts and has each kind's
 * controller end what is still open; after the last answer askFates reads the fates, and message()
 * words them on request. Backend reads go through the pool named reads, and their watchers bring
 * the answers back to this object's thread, where cuts and setAside are changed. An index i means
 * the same kind in kinds, cuts and callsAtCheck. Two timers repeat the questions, and dismiss()
 * clears what was told.
 */
#include "frontend/calibration/execution/CalibrationCutNotice.h"

#include "frontend/calibration/execution/CalibrationBackendState.h"
#include "frontend/calibration/execution/CalibrationExecutionController.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFutureWatcher>
#include <QPointer>
#include <QtConcurrent>

#include <algorithm>

namespace korvane::frontend {

namespace {
// What is not known yet is asked again this often while the notice is shown.
constexpr int kAskAgainMs = 5000;
// Records the backend sets aside are asked for this often.
constexpr int kSetAsideAskMs = 10000;
// A kind whose backend did not answer the start's check is checked again this often.
constexpr int kCheckAgainMs = 5000;
}  // namespace

// Inside the body and for the size of cuts, this->kinds is meant: the parameter of the same name
// has been moved from by then.
CalibrationCutNotice::CalibrationCutNotice(std::vector<Kind> kinds, std::shared_ptr<CalibrationRunNotes> notes,
                                           QObject* parent)
    : QObject(parent), kinds(std::move(kinds)), notes(std::move(notes)), cuts(this->kinds.size()) {
    for (const Kind& kind : this->kinds) kind.run->setRunNotes(this->notes, kind.name);
    // The filter on the application is how eventFilter learns of a language change.
    if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(this);
    again.setInterval(kAskAgainMs);
    connect(&again, &QTimer::timeout, this, [this] {
        // A new round waits until the last one is fully answered. askFates sets the counter
        // afresh, so answers of an older round would otherwise count towards the new one.
        if (asking == 0) askFates([] {});
    });
    setAsideAgain.setInterval(kSetAsideAskMs);
    connect(&setAsideAgain, &QTimer::timeout, this, [this] {
        if (askingSetAside == 0) askSetAside();
    });
}

// The reads out call into the controllers, which outlive the notice, not its end.
CalibrationCutNotice::~CalibrationCutNotice() { reads.waitForDone(); }

// Runs in three stages: notes become cuts, each kind ends its open run, then the fates are read.
// checked is emitted after the last stage, also when nothing was cut. Without notes, a cut can be
// found from the backend's answer alone.
void CalibrationCutNotice::check() {
    // A run noted as under way when the interface went away is a cut, and one not read yet still is.
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const QString& name = kinds[i].name;
        if (const auto run = notes ? notes->run(name) : std::nullopt) {
            // The cut is kept before the run's note is ended, so a stop between the two does not
            // lose the run.
            notes->keepCut(name, *run);
            notes->endRun(name);
        }
        if (const auto earlier = notes ? notes->cut(name) : std::nullopt) {
            cuts[i].cut = true;
            cuts[i].note = *earlier;
        }
    }
    askSetAside();
    setAsideAgain.start();
    // The count of user calls is taken before the backend is asked; checkAgain hands it over later
    // to tell whether the user has since used the kind.
    callsAtCheck.clear();
    for (const Kind& kind : kinds) callsAtCheck.push_back(kind.run->userCalls());
    // Set in full before the first call goes out, so that an early answer cannot bring it to zero
    // while other kinds are still to be asked.
    pending = int(kinds.size());
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        kinds[i].run->endRunLeftOpen(
            [self = QPointer<CalibrationCutNotice>(this), this, i](const CalibrationExecutionController::LeftOpen& found) {
                // The controllers outlive the notice, so an answer may arrive after its end; self
                // is tested before anything is touched through this.
                if (!self) return;
                kindChecked(i, found);
                if (--pending > 0) return;
                askFates([this] {
                    emit cutKindsChanged();
                    emit checked();
                });
            });
    }
}

// Merges the backend's answer into the cut. With no note, an open run in kStepInProgress (3)
// becomes a cut whose transfer had not begun, one in kTransferringResult (8) a cut whose transfer
// had, and one in kInitialized (1) is no cut at all.
void CalibrationCutNotice::kindChecked(std::size_t i, const CalibrationExecutionController::LeftOpen& found) {
    Cut& cut = cuts[i];
    // A run only opened (the oxygen page opens one) changed nothing: its cancel is enough.
    if (!cut.cut && found.open && found.state > calibration_state::kInitialized) {
        cut.cut = true;
        cut.note.sensorId = found.sensorId;
        // A run this interface did not note: its time is not known, its state tells the rest.
        cut.note.transferBegun = found.state >= calibration_state::kResultReady;
    }
    if (!cut.cut) return;
    // Known only from the backend's answer: without one the last start's word stands.
    if (found.answered) cut.note.cancelFailed = found.open && !found.cancelled;
    // Unanswered, the run may still be open: it is not told ended, and asked again.
    cut.awaitingBackend = !found.answered && !found.superseded;
    // With this as its context the call is dropped if the notice goes first. While answers fail,
    // kindChecked and checkAgain keep calling each other in this way, 5 s apart.
    if (cut.awaitingBackend) QTimer::singleShot(kCheckAgainMs, this, [this, i] { checkAgain(i); });
    // Stored again because the answer may have added the sensor or changed cancelFailed, which the
    // next start reads from the note.
    if (notes) notes->keepCut(kinds[i].name, cut.note);
}

void CalibrationCutNotice::checkAgain(std::size_t i) {
    // A cut dismissed during the wait has been reset, and that ends the chain of checks here. The
    // answer below tests the same again, since the dismissal can also fall while the call is out.
    if (!cuts[i].cut || !cuts[i].awaitingBackend) return;
    // Only the note's run: once the user made a call of the kind since the start's check, the run
    // open is the user's own, and another sensor's run is not the one cut.
    kinds[i].run->endRunLeftOpen(
        [self = QPointer<CalibrationCutNotice>(this), this, i](const CalibrationExecutionController::LeftOpen& found) {
            // Its fate follows with the next round of askFates, which runs while it is not settled.
            if (self && cuts[i].cut && cuts[i].awaitingBackend) kindChecked(i, found);
        },
        cuts[i].note.sensorId, callsAtCheck[i]);
}

// A cut is held back until its first fate has come in, so the notice does not speak from a fate
// nobody has read.
bool CalibrationCutNotice::shown(const Cut& cut) { return cut.cut && cut.asked; }

// NotKnownYet and Unreadable can still change and keep the timer asking; the other fates are
// final. A kind without a cut counts as settled, so it does not keep the timer running.
bool CalibrationCutNotice::settled(const Cut& cut) const {
    return !cut.cut || (cut.asked && cut.fate != CutRunFate::NotKnownYet && cut.fate != CutRunFate::Unreadable);
}

// Asks for the fate of each unsettled cut, one worker call apiece. done runs once per round:
// straight away when nothing is open, otherwise with the last answer. With two of four kinds open,
// asking starts at 2 and the second answer calls done.
void CalibrationCutNotice::askFates(std::function<void()> done) {
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < cuts.size(); ++i)
        if (!settled(cuts[i])) open.push_back(i);
    asking = int(open.size());
    if (open.empty()) {
        again.stop();
        done();
        return;
    }
    for (std::size_t i : open) {
        // The worker gets copies: the note, the flag and the question are taken here, so it does
        // not read cuts while this thread may change it.
        const CalibrationRunNote note = cuts[i].note;
        const bool awaiting = cuts[i].awaitingBackend;
        // A run the backend could not end may still keep its result.
        const CutRunQuestion question = kinds[i].run->cutRunQuestion(note, !note.cancelFailed);
        auto* watcher = new QFutureWatcher<CutRunFate>(this);
        connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, i, done] {
            watcher->deleteLater();
            const CutRunFate fate = watcher->result();
            // The cut may have been dismissed while the read was out. A first answer is announced
            // even if it equals the fate the cut started with, because that answer is what makes
            // the cut shown; later ones are announced when they differ.
            if (cuts[i].cut && (!cuts[i].asked || fate != cuts[i].fate)) {
                cuts[i].asked = true;
                cuts[i].fate = fate;
                emit cutKindsChanged();
            }
            if (--asking > 0) return;
            // Looks at all cuts, not just this round's, since others may have been dismissed or
            // found in the meantime.
            const bool allSettled = std::all_of(cuts.begin(), cuts.end(), [this](const Cut& c) { return settled(c); });
            if (allSettled)
                again.stop();
            else if (!again.isActive())
                again.start();
            done();
        });
        watcher->setFuture(QtConcurrent::run(&reads, [question, awaiting] {
            // While the backend has not answered for the run, no read is made: the fate is
            // Unreadable, which leaves the cut unsettled and so has it asked again.
            return awaiting ? CutRunFate::Unreadable : readCutRunFate(question);
        }));
    }
}

QStringList CalibrationCutNotice::cutKinds() const {
    QStringList names;
    for (std::size_t i = 0; i < kinds.size(); ++i)
        if (shown(cuts[i])) names << kinds[i].name;
    return names;
}

// One paragraph per shown cut, in the order of the kinds, then one for each set-aside record that
// no cut's paragraph already covers.
QString CalibrationCutNotice::message() const {
    QStringList paragraphs;
    for (std::size_t i = 0; i < kinds.size(); ++i)
        if (shown(cuts[i])) paragraphs << paragraph(kinds[i], cuts[i]);
    for (const SetAside& aside : setAside)
        if (!inCutParagraph(aside)) paragraphs << paragraph(aside);
    return paragraphs.join(QStringLiteral("\n"));
}

// Counts by the same tests as message(), and the two must stay in step: two shown cuts and three
// records, one of them covered by a cut, make 4.
int CalibrationCutNotice::told() const {
    int count = 0;
    for (const Cut& cut : cuts) count += shown(cut) ? 1 : 0;
    for (const SetAside& aside : setAside) count += inCutParagraph(aside) ? 0 : 1;
    return count;
}

// A record is covered when it belongs to the same kind and sensor as a shown cut and that cut's
// own text already speaks of something set aside; a paragraph of its own would tell it twice.
bool CalibrationCutNotice::inCutParagraph(const SetAside& aside) const {
    const Cut& cut = cuts[aside.kind];
    return shown(cut) && cut.note.sensorId == QString::fromStdString(aside.fate.sensor_id()) &&
           (cut.fate == CutRunFate::SetAside || settingsSetAside(cut, aside));
}

// Before the transfer an oxygen record holds settings but no result. So a run that was not taken
// and had not begun its transfer lost its kept settings if such a record of its sensor was set
// aside.
bool CalibrationCutNotice::settingsSetAside(const Cut& cut, const SetAside& aside) {
    return cut.fate == CutRunFate::NotTaken && !cut.note.transferBegun &&
           aside.fate.calib_type() == proto::korvane::ds::calibration::kLyr &&
           cut.note.sensorId == QString::fromStdString(aside.fate.sensor_id());
}

bool CalibrationCutNotice::settingsSetAside(const Cut& cut) const {
    // The kind is worked out from the cut's address, so the argument must be an element of cuts
    // itself; a copy would give a meaningless index.
    const std::size_t kind = std::size_t(&cut - cuts.data());
    return std::any_of(setAside.begin(), setAside.end(),
                       [&](const SetAside& aside) { return aside.kind == kind && settingsSetAside(cut, aside); });
}

void CalibrationCutNotice::askSetAside() {
    askingSetAside = int(kinds.size());
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        CalibrationExecutionController* run = kinds[i].run;
        using Reply = std::optional<proto::korvane::ds::calibration::KeptResultFatesResponse>;
        auto* watcher = new QFutureWatcher<Reply>(this);
        connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, i] {
            watcher->deleteLater();
            // Counted down ahead of the early returns: a failed read must free the timer for the
            // next round as well.
            --askingSetAside;
            // A kind that did not answer keeps what it told before: asked again.
            const Reply reply = watcher->result();
            if (!reply) return;
            // The other kinds' records are carried over and this kind's are taken anew from the
            // reply, so an empty reply clears them.
            std::vector<SetAside> now;
            for (const SetAside& aside : setAside)
                if (aside.kind != i) now.push_back(aside);
            for (const auto& fate : reply->fates())
                if (!acknowledged.count(fate.record())) now.push_back({i, fate});
            const auto same = [](const SetAside& a, const SetAside& b) {
                return a.kind == b.kind && a.fate.record() == b.fate.record();
            };
            // Equal lists, compared in order by kind and record, bring no signal.
            if (std::equal(now.begin(), now.end(), setAside.begin(), setAside.end(), same)) return;
            setAside = std::move(now);
            emit cutKindsChanged();
        });
        watcher->setFuture(QtConcurrent::run(&reads, [run]() -> Reply {
            proto::korvane::ds::calibration::KeptResultFatesRequest request;
            request.set_unacknowledged_set_aside_only(true);
            proto::korvane::ds::calibration::KeptResultFatesResponse reply;
            // An empty optional means no answer, which must stay distinct from an answer without
            // records: the first keeps the old entries, the second removes them.
            if (!run->readKeptResultFates(request, &reply)) return std::nullopt;
            return reply;
        }));
    }
}

QString CalibrationCutNotice::paragraph(const SetAside& aside) const {
    // The record's name stays in the log: too long a word for the notice.
    const QString name = kindName(kinds[aside.kind].name, {});
    const QString sensor = QString::fromStdString(aside.fate.sensor_id());
    // An oxygen record holds the sensor's settings from the run's start, and a result only from its transfer.
    if (aside.fate.calib_type() == proto::korvane::ds::calibration::kLyr)
        return tr("T_Kept_oxygen_record_of_sensor_set_aside_VAR1_VAR2_",
                  "What the backend kept for a cut calibration (%1, sensor %2), the sensor's settings and any result, "
                  "could not be read and was set aside for service: a result it held is not in the calibration "
                  "history. The sensor's calibration information shows the calibration in force.")
            .arg(name, sensor);
    if (sensor.isEmpty())
        return tr("T_Kept_calibration_result_set_aside_VAR1_",
                  "A calibration result (%1) that the backend kept for a cut run could not be read and was set aside "
                  "for service: it is not in the calibration history. The sensor's calibration information shows the "
                  "calibration in force.")
            .arg(name);
    // Giving both values to one arg call fills them in a single pass, so a sensor id that contains
    // a % sign and a digit is not taken for a place to fill.
    return tr("T_Kept_calibration_result_of_sensor_set_aside_VAR1_VAR2_",
              "A calibration result (%1, sensor %2) that the backend kept for a cut run could not be read and was set "
              "aside for service: it is not in the calibration history. The sensor's calibration information shows "
              "the calibration in force.")
        .arg(name, sensor);
}

// The variant is tested ahead of the kind, so a check or BOD run carries its own name rather than
// that of its kind. A kind not listed here appears untranslated under its internal name.
QString CalibrationCutNotice::kindName(const QString& kind, const QString& variant) const {
    if (variant == QLatin1String(kBodRunVariant)) return tr("T_BOD", "BOD");
    if (variant == QLatin1String(kCheckRunVariant)) return tr("T_LYR_Check", "LYR Check");
    if (kind == QLatin1String("pH")) return tr("T_pH", "pH");
    if (kind == QLatin1String("oxygen")) return tr("T_Oxygen", "Oxygen");
    if (kind == QLatin1String("conductivity")) return tr("T_Conductivity", "Conductivity");
    if (kind == QLatin1String("turbidity")) return tr("T_Turbidity", "Turbidity");
    return kind;
}

QString CalibrationCutNotice::paragraph(const Kind& kind, const Cut& cut) const {
    return causeText(kindName(kind.name, cut.note.variant), cut) + QLatin1Char(' ') + fateText(cut);
}

// What ended the run's page: the interface's stop, a cancel the backend did not get, or the backend's loss.
QString CalibrationCutNotice::causeText(const QString& name, const Cut& cut) {
    if (cut.note.variant == QLatin1String(kCheckRunVariant)) return checkCauseText(name, cut);
    switch (cut.note.cause) {
    case CalibrationRunCause::CancelNotReached:
        return tr("T_Cut_run_cancel_not_reached_VAR1_",
                  "A calibration was cancelled (%1) while the backend did not answer; the interface stopped before "
                  "the backend had the cancel.")
            .arg(name);
    case CalibrationRunCause::LostWithBackend:
        return tr("T_Cut_run_lost_with_backend_VAR1_", "A calibration was cut (%1) by the loss of the backend.")
            .arg(name);
    case CalibrationRunCause::InterfaceStopped: break;
    }
    // The wording depends on the fate too: while that is NotKnownYet the cut is told as one during
    // the transfer, and the sentence changes once the fate is known.
    if (cut.fate == CutRunFate::NotKnownYet)
        return tr("T_Cut_run_interface_stopped_in_transfer_VAR1_",
                  "A calibration was cut (%1) during the transfer of its result: the interface stopped while it ran.")
            .arg(name);
    return tr("T_Cut_run_interface_stopped_VAR1_", "A calibration was cut (%1): the interface stopped while it ran.")
        .arg(name);
}

// A check stores no calibration: only how it was cut is its own.
QString CalibrationCutNotice::checkCauseText(const QString& name, const Cut& cut) {
    switch (cut.note.cause) {
    case CalibrationRunCause::CancelNotReached:
        return tr("T_Cut_check_cancel_not_reached_VAR1_",
                  "A check was cancelled (%1) while the backend did not answer; the interface stopped before the "
                  "backend had the cancel.")
            .arg(name);
    case CalibrationRunCause::LostWithBackend:
        return tr("T_Cut_check_lost_with_backend_VAR1_", "A check was cut (%1) by the loss of the backend.").arg(name);
    case CalibrationRunCause::InterfaceStopped: break;
    }
    return tr("T_Cut_check_interface_stopped_VAR1_", "A check was cut (%1): the interface stopped while it ran.")
        .arg(name);
}

// The fates handled in the switch explain themselves. NotTaken and Dropped leave it, and the text
// then depends on whether settings were set aside, whether the run was a check, and whether the
// backend failed to end it.
QString CalibrationCutNotice::fateText(const Cut& cut) const {
    switch (cut.fate) {
    case CutRunFate::Stored:
        return tr("T_Cut_run_stored_", "The sensor had taken its result: it is stored in the calibration history and in force.");
    case CutRunFate::StoredElsewhereInForce:
        return tr("T_Cut_run_stored_elsewhere_in_force_",
                  "The sensor had taken its result: it is stored in the calibration history; the sensor measures with "
                  "a calibration made elsewhere.");
    case CutRunFate::NotKnownYet:
        return tr("T_Cut_run_not_known_yet_",
                  "If the sensor took the result, the backend enters it into the calibration history as soon as it "
                  "can read the sensor; otherwise the sensor keeps the calibration it had before. This message "
                  "changes once the backend knows.");
    case CutRunFate::SetAside:
        return tr("T_Cut_run_set_aside_",
                  "The result the backend kept for it could not be read and was set aside: it is not in the "
                  "calibration history. The sensor's calibration information shows the calibration in force.");
    case CutRunFate::Unreadable:
        return tr("T_Cut_run_unreadable_",
                  "The backend does not answer yet, so what became of it is not known; this message changes once it "
                  "answers.");
    case CutRunFate::NotTaken:
    case CutRunFate::Dropped: break;
    }
    // Comes before the cancelFailed and check texts, as those say the sensor's settings are kept
    // or will be put back, which does not hold here.
    if (settingsSetAside(cut))
        return tr("T_Cut_run_settings_set_aside_",
                  "It ended before the transfer of its result: nothing of it reached the sensor's calibration or "
                  "the calibration history. The sensor's settings kept for it could not be read and were set aside "
                  "for service: they were not restored.");
    // A BOD run is no check here and gets the calibration wording below.
    const bool check = cut.note.variant == QLatin1String(kCheckRunVariant);
    if (check && cut.note.cancelFailed)
        return tr("T_Cut_check_not_ended_",
                  "A check stores no calibration. The backend could not end it yet; the next oxygen calibration or "
                  "check started ends it and puts the sensor's settings back.");
    if (check)
        return tr("T_Cut_check_ended_",
                  "It has been ended, and the sensor keeps the settings it had before it. Start the check again.");
    if (cut.note.cancelFailed)
        return tr("T_Cut_run_not_ended_",
                  "Nothing of it was stored. The backend could not end it yet; the next start of this calibration "
                  "ends it and puts the sensor's settings back.");
    return tr("T_Cut_run_ended_",
              "It has been ended, and the sensor keeps the settings it had before it. Start the calibration again.");
}

bool CalibrationCutNotice::eventFilter(QObject* watched, QEvent* event) {
    // The paragraphs are worded when read: a new language is a new text.
    if (event->type() == QEvent::LanguageChange && watched == QCoreApplication::instance()) emit cutKindsChanged();
    // The event is passed on, so the application still handles the language change itself.
    return QObject::eventFilter(watched, event);
}

void CalibrationCutNotice::dismiss() {
    // The timer for set-aside records keeps running, so one that appears after the dismissal is
    // still told.
    again.stop();
    bool any = !setAside.empty();
    for (const SetAside& aside : setAside) {
        CalibrationExecutionController* run = kinds[aside.kind].run;
        const std::string record = aside.fate.record();
        // Entered before the call goes out, so a reply already under way cannot show the record
        // again. The outcome of the acknowledgement is not looked at; the set keeps the record out
        // of this notice either way.
        acknowledged.insert(record);
        QtConcurrent::run(&reads, [run, record] { run->acknowledgeKeptResult(record); });
    }
    setAside.clear();
    for (std::size_t i = 0; i < cuts.size(); ++i) {
        // A cut whose fate has not come in yet was not on the screen: it stays, with its note, and
        // is told later.
        if (!shown(cuts[i])) continue;
        any = true;
        // The reset also clears awaitingBackend, which makes a pending checkAgain or a late answer
        // do nothing.
        cuts[i] = Cut();
        // Without its note the cut is not told again at the next start.
        if (notes) notes->dropCut(kinds[i].name);
    }
    if (any) emit cutKindsChanged();
}

}  // namespace korvane::frontend
