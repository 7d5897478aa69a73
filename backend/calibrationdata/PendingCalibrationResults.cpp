/*
 * Keeps one calibration kind's results on disk, a serialized file each, until it is known what
 * became of them. keep writes a record and reads it back, records and load give the kept ones to
 * whoever settles them, and settle writes the fate before it removes the record. What does not
 * read is renamed by setAside and gets a fate of its own, and answerFates joins the results still
 * kept with the fates recorded. mutex guards the files and the maps in memory; read, keptAt and
 * setAsideFate take no lock, so their callers hold it.
 */
#include "PendingCalibrationResults.h"

#include "calibrationdata/KeptRecordNames.h"

#include "logging/Logger.h"
#include "utils/AppPaths.h"
#include "utils/DurableFile.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvane::sensor {

namespace {

constexpr const char* kSuffix = ".pb";
constexpr const char* kSetAsideSuffix = ".set-aside";
constexpr std::size_t kMaxRecordBytes = 4 * 1024 * 1024;

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// An earlier release's name: the hex form of a sensor id alone.
bool isEarlierName(const std::string& name) {
    if (!endsWith(name, kSuffix) || name.size() <= std::strlen(kSuffix)) return false;
    return !idOfHex(name.substr(0, name.size() - std::strlen(kSuffix))).empty();
}

// Moves an entry that is no regular file (a folder, a FIFO, a link) aside as setAsideFile does
// a file, without opening or following it.
std::string moveEntryAside(const std::string& path, std::string& why) {
    constexpr int kMostTries = 1000;
    // The names tried are "x.pb.set-aside", "x.pb.set-aside.2" and so on to ".1000".
    // RENAME_NOREPLACE refuses a name in use in the same step as the rename, so nothing set aside
    // earlier is overwritten. Any error but EEXIST ends the search, as another number would not
    // cure it.
    for (int n = 1; n <= kMostTries; ++n) {
        const std::string aside = path + kSetAsideSuffix + (n == 1 ? std::string() : "." + std::to_string(n));
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
            utils::syncDirectory(QFileInfo(QString::fromStdString(path)).path().toStdString());
            return aside;
        }
        if (errno != EEXIST) {
            why = "cannot set " + path + " aside: " + std::strerror(errno);
            return "";
        }
    }
    why = "cannot set " + path + " aside: too many set aside";
    return "";
}

bool isRegularFile(const std::string& path) {
    // lstat looks at a link itself, so a link to a regular file does not count as one. Where
    // nothing is there the answer is false too.
    struct stat there {};
    return ::lstat(path.c_str(), &there) == 0 && S_ISREG(there.st_mode);
}

}  // namespace

// The fates lie in a folder beside this one ("/a/kept" gives "/a/kept-settled"), so listing the
// records never meets them. They are built from the member dir, the parameter having been moved
// from, so dir must be declared before fates. An empty directory turns keeping off: keep and
// settle then return true without writing.
PendingCalibrationResults::PendingCalibrationResults(std::string directory, CalibrationType kind)
    : dir(std::move(directory)),
      kind(kind),
      prefix(proto::korvane::ds::calibration::CalibrationType_Name(kind) + "-"),
      fates(dir.empty() ? std::string() : dir + "-settled", kind) {}

std::string PendingCalibrationResults::defaultDirectory() {
    return QDir::cleanPath(AppPaths::getAppDataDir() + "/calibration/pending-results").toStdString();
}

// The item's id gives each run's result a file of its own on the same sensor, while keeping the
// same result again replaces its record.
std::string PendingCalibrationResults::nameOf(const std::string& sensorId, const std::string& itemUuid) const {
    // The ids come from requests: their hex forms always make a plain file name.
    return prefix + hexOf(sensorId) + "-" + hexOf(itemUuid) + kSuffix;
}

std::string PendingCalibrationResults::earlierNameOf(const std::string& sensorId) const {
    return hexOf(sensorId) + kSuffix;
}

