/*
 * Checks the time, time server and USB path calls of SystemServiceManager against system programs
 * whose answers come from files in the state directory. A test writes that state, calls the
 * manager and compares the reply, the changed files or the recorded program calls. Unacceptable
 * input must be refused before a program runs, which shows in an unchanged number of calls. The
 * time server probe talks to a UDP thread on loopback, and the text helpers are tested on their
 * own at the end.
 */
#include "SysgovTestRoot.h"

#include "systemservice/SystemServiceManager.h"
#include "systemservice/TimeTexts.h"
#include "utils/OS.h"

#include <Poco/Net/DatagramSocket.h>
#include <Poco/Net/SocketAddress.h>

#include <thread>

using korvane::system_service::SystemServiceManager;
namespace ds = proto::korvane::ds;

class TimeServiceTest : public SysgovTestRoot {
protected:
    // Replaces the whole state file, so each call has to name every property that the following
    // queries need.
    void timedate(const std::string& lines) { writeFile(state + "/timedate", lines); }
    std::string timedateState() { return readFile(state + "/timedate"); }
};

TEST_F(TimeServiceTest, ConstructionForcesUtcUnlessTheZoneIsUtcAlready) {
    for (const auto& [zone, changed] : std::vector<std::pair<std::string, bool>>{
             {"Europe/Berlin", true}, {"UTC", false}, {"Etc/UTC", false}}) {
        timedate("Timezone=" + zone + "\n");
        // Calls are appended to the record, so it is removed to count only those of the next
        // construction.
        std::filesystem::remove(state + "/timedatectl.calls");
        SystemServiceManager manager;
        // "Etc/UTC" is left as it is, so the state then reads "Timezone=Etc/UTC", which does not
        // contain "Timezone=UTC". That is why false is expected for this zone although nothing
        // went wrong.
        EXPECT_EQ(contains(timedateState(), "Timezone=UTC\n"), changed || zone == "UTC") << zone;
        // One call reads the zone; a second one sets it only if it has to change.
        EXPECT_EQ(calls("timedatectl").size(), changed ? 2u : 1u) << zone;
    }
}

TEST_F(TimeServiceTest, ClockReadTable) {
    struct Case {
        std::string timeUSec;
        int status;
        bool successfull;
        std::string expected;  // time or error text
    };
    // The first row loses its weekday and zone. "single" has no blank to split at, so the error
    // quotes it. The last row fails without any output, for which the error says UNKNOWN.
    const std::vector<Case> cases{
        {"Wed 2026-12-16 22:17:29 UTC", 0, true, "2026-12-16 22:17:29"},
        {"single", 0, false, "Error: GetDateTimeUTC failed single"},
        {"", 1, false, "Error: GetDateTimeUTC failed UNKNOWN"},
    };
    SystemServiceManager manager;
    for (const Case& item : cases) {
        timedate("Timezone=UTC\nTimeUSec=" + item.timeUSec + "\n");
        // Nothing in this loop takes a failing status back, so a row that sets one belongs at the
        // end of the table.
        if (item.status != 0) answer("timedatectl", item.status);
        ds::systemservice::DataTimeUTCResponse reply;
        manager.GetDateTimeUTC(&reply);
        EXPECT_EQ(reply.status().successfull(), item.successfull) << item.timeUSec;
        EXPECT_EQ(item.successfull ? reply.datatimeutc().timeutc() : reply.status().error().text(), item.expected);
    }
}

