#pragma once

#include <QString>

#include <map>
#include <string>

// What a software update exchanges: event statuses, state names, the keys of the package and
// log entries the update view lists, log prefixes and the places an update passes through.
namespace korvane::frontend::constants {

// Status texts of an update progress event.
inline const std::string UPDATE_EVENT_SUCCESS = "SUCCESS";
inline const std::string UPDATE_EVENT_FAILURE = "FAILURE";

inline const std::string UPDATE_STATE_INVALID = "INVALID";
inline const std::string UPDATE_STATE_IDLE = "IDLE";
inline const std::string UPDATE_STATE_IN_PROGRESS = "UPDATE_INPROGRESS";
inline const std::string UPDATE_STATE_SUCCESSFUL = "UPDATE_SUCCESSFUL";
inline const std::string UPDATE_STATE_FAILED = "UPDATE_FAILED";

inline const std::map<std::string, int> UPDATE_STATE_NUMBERS = {
    {UPDATE_STATE_INVALID, 0}, {UPDATE_STATE_IDLE, 1}, {UPDATE_STATE_IN_PROGRESS, 2},
    {UPDATE_STATE_SUCCESSFUL, 3}, {UPDATE_STATE_FAILED, 4}};

// The number of a received state name; 0 (that of "INVALID") for a name the map lacks.
int updateStateNumber(const std::string& stateName);

inline const std::string UPDATE_MANAGER_LOG_PREFIX = "SoftwareUpdate:Manager: ";

inline const QString UPDATE_STATUS_NONE = QStringLiteral("");
inline const QString UPDATE_STATUS_FAILED = QStringLiteral("kUpdateStatusFailed");
inline const QString UPDATE_STATUS_SUCCESSFUL = QStringLiteral("kUpdateStatusSuccessful");
inline const QString UPDATE_LOG_LEVEL_PROGRESS = QStringLiteral("progress");
inline const QString UPDATE_LOG_LEVEL_WARNING = QStringLiteral("warning");
inline const QString UPDATE_LOG_LEVEL_ERROR = QStringLiteral("error");
inline const QString UPDATE_LOG_LEVEL_DEBUG = QStringLiteral("debug");
inline const QString UPDATE_LOG_LEVEL_INFO = QStringLiteral("info");
inline const QString UPDATE_LOG_LEVEL_UNKNOWN = QStringLiteral("unknown");
inline const QString UPDATE_LOG_KEY_TIMESTAMP = QStringLiteral("ts");
inline const QString UPDATE_LOG_KEY_LEVEL = QStringLiteral("level");
inline const QString UPDATE_LOG_KEY_MESSAGE = QStringLiteral("message");
inline const QString PACKAGE_KEY_ID = QStringLiteral("Id");
inline const QString PACKAGE_KEY_NAME = QStringLiteral("Name");
inline const QString PACKAGE_KEY_CODE_NAME = QStringLiteral("CodeName");
inline const QString PACKAGE_KEY_VERSION = QStringLiteral("Version");
inline const QString PACKAGE_KEY_RELEASE_DATE = QStringLiteral("ReleaseDate");
inline const QString PACKAGE_KEY_IMAGE_FILE_NAME = QStringLiteral("ImageFileName");
inline const QString PACKAGE_KEY_TARGET_HARDWARE = QStringLiteral("TargetHardware");
inline const QString PACKAGE_KEY_METADATA = QStringLiteral("pkgInfo_MetaData");
inline const std::string UPDATE_CONTROLLER_LOG_PREFIX = "SoftwareUpdate:Controller: ";

inline const std::string USB_MOUNT_ROOT = "/media/usb";
inline const std::string UPDATE_PACKAGE_EXTENSION = ".kupdate";
inline const std::string UPDATE_IMAGE_INFO_FILE_NAME = "imageInfo.json";
inline const std::string UPDATE_WORK_DIR = "/tmp";
// Packages are uploaded to this host's "/upload"; progress is read from it.
inline const std::string UPDATE_SERVICE_HOST = "127.0.0.1";

}  // namespace korvane::frontend::constants