bool PendingCalibrationResults::keep(const CalibrationResult& result, std::string* why) {
    if (dir.empty()) return true;
    const auto refused = [why](const std::string& reason) {
        if (why) *why = reason;
        return false;
    };
    std::string bytes;
    // These fields make up the record's name or are checked by read, so a result without them
    // could not be found again as this kind's.
    if (result.calib_type() != kind || result.device_id().empty() || result.header().itemuuid().empty() ||
        !result.SerializeToString(&bytes)) {
        logging::logError() << "PendingCalibrationResults: a result without its kind, sensor or item is not kept.";
        return refused("a result without its kind, sensor or item");
    }
    std::lock_guard<std::mutex> guard(mutex);
    if (!QDir().mkpath(QString::fromStdString(dir))) {
        logging::logError() << "PendingCalibrationResults: cannot create " << dir;
        return refused("its folder cannot be created");
    }
    const std::string name = nameOf(result.device_id(), result.header().itemuuid());
    std::string reason;
    if (const std::string failed = utils::writeFileDurably(dir + "/" + name, bytes, 0600, &reason); !failed.empty()) {
        logging::logError() << "PendingCalibrationResults: " << failed;
        return refused(reason);
    }
    // Kept only once it reads back as what the settle will find.
    const Loaded back = read(name);
    // Compared as bytes: a field that is not a number never equals itself.
    if (back.found != Found::kRecord || back.result.SerializeAsString() != bytes) {
        // Removed so that no later pass settles a damaged record. The time of an earlier keep
        // under this name goes with it.
        logging::logError() << "PendingCalibrationResults: " << name << " does not read back as written.";
        ::unlink((dir + "/" + name).c_str());
        keptHere.erase(name);
        return refused("it does not read back as written");
    }
    // The steady clock is used because a change of the wall clock must not shorten or stretch the
    // time a write is given to land.
    keptHere[name] = std::chrono::steady_clock::now();
    return true;
}

PendingCalibrationResults::Loaded PendingCalibrationResults::read(const std::string& record) const {
    Loaded loaded;
    const std::string path = dir + "/" + record;
    const utils::RecordFileRead file = utils::readRecordFile(path, kMaxRecordBytes);
    using Read = utils::RecordFileRead::Found;
    if (file.found == Read::kNothing) return loaded;
    if (file.found != Read::kRead) {
        loaded.found = Found::kUnreadable;
        loaded.why = file.why;
    } else if (!loaded.result.ParseFromString(file.bytes) || loaded.result.device_id().empty()) {
        loaded.found = Found::kUnreadable;
        loaded.why = path + ": no calibration result";
    } else if (loaded.result.calib_type() != kind && isEarlierName(record)) {
        // An earlier release's names are shared by every kind.
        loaded.found = Found::kOtherKind;
    } else if (loaded.result.calib_type() != kind) {
        loaded.found = Found::kUnreadable;
        loaded.why = path + ": a result of another kind";
    } else if (record != (isEarlierName(record) ? earlierNameOf(loaded.result.device_id())
                                                : nameOf(loaded.result.device_id(), loaded.result.header().itemuuid()))) {
        // The name is rebuilt from the ids inside and must match. remove finds a record by those
        // ids, so one under another name would be settled without ever being removed.
        loaded.found = Found::kUnreadable;
        loaded.why = path + ": a result of another sensor or run";
    } else {
        loaded.found = Found::kRecord;
    }
    // A failed parse can leave some fields set; callers get an empty result with anything but
    // kRecord.
    if (loaded.found != Found::kRecord) loaded.result.Clear();
    return loaded;
}

PendingCalibrationResults::Loaded PendingCalibrationResults::load(const std::string& record) const {
    if (dir.empty()) return {};
    std::lock_guard<std::mutex> guard(mutex);
    Loaded loaded = read(record);
    if (loaded.found != Found::kRecord) return loaded;
    loaded.keptAt = keptAt(record);
    const auto here = keptHere.find(record);
    // Steady times do not outlast a restart, so a record not kept through this object has none in
    // keptHere and takes madeSteady, from which its landing time is then counted.
    loaded.keptBy = here != keptHere.end() ? here->second : madeSteady;
    return loaded;
}