TEST_F(TimeServiceTest, TimeServerStateTable) {
    SystemServiceManager manager;
    timedate("Timezone=UTC\nNTP=no\nServerName=ptbtime1.ptb.de\nNTPMessage=\n");
    ds::systemservice::NtpServerInfoResponse info;
    manager.IsNTPEnabled(&info);
    EXPECT_TRUE(info.status().successfull());
    EXPECT_FALSE(info.ntpstatus());
    EXPECT_EQ(info.ntpservername(), "ptbtime1.ptb.de");

    ds::systemservice::NtpAvailableCheckResponse notYet;  // no synchronisation yet
    manager.GetStatusOfConfiguredNTPServer(&notYet);
    EXPECT_TRUE(notYet.status().successfull());
    EXPECT_TRUE(notYet.ntpstatus());
    EXPECT_EQ(notYet.timelastsynch(), "");
    EXPECT_EQ(notYet.ntpservername(), "ptbtime1.ptb.de");

    // The two timestamps differ by one second, so the expected :29 shows that TransmitTimestamp
    // was used and not OriginateTimestamp.
    timedate("Timezone=UTC\nServerName=ptbtime1.ptb.de\nNTPMessage={ Leap=0, Version=4, Mode=4, Stratum=1, "
             "OriginateTimestamp=Wed 2026-12-16 22:17:28 UTC, TransmitTimestamp=Wed 2026-12-16 22:17:29 UTC, "
             "Ignored=no }\n");
    ds::systemservice::NtpAvailableCheckResponse synced;
    manager.GetStatusOfConfiguredNTPServer(&synced);
    EXPECT_EQ(synced.timelastsynch(), "2026-12-16 22:17:29");

    answer("timedatectl-NTPMessage", 1);  // the server is read, the time stamp is not
    ds::systemservice::NtpAvailableCheckResponse halfRead;
    manager.GetStatusOfConfiguredNTPServer(&halfRead);
    EXPECT_FALSE(halfRead.status().successfull());
    EXPECT_EQ(halfRead.status().error().text(), "Error: GetTransmitTimestamp failed UNKNOWN");
    // The name read before the failure stays in the reply, while the time stays empty and the
    // status flag false.
    EXPECT_EQ(halfRead.ntpservername(), "ptbtime1.ptb.de");
    EXPECT_EQ(halfRead.timelastsynch(), "");
    EXPECT_FALSE(halfRead.ntpstatus());

    answer("timedatectl", 1);  // every query fails without output
    ds::systemservice::NtpServerInfoResponse failed;
    manager.IsNTPEnabled(&failed);
    EXPECT_FALSE(failed.status().successfull());
    EXPECT_EQ(failed.status().error().text(), "Error: GetNTPServerName failed UNKNOWN");
    ds::status::RequestStatus enable, disable;
    manager.EnableNTP(&enable);
    manager.DisableNTP(&disable);
    EXPECT_FALSE(enable.successfull());
    EXPECT_EQ(enable.error().text(), "Error: EnableNTP failed");
    EXPECT_FALSE(disable.successfull());
    EXPECT_EQ(disable.error().text(), "Error: DisableNTP failed");
}

TEST_F(TimeServiceTest, ClockIsSetOnlyWithARealUtcTime) {
    SystemServiceManager manager;
    ds::systemservice::DataTimeUTC request;
    request.set_timeutc("2026-12-16 22:17:29");
    ds::status::RequestStatus status;
    manager.SetDateTimeUTC(request, &status);
    EXPECT_TRUE(status.successfull());
    // Recorded arguments are joined by tabs, so the blank inside the time shows that date and time
    // reached the program as one argument.
    EXPECT_EQ(calls("timedatectl").back(), "set-time\t2026-12-16 22:17:29");

    const auto before = calls("timedatectl").size();
    // Covers shell syntax, an option, a day that does not exist, a word in place of a time, empty
    // text, a trailing line break and a T as separator. The format has to match exactly from first
    // to last character.
    for (const std::string hostile : {"2026-12-16 22:17:29' ; touch /tmp/x", "--help", "2026-02-30 00:00:00",
                                      "now", "", "2026-12-16 22:17:29\n", "2026-12-16T22:17:29"}) {
        ds::status::RequestStatus refused;
        request.set_timeutc(hostile);
        manager.SetDateTimeUTC(request, &refused);
        EXPECT_FALSE(refused.successfull()) << hostile;
        EXPECT_EQ(refused.error().text(), "Error: SetDateTimeUTC failed invalid time");
    }
    EXPECT_EQ(calls("timedatectl").size(), before);  // none reached the program
}

