#include "PendingCalibrationResults.h"

#include "logging/Logger.h"
#include "utils/AppPaths.h"
#include "utils/DurableFile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace korvane::sensor {

namespace {

constexpr const char* kSuffix = ".pb";
constexpr qint64 kMaxRecordBytes = 4 * 1024 * 1024;

}  // namespace

PendingCalibrationResults::PendingCalibrationResults(std::string directory) : dir(std::move(directory)) {}

std::string PendingCalibrationResults::defaultDirectory() {
    return QDir::cleanPath(AppPaths::getAppDataDir() + "/calibration/pending-results").toStdString();
}

std::string PendingCalibrationResults::pathOf(const std::string& sensorId) const {
    // The id comes from a request: its hex form is always a plain file name.
    return dir + "/" + QByteArray::fromStdString(sensorId).toHex().toStdString() + kSuffix;
}

bool PendingCalibrationResults::keep(const CalibrationResult& result) {
    if (dir.empty()) return true;
    std::string bytes;
    if (result.device_id().empty() || !result.SerializeToString(&bytes)) return false;
    std::lock_guard<std::mutex> guard(mutex);
    if (!QDir().mkpath(QString::fromStdString(dir))) {
        logging::logError() << "PendingCalibrationResults: cannot create " << dir;
        return false;
    }
    const std::string path = pathOf(result.device_id());
    if (const std::string failed = utils::writeFileDurably(path, bytes); !failed.empty()) {
        logging::logError() << "PendingCalibrationResults: " << failed;
        return false;
    }
    return true;
}

std::optional<PendingCalibrationResults::CalibrationResult> PendingCalibrationResults::read(
    const std::string& sensorId) const {
    QFile file(QString::fromStdString(pathOf(sensorId)));
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = file.read(kMaxRecordBytes + 1);
    CalibrationResult result;
    if (bytes.size() > kMaxRecordBytes || !result.ParseFromArray(bytes.constData(), bytes.size()) ||
        result.device_id() != sensorId) {
        logging::logError() << "PendingCalibrationResults: unreadable record for " << sensorId;
        return std::nullopt;
    }
    return result;
}

std::optional<PendingCalibrationResults::CalibrationResult> PendingCalibrationResults::load(
    const std::string& sensorId) const {
    if (dir.empty()) return std::nullopt;
    std::lock_guard<std::mutex> guard(mutex);
    return read(sensorId);
}

void PendingCalibrationResults::remove(const std::string& sensorId, const std::string& itemUuid) {
    if (dir.empty()) return;
    std::lock_guard<std::mutex> guard(mutex);
    const auto kept = read(sensorId);
    if (kept && kept->header().itemuuid() != itemUuid) return;
    const std::string path = pathOf(sensorId);
    if (::unlink(path.c_str()) == 0) utils::syncDirectory(dir);
}

std::vector<std::string> PendingCalibrationResults::sensors() const {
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

}  // namespace korvane::sensor
