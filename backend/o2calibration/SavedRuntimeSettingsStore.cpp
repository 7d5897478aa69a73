/*
 * Keeps one record per sensor as a JSON file named after the hex form of the sensor id, and beside
 * that folder the fates of records that were settled or set aside. save replaces a file only with
 * text that reads back as the same record; load tells a missing record from a damaged one and from
 * an entry that is no file. One mutex guards the files and the maps in memory, while a claim per
 * sensor lets a caller keep a sensor to itself over several calls. With an empty directory nothing
 * is read or written.
 */
#include "SavedRuntimeSettingsStore.h"

#include "logging/Logger.h"
#include "sensors/SensorConversions.h"
#include "utils/AppPaths.h"
#include "utils/BoundedJson.h"
#include "utils/ProtoJsonReader.h"
#include "utils/DurableFile.h"

#include "dto/RuntimeRecords.h"

#include <google/protobuf/util/json_util.h>
#include <google/protobuf/util/field_comparator.h>
#include <google/protobuf/util/message_differencer.h>

#include <QByteArray>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvane::o2cal {

namespace dto = tessaro::vex::dto;
namespace vex = core::lib::measurement::vex;

namespace {

// sensors() finds records by this suffix and cuts it off to get the hex name, so a different one
// would leave the records already on disk unlisted.
constexpr const char* kSuffix = ".json";
constexpr const char* kSetAsideSuffix = ".set-aside";
constexpr std::size_t kMaxRecordBytes = 256 * 1024;
constexpr const char* kNotAFile = "an entry that is no regular file stands where its record belongs";

}  // namespace

// fates is built from dir, not from the moved-from parameter, so dir has to be declared before it
// in the class. Its folder stands beside the records: "x/oxygen-restore" gives
// "x/oxygen-restore-settled".
SavedRuntimeSettingsStore::SavedRuntimeSettingsStore(std::string directory)
    : dir(std::move(directory)),
      fates(dir.empty() ? std::string() : dir + "-settled", proto::korvane::ds::calibration::kLyr) {}

std::string SavedRuntimeSettingsStore::defaultDirectory() {
    return QDir::cleanPath(AppPaths::getAppDataDir() + "/calibration/oxygen-restore").toStdString();
}

// An id "A/1" gives "412f31.json": the slash becomes 2f and cannot lead into another folder.
std::string SavedRuntimeSettingsStore::pathOf(const std::string& sensorId) const {
    // The id comes from a request: its hex form is always a plain file name.
    return dir + "/" + QByteArray::fromStdString(sensorId).toHex().toStdString() + kSuffix;
}

// Returns an empty text when the record cannot be printed or does not survive the way back; as
// fromText insists on settings, a record without them gives an empty text too.
std::string SavedRuntimeSettingsStore::toText(const KeptO2Calibration& record) {
    google::protobuf::util::JsonPrintOptions options;
    options.add_whitespace = true;
    options.always_print_primitive_fields = true;
    options.preserve_proto_field_names = true;
    std::string text;
    if (!google::protobuf::util::MessageToJsonString(record, &text, options).ok()) return "";
    // The printer drops bytes that are no UTF-8 (a cap name) without a word: a text that does
    // not read back as the record is none.
    KeptO2Calibration back;
    std::string why;
    google::protobuf::util::DefaultFieldComparator comparator;
    // NaN is unequal to itself: without this a record holding one would fail the comparison below
    // and could not be saved.
    comparator.set_treat_nan_as_equal(true);
    google::protobuf::util::MessageDifferencer differ;
    differ.set_field_comparator(&comparator);
    if (!fromText(text, back, why) || !differ.Compare(back, record)) return "";
    return text;
}

