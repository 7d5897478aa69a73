/*
 * Plays the backend for the settings controllers with plain members that a test presets, switches
 * to failure and reads back. A call can fail in two ways, and the controllers meet both: it
 * returns false and leaves the reply untouched, or it returns true with an unsuccessful status.
 * Recorded requests are kept even when they are refused, while the stored state stays as it was.
 * DateTimeClient can be linked to a SettingsClient, so that an accepted time server change shows
 * up in the next read of the date and time settings.
 */
#pragma once

// In-memory stand-ins of the settings, clock, system and network clients for the settings
// controllers' tests; every call is counted by name, guarded for the background jobs.
#include "backend/clients/IApplicationSettingsServiceClient.h"
#include "backend/clients/ISystemServiceClient.h"
#include "frontend/clients/AuditTrailManagementServiceClient.h"
#include "frontend/clients/DateTimeServiceClient.h"
#include "frontend/clients/NetworkServiceClient.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace settingsfakes {

namespace app = proto::korvane::ds::appsettings;
namespace sys = proto::korvane::ds::systemservice;
namespace common = proto::korvane::ds::common;
using proto::korvane::ds::status::RequestStatus;

// The call counts of a fake client, noted from the controllers' worker threads and read by the
// test. Locks: mutex guards the counts.
class Calls {
public:
    // Looks the name up with find, so asking for a call that was never made gives 0 and adds no
    // entry.
    int count(const std::string& name) const {
        std::lock_guard<std::mutex> lock(mutex);
        auto found = calls.find(name);
        return found == calls.end() ? 0 : found->second;
    }

protected:
    // Takes and releases the mutex itself. A method that needs the same mutex for its own data
    // must call this before locking, because std::mutex is not recursive and the second lock would
    // never be granted.
    void note(const std::string& name) {
        std::lock_guard<std::mutex> lock(mutex);
        // A name met for the first time is inserted as 0 and raised to 1.
        ++calls[name];
    }
    // Protected so that a derived fake can guard its own members with it, as DateTimeClient does;
    // mutable so that const readers can lock it.
    mutable std::mutex mutex;

private:
    std::map<std::string, int> calls;
};

// Locks: recordMutex guards the records; the date/time fake takes it through mutexOf.
class SettingsClient : public korvane::clients::IApplicationSettingsServiceClient, public Calls {
public:
    // Lends the lock to code that changes dateTime from outside, as DateTimeClient does. Whoever
    // holds it must not call a method here that locks it too, such as GetDateTimeSettings.
    std::mutex& mutexOf() { return recordMutex; }
    app::DateTimeSettings dateTime;
    app::DisplaySettings display;
    app::LanguageSettings language;
    app::KeyboardLayoutSettings keyboard;
    // JSON payloads by setting name; a test can put a stored record here before the controller
    // loads, or parse what was written last.
    std::map<std::string, std::string> generic;
    // When false, the date/time, display, language and keyboard reads return false with no reply.
    // Generic settings have their own switch below, so one kind of read can fail while the other
    // works.
    bool readOk = true;
    // When false, an update is refused through its status only: the call still returns true and
    // the request is still listed, but the stored record does not change. Typed and generic
    // updates share this switch.
    bool writeOk = true;
    bool genericReadOk = true;
    // This list and the four after it hold the requests in order of arrival, refused ones
    // included, so back() is the latest attempt and not necessarily what is stored.
    std::vector<app::DateTimeSettings> dateTimeWrites;
    std::vector<app::DisplaySettings> displayWrites;
    std::vector<app::LanguageSettings> languageWrites;
    std::vector<app::KeyboardLayoutSettings> keyboardWrites;
    std::vector<app::GenericSetting> genericWrites;

    // Gives the date/time record an identity, which lets a test check that a controller sends back
    // the header it has read.
    SettingsClient() {
        dateTime.mutable_header()->set_itemuuid("dt-item");
        dateTime.mutable_header()->set_itemversionuuid("dt-version");
    }