TEST_F(TimeServiceTest, TimeServerFileIsWrittenThroughSudoTeeOnlyForAHostNameOrAddress) {
    SystemServiceManager manager;
    ds::systemservice::NtpServerName request;
    ds::status::RequestStatus status;
    request.set_ntpservername("pool.ntp.org");
    // tee creates the file but not its directory.
    std::filesystem::create_directories(rooted("/etc/systemd"));
    manager.SetNTPServer(request, &status);
    EXPECT_TRUE(status.successfull());
    const std::string file = rooted("/etc/systemd/timesyncd.conf");
    EXPECT_EQ(readFile(file), "[Time]\nNTP=pool.ntp.org\n\n");
    // The file is written first and the service restarted second, so that the restart picks up the
    // new server.
    ASSERT_EQ(calls("sudo").size(), 2u);
    EXPECT_TRUE(contains(calls("sudo")[0], "tee\t" + file));
    EXPECT_TRUE(contains(calls("sudo")[1], "systemctl\trestart\tsystemd-timesyncd"));

    // The line break in the first name would add a second setting to the file. The others break
    // the rules for host names and addresses, such as 300 being above 255 or the underscore in the
    // last one.
    for (const std::string hostile : {"a\nFallbackNTP=evil.example", "pool ntp", "$(id)", "-x.example", "300.1.1.1",
                                      "", "a;b", "host_name.example"}) {
        ds::status::RequestStatus refused;
        request.set_ntpservername(hostile);
        manager.SetNTPServer(request, &refused);
        EXPECT_EQ(refused.error().text(), "Error: Invalid NTP server name.") << hostile;
    }
    EXPECT_EQ(readFile(file), "[Time]\nNTP=pool.ntp.org\n\n");
    EXPECT_EQ(calls("sudo").size(), 2u);

    request.set_ntpservername("10.0.0.5");
    // The name is valid here and only the restart fails, which has to be reported as an error of
    // its own.
    answer("systemctl", 1);
    ds::status::RequestStatus restart;
    manager.SetNTPServer(request, &restart);
    EXPECT_EQ(restart.error().text(), "Error: Failed to restart systemd-timesyncd service.");
}

// A UDP responder on loopback that answers each request with a fixed number of bytes, or not.
class SntpResponder {
public:
    // The socket is bound before the thread starts, so port() is valid as soon as the object
    // exists and a request sent early waits in the socket.
    explicit SntpResponder(int replySize) : socket(Poco::Net::SocketAddress("127.0.0.1", 0)) {
        worker = std::thread([this, replySize] {
            unsigned char buffer[64] = {};
            Poco::Net::SocketAddress sender;
            // If no request comes, receiving gives up after 5 s; without this limit the join in
            // the destructor could block forever.
            socket.setReceiveTimeout(Poco::Timespan(5, 0));
            // A receive timeout is thrown as an exception, and one that left the thread function
            // would end the whole test program.
            try {
                // An SNTP request is 48 bytes long, and 0x1B stands for leap indicator 0, version
                // 3 and mode 3, a client. The buffer is larger than that, so an overlong packet is
                // noticed too.
                if (socket.receiveFrom(buffer, sizeof buffer, sender) != 48 || buffer[0] != 0x1B) return;
                // NTP counts seconds from 1900, and 2208988800 is the distance to the Unix epoch
                // of 1970. The sum, 4008988800, still fits into 32 unsigned bits.
                const std::uint32_t seconds = 2208988800u + 1800000000u;
                // Bytes 40 to 43 hold the seconds of the transmit timestamp, highest byte first:
                // index 0 shifts by 24, index 3 by 0.
                for (int index = 0; index < 4; ++index) buffer[40 + index] = (seconds >> (24 - 8 * index)) & 0xFF;
                // Size 47 cuts off the last byte, and 0 sends nothing, so the probe gets no
                // answer.
                if (replySize > 0) socket.sendTo(buffer, replySize, sender);
            } catch (...) {
            }
        });
    }
    // The thread uses the socket through this, so it has to end before the members are destroyed.
    ~SntpResponder() { worker.join(); }
    int port() const { return socket.address().port(); }

private:
    Poco::Net::DatagramSocket socket;
    std::thread worker;
};