bool SavedRuntimeSettingsStore::fromText(const std::string& text, KeptO2Calibration& record, std::string& why) {
    const utils::ProtoJsonRead parsed = utils::readProtoJson(text, record);
    if (parsed) {
        // Well-formed JSON is not enough: "{}" parses, but is refused as "no settings".
        if (record.has_settings()) return true;
        why = "no settings";
        return false;
    }
    // An earlier release kept the sensor's own settings record alone, as strict JSON in UTF-8 too
    // (its reader takes bytes that are no UTF-8).
    dto::LyrRuntimeSettingsDto settings;
    std::string earlier;
    // The search for the key keeps other damaged text away from the earlier reader, and the
    // nesting is checked before that reader parses anything.
    if (text.find("\"payloadType\"") != std::string::npos && utils::jsonNestingWithinLimit(text) &&
        dto::LyrRuntimeSettingsDto::fromJsonString(settings, text, &earlier)) {
        // The failed first read may have filled part of the record.
        record.Clear();
        *record.mutable_settings() = vex::toLyrSensorRuntimeSettings(settings);
        return true;
    }
    // The reason passed on is that of the current format; the earlier reader's own message is
    // dropped.
    why = parsed.why;
    return false;
}

// Returns an empty string on success, and also when the store has no directory; otherwise the
// reason in words. The in-memory note of an unanswered write changes only after the file is
// written.
std::string SavedRuntimeSettingsStore::save(const std::string& sensorId, const KeptO2Calibration& record) {
    if (dir.empty()) return "";
    if (!record.has_settings()) return "a record without settings";
    std::lock_guard<std::mutex> guard(mutex);
    if (!QDir().mkpath(QString::fromStdString(dir))) {
        logging::logError() << "SavedRuntimeSettingsStore: cannot create " << dir;
        return "its folder cannot be created";
    }
    const std::string path = pathOf(sensorId);
    struct stat there {};
    // lstat does not follow links, so a symbolic link is refused like a folder or a FIFO. A path
    // where nothing stands yet passes.
    if (::lstat(path.c_str(), &there) == 0 && !S_ISREG(there.st_mode)) {
        logging::logError() << "SavedRuntimeSettingsStore: " << path << " is no regular file";
        return kNotAFile;
    }
    // Made before the file is touched: a record that cannot be turned into text leaves the earlier
    // one in place.
    const std::string text = toText(record);
    if (text.empty()) return "a record that cannot be written as text (a cap name that is no UTF-8)";
    std::string reason;
    // Readable and writable by the owner only. The full message goes to the log, the shorter
    // reason to the caller.
    if (const std::string failed = utils::writeFileDurably(path, text, 0600, &reason); !failed.empty()) {
        logging::logError() << "SavedRuntimeSettingsStore: " << failed;
        return "its record cannot be written (" + reason + ")";
    }
    // The time is taken when the mark changes, not at each save: saving the same mark again keeps
    // the first time. A sensor not yet in the map starts with an empty mark, which differs from
    // the one saved, so its time is taken now.
    if (record.unanswered_write_at().empty()) {
        unansweredHere.erase(sensorId);
    } else if (auto& noted = unansweredHere[sensorId]; noted.first != record.unanswered_write_at()) {
        noted = {record.unanswered_write_at(), std::chrono::steady_clock::now()};
    }
    return "";
}

std::chrono::steady_clock::time_point SavedRuntimeSettingsStore::unansweredWriteBy(const std::string& sensorId) const {
    std::lock_guard<std::mutex> guard(mutex);
    const auto noted = unansweredHere.find(sensorId);
    // A mark that came from a file and was not saved through this object has no entry here;
    // madeSteady stands in for its time.
    return noted != unansweredHere.end() ? noted->second.second : madeSteady;
}

