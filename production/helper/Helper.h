#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <google/protobuf/message.h>

#include <memory>
#include <vector>

#include <QString>

#include "DeviceInfoValues.h"
#include "ImportedCommands.h"
#include "korvane_datastructures_common.pb.h"

namespace korvane {
class StorageDev;
class StorageDevWatcherImp;
}  // namespace korvane

namespace korvane::tools::prod {

using proto::korvane::ds::common::CmdAsyncStatus;
using proto::korvane::ds::common::FirmwareManifest;

// Programs and devices of the co-processor boards.
inline const std::string WIRECLI_PROGRAM = "korvane-wirecli";
inline const std::string FLASHKIT_PROGRAM = "korvane-flashkit";
inline const std::string BULP_DEVICE = "/dev/ttymxc0";
inline const std::string VEX_DEVICE_PREFIX = "/dev/ttyACM";
// The board serial used when the SoC serial cannot give one.
inline const std::string DEFAULT_PRODUCTION_SERIAL = "12345678";

struct BulpConfigurationResult {
    bool ok = false;
    std::optional<std::string> error;
};
using proto::korvane::ds::common::CmdExeStatus;

// Helpers shared by the production tools; one source file per role.
class Helper {
public:
    Helper() = delete;

    // Paths. Every fixed path lies below the root prefix KORVANE_ROOT (empty on the device).
    static std::string RootedPath(const std::string& fixedPath);
    static std::string GetProdSharePath(const std::string& name);
    static std::string GetBinPath(const std::string& name);
    static std::optional<std::string> FindInProdShare(const std::string& name);
    static std::optional<std::string> FindInBin(const std::string& name);
    // The program's stand-in in the program table, else the first of its copies under
    // /usr/share/korvane/prod/ and /usr/bin/ (below the root prefix).
    static std::optional<std::string> FindProgram(const std::string& name);
    static std::string GetEndtestProgramName(const std::string& name);
    static std::string GetBulpConfigPath(const std::string& variant);

    // Printing.
    static std::string ToJson(const google::protobuf::Message& message);
    static void PrintLine(const std::string& text);
    static void PrintCommandStatus(const std::string& text);
    static void PrintCommandStatus(const google::protobuf::Message& message);

    // Status builders.
    static CmdExeStatus CreatePassedStatus(std::string_view name);
    static CmdExeStatus CreateFailedStatus(std::string_view name);
    static CmdExeStatus CreateSuccessStatus(std::string_view name, std::string_view result);
    static CmdExeStatus CreateErrorStatus(std::string_view name, std::string_view error);

    // Names: (prefix, base command) of an asynchronous word.
    static std::optional<std::pair<std::string, std::string>> ParseAsyncCommandName(const std::string& name);

    // The version behind "Software Version:" in the updater's output, commas removed.
    static std::optional<std::string> ParseUpdaterVersionOutput(const QString& output);

    // Files: lower-case hex SHA-256 of a file; empty when it cannot be read.
    static std::optional<std::string> FileSha256Hex(const std::string& path);
    static std::string Trim(const std::string& text);
    // False when the file cannot be opened; out is then left as it was.
    static bool ReadFileToString(const std::string& path, std::string& out);
    // True only when a file was removed.
    static bool RemoveFile(const std::string& path);
    static void SyncFilesystems();

    // Production flag files: a flag is set when its file exists.
    static bool IsSysinitPerformed();
    static bool SetSysinitPerformed();
    static bool IsProvisioningFinalized();
    static bool SetProvisioningFinalized();
    static bool IsEndtestPerformed();
    static bool SetEndtestPerformed();
    static bool IsSwupdatePerformed();
    static bool SetSwupdatePerformed();
    static bool IsFirmwareUpdatePerformed();
    static bool SetFirmwareUpdatePerformed();
    static bool IsFirmwareUpdatePerformed(const std::string& board);
    static bool SetFirmwareUpdatePerformed(const std::string& board);
    static bool IsBulpConfigured();
    static bool SetBulpConfigured();
    static bool HasSwupdateUpdatedRootfsId();
    static bool WriteSwupdateUpdatedRootfsId(const QString& id);
    static bool ClearSwupdateUpdatedRootfsId();
    static bool IsDbInitialized();
    static bool IsSdCardInitialized();
    static bool HasMmcblk1Device();

    // System units.
    static bool IsDataPartitionMounted();
    static bool IsDataPartitionReady();
    static bool MountDataPartition(int delaySeconds);
    static bool UnmountDataPartition(int delaySeconds);
    static bool IsPostgresqlActive();
    static bool StopPostgresql();
    static bool StopUsbMtpSetup();

