#include "AppPaths.h"

#include "AppPathConstants.h"
#include "OS.h"
#include "ProgramTable.h"
#include "RootPrefix.h"
#include "logging/Logger.h"

#include <QDir>

using namespace korvane::utils;
using korvane::logging::logDebug;
using korvane::logging::logError;
using korvane::logging::logTrace;

namespace {

QString child(const QString& parent, const QString& name) { return parent + QDir::separator() + name; }

QString traced(const char* getter, const QString& path) {
    logTrace() << getter << ' ' << path.toStdString();
    return path;
}

QString debugged(const char* getter, const QString& path) {
    logDebug() << getter << ' ' << path.toStdString();
    return path;
}

}  // namespace

void AppPaths::configure(const QString& name) {
    PRODUCT_CONFIG_DIR_NAME = name;
    PRODUCT_LOCAL_CONFIG_DIR_NAME = name + "-local";
    korvane::logging::logInformation() << "AppPaths configured - product dir:" << PRODUCT_CONFIG_DIR_NAME.toStdString()
                                       << "local dir:" << PRODUCT_LOCAL_CONFIG_DIR_NAME.toStdString();
}

QString AppPaths::getProductDirName() { return PRODUCT_CONFIG_DIR_NAME; }
QString AppPaths::getProductLocalDirName() { return PRODUCT_LOCAL_CONFIG_DIR_NAME; }

QString AppPaths::getAppDataDir(const Platform& platform) {
    const QString root = platform.targetHardware ? platform.rooted(DATA_ROOT_ON_TARGET) : platform.homeDirectory;
    return traced("AppPaths::getAppDataDir", QDir::cleanPath(root));
}

QString AppPaths::getAppConfigDirectory(const Platform& platform) {
    return debugged("AppPaths::getAppConfigDirectory",
                    QDir::cleanPath(child(getAppDataDir(platform), APP_CONFIG_DIR_NAME)));
}

QString AppPaths::getProductAppConfigDirectory(const Platform& platform) {
    return debugged("AppPaths::getProductAppConfigDirectory",
                    QDir::cleanPath(child(getAppConfigDirectory(platform), PRODUCT_CONFIG_DIR_NAME)));
}

QString AppPaths::getProductLocalAppConfigDirectory(const Platform& platform) {
    return debugged("AppPaths::getProductLocalAppConfigDirectory",
                    QDir::cleanPath(child(getAppConfigDirectory(platform), PRODUCT_LOCAL_CONFIG_DIR_NAME)));
}

QString AppPaths::getSerialPortConfigDirectory(const Platform& platform) {
    return debugged("AppPaths::getSerialPortConfigDirectory",
                    QDir::cleanPath(child(getAppConfigDirectory(platform), SERIAL_PORT_CONFIG_DIR_NAME)));
}

QString AppPaths::getNetworkShareConfigDirectory(const Platform& platform) {
    return debugged("AppPaths::getNetworkShareConfigDirectory",
                    QDir::cleanPath(child(getAppConfigDirectory(platform), NETWORK_SHARE_CONFIG_DIR_NAME)));
}

QString AppPaths::getTargetSettingDirectory(const Platform& platform) {
    return debugged("AppPaths::getTargetSettingDirectory",
                    QDir::cleanPath(child(getAppConfigDirectory(platform), TARGET_SETTING_DIR_NAME)));
}

QString AppPaths::getInitFlagDir(const Platform& platform) {
    return traced("AppPaths::getInitFlagDir", QDir::cleanPath(child(getAppDataDir(platform), INIT_FLAG_DIR_NAME)));
}

QString AppPaths::getInitFlagFilePath(const Platform& platform) {
    return traced("AppPaths::getInitFlagFilePath",
                  QDir::cleanPath(child(getInitFlagDir(platform), DB_INITIALIZED_FLAG_FILE_NAME)));
}

QString AppPaths::getDbRestoreFlagFilePath(const Platform& platform) {
    return traced("AppPaths::getDbRestoreFlagFilePath",
                  QDir::cleanPath(child(getInitFlagDir(platform), DB_RESTORE_FLAG_FILE_NAME)));
}

QString AppPaths::getTempDbDumpFilePathForDbUpgrade(const Platform& platform) {
    return traced("AppPaths::getTempDbDumpFilePathForDbUpgrade",
                  QDir::cleanPath(child(getAppConfigDirectory(platform), DB_DUMP_FILE_NAME)));
}

QString AppPaths::getExportStoragePath(const Platform& platform) {
    return traced("AppPaths::getExportStoragePath",
                  QDir::cleanPath(child(getAppDataDir(platform), EXPORT_STORAGE_DIR_NAME)));
}

QString AppPaths::getTempDirDbDumpFilePath() { return child(QDir::tempPath(), DB_DUMP_FILE_NAME); }

QString AppPaths::getLogDirectory(const Platform& platform) {
    return platform.targetHardware ? platform.rooted(LOG_DIRECTORY_ON_TARGET) : platform.homeDirectory;
}

// Below KORVANE_ROOT when it is set, so that a run or a test stack keeps its own debug logs.
QString AppPaths::getDebugLogDirectory() {
    return QString::fromStdString(rootedPath(DEBUG_LOG_DIRECTORY.toStdString()));
}

QString AppPaths::getSerialPortConfigDirName() { return SERIAL_PORT_CONFIG_DIR_NAME; }
QString AppPaths::getNetworkShareConfigDirName() { return NETWORK_SHARE_CONFIG_DIR_NAME; }
QString AppPaths::getTargetSettingDirName() { return TARGET_SETTING_DIR_NAME; }

bool AppPaths::createAppConfigDirectory(const QString& path, const QString& directoryName, const Platform& platform) {
    if (QDir(path).exists()) return true;
    bool created = false;
    if (platform.targetHardware) {
        created = OS::execute_linux_command({ProgramTable::resolve(PROGRAM_SUDO),
                                             ProgramTable::resolve(PROGRAM_MKCONFDIR), directoryName.toStdString()});
    } else {
        logError() << "vmPath app config : " << path.toStdString();
        created = OS::create_dirs(path.toStdString(), platform);
    }
    if (!created) logError() << "app config dir creation failed !";
    return created;
}