// No directory and no file both return the default Loaded; the other outcomes set found, and
// failures also why (short) and detail (for the log).
SavedRuntimeSettingsStore::Loaded SavedRuntimeSettingsStore::load(const std::string& sensorId) const {
    Loaded loaded;
    if (dir.empty()) return loaded;
    std::lock_guard<std::mutex> guard(mutex);
    const std::string path = pathOf(sensorId);
    // Not blocking: a FIFO at the path must not hold the caller.
    const utils::RecordFileRead read = utils::readRecordFile(path, kMaxRecordBytes);
    using Read = utils::RecordFileRead::Found;
    if (read.found == Read::kNothing) return loaded;
    if (read.found != Read::kRead) {
        loaded.found = read.found == Read::kNotAFile ? Found::NotAFile : Found::Unreadable;
        loaded.why = loaded.found == Found::NotAFile ? kNotAFile : "its record cannot be read";
        loaded.detail = read.why;
    } else if (std::string why; !fromText(read.bytes, loaded.record, why)) {
        loaded.found = Found::Unreadable;
        loaded.why = "its record is damaged";
        loaded.detail = path + ": " + why;
    } else {
        loaded.found = Found::Record;
    }
    // Once per record that does not read, not at every look.
    struct stat there {};
    ::lstat(path.c_str(), &there);
    // Time and size are part of the key, so a damaged record that is replaced by another damaged
    // one is logged again. If lstat fails, the zeroed struct still gives a usable key.
    const std::string seen = loaded.detail + "@" + std::to_string(there.st_mtim.tv_sec) + "." +
                             std::to_string(there.st_mtim.tv_nsec) + ":" + std::to_string(there.st_size);
    // The insert runs only for records that do not read, so good ones never add to the set.
    if (loaded.found != Found::Record && reported.insert(seen).second) {
        logging::logError() << "SavedRuntimeSettingsStore: " << loaded.detail;
    }
    return loaded;
}

void SavedRuntimeSettingsStore::remove(const std::string& sensorId) {
    if (dir.empty()) return;
    std::lock_guard<std::mutex> guard(mutex);
    unansweredHere.erase(sensorId);
    const std::string path = pathOf(sensorId);
    // The folder is synced after a real unlink so that the removal itself lasts through a power
    // cut. With no file there, only the noted write is forgotten.
    if (::unlink(path.c_str()) == 0) utils::syncDirectory(dir);
}

// An empty unreadable means the record does read: it gets its second name but no fate. An empty
// return means done or nothing to keep, any other text is the reason for the failure.
std::string SavedRuntimeSettingsStore::keepAside(const std::string& sensorId, const std::string& unreadable) {
    if (dir.empty()) return "";
    sensor::KeptResultFates::Fate fate;
    {
        std::lock_guard<std::mutex> guard(mutex);
        const std::string path = pathOf(sensorId);
        struct stat there {};
        if (::lstat(path.c_str(), &there) != 0 || !S_ISREG(there.st_mode)) return "";
        // A second name of the same file: the record stays in place until the caller replaces it.
        std::string why;
        const std::string aside = utils::setAsideFile(path, kSetAsideSuffix, &why, utils::SetAside::kLink);
        if (aside.empty()) {
            logging::logError() << "SavedRuntimeSettingsStore: " << why;
            return "its record cannot be set aside";
        }
        const std::string asideName = QFileInfo(QString::fromStdString(aside)).fileName().toStdString();
        // Told once: a set-aside cut before the record was replaced keeps its name and its fate.
        if (unreadable.empty() || fates.holdsSetAside(asideName)) return "";
        // Built under the lock but recorded after its release, so the store's mutex is not held
        // while the fate is written.
        fate = sensor::KeptResultFates::setAsideFate(sensorId, asideName, keptAt(sensorId), unreadable);
    }
    return fates.record(fate) ? "" : "what became of the record set aside could not be recorded";
}

// The store's mutex covers only the lookup. The claim itself is locked by the caller afterwards,
// so waiting for one sensor blocks neither other sensors nor calls such as load.
std::shared_ptr<std::mutex> SavedRuntimeSettingsStore::claimOf(const std::string& sensorId) const {
    std::lock_guard<std::mutex> guard(mutex);
    auto& entry = claims[sensorId];
    if (!entry) entry = std::make_shared<std::mutex>();
    return entry;
}

// Claims live as long as the store.
std::unique_lock<std::mutex> SavedRuntimeSettingsStore::claim(const std::string& sensorId) const {
    // Waits until the claim is free. A thread that already holds this sensor's claim must not call
    // it, as std::mutex is not recursive. The lock does not own the mutex, so it must not outlive
    // the store.
    return std::unique_lock<std::mutex>(*claimOf(sensorId));
}

// Returns at once; the caller has to check owns_lock() before relying on the claim.
std::unique_lock<std::mutex> SavedRuntimeSettingsStore::tryClaim(const std::string& sensorId) const {
    return std::unique_lock<std::mutex>(*claimOf(sensorId), std::try_to_lock);
}