    bool GetDateTimeSettings(DateTimeSettingsResponse* response) override {
        note("GetDateTimeSettings");
        std::lock_guard<std::mutex> lock(recordMutex);
        if (!readOk) return false;
        *response->mutable_datetimesettings() = dateTime;
        response->mutable_status()->set_successfull(true);
        return true;
    }
    bool UpdateDateTimeSettings(const DateTimeSettings& request, RequestStatus* response) override {
        note("UpdateDateTimeSettings");
        std::lock_guard<std::mutex> lock(recordMutex);
        dateTimeWrites.push_back(request);
        if (writeOk) {
            // The stored header outlives the update: whatever header the request carries, the next
            // read still gives "dt-item" and "dt-version". The copy must be taken before the
            // assignment, which overwrites the header along with the rest.
            const auto header = dateTime.header();
            dateTime = request;
            *dateTime.mutable_header() = header;
        }
        response->set_successfull(writeOk);
        return true;
    }
    bool GetDisplaySettings(DisplaySettingsResponse* response) override {
        note("GetDisplaySettings");
        if (!readOk) return false;
        *response->mutable_displaysettings() = display;
        response->mutable_status()->set_successfull(true);
        return true;
    }
    bool UpdateDisplaySettings(const DisplaySettings& request, RequestStatus* response) override {
        note("UpdateDisplaySettings");
        displayWrites.push_back(request);
        if (writeOk) display = request;
        response->set_successfull(writeOk);
        return true;
    }
    bool GetLanguageSettings(LanguageSettingsResponse* response) override {
        note("GetLanguageSettings");
        // Also read off the GUI thread.
        std::lock_guard<std::mutex> lock(recordMutex);
        if (!readOk) return false;
        *response->mutable_languagesettings() = language;
        response->mutable_status()->set_successfull(true);
        return true;
    }
    bool UpdateLanguageSettings(const LanguageSettings& request, RequestStatus* response) override {
        note("UpdateLanguageSettings");
        languageWrites.push_back(request);
        if (writeOk) language = request;
        response->set_successfull(writeOk);
        return true;
    }
    bool GetKeyboardLayoutSettings(KeyboardLayoutSettingsResponse* response) override {
        note("GetKeyboardLayoutSettings");
        if (!readOk) return false;
        *response->mutable_keyboardlayoutsettings() = keyboard;
        response->mutable_status()->set_successfull(true);
        return true;
    }
    bool UpdateKeyboardLayoutSettings(const KeyboardLayoutSettings& request, RequestStatus* response) override {
        note("UpdateKeyboardLayoutSettings");
        keyboardWrites.push_back(request);
        if (writeOk) keyboard = request;
        response->set_successfull(writeOk);
        return true;
    }
    bool GetGenericSetting(const GenericSettingRequest& request, GenericSettingResponse* response) override {
        note("GetGenericSetting");
        if (!genericReadOk) return false;
        response->mutable_setting()->set_name(request.name());
        // The index operator adds an empty payload for an unknown name, so a setting that was
        // never stored reads as a successful answer with empty text, not as a failure.
        response->mutable_setting()->set_json_payload(generic[request.name()]);
        response->mutable_status()->set_successfull(true);
        return true;
    }
    bool UpdateGenericSetting(const GenericSetting& request, RequestStatus* response) override {
        note("UpdateGenericSetting");
        genericWrites.push_back(request);
        if (writeOk) generic[request.name()] = request.json_payload();
        response->set_successfull(writeOk);
        return true;
    }
    // Succeeds with default settings whatever readOk says, and is not counted.
    bool GetUserManagementSettings(UserManagementSettingsResponse* response) override {
        response->mutable_status()->set_successfull(true);
        return true;
    }
    bool UpdateUserManagementSettings(const UserManagementSettings&, RequestStatus*) override { return false; }

private:
    // Separate from the mutex of Calls, so a test can ask for a count while a record is locked.
    std::mutex recordMutex;

public:
    // These six answer as failed calls, with the reply untouched. They are not counted, so count()
    // stays 0 for them even if a controller calls them.
    bool GetAuditTrailSettings(AuditTrailSettingsResponse*) override { return false; }
    bool UpdateAuditTrailSettings(const AuditTrailSettings&, RequestStatus*) override { return false; }
    bool GetDataExportSettings(const DataTransferSettingRequest&, DataTransferSettingResponse*) override { return false; }
    bool UpdateDataExportSettings(const DataTransferSetting&, RequestStatus*) override { return false; }
    bool GetCSVExportSettings(CSVExportSettingsResponse*) override { return false; }
    bool UpdateCSVExportSettings(const CSVExportSettings&, RequestStatus*) override { return false; }
};

