#pragma once

#include "Platform.h"

#include <QString>

// Every path of a service is asked from AppPaths, so that one build runs on the instrument
// and on a development computer. Static operations only. Each path getter takes the platform
// of the running process unless a caller (a test) gives another one.
class AppPaths {
public:
    AppPaths() = delete;
    using Platform = korvane::utils::Platform;

    // Sets the product directory name N and the product-local directory name N + "-local".
    static void configure(const QString& productDirName);
    static QString getProductDirName();
    static QString getProductLocalDirName();

    static QString getAppDataDir(const Platform& platform = Platform::current());
    static QString getAppConfigDirectory(const Platform& platform = Platform::current());
    static QString getProductAppConfigDirectory(const Platform& platform = Platform::current());
    static QString getProductLocalAppConfigDirectory(const Platform& platform = Platform::current());
    static QString getSerialPortConfigDirectory(const Platform& platform = Platform::current());
    static QString getNetworkShareConfigDirectory(const Platform& platform = Platform::current());
    static QString getTargetSettingDirectory(const Platform& platform = Platform::current());
    static QString getInitFlagDir(const Platform& platform = Platform::current());
    static QString getInitFlagFilePath(const Platform& platform = Platform::current());
    static QString getDbRestoreFlagFilePath(const Platform& platform = Platform::current());
    static QString getTempDbDumpFilePathForDbUpgrade(const Platform& platform = Platform::current());
    static QString getExportStoragePath(const Platform& platform = Platform::current());
    static QString getTempDirDbDumpFilePath();
    static QString getLogDirectory(const Platform& platform = Platform::current());
    static QString getDebugLogDirectory();

    static QString getSerialPortConfigDirName();
    static QString getNetworkShareConfigDirName();
    static QString getTargetSettingDirName();

    // Creates the directory path (named directoryName below the configuration directory):
    // through the platform script with sudo on the instrument, directly elsewhere.
    static bool createAppConfigDirectory(const QString& path, const QString& directoryName,
                                         const Platform& platform = Platform::current());
};