// Notices are held in memory only and joined by line breaks: "a" and then "b" are taken as two
// lines of one text.
void SavedRuntimeSettingsStore::addNotice(const std::string& sensorId, const std::string& notice) {
    if (notice.empty()) return;
    std::lock_guard<std::mutex> guard(mutex);
    std::string& kept = notices[sensorId];
    kept += (kept.empty() ? "" : "\n") + notice;
}

std::string SavedRuntimeSettingsStore::takeNotices(const std::string& sensorId) {
    std::lock_guard<std::mutex> guard(mutex);
    const auto found = notices.find(sensorId);
    if (found == notices.end()) return "";
    std::string taken = std::move(found->second);
    // Erased with the taking, so a notice is handed out once.
    notices.erase(found);
    return taken;
}

std::vector<std::string> SavedRuntimeSettingsStore::sensors() const {
    std::vector<std::string> ids;
    if (dir.empty()) return ids;
    std::lock_guard<std::mutex> guard(mutex);
    const QStringList names =
        QDir(QString::fromStdString(dir)).entryList({QString("*") + kSuffix}, QDir::Files | QDir::NoSymLinks);
    for (const QString& name : names) {
        const QByteArray hex = name.left(name.size() - static_cast<int>(std::strlen(kSuffix))).toLatin1();
        const QByteArray id = QByteArray::fromHex(hex);
        // fromHex skips characters that are no hex digits: "zz41" would become the id "A". Turning
        // the id back gives "41", which differs from the name, so such a stray file is passed
        // over.
        if (!id.isEmpty() && id.toHex() == hex.toLower()) ids.push_back(id.toStdString());
    }
    return ids;
}

void SavedRuntimeSettingsStore::removeStaleTemporaries() const {
    if (dir.empty()) return;
    utils::DurableFile::removeStaleTemporaries(dir, made);
    utils::DurableFile::removeStaleTemporaries(fates.directory(), made);
}

// Takes no lock: its callers already hold the mutex, and locking it again here would deadlock.
std::string SavedRuntimeSettingsStore::keptAt(const std::string& sensorId) const {
    return sensor::KeptResultFates::keptAtOf(pathOf(sensorId));
}

// Without a directory there is nothing to record, which counts as success. The keep mark is taken
// from the record's path, so this has to run before another record replaces the one being settled.
bool SavedRuntimeSettingsStore::recordFate(const proto::korvane::ds::calibration::CalibrationResult& result,
                                           sensor::KeptResultFates::Fate::Fate fate, bool elsewhereInForce) {
    if (dir.empty()) return true;
    std::string at;
    {
        std::lock_guard<std::mutex> guard(mutex);
        at = keptAt(result.device_id());
    }
    return fates.record(sensor::KeptResultFates::settledFate(result, fate, elsewhereInForce, std::move(at)));
}

// sensors() and load() lock the mutex themselves, so it cannot be held around the loop. A record
// removed between the two calls is no longer found by load and is skipped.
void SavedRuntimeSettingsStore::answerFates(const sensor::KeptResultFates::Request& request,
                                            sensor::KeptResultFates::Response& response) const {
    std::set<sensor::KeptResultFates::ResultKey> keptAgain;
    if (!request.unacknowledged_set_aside_only()) {
        for (const std::string& id : sensors()) {
            const Loaded kept = load(id);
            if (kept.found != Found::Record || !kept.record.has_result()) continue;
            const std::string& item = kept.record.result().header().itemuuid();
            std::string at;
            {
                std::lock_guard<std::mutex> guard(mutex);
                at = keptAt(id);
            }
            // One whose fate is written is settled, also before the record is gone (a cut
            // between); a fate of an earlier keep is not this one's: the result kept again is
            // answered by its own.
            if (fates.holdsSettled(id, item, at)) continue;
            // Entered before the request's filter is applied, so that fates.answer learns of the
            // kept result even when its fate was not asked for.
            keptAgain.insert({id, item});
            sensor::KeptResultFates::Fate fate = fates.keptFate(id, item, std::move(at));
            if (sensor::KeptResultFates::asked(request, fate)) *response.add_fates() = std::move(fate);
        }
    }
    fates.answer(request, response, keptAgain);
}

}  // namespace korvane::o2cal