void PendingCalibrationResults::remove(const std::string& sensorId, const std::string& itemUuid) {
    if (dir.empty()) return;
    std::lock_guard<std::mutex> guard(mutex);
    const std::string name = nameOf(sensorId, itemUuid);
    keptHere.erase(name);
    bool removed = ::unlink((dir + "/" + name).c_str()) == 0;
    // The earlier name carries the sensor alone and may hold another run's result, so it is read
    // and its item compared before it is deleted.
    const std::string earlier = earlierNameOf(sensorId);
    const Loaded kept = read(earlier);
    if (kept.found == Found::kRecord && kept.result.header().itemuuid() == itemUuid) {
        // unlink stands first so that it runs even when removed is already true.
        removed = ::unlink((dir + "/" + earlier).c_str()) == 0 || removed;
    }
    if (removed) utils::syncDirectory(dir);
}

// The keep time is read first because it goes with the record. The fate is written before the
// removal: a cut between the two leaves both, and the next settle finishes the work, whereas the
// other order could lose the answer. The lock is released in between because remove takes it
// itself.
bool PendingCalibrationResults::settle(const CalibrationResult& result, KeptResultFates::Fate::Fate fate,
                                       bool elsewhereInForce) {
    if (dir.empty()) return true;
    std::string at;
    {
        std::lock_guard<std::mutex> guard(mutex);
        at = keptAt(nameOf(result.device_id(), result.header().itemuuid()));
        if (at.empty()) at = keptAt(earlierNameOf(result.device_id()));
    }
    if (!fates.record(KeptResultFates::settledFate(result, fate, elsewhereInForce, std::move(at)))) return false;
    remove(result.device_id(), result.header().itemuuid());
    return true;
}

std::string PendingCalibrationResults::keptAt(const std::string& record) const {
    return KeptResultFates::keptAtOf(dir + "/" + record);
}

// With the prefix "k-", "k-4131-62.pb" becomes "4131-62" and then "4131", which is decoded; the
// earlier form "4131.pb" goes straight to "4131". A name without the suffix, or with the prefix
// but no second dash, gives an empty id.
std::string PendingCalibrationResults::sensorOfName(const std::string& record) const {
    if (!endsWith(record, kSuffix)) return {};
    std::string hex = record.substr(0, record.size() - std::strlen(kSuffix));
    if (hex.rfind(prefix, 0) == 0) {
        hex = hex.substr(prefix.size());
        const std::size_t dash = hex.find('-');
        if (dash == std::string::npos) return {};
        hex = hex.substr(0, dash);
    }
    return idOfHex(hex);
}

std::string PendingCalibrationResults::setAside(const std::string& record, const std::string& why) {
    if (dir.empty()) return "";
    std::lock_guard<std::mutex> guard(mutex);
    const std::string path = dir + "/" + record;
    std::string failed;
    const std::string aside =
        isRegularFile(path) ? utils::setAsideFile(path, kSetAsideSuffix, &failed) : moveEntryAside(path, failed);
    if (aside.empty()) {
        // Each pass tries such a record again without a pause, so the error is logged for the
        // first failure only, until a success clears the name from notSetAside.
        if (notSetAside.insert(record).second) {
            logging::logError() << "PendingCalibrationResults: a kept calibration result does not read (" << why
                                << "), and it cannot be set aside: " << failed;
        }
        return aside;
    }
    notSetAside.erase(record);
    logging::logError() << "PendingCalibrationResults: a kept calibration result does not read (" << why
                        << "); it is set aside as " << aside << ".";
    const std::string asideName = QFileInfo(QString::fromStdString(aside)).fileName().toStdString();
    if (!fates.holdsSetAside(asideName) && !fates.record(setAsideFate(record, asideName, why))) {
        logging::logError() << "PendingCalibrationResults: " << aside
                            << " is set aside; the user is told of it once its fate can be written.";
    }
    return aside;
}

void PendingCalibrationResults::removeStaleTemporaries() const {
    if (dir.empty()) return;
    utils::DurableFile::removeStaleTemporaries(dir, made);
    utils::DurableFile::removeStaleTemporaries(fates.directory(), made);
}