// The clock ("yyyy-MM-dd HH:mm:ss" UTC) and time server of the backend's date/time service.
class DateTimeClient : public IDateTimeServiceClient, public Calls {
public:
    // Stands still: it changes only when a test assigns it or calls setClock, so repeated reads
    // return the same instant.
    std::string clock = "2024-07-01 12:00:00";
    bool clockOk = true;
    bool setClockOk = true;
    // The three NTP switches act through the reply's status; the calls themselves still return
    // true.
    bool ntpSwitchOk = true;
    bool ntpServerOk = true;
    bool ntpStatusOk = true;
    // Handed out as it stands by the NTP status call; a test changes it to simulate a new
    // synchronisation.
    std::string lastSynch;
    std::vector<std::string> clockWrites;
    std::vector<sys::NtpServerStatus> switches;
    std::vector<sys::NtpServerName> servers;
    // Not owned: the linked fake must live as long as calls can arrive. When null, NTP changes are
    // only recorded here and no settings record follows them.
    SettingsClient* settings = nullptr;  // takes accepted NTP changes like the backend

    // Records the request first, then copies the address into the linked settings if it is
    // accepted. With ntpServerOk false the address is listed in servers, but the settings keep the
    // old one.
    bool SetNtpServer(const sys::NtpServerName& request, RequestStatus* response) override {
        note("SetNtpServer");
        {
            // The inner block ends this lock before the settings' lock is taken, so the two are
            // never held together and no lock order has to be kept between the fakes.
            std::lock_guard<std::mutex> lock(mutex);
            servers.push_back(request);
        }
        if (ntpServerOk && settings) {
            std::lock_guard<std::mutex> lock(settings->mutexOf());
            settings->dateTime.set_ntpserveraddress(request.ntpservername());
        }
        response->set_successfull(ntpServerOk);
        return true;
    }
    // Follows the same two steps as SetNtpServer: the request is listed under this object's lock,
    // and ntpenabled is changed under the settings' lock only if ntpSwitchOk allows it.
    bool EnableDisableNtpServer(const sys::NtpServerStatus& request, RequestStatus* response) override {
        note("EnableDisableNtpServer");
        {
            std::lock_guard<std::mutex> lock(mutex);
            switches.push_back(request);
        }
        if (ntpSwitchOk && settings) {
            std::lock_guard<std::mutex> lock(settings->mutexOf());
            settings->dateTime.set_ntpenabled(request.ntpstatus());
        }
        response->set_successfull(ntpSwitchOk);
        return true;
    }
    // Only records the text. The clock member keeps its value even when the write is accepted, so
    // a test that wants later reads to show the new time has to call setClock.
    bool SetClockTimeUTC(const sys::DataTimeUTC& request, RequestStatus* response) override {
        note("SetClockTimeUTC");
        std::lock_guard<std::mutex> lock(mutex);
        clockWrites.push_back(request.timeutc());
        response->set_successfull(setClockOk);
        return true;
    }
    bool GetClockTimeUTC(sys::DataTimeUTCResponse* response) override {
        note("GetClockTimeUTC");
        std::lock_guard<std::mutex> lock(mutex);
        // Fails the call itself, so the controller gets neither a time nor a status.
        if (!clockOk) return false;
        response->mutable_datatimeutc()->set_timeutc(clock);
        response->mutable_status()->set_successfull(true);
        return true;
    }
    bool GetStatusOfConfiguredNTPServer(sys::NtpAvailableCheckResponse* response) override {
        note("GetStatusOfConfiguredNTPServer");
        std::lock_guard<std::mutex> lock(mutex);
        // Filled in even when ntpStatusOk is false; a caller has to look at the status before it
        // uses the text.
        response->set_timelastsynch(lastSynch);
        response->mutable_status()->set_successfull(ntpStatusOk);
        return true;
    }
    // Changes the clock under the lock, for use while a controller may be reading it from a worker
    // thread.
    void setClock(const std::string& text) {
        std::lock_guard<std::mutex> lock(mutex);
        clock = text;
    }
};

