/*
 * Carries out the system service's requests, mostly by running timedatectl, systemctl and tee and
 * turning their output into reply messages. The constructor puts the system into UTC, on which the
 * time calls rely. The clock calls, the NTP switch, the NTP status queries and the secret calls
 * hold the mutex while they work, so their commands do not interleave. A failing step writes its
 * text into the reply's status and returns at once; success is set last.
 */
#include "SystemServiceManager.h"

#include "SecretCrypt.h"
#include "TimeTexts.h"
#include "common/CommandRun.h"
#include "utils/RootPrefix.h"
#include "common/SystemPrograms.h"
#include "logging/Logger.h"
#include "utils/OS.h"
#include "utils/TargetHardware.h"
#include "utils/UsbMountBase.h"
#include "utils/grpc/BaseGrpcService.h"

#include <QByteArray>

#include <filesystem>
#include <iostream>

namespace fs = std::filesystem;
using korvane::logging::logError;
using korvane::logging::logInformation;
using korvane::logging::logTrace;
using korvane::system::CommandResult;
using korvane::system::CommandSpec;

namespace korvane::system_service {

namespace {

// The client's text for a timedatectl that did not start; the more exact text goes to standard
// error.
const std::string FAILED_TO_RUN = "Error: Failed to run command.";

// Reports one text twice, to standard error and to the client.
void fail(ds::status::RequestStatus* status, const std::string& text) {
    std::cerr << text << std::endl;
    utils::grpc::setStatusErrorText(status, text);
}

// The failure of a command that ran and exited non-zero.
void failExit(ds::status::RequestStatus* status, const std::string& prefix, const CommandResult& result) {
    // The prefixes end in a space, so a command without output gives, for example, "Error:
    // GetDateTimeUTC failed UNKNOWN".
    fail(status, prefix + (result.firstLine.empty() ? "UNKNOWN" : result.firstLine));
}

// A read of timedatectl; the failure of a program that does not start is reported here.
bool readTimedatectl(const std::vector<std::string>& arguments, bool mergeStandardError, const std::string& startError,
                     ds::status::RequestStatus* status, CommandResult& result) {
    CommandSpec spec;
    spec.program = system::PROGRAM_TIMEDATECTL;
    spec.arguments = arguments;
    spec.mergeStandardError = mergeStandardError;
    result = system::runCommand(spec);
    // True means only that the program started; the exit code is left to the caller. After false
    // the status is already filled, and the caller just returns.
    if (result.started) return true;
    std::cerr << startError << std::endl;
    utils::grpc::setStatusErrorText(status, FAILED_TO_RUN);
    return false;
}

bool runTimedatectl(const std::vector<std::string>& arguments) {
    // Here the program is simply the first element of the command, so its path has to be resolved
    // by hand.
    std::vector<std::string> command{utils::ProgramTable::resolve(system::PROGRAM_TIMEDATECTL)};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return OS::execute_linux_command(command);
}

bool runWithSudo(const std::vector<std::string>& arguments, const QByteArray& standardInput = {}) {
    CommandSpec spec;
    spec.program = system::PROGRAM_SUDO;
    spec.arguments = arguments;
    spec.standardInput = standardInput;
    return system::runCommand(spec).succeeded();
}

// Shared by IsNTPEnabled and GetStatusOfConfiguredNTPServer, so both read the server name in the
// same way.
const std::vector<std::string> SERVER_NAME_QUERY{"show-timesync", "--property=ServerName", "--value"};

}  // namespace

// Without a started timedatectl the zone stays as it is and construction still completes, so the
// other calls remain usable.
SystemServiceManager::SystemServiceManager() {
    CommandSpec spec;
    spec.program = system::PROGRAM_TIMEDATECTL;
    spec.arguments = {"show", "--property=Timezone", "--value"};
    const CommandResult zone = system::runCommand(spec);
    if (!zone.started) {
        std::cerr << "Error: Failed to run command TimeZone." << std::endl;
        return;
    }
    // A search, not a comparison, so Etc/UTC is accepted as well. The zone matters because
    // timedatectl takes and prints local time; in another zone the text given to set-time would be
    // shifted by the offset.
    if (zone.firstLine.find("UTC") == std::string::npos) runTimedatectl({"set-timezone", "UTC"});
}

void SystemServiceManager::SetDateTimeUTC(const ds::systemservice::DataTimeUTC& request,
                                          ds::status::RequestStatus* status) {
    std::lock_guard<std::mutex> lock(mutex);
    // Text that isUtcTimeText refuses gets no further, so timedatectl sees only accepted times.
    if (!isUtcTimeText(request.timeutc())) {
        fail(status, "Error: SetDateTimeUTC failed invalid time");
        return;
    }
    CommandResult result;
    // Standard error is merged so that failExit can quote the program's own message.
    if (!readTimedatectl({"set-time", request.timeutc()}, true, FAILED_TO_RUN, status, result)) return;
    if (result.exitCode != 0) {
        failExit(status, "Error: SetDateTimeUTC failed ", result);
        return;
    }
    status->set_successfull(true);
}

void SystemServiceManager::GetDateTimeUTC(ds::systemservice::DataTimeUTCResponse* reply) {
    std::lock_guard<std::mutex> lock(mutex);
    CommandResult result;
    // Standard error is not merged here, since the first line is parsed as a time.
    if (!readTimedatectl({"show", "--property=TimeUSec", "--value"}, false, "Error: Failed to run GetDateTimeUTC",
                         reply->mutable_status(), result)) {
        return;
    }
    const auto dateAndTime = dateAndTimeOf(result.firstLine);
    // Exit code 0 is not enough: a line from which dateAndTimeOf gets no time fails too, and that
    // line is then quoted in the error text.
    if (result.exitCode != 0 || !dateAndTime) {
        failExit(reply->mutable_status(), "Error: GetDateTimeUTC failed ", result);
        return;
    }
    reply->mutable_datatimeutc()->set_timeutc(*dateAndTime);
    reply->mutable_status()->set_successfull(true);
}

void SystemServiceManager::EnableNTP(ds::status::RequestStatus* status) { switchNtp(true, status); }

void SystemServiceManager::DisableNTP(ds::status::RequestStatus* status) { switchNtp(false, status); }

// Takes the lock for both public calls. EnableNTP and DisableNTP must not lock as well, because a
// std::mutex cannot be locked twice by one thread.
void SystemServiceManager::switchNtp(bool enable, ds::status::RequestStatus* status) {
    std::lock_guard<std::mutex> lock(mutex);
    if (!runTimedatectl({"set-ntp", enable ? "yes" : "no"})) {
        fail(status, enable ? "Error: EnableNTP failed" : "Error: DisableNTP failed");
        return;
    }
    status->set_successfull(true);
}

void SystemServiceManager::IsNTPEnabled(ds::systemservice::NtpServerInfoResponse* reply) {
    std::lock_guard<std::mutex> lock(mutex);
    auto* status = reply->mutable_status();
    CommandResult ntp;
    if (!readTimedatectl({"show", "--property=NTP", "--value"}, true, "Error: Failed to run IsNTPEnabled.", status, ntp)) {
        return;
    }
    CommandResult server;
    // The reply's NTP fields are filled only after both queries, so a failure here leaves them
    // unset.
    if (!readTimedatectl(SERVER_NAME_QUERY, true, "Error: Failed to run GetNTPServerName.", status, server)) return;
    if (server.exitCode != 0) {
        failExit(status, "Error: GetNTPServerName failed ", server);
        return;
    }
    reply->set_ntpstatus(ntp.firstLine.find("yes") != std::string::npos);
    reply->set_ntpservername(server.firstLine);
    status->set_successfull(true);
}

void SystemServiceManager::GetStatusOfConfiguredNTPServer(ds::systemservice::NtpAvailableCheckResponse* reply) {
    // Set before anything can fail, so each early return leaves empty texts in these two fields.
    reply->set_timelastsynch("");
    reply->set_ntpservername("");
    std::lock_guard<std::mutex> lock(mutex);
    auto* status = reply->mutable_status();
    CommandResult server;
    if (!readTimedatectl(SERVER_NAME_QUERY, true, "Error: Failed to run GetNTPServerName.", status, server)) return;
    if (server.exitCode != 0) {
        failExit(status, "Error: GetNTPServerName failed ", server);
        return;
    }
    // The server is answered even when its time stamp cannot be read.
    reply->set_ntpservername(server.firstLine);
    CommandResult message;
    if (!readTimedatectl({"show-timesync", "--property=NTPMessage", "--value"}, true,
                         "Error: Failed to run GetTransmitTimestamp.", status, message)) {
        return;
    }
    if (message.exitCode != 0) {
        failExit(status, "Error: GetTransmitTimestamp failed ", message);
        return;
    }
    // A message without a readable time is no failure: timelastsynch stays empty, and the call
    // still ends with ntpstatus true and success.
    if (const auto synchronised = dateAndTimeOf(transmitTimestampOf(message.firstLine))) {
        reply->set_timelastsynch(*synchronised);
    }
    reply->set_ntpstatus(true);
    status->set_successfull(true);
}

void SystemServiceManager::SetNTPServer(const ds::systemservice::NtpServerName& request,
                                        ds::status::RequestStatus* status) {
    // The name goes into a configuration file as it stands, so it has to pass this check before
    // the content is built.
    if (!isTimeServerName(request.ntpservername())) {
        fail(status, "Error: Invalid NTP server name.");
        return;
    }
    // This is the whole new file, as tee replaces the old content: for the name ntp1 a [Time]
    // line, NTP=ntp1 and an empty line. Other settings in the file do not survive.
    const QByteArray content = QByteArray("[Time]\nNTP=") + QByteArray::fromStdString(request.ntpservername()) + "\n\n";
    CommandSpec tee;
    tee.program = system::PROGRAM_SUDO;
    // sudo receives tee as a plain argument, so its path is resolved here. tee does the writing
    // because it then runs with the rights sudo gives.
    tee.arguments = {utils::ProgramTable::resolve(system::PROGRAM_TEE), utils::rootedPath(TIMESYNCD_CONF)};
    tee.standardInput = content;
    if (!system::runCommand(tee).succeeded()) {
        fail(status, "Error: Failed to update timesyncd.conf.");
        return;
    }
    // timesyncd reads its configuration at start, so the new server takes effect with the restart.
    // If the restart fails, the new file stays in place although the call reports an error.
    if (!runWithSudo({utils::ProgramTable::resolve(system::PROGRAM_SYSTEMCTL), "restart", "systemd-timesyncd"})) {
        fail(status, "Error: Failed to restart systemd-timesyncd service.");
        return;
    }
    status->set_successfull(true);
}

void SystemServiceManager::IsThisNTPServerAvailable(const ds::systemservice::NtpServerName& request,
                                                    ds::systemservice::IsNtpAvailableResponse* reply) {
    // Port 123 is the standard NTP port. No lock is taken: the probe uses no member, and its
    // timeouts would otherwise hold up the clock calls.
    probeTimeServer(request.ntpservername(), 123, reply);
}

// Lists one level below the mount base, in no particular order. It throws a filesystem_error when
// the base cannot be read, so callers need a handler.
std::vector<std::string> listUSBMountedPaths() {
    std::string base = utils::usbMountBase();
    if (utils::isTargetHardware()) {
        std::error_code error;
        // The result is judged by the exists check below, so a directory that is already there is
        // fine.
        fs::create_directories(base, error);
        if (!fs::exists(base, error)) {
            logError() << "listUSBMountedPaths::dir /media/usb creation failed !";
            // The empty path makes directory_iterator throw, which turns the failed creation into
            // a failed reply in the caller.
            base.clear();
        }
    }
    std::vector<std::string> paths;
    for (const fs::directory_entry& entry : fs::directory_iterator(base)) paths.push_back(entry.path().string());
    return paths;
}

void SystemServiceManager::GetAttachedUsbStorageDeviceMountPaths(ds::common::FsPathsResponse* reply) {
    logTrace() << "start SystemServiceManager::GetAttachedUsbStorageDeviceMountPaths()";
    try {
        // The listing is complete before the first path is added, so an exception from it leaves
        // no partial list in the reply.
        const std::vector<std::string> paths = listUSBMountedPaths();
        if (paths.empty()) logInformation() << "No USB drives are currently mounted.";
        for (const std::string& path : paths) reply->add_paths()->set_path(path);
        // No drive is also a success, with an empty list.
        reply->mutable_status()->set_successfull(true);
    } catch (const std::exception&) {
        reply->mutable_status()->set_successfull(false);
        logError() << "GetAttachedUsbStorageDeviceMountPaths exception !";
    }
    logTrace() << "end SystemServiceManager::GetAttachedUsbStorageDeviceMountPaths()";
}

void SystemServiceManager::EncryptSecret(const ds::common::GenericStrDataRequest& request,
                                         ds::common::GenericStrDataResponse* reply) {
    cryptSecret(true, request, reply);
}

void SystemServiceManager::DecryptSecret(const ds::common::GenericStrDataRequest& request,
                                         ds::common::GenericStrDataResponse* reply) {
    cryptSecret(false, request, reply);
}

// Both directions take and return Base64, because the raw bytes may be arbitrary binary data. A
// plain secret "hi" therefore arrives as aGk= to be encrypted, and decrypting gives aGk= back.
void SystemServiceManager::cryptSecret(bool encrypt, const ds::common::GenericStrDataRequest& request,
                                       ds::common::GenericStrDataResponse* reply) {
    // Covers the key check as well: two first calls at once could otherwise both find no key and
    // both generate one.
    std::lock_guard<std::mutex> lock(mutex);
    auto* status = reply->mutable_status();
    // Also true without a crypt script; an encryption then fails in RunSecretCrypt, while a
    // decryption returns its input bytes.
    if (!EnsureCryptKey()) {
        utils::grpc::setStatusErrorText(status, "crypt key unavailable");
        return;
    }
    const QByteArray input = QByteArray::fromBase64(QByteArray::fromStdString(request.data()));
    std::string output;
    if (!RunSecretCrypt(encrypt, input.toStdString(), output)) {
        // The client learns only which direction failed; the details are in the log. The data
        // field stays unset.
        utils::grpc::setStatusErrorText(status, encrypt ? "encrypt failed" : "decrypt failed");
        return;
    }
    reply->set_data(QByteArray::fromStdString(output).toBase64().toStdString());
    status->set_successfull(true);
}

}  // namespace korvane::system_service
