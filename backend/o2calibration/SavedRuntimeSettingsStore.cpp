#include "SavedRuntimeSettingsStore.h"

#include "logging/Logger.h"
#include "utils/AppPaths.h"

#include "dto/RuntimeRecords.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace korvane::o2cal {

namespace dto = tessaro::vex::dto;

namespace {

constexpr const char* kSuffix = ".json";
constexpr std::size_t kMaxRecordBytes = 64 * 1024;

bool writeAll(int fd, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

void syncDirectory(const std::string& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

SavedRuntimeSettingsStore::SavedRuntimeSettingsStore(std::string directory) : dir(std::move(directory)) {}

std::string SavedRuntimeSettingsStore::defaultDirectory() {
    return QDir::cleanPath(AppPaths::getAppDataDir() + "/calibration/oxygen-restore").toStdString();
}

std::string SavedRuntimeSettingsStore::pathOf(const std::string& sensorId) const {
    // The id comes from a request: its hex form is always a plain file name.
    return dir + "/" + QByteArray::fromStdString(sensorId).toHex().toStdString() + kSuffix;
}

bool SavedRuntimeSettingsStore::save(const std::string& sensorId, const dto::LyrRuntimeSettingsDto& settings) {
    if (dir.empty()) return true;
    std::lock_guard<std::mutex> guard(mutex);
    if (!QDir().mkpath(QString::fromStdString(dir))) {
        logging::logError() << "SavedRuntimeSettingsStore: cannot create " << dir;
        return false;
    }
    const std::string path = pathOf(sensorId);
    const std::string temporary = path + ".new";
    ::unlink(temporary.c_str());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        logging::logError() << "SavedRuntimeSettingsStore: cannot create " << temporary << ": " << std::strerror(errno);
        return false;
    }
    const bool written = writeAll(fd, dto::LyrRuntimeSettingsDto::toJsonString(settings)) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temporary.c_str(), path.c_str()) != 0) {
        logging::logError() << "SavedRuntimeSettingsStore: cannot write " << path;
        ::unlink(temporary.c_str());
        return false;
    }
    syncDirectory(dir);
    return true;
}

std::optional<dto::LyrRuntimeSettingsDto> SavedRuntimeSettingsStore::load(const std::string& sensorId) const {
    if (dir.empty()) return std::nullopt;
    std::lock_guard<std::mutex> guard(mutex);
    QFile file(QString::fromStdString(pathOf(sensorId)));
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray text = file.read(kMaxRecordBytes + 1);
    dto::LyrRuntimeSettingsDto settings;
    std::string why;
    if (text.size() > static_cast<int>(kMaxRecordBytes) ||
        !dto::LyrRuntimeSettingsDto::fromJsonString(settings, text.toStdString(), &why)) {
        logging::logError() << "SavedRuntimeSettingsStore: unreadable record for " << sensorId << ": " << why;
        return std::nullopt;
    }
    return settings;
}

void SavedRuntimeSettingsStore::remove(const std::string& sensorId) {
    if (dir.empty()) return;
    std::lock_guard<std::mutex> guard(mutex);
    const std::string path = pathOf(sensorId);
    if (::unlink(path.c_str()) == 0) syncDirectory(dir);
}

std::vector<std::string> SavedRuntimeSettingsStore::sensors() const {
    std::vector<std::string> ids;
    if (dir.empty()) return ids;
    std::lock_guard<std::mutex> guard(mutex);
    const QStringList names = QDir(QString::fromStdString(dir)).entryList({QString("*") + kSuffix}, QDir::Files);
    for (const QString& name : names) {
        const QByteArray hex = name.left(name.size() - static_cast<int>(std::strlen(kSuffix))).toLatin1();
        const QByteArray id = QByteArray::fromHex(hex);
        if (!id.isEmpty() && id.toHex() == hex.toLower()) ids.push_back(id.toStdString());
    }
    return ids;
}

}  // namespace korvane::o2cal