// Threads: the controllers' worker threads log; the test reads. Locks: mutex guards the entries.
class AuditClient : public IAuditTrailManagementServiceClient {
public:
    // Returns a copy made under the lock, so a test can walk through it while further entries
    // arrive. Each call is a new snapshot: a test that waits for an entry has to call again.
    std::vector<proto::korvane::ds::audittrail::AuditTrail> all() const {
        std::lock_guard<std::mutex> lock(mutex);
        return entries;
    }
    // Accepts every entry and keeps them in order of arrival. There is no call count here; the
    // size of the list serves for it.
    bool LogAuditTrail(const proto::korvane::ds::audittrail::AuditTrail& request, RequestStatus* response) override {
        std::lock_guard<std::mutex> lock(mutex);
        entries.push_back(request);
        response->set_successfull(true);
        return true;
    }
    bool GetFilterAuditTrails(const proto::korvane::ds::audittrail::AuditTrailFilters&,
                              proto::korvane::ds::audittrail::UniqueAuditTrailListResponse*) override {
        return false;
    }
    bool GetASpecificAuditTrail(const common::UniqueID&, proto::korvane::ds::audittrail::AuditTrailResponse*) override {
        return false;
    }

private:
    mutable std::mutex mutex;
    std::vector<proto::korvane::ds::audittrail::AuditTrail> entries;
};

// Keeps the keyboard layout and the backlight level as state; the calls from GetNetworkStorageList
// onwards just fail. Only the call counts are locked, the other members are not.
class SystemClient : public korvane::clients::ISystemServiceClient, public Calls {
public:
    std::string activeLayout = "us";
    // Layout reads and writes have separate switches, so a test can let the read succeed and have
    // the following write refused.
    bool layoutReadOk = true;
    bool layoutWriteOk = true;
    std::vector<std::string> layoutWrites;
    int backlightLevel = 6;
    // One switch for reading the backlight and for setting its brightness, unlike the layout's
    // pair.
    bool backlightOk = true;
    std::vector<int> brightnessWrites;