    // SoC serial number.
    static std::optional<std::string> ReadSocSerialNumber();
    static std::optional<std::string> GetSocSerialDecimal();
    // First four and last four bytes; empty for a text shorter than eight.
    static std::string ShortSocSerial(const std::string& text);
    // The eight-digit board serial made from the SoC serial, or the default with an error line.
    static std::string MakeProductionSerial();

    // Production manifest on a USB drive.
    static bool HasProdManifestDevice(StorageDevWatcherImp& watcher);
    static std::shared_ptr<StorageDev> FindProdManifestDevice(StorageDevWatcherImp& watcher);

    // Power-board configuration, sent once per device unless forced.
    static BulpConfigurationResult SetupBulpConfiguration(const std::string& configPath, const std::string& logPrefix,
                                                          bool force);

    // Board production data and firmware.
    static std::string VexDevice(unsigned board);
    static std::optional<std::string> ReadBulpProductionData();
    static bool HasBulpProductionData();
    static bool WriteBulpProductionData();
    static std::optional<std::string> ReadVexProductionData(unsigned board);
    static bool HasVexProductionData(unsigned board);
    static bool WriteVexProductionData(unsigned board);
    static std::optional<std::string> GetBulpFwVersion();
    static std::optional<std::string> GetVexFwVersion(unsigned board);
    static std::optional<std::string> GetFwVersion(const std::string& target, const std::string& port);
    static std::optional<FirmwareManifest> GetFirmwareManifest(const std::string& board);
    // The board's firmware directory below the root prefix, with a trailing slash.
    static std::string FirmwareDirectory(const std::string& board);
    static bool RunFirmwareUpdateScript(const FirmwareManifest& manifest, const std::optional<std::string>& extra);

    // System operations; each runs one program without a shell and waits with a time-out.
    static std::optional<std::string> GetMountSource(std::string_view mountPoint);
    // True only when the program ended with exit code 0.
    static bool Mount(const std::string& source, const std::string& target, const std::string& options = {});
    static bool Unmount(const std::string& target);
    static std::optional<std::string> GetCurrentSystem();
    static bool SetActiveSystem(const std::string& system);
    static void RebootSystem();
    static bool ScheduleReboot(std::int64_t delaySeconds);
    static bool ControlService(const std::string& action, const std::string& unit, bool noBlock);
    static bool StartSensorManagerService(bool noBlock);
    static bool StopSensorManagerService(bool noBlock);
    static std::optional<std::string> ReadSwupdateUpdatedRootfsId();

    // Device-information values and the product catalogue.
    static NormalizedValue NormalizeDeviceInfoValue(const std::string& text);
    static bool IsValidSerialNumber(const std::string& text);
    static bool IsValidDeviceInfoKey(const std::string& key);
    static bool IsReservedDeviceInfoKey(const std::string& key);
    static bool IsValidHostnameLabel(const std::string& label);
    static std::string ComposeDeviceName(const std::string& productName, const std::string& model);
    static bool RemoveIniKey(const std::string& path, const std::string& key);
    static ProductCatalogue ReadProductCatalogue(const std::string& path);
    static std::optional<DeviceTypeEntry> FindDeviceType(const std::vector<DeviceTypeEntry>& types,
                                                         const std::string& id);
    // The host name the platform script derives from the device-information file.
    static std::optional<std::string> DeriveHostname(const std::string& deviceInfoPath);

    // Imported command packs.
    static bool IsValidImportedCommandName(const std::string& name);
    static std::string ImportedProgramPath(const std::string& directory, const std::string& name);
    static std::string ImportManifestPath(const std::string& directory, const std::string& name);
    static std::string PackProgramPath(const std::string& packRoot, const std::string& name);
    static std::optional<ImportManifest> ParseImportManifest(const std::string& text);
    static std::string FormatImportManifest(const ImportManifest& manifest);
    static std::optional<ImportedCommand> FindImportedCommand(const std::string& directory, const std::string& name);
    static std::vector<ImportedCommandEntry> ListImportedCommands(const std::string& directory);
    static bool VerifyImportedCommand(const std::string& directory, const std::string& name,
                                      const std::string& expectedFingerprint);
    // Safe to run: a manifest naming it, the program's digest equal to the manifest's, program
    // and directory owned by root (or this user) and writable by nobody else.
    static bool IsImportedCommandTrusted(const std::string& directory, const ImportedCommand& command);
    static std::vector<std::string> ClearDirectory(const std::string& directory);
    static std::string MakeImportRequest(const std::string& name);
    static std::optional<std::string> ParseImportRequest(const std::string& text);
};

inline const std::string ASYNC_START_PREFIX = "X_ASYNC_START_";
inline const std::string ASYNC_STOP_PREFIX = "X_ASYNC_STOP_";
inline const std::string ASYNC_STATUS_PREFIX = "X_ASYNC_STATUS_";

}  // namespace korvane::tools::prod
