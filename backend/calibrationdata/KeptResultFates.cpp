/*
 * Keeps one small file per fate of a kept calibration result, so that what became of it can still
 * be told later. The fate builders fill in a message, record completes it, writes it durably and
 * prunes old ones, and answer reads the files back, filtered by the request. Files are found again
 * by name, which nameOf derives from the fate's ids, so lookups build a key fate and name it the
 * same way. One mutex covers the file access of the recording, asking and acknowledging calls. An
 * empty directory turns keeping off.
 */
#include "KeptResultFates.h"
#include "utils/DateTimeUtils.h"

#include "calibrationdata/KeptRecordNames.h"

#include "logging/Logger.h"
#include "utils/DurableFile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <unistd.h>

namespace korvane::sensor {

namespace {

constexpr const char* kSuffix = ".fate";
constexpr const char* kAsideTag = "aside-";
constexpr std::size_t kMaxRecordBytes = 64 * 1024;

QDateTime timeOf(const std::string& iso) { return korvane::utils::storedTimeInstant(QString::fromStdString(iso)); }

std::string textOf(const QDateTime& time) { return time.toUTC().toString(Qt::ISODateWithMs).toStdString(); }

}  // namespace

// The hyphen ends the kind's name in the prefix. Protobuf enum names cannot contain one, so the
// file pattern of one kind does not match files of a kind whose name merely starts the same.
KeptResultFates::KeptResultFates(std::string directory, CalibrationType kind)
    : dir(std::move(directory)),
      kind(kind),
      prefix(proto::korvane::ds::calibration::CalibrationType_Name(kind) + "-") {}

std::string KeptResultFates::now() { return textOf(QDateTime::currentDateTimeUtc()); }

// Takes the file's modification time as the time the result was kept, so rewriting that file would
// move it; empty when there is no file.
std::string KeptResultFates::keptAtOf(const std::string& path) {
    const QFileInfo info(QString::fromStdString(path));
    return info.exists() ? textOf(info.lastModified()) : std::string();
}

// Fates other than SET_ASIDE share one name per sensor and item, so a later fate replaces the
// earlier one. Sensor "A1" with item "7" gives the prefix followed by "4131-37.fate". Hex holds no
// hyphen or slash, which keeps the parts apart, and it cannot begin with "aside-", so the two
// forms never collide.
std::string KeptResultFates::nameOf(const Fate& fate) const {
    if (fate.fate() == Fate::SET_ASIDE) return prefix + kAsideTag + hexOf(fate.record()) + kSuffix;
    return prefix + hexOf(fate.sensor_id()) + "-" + hexOf(fate.item_uuid()) + kSuffix;
}

bool KeptResultFates::record(Fate fate) {
    if (dir.empty()) return true;
    fate.set_calib_type(kind);
    if (fate.settled_at().empty()) fate.set_settled_at(now());
    // Held from reading the earlier fate through writing and pruning, so that two fates for the
    // same name cannot interleave and lose the kept time.
    std::lock_guard<std::mutex> guard(mutex);
    if (!QDir().mkpath(QString::fromStdString(dir))) {
        logging::logError() << "KeptResultFates: cannot create " << dir;
        return false;
    }
    const std::string path = dir + "/" + nameOf(fate);
    // A run settled again once its kept record is gone keeps the time it was kept at.
    if (fate.kept_at().empty()) {
        Fate before;
        const utils::RecordFileRead file = utils::readRecordFile(path, kMaxRecordBytes);
        if (file.found == utils::RecordFileRead::Found::kRead && before.ParseFromString(file.bytes)) {
            fate.set_kept_at(before.kept_at());
        }
    }
    // The write reports failure as a text, which is empty on success.
    if (const std::string failed = utils::writeFileDurably(path, fate.SerializeAsString());
        !failed.empty()) {
        logging::logError() << "KeptResultFates: " << failed;
        return false;
    }
    // Runs only after the new fate is on disk, so a failed write costs no older record. What
    // pruning manages to remove does not change the answer.
    prune();
    return true;
}

// The caller must hold the mutex.
void KeptResultFates::prune() const {
    // Newest first; the oldest beyond the bound, and any past the age, go. Those of records set
    // aside stay: told or not, they are as many as the records, which are never deleted.
    const QString aside = QString::fromStdString(prefix) + kAsideTag;
    const QFileInfoList entries = QDir(QString::fromStdString(dir))
                                      .entryInfoList({QString::fromStdString(prefix) + "*" + kSuffix},
                                                     QDir::Files | QDir::Hidden, QDir::Time);
    const QDateTime oldest = QDateTime::currentDateTimeUtc().addDays(-kMaxAgeDays);
    bool removed = false;
    int kept = 0;
    for (const QFileInfo& entry : entries) {
        if (entry.fileName().startsWith(aside)) continue;
        // The count starts at zero and is compared before it rises: with a bound of 2, the entries
        // counted 0 and 1 pass and the one counted 2 goes. Set-aside records were skipped above
        // and use up none of the bound.
        if (kept++ < kMaxRecords && entry.lastModified().toUTC() >= oldest) continue;
        // The unlink stands first so that it runs for each entry; with removed on the left, the
        // first success would short-circuit the rest.
        removed = ::unlink(entry.filePath().toStdString().c_str()) == 0 || removed;
    }
    if (removed) utils::syncDirectory(dir);
}

// Goes by the file's presence alone, without reading it. With no directory the answer is true, in
// line with record, which then reports success too.
bool KeptResultFates::holdsSetAside(const std::string& setAsideRecord) const {
    if (dir.empty()) return true;
    Fate key;
    key.set_fate(Fate::SET_ASIDE);
    key.set_record(setAsideRecord);
    std::lock_guard<std::mutex> guard(mutex);
    return QFileInfo::exists(QString::fromStdString(dir + "/" + nameOf(key)));
}

bool KeptResultFates::holdsSettled(const std::string& sensorId, const std::string& itemUuid,
                                   const std::string& keptAt) const {
    if (dir.empty()) return false;
    Fate key;
    // STORED only selects the name form built from sensor and item; a NOT_TAKEN fate lies under
    // the same name and is found as well.
    key.set_fate(Fate::STORED);
    key.set_sensor_id(sensorId);
    key.set_item_uuid(itemUuid);
    std::lock_guard<std::mutex> guard(mutex);
    const utils::RecordFileRead file = utils::readRecordFile(dir + "/" + nameOf(key), kMaxRecordBytes);
    Fate fate;
    if (file.found != utils::RecordFileRead::Found::kRead || !fate.ParseFromString(file.bytes)) return false;
    // A fate that does not say when its result was kept (an earlier release's) names the one kept.
    if (fate.kept_at().empty()) return true;
    // The same item may be kept again after it was settled. A fate kept at 10:00 does not settle a
    // result kept at 10:05, so the answer is false; when keptAt does not parse, the two cannot be
    // told apart and the fate counts.
    const QDateTime kept = timeOf(keptAt);
    return !kept.isValid() || timeOf(fate.kept_at()) == kept;
}

bool KeptResultFates::asked(const Request& request, const Fate& fate) {
    if (!request.sensor_id().empty() && fate.sensor_id() != request.sensor_id()) return false;
    if (request.unacknowledged_set_aside_only() && (fate.fate() != Fate::SET_ASIDE || fate.acknowledged())) return false;
    if (request.since().empty()) return true;
    const QDateTime since = timeOf(request.since());
    // A bound that does not read limits nothing: better told twice than never. A fate whose kept
    // time is not known was kept no later than it was settled: settled before the bound, it is
    // no result of a run since then.
    if (!since.isValid()) return true;
    const QDateTime kept = timeOf(fate.kept_at());
    // The kept time decides alone when it is known: with a bound of 12:00, a result kept at 11:50
    // and settled at 12:10 is left out, while one of unknown kept time settled at 12:10 is told.
    // Both bounds are inclusive.
    if (kept.isValid()) return kept >= since;
    const QDateTime settled = timeOf(fate.settled_at());
    return !settled.isValid() || settled >= since;
}

// Leaves the kind and the settling time unset, since record fills them in. The elsewhere flag is
// dropped for a fate other than STORED.
KeptResultFates::Fate KeptResultFates::settledFate(const proto::korvane::ds::calibration::CalibrationResult& result,
                                                   Fate::Fate fate, bool elsewhereInForce, std::string keptAt) {
    Fate settled;
    settled.set_fate(fate);
    settled.set_elsewhere_in_force(fate == Fate::STORED && elsewhereInForce);
    settled.set_sensor_id(result.device_id());
    settled.set_item_uuid(result.header().itemuuid());
    settled.set_sensor_calibration_id(result.sensor_calibration_internal_id());
    settled.set_kept_at(std::move(keptAt));
    return settled;
}

// The record name must be set, as it alone identifies a set-aside fate in nameOf; no item id is
// given.
KeptResultFates::Fate KeptResultFates::setAsideFate(std::string sensorId, std::string record, std::string keptAt,
                                                   std::string why) {
    Fate fate;
    fate.set_fate(Fate::SET_ASIDE);
    fate.set_sensor_id(std::move(sensorId));
    fate.set_record(std::move(record));
    fate.set_kept_at(std::move(keptAt));
    fate.set_why(std::move(why));
    return fate;
}

// Sets the kind itself, so the fate is complete without passing through record, and has no
// settling time because nothing is settled yet.
KeptResultFates::Fate KeptResultFates::keptFate(std::string sensorId, std::string itemUuid, std::string keptAt) const {
    Fate fate;
    fate.set_fate(Fate::KEPT);
    fate.set_calib_type(kind);
    fate.set_sensor_id(std::move(sensorId));
    fate.set_item_uuid(std::move(itemUuid));
    fate.set_kept_at(std::move(keptAt));
    return fate;
}

void KeptResultFates::answer(const Request& request, Response& response, const std::set<ResultKey>& keptAgain) const {
    if (dir.empty()) return;
    std::lock_guard<std::mutex> guard(mutex);
    // The wide filter also lists directories and broken links that carry a fate's name, so they
    // are logged below instead of going unnoticed. The order is by name, not by time.
    const QStringList names = QDir(QString::fromStdString(dir))
                                  .entryList({QString::fromStdString(prefix) + "*" + kSuffix},
                                             QDir::AllEntries | QDir::System | QDir::Hidden, QDir::Name);
    for (const QString& name : names) {
        const utils::RecordFileRead file = utils::readRecordFile(dir + "/" + name.toStdString(), kMaxRecordBytes);
        Fate fate;
        if (file.found != utils::RecordFileRead::Found::kRead || !fate.ParseFromString(file.bytes) ||
            fate.calib_type() != kind) {
            logging::logWarning() << "KeptResultFates: " << name.toStdString() << " does not read; it is not told.";
            continue;
        }
        const bool settled = fate.fate() == Fate::STORED || fate.fate() == Fate::NOT_TAKEN;
        // A result that is kept again is open once more, so its earlier settled fate is held back;
        // set-aside fates are not affected.
        if (settled && keptAgain.count({fate.sensor_id(), fate.item_uuid()})) continue;
        if (asked(request, fate)) *response.add_fates() = std::move(fate);
    }
}

bool KeptResultFates::acknowledge(const std::string& setAsideRecord) {
    if (dir.empty()) return false;
    Fate key;
    key.set_fate(Fate::SET_ASIDE);
    key.set_record(setAsideRecord);
    const std::string path = dir + "/" + nameOf(key);
    std::lock_guard<std::mutex> guard(mutex);
    const utils::RecordFileRead file = utils::readRecordFile(path, kMaxRecordBytes);
    Fate fate;
    // The content must confirm the name: only a readable set-aside fate for this very record is
    // rewritten.
    if (file.found != utils::RecordFileRead::Found::kRead || !fate.ParseFromString(file.bytes) ||
        fate.fate() != Fate::SET_ASIDE || fate.record() != setAsideRecord) {
        return false;
    }
    // Acknowledging twice succeeds without another write.
    if (fate.acknowledged()) return true;
    fate.set_acknowledged(true);
    if (const std::string failed = utils::writeFileDurably(path, fate.SerializeAsString()); !failed.empty()) {
        logging::logError() << "KeptResultFates: " << failed;
        return false;
    }
    return true;
}

}  // namespace korvane::sensor
