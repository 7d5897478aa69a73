/*
 * Checks whether a time server answers by sending one SNTP request over UDP and waiting for the
 * reply. The result separates two things: whether the exchange worked, and whether the server
 * counts as available.
 */
#include "SystemServiceManager.h"

#include <Poco/Net/DatagramSocket.h>
#include <Poco/Net/NetException.h>
#include <Poco/Net/SocketAddress.h>

#include <array>
#include <cstdint>
#include <ctime>
#include <iostream>

namespace korvane::system_service {

namespace {
constexpr std::size_t SNTP_PACKET_SIZE = 48;
constexpr std::uint32_t SECONDS_1900_TO_1970 = 2208988800u;
// Seconds and microseconds; it applies to sending and to receiving separately.
const Poco::Timespan SNTP_TIMEOUT(2, 0);
}  // namespace

void probeTimeServer(const std::string& server, int port, ds::systemservice::IsNtpAvailableResponse* reply) {
    bool available = false;
    bool exchanged = true;
    try {
        Poco::Net::DatagramSocket socket;
        // For UDP this only fixes the peer and sends nothing, so a silent server shows up as a
        // timeout in receiveBytes.
        socket.connect(Poco::Net::SocketAddress(server, static_cast<Poco::UInt16>(port)));
        std::array<unsigned char, SNTP_PACKET_SIZE> packet{};
        packet[0] = 0x1B;  // leap indicator 0, version 3, mode 3 (client)
        socket.setSendTimeout(SNTP_TIMEOUT);
        socket.sendBytes(packet.data(), static_cast<int>(packet.size()));
        socket.setReceiveTimeout(SNTP_TIMEOUT);
        const int received = socket.receiveBytes(packet.data(), static_cast<int>(packet.size()));
        // A short reply leaves exchanged true and available false: the call succeeds and reports
        // the server as not available.
        if (received < static_cast<int>(SNTP_PACKET_SIZE)) {
            std::cerr << "Antwort zu kurz oder ungültig." << std::endl;
        } else {
            // Bytes 40 to 43 hold the seconds of the transmit timestamp, most significant byte
            // first.
            const std::uint32_t seconds = (std::uint32_t(packet[40]) << 24) | (std::uint32_t(packet[41]) << 16) |
                                          (std::uint32_t(packet[42]) << 8) | std::uint32_t(packet[43]);
            // The bytes 83 AA 7E 80 make 2208988800 and give 0, the start of 1970. The 32-bit
            // subtraction wraps, so a counter restarted at 0 in 2036 gives 2085978496, still the
            // right date.
            const std::time_t unixTime = static_cast<std::time_t>(std::uint32_t(seconds - SECONDS_1900_TO_1970));
            char text[32] = {};
            ctime_r(&unixTime, text);
            // ctime_r ends its text with a newline, so only a flush is needed.
            std::cout << "Antwort :" << text << std::flush;
            available = true;
        }
    } catch (const Poco::Exception& error) {
        std::cerr << "NTP Server check error: " << error.displayText() << std::endl;
        reply->mutable_status()->mutable_error()->set_text(error.displayText());
        exchanged = false;
    }
    reply->mutable_status()->set_successfull(exchanged);
    reply->set_ntpservername(server);
    reply->set_ntpavailabe(available);
}

}  // namespace korvane::system_service