TEST_F(TimeServiceTest, TimeServerProbeCountsOnlyAFullReply) {
    struct Case {
        int replySize;
        bool successfull;
        bool available;
    };
    // A reply that is one byte short still counts as a completed probe, only with the server not
    // available. Silence is an error.
    for (const Case item : {Case{48, true, true}, Case{47, true, false}, Case{0, false, false}}) {
        // Each responder answers a single request, so every case needs a new one.
        SntpResponder responder(item.replySize);
        ds::systemservice::IsNtpAvailableResponse reply;
        korvane::system_service::probeTimeServer("127.0.0.1", responder.port(), &reply);
        EXPECT_EQ(reply.status().successfull(), item.successfull) << item.replySize;
        EXPECT_EQ(reply.ntpavailabe(), item.available) << item.replySize;
        EXPECT_EQ(reply.ntpservername(), "127.0.0.1");
        EXPECT_EQ(reply.status().has_error(), !item.successfull);
    }
    ds::systemservice::IsNtpAvailableResponse unresolvable;
    // The top-level domain .invalid is reserved and never resolves, so this fails at the name
    // lookup. The wording depends on the system, hence only a non-empty text is required.
    korvane::system_service::probeTimeServer("no-such-host.invalid", 123, &unresolvable);
    EXPECT_FALSE(unresolvable.status().successfull());
    EXPECT_FALSE(unresolvable.status().error().text().empty());
}

TEST_F(TimeServiceTest, UsbMountPathsAreTheEntriesOfTheLoginUsersMediaDirectory) {
    SystemServiceManager manager;
    ds::common::FsPathsResponse missing;
    manager.GetAttachedUsbStorageDeviceMountPaths(&missing);
    // A missing media directory is reported as a failure, not as an empty list.
    EXPECT_FALSE(missing.status().successfull());

    const std::string base = rooted("/media/" + OS::get_loggedin_username());
    std::filesystem::create_directories(base + "/sda1");
    std::filesystem::create_directories(base + "/sdb1");
    // A plain file is listed like the directories: entries are not filtered by type.
    writeFile(base + "/readme", "x");
    ds::common::FsPathsResponse reply;
    manager.GetAttachedUsbStorageDeviceMountPaths(&reply);
    EXPECT_TRUE(reply.status().successfull());
    std::vector<std::string> paths;
    for (const auto& path : reply.paths()) paths.push_back(path.path());
    // Directory entries come in no fixed order, so they are sorted before the comparison.
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (std::vector<std::string>{base + "/readme", base + "/sda1", base + "/sdb1"}));
}

TEST(TimeTexts, ServerNamesAndTimes) {
    using namespace korvane::system_service;
    EXPECT_TRUE(isTimeServerName("ptbtime1.ptb.de"));
    EXPECT_TRUE(isTimeServerName("192.168.1.1"));
    // A label of a host name may have at most 63 characters; this one has 64.
    EXPECT_FALSE(isTimeServerName(std::string(64, 'a') + ".de"));
    EXPECT_FALSE(isTimeServerName("a..b"));
    // 2024 is a leap year and 2023 is not, so 29 February is accepted only here.
    EXPECT_TRUE(isUtcTimeText("2024-02-29 23:59:59"));
    EXPECT_FALSE(isUtcTimeText("2023-02-29 12:00:00"));
    // Only the closing brace follows the timestamp, and it stays in the result.
    EXPECT_EQ(transmitTimestampOf("{ Leap=0, TransmitTimestamp=Wed 2026-12-16 22:17:29 UTC }"), "Wed 2026-12-16 22:17:29 UTC }");
    // Two blanks in a row enclose an empty piece: the text splits into "Wed", "" and "2026-12-16",
    // and joining the second and third with a blank gives " 2026-12-16".
    EXPECT_EQ(dateAndTimeOf("Wed  2026-12-16"), std::optional<std::string>(" 2026-12-16"));  // single blanks split
}
