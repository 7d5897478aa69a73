/*
 * Keeps the working state of the buffer-set editor and turns it into a message once the rules are
 * met. loadBufferset fills the state from an existing set and remembers it as the baseline;
 * bufferSelected then changes the selection. applyClicked compares with the baseline, checks the
 * rules and emits either a check state or a create or edit message. The selection survives Apply
 * and is cleared when the outcome comes back through reportCheckState.
 */
#include "frontend/calibration/settings/BuffersetCreateEditCtrl.h"

#include "frontend/calibration/settings/BuffersetAdapter.h"

#include <algorithm>
#include <cmath>

namespace phcal = proto::korvane::ds::phcal;

BuffersetCreateEditCtrl::BuffersetCreateEditCtrl(QObject* parent) : QObject(parent) {}

void BuffersetCreateEditCtrl::setBuffersetName(const QString& name) {
    if (m_buffersetName == name) return;
    m_buffersetName = name;
    emit buffersetNameChanged();
}

void BuffersetCreateEditCtrl::setBuffersetVersion(const QString& version) {
    if (m_buffersetVersion == version) return;
    m_buffersetVersion = version;
    emit buffersetVersionChanged();
}

void BuffersetCreateEditCtrl::bufferSelected(const QString& bufferUuid, const QString& bufferDefaultPhVal,
                                             const QString& bufferDefaultTempVal, bool remove) {
    phcal::PhBufferPoint point;
    point.set_phvalue(buffer_text::number(bufferDefaultPhVal));
    point.set_tempincelsius(buffer_text::number(bufferDefaultTempVal));
    if (bufferUuid.isEmpty()) return;
    const std::string uuid = bufferUuid.toStdString();
    const auto found = std::find_if(selected.begin(), selected.end(),
                                    [&](const SelectedBuffer& entry) { return entry.versionUuid == uuid; });
    // The version identifier alone decides what is already selected. Selecting a buffer again
    // therefore keeps the reference point of the first time, and removing one that is not selected
    // does nothing.
    if (remove) {
        if (found != selected.end()) selected.erase(found);
    } else if (found == selected.end()) {
        selected.push_back({uuid, point});
    }
}

void BuffersetCreateEditCtrl::clearSelection() {
    m_buffersetName.clear();
    m_buffersetVersion = QStringLiteral("-");
    selected.clear();
    loadedSelection.clear();
}

bool BuffersetCreateEditCtrl::isBufferSelected(const QString& bufferUuid) const {
    const std::string uuid = bufferUuid.toStdString();
    return std::any_of(selected.begin(), selected.end(),
                       [&](const SelectedBuffer& entry) { return entry.versionUuid == uuid; });
}

void BuffersetCreateEditCtrl::loadBufferset(BuffersetAdapter* bufferset) {
    if (!bufferset) return;
    m_buffersetName = loadedName = bufferset->buffersetName();
    m_buffersetVersion = bufferset->version();
    selected.clear();
    loadedSelection.clear();
    BufferListModel* members = bufferset->buffers();
    for (int i = 0; i < members->rowCount(); ++i) {
        const auto member = members->bufferAt(i);
        phcal::PhBufferPoint point;
        point.set_phvalue(buffer_text::number(member->defaultValue()));
        point.set_tempincelsius(buffer_text::number(member->defaultTemp()));
        const std::string uuid = member->uuidVersion().toStdString();
        selected.push_back({uuid, point});
        loadedSelection.push_back(uuid);
    }
}

bool BuffersetCreateEditCtrl::hasChanges() const {
    // The sizes must be compared first, because the loop only looks for loaded buffers that have
    // gone: with A and B loaded and A, B and C selected it would find nothing. Order does not
    // count, so B and A equal A and B, while A and C differ because B is missing.
    if (m_buffersetName != loadedName || selected.size() != loadedSelection.size()) return true;
    for (const auto& uuid : loadedSelection) {
        if (!isBufferSelected(QString::fromStdString(uuid))) return true;
    }
    return false;
}

BuffersetCreateEditCtrl::BuffersetCheckState BuffersetCreateEditCtrl::checkBufferPairs() const {
    for (std::size_t p = 0; p < selected.size(); ++p) {
        for (std::size_t q = 0; q < selected.size(); ++q) {
            if (p == q) continue;
            const auto& a = selected[p].point;
            const auto& b = selected[q].point;
            // The first failing pair decides the state, and within a pair the pH distance comes
            // before the temperature. At 25 °C, pH 4 and 7 are 3 apart and pass, while 7 and 8.5
            // are only 1.5 apart and fail.
            if (std::fabs(a.phvalue() - b.phvalue()) < 2.0) return BUFFERSET_NO_MIN_DIFF;
            // Written as a negated equality, and NaN equals nothing, so a NaN temperature is
            // refused here even when both are NaN.
            if (!(a.tempincelsius() == b.tempincelsius())) return BUFFERSET_BAFFERS_INVALID_TREF;
        }
    }
    return BUFFERSET_CHECK_OK;
}

void BuffersetCreateEditCtrl::applyClicked(const QString& buffersetName, const QString& buffersetUuid,
                                           const QString& version, bool create) {
    if (!hasChanges()) {
        emit checkState(BUFFERSET_NO_CHANGES);
        return;
    }
    if (buffersetName.isEmpty()) {
        emit checkState(BUFFERSET_INVALID_NAME);
        return;
    }
    // This has to come before the pair check, which finds no pair among zero or one buffers and
    // would report them as fine.
    if (selected.size() < 2 || selected.size() > 7) {
        emit checkState(BUFFERSET_INVALID_NO_OF_BUFFERS);
        return;
    }
    if (const BuffersetCheckState pairs = checkBufferPairs(); pairs != BUFFERSET_CHECK_OK) {
        emit checkState(pairs);
        return;
    }
    phcal::PhBufferset message;
    message.mutable_header()->set_name(buffersetName.toStdString());
    // The backend stores the flag as sent: a set sent inactive would be stored as deleted.
    message.set_active(true);
    for (const auto& entry : selected) {
        auto* pair = message.add_bufferuuids();
        pair->set_itemuuid(entry.versionUuid);
        pair->set_versionuuid(entry.versionUuid);
    }
    if (create) {
        emit createNewBufferset(message);
        return;
    }
    // Only an edit carries the set's identifier and version; a create message has returned above
    // without them.
    message.mutable_header()->set_itemuuid(buffersetUuid.toStdString());
    message.mutable_header()->set_version(version.toStdString());
    emit editBufferset(message);
}

void BuffersetCreateEditCtrl::reportCheckState(BuffersetCheckState state) {
    // The signal goes out before the clearing, so a directly connected receiver can still read the
    // name and selection.
    emit checkState(state);
    clearSelection();
}