    bool GetSystemKeyboardLayout(common::GenericStrDataResponse* reply) override {
        note("GetSystemKeyboardLayout");
        // The layout is filled in even when the status reports failure, so only the status tells a
        // usable answer from a refused one.
        reply->set_data(activeLayout);
        reply->mutable_status()->set_successfull(layoutReadOk);
        return true;
    }
    bool SetSystemKeyboardLayout(const common::GenericStrDataRequest& request, RequestStatus* reply) override {
        note("SetSystemKeyboardLayout");
        layoutWrites.push_back(request.data());
        // A refused layout is listed in layoutWrites but does not become active, so the next read
        // still gives the old one.
        if (layoutWriteOk) activeLayout = request.data();
        reply->set_successfull(layoutWriteOk);
        return true;
    }
    bool GetLCDBacklightStatus(sys::LCDBacklightStatusResponse* reply) override {
        note("GetLCDBacklightStatus");
        // Reported as on at all times; the two calls that turn the backlight on and off are
        // counted but leave this answer alone.
        reply->set_backlight_status(true);
        reply->set_brightness_level(backlightLevel);
        reply->mutable_status()->set_successfull(backlightOk);
        return true;
    }
    bool SetLCDBacklightBrightness(const sys::LCDBacklightBrightness& request, RequestStatus* reply) override {
        note("SetLCDBacklightBrightness");
        brightnessWrites.push_back(request.brightness_level());
        // Stored without a range check, so the next read returns exactly the level that was sent.
        // With backlightOk false, a level of 3 sent while 6 is stored is listed, and 6 remains.
        if (backlightOk) backlightLevel = request.brightness_level();
        reply->set_successfull(backlightOk);
        return true;
    }
    bool TurnOnLCDBacklight(RequestStatus* reply) override {
        note("TurnOnLCDBacklight");
        reply->set_successfull(true);
        return true;
    }
    bool TurnOffLCDBacklight(RequestStatus* reply) override {
        note("TurnOffLCDBacklight");
        reply->set_successfull(true);
        return true;
    }
    // From here on the calls return false without a count or a reply. The date, NTP and network
    // calls among them have working counterparts in DateTimeClient and NetworkClient.
    bool GetNetworkStorageList(proto::korvane::system::ns::ListReply*) override { return false; }
    bool AddNetworkStorage(const proto::korvane::system::ns::AddRequest&, proto::korvane::system::ns::Response*) override { return false; }
    bool EditNetworkStorage(const proto::korvane::system::ns::EditRequest&, proto::korvane::system::ns::Response*) override { return false; }
    bool RemoveNetworkStorage(const proto::korvane::system::ns::Request&, proto::korvane::system::ns::Response*) override { return false; }
    bool IsNetworkStorageAccessible(const proto::korvane::system::ns::Request&, proto::korvane::system::ns::Response*) override { return false; }
    bool TestNetworkStorageConnection(const proto::korvane::system::ns::NetowkStorageConfig&, proto::korvane::system::ns::Response*) override { return false; }
    bool SetDateTimeUTC(const sys::DataTimeUTC&, RequestStatus*) override { return false; }
    bool GetDateTimeUTC(sys::DataTimeUTCResponse*) override { return false; }
    bool EnableNTP(RequestStatus*) override { return false; }
    bool DisableNTP(RequestStatus*) override { return false; }
    bool IsNTPEnabled(sys::NtpServerInfoResponse*) override { return false; }
    bool IsThisNTPServerAvailable(const sys::NtpServerName&, sys::IsNtpAvailableResponse*) override { return false; }
    bool GetStatusOfConfiguredNTPServer(sys::NtpAvailableCheckResponse*) override { return false; }
    bool SetNTPServer(const sys::NtpServerName&, RequestStatus*) override { return false; }
    bool GetAttachedUsbStorageDeviceMountPaths(common::FsPathsResponse*) override { return false; }
    bool PowerOff(RequestStatus*) override { return false; }
    bool HotReboot(RequestStatus*) override { return false; }
    bool GetNetworkSettings(app::NetworkSettingsResponse*) override { return false; }
    bool SetNetworkSettings(const app::NetworkSettings&, RequestStatus*) override { return false; }
    bool EncryptSecret(const common::GenericStrDataRequest&, common::GenericStrDataResponse*) override { return false; }
    bool DecryptSecret(const common::GenericStrDataRequest&, common::GenericStrDataResponse*) override { return false; }
};

// Holds one network record; both switches report failure through the status while the calls return
// true.
class NetworkClient : public INetworkServiceClient, public Calls {
public:
    app::NetworkSettings stored;
    bool readOk = true;
    bool writeOk = true;
    // Leaves the settings out of a reply whose status may still be successful, the case of a
    // backend that answers without content.
    bool omitSettings = false;
    std::vector<app::NetworkSettings> writes;

    bool GetNetworkSettings(app::NetworkSettingsResponse* response) override {
        note("GetNetworkSettings");
        if (!omitSettings) *response->mutable_network_settings() = stored;
        response->mutable_status()->set_successfull(readOk);
        return true;
    }
    bool SetNetworkSettings(const app::NetworkSettings& request, RequestStatus* response) override {
        note("SetNetworkSettings");
        writes.push_back(request);
        if (writeOk) {
            // An accepted record is not stored as sent: it loses its header and gets a fixed MAC
            // address. What a later read returns therefore differs from the request, and a test
            // can tell a controller that has read again from one that shows its own input. The
            // request as sent stays in writes.
            stored = request;
            stored.clear_header();
            stored.set_mac_address("02:00:00:00:00:01");
        }
        response->set_successfull(writeOk);
        return true;
    }
    bool SetNetworkSettingsToDefault(RequestStatus*) override { return false; }
};

}  // namespace settingsfakes
