#include "frontend/calibration/execution/CalibrationCutNotice.h"

#include "frontend/calibration/execution/CalibrationExecutionController.h"

#include <QPointer>

#include <algorithm>

namespace korvane::frontend {

CalibrationCutNotice::CalibrationCutNotice(std::vector<Kind> kinds, QObject* parent)
    : QObject(parent), kinds(std::move(kinds)), cut(this->kinds.size(), false) {}

void CalibrationCutNotice::check() {
    pending = int(kinds.size());
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        kinds[i].run->endRunLeftOpen([self = QPointer<CalibrationCutNotice>(this), this, i](bool wasCut) {
            if (!self) return;
            if (wasCut && !cut[i]) {
                cut[i] = true;
                emit cutKindsChanged();
            }
            if (--pending == 0) emit checked();
        });
    }
}

QStringList CalibrationCutNotice::cutKinds() const {
    QStringList names;
    for (std::size_t i = 0; i < kinds.size(); ++i)
        if (cut[i]) names << kinds[i].name;
    return names;
}

void CalibrationCutNotice::dismiss() {
    if (cutKinds().isEmpty()) return;
    std::fill(cut.begin(), cut.end(), false);
    emit cutKindsChanged();
}

}  // namespace korvane::frontend
