#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <google/protobuf/message.h>

#include <vector>

#include "DeviceInfoValues.h"
#include "ImportedCommands.h"
#include "korvane_datastructures_common.pb.h"

namespace korvane::tools::prod {

using proto::korvane::ds::common::CmdAsyncStatus;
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
    static std::optional<std::string> FindProgram(const std::string& name);
    static std::string GetEndtestProgramName(const std::string& name);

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

    // Files: lower-case hex SHA-256 of a file; empty when it cannot be read.
    static std::optional<std::string> FileSha256Hex(const std::string& path);
    static std::string Trim(const std::string& text);

    // System operations; each runs one program without a shell and waits with a time-out.
    static std::optional<std::string> GetMountSource(std::string_view mountPoint);
    // True only when the program ended with exit code 0.
    static bool Mount(const std::string& source, const std::string& target);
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