KeptResultFates::Fate PendingCalibrationResults::setAsideFate(const std::string& record, const std::string& aside,
                                                              const std::string& why) const {
    // The sensor is told by the record's former name, but the time is read under the new one,
    // since the file has been renamed by now.
    return KeptResultFates::setAsideFate(sensorOfName(record), aside, keptAt(aside), why);
}

void PendingCalibrationResults::recordUntoldSetAside() {
    if (dir.empty()) return;
    QStringList entries;
    {
        std::lock_guard<std::mutex> guard(mutex);
        entries = QDir(QString::fromStdString(dir))
                      .entryList({QString::fromStdString(prefix) + "*" + kSuffix + kSetAsideSuffix + "*"},
                                 QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    // The lock is taken for each entry, and covers both the question and the write. Otherwise an
    // entry setAside has just renamed could get the general reason below before setAside writes
    // the real one. A fate that fails to be written is tried again at the next call.
    for (const QString& entry : entries) {
        // From "a-1-2.pb.set-aside.2" the search gives 5, and 3 more for ".pb" keep "a-1-2.pb".
        const std::string aside = entry.toStdString();
        // "<record>.set-aside", then ".set-aside.2", …
        const std::string record = aside.substr(0, aside.find(std::string(kSuffix) + kSetAsideSuffix) + std::strlen(kSuffix));
        // Under the lock setAside writes its own fate in.
        std::lock_guard<std::mutex> guard(mutex);
        if (!fates.holdsSetAside(aside)) fates.record(setAsideFate(record, aside, "set aside before its fate was written"));
    }
}

void PendingCalibrationResults::answerFates(const KeptResultFates::Request& request,
                                            KeptResultFates::Response& response) const {
    std::set<KeptResultFates::ResultKey> keptAgain;
    if (!request.unacknowledged_set_aside_only()) {
        // records and load each take the lock, so it must not be held here. A record settled
        // between the two no longer loads and is answered from its fate below.
        for (const std::string& record : records()) {
            const Loaded kept = load(record);
            if (kept.found != Found::kRecord) continue;
            const std::string& sensorId = kept.result.device_id();
            const std::string& item = kept.result.header().itemuuid();
            // One whose fate is written is settled, also before the record is gone (a cut
            // between); a fate of an earlier keep is not this one's: the result kept again is
            // answered by its own.
            if (fates.holdsSettled(sensorId, item, kept.keptAt)) continue;
            // Noted even when the request does not ask for this one, so that the fate of an
            // earlier keep is not given as the present answer.
            keptAgain.insert({sensorId, item});
            KeptResultFates::Fate fate = fates.keptFate(sensorId, item, kept.keptAt);
            if (KeptResultFates::asked(request, fate)) *response.add_fates() = std::move(fate);
        }
    }
    fates.answer(request, response, keptAgain);
    response.mutable_status()->set_successfull(true);
}

void PendingCalibrationResults::acknowledge(const proto::korvane::ds::calibration::KeptResultFateAcknowledgement& request,
                                            proto::korvane::ds::status::RequestStatus& response) {
    // An unknown name and a mark that could not be written both give false, hence one text for the
    // two.
    const bool done = fates.acknowledge(request.record());
    response.set_successfull(done);
    if (!done) response.mutable_error()->set_text("No kept result set aside under that name could be marked as told.");
}

std::vector<std::string> PendingCalibrationResults::records() const {
    std::vector<std::string> names;
    if (dir.empty()) return names;
    std::lock_guard<std::mutex> guard(mutex);
    // Every entry of a fitting name, whatever it is: one that is no regular file reads as such.
    const QStringList entries =
        QDir(QString::fromStdString(dir)).entryList({QString("*") + kSuffix}, QDir::AllEntries | QDir::System | QDir::Hidden);
    for (const QString& entry : entries) {
        const std::string name = entry.toStdString();
        // Names set aside no longer end in ".pb" and are not listed. An earlier name does not tell
        // its kind, so it is listed here and read sorts it out by its content.
        if (name.rfind(prefix, 0) == 0 || isEarlierName(name)) names.push_back(name);
    }
    return names;
}

}  // namespace korvane::sensor
