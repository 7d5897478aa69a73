/*
 * Opens one pseudo-terminal per adapter and an optional Unix control socket, then serves them from
 * a single poll loop. start() has to succeed before run(), as it creates the channels and the
 * socket that the loop polls. Bytes from a pty are cut into lines and offered first to the
 * channel's coprocessor, then to its adapter. A control line goes to a board, a sensor or a hub
 * port. Both paths give the adapters times counted from start().
 */
#include "Simulator.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace korvane::sim {

Simulator::Simulator(const Scenario& s, std::string controlPath, std::string linkDirectory)
    : scenario(s), control(std::move(controlPath)), links(std::move(linkDirectory)) {}

Simulator::~Simulator() {
    // The socket file outlives its descriptor, so it is removed as well; while controlFd is still
    // -1 the path is left alone.
    if (controlFd >= 0) {
        ::close(controlFd);
        ::unlink(control.c_str());
    }
}

double Simulator::now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

bool Simulator::enableAnalogBoard(const std::string& settings, std::string& error) {
    // Only the first call creates the board; later calls configure the same one, so several
    // settings texts are applied in turn.
    if (!analog) analog = std::make_unique<SimAnalogBoardServer>();
    return analog->configure(settings, error);
}

bool Simulator::enableBulpBoard(const std::string& settings, std::string& error) {
    if (!bulp) bulp = std::make_unique<SimCoprocessor>();
    return bulp->configure(settings, error);
}

bool Simulator::start(std::string& error) {
    // Set first, because now() counts its seconds from here.
    started = std::chrono::steady_clock::now();
    const char letters[] = {'A', 'B'};
    for (int i = 0; i < scenario.adapters && i < 2; ++i) {
        Channel channel;
        channel.adapter = std::make_unique<SimAdapter>(letters[i], scenario);
        channel.pty = std::make_unique<PtyEndpoint>();
        if (!channel.pty->ok()) {
            error = std::string("cannot open a pseudo-terminal: ") + std::strerror(errno);
            return false;
        }
        // The coprocessor shares the pty's master descriptor. Moving the channel moves only the
        // pointers, so that descriptor stays open, and the pty, declared before the coprocessor,
        // is destroyed after it.
        channel.coprocessor = std::make_unique<SimCoprocessor>(channel.pty->masterFd());
        if (!channel.coprocessor->start(error)) return false;
        channels.push_back(std::move(channel));
    }
    if (!control.empty()) {
        controlFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (control.size() >= sizeof address.sun_path) {
            error = "control socket path too long";
            return false;
        }
        // The address was zeroed and at most its size minus one is copied, so the path stays
        // terminated. The unlink that follows clears a socket file left by an earlier run, on
        // which bind() would fail.
        std::strncpy(address.sun_path, control.c_str(), sizeof address.sun_path - 1);
        ::unlink(control.c_str());
        if (controlFd < 0 || ::bind(controlFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(controlFd, 8) != 0) {
            error = "cannot listen on " + control + ": " + std::strerror(errno);
            return false;
        }
    }
    if (analog && !analog->start(error)) return false;
    if (bulp && !bulp->start(error)) return false;
    // Links come last, so a start that fails leaves the link directory as it was.
    if (!links.empty()) writeLinks();
    return true;
}

// uartA / uartB links to the ptys, and a by-path directory as the device manager would make
// it: the adapter of UART A on hub port 3, UART B on hub port 4.
void Simulator::writeLinks() {
    const fs::path dir(links);
    const fs::path byPath = dir / "by-path";
    // Link errors are dropped on purpose of this variable: a link that cannot be made does not
    // fail start(). Each old link is removed first, since create_symlink refuses an existing name.
    std::error_code ignored;
    fs::create_directories(byPath, ignored);
    for (const auto& channel : channels) {
        const char letter = channel.adapter->letter();
        const fs::path uart = dir / (std::string("uart") + letter);
        fs::remove(uart, ignored);
        fs::create_symlink(channel.pty->slavePath(), uart, ignored);
        const fs::path usb = byPath / ("platform-sim-usb-0:1." + std::to_string(channel.adapter->hubPort()) + ":1.0-port0");
        fs::remove(usb, ignored);
        fs::create_symlink(channel.pty->slavePath(), usb, ignored);
    }
    if (analog) {
        const fs::path board = dir / "analog";
        fs::remove(board, ignored);
        fs::create_symlink(analog->ptyPath(), board, ignored);
    }
    if (bulp) {
        const fs::path board = dir / "bulp";
        fs::remove(board, ignored);
        fs::create_symlink(bulp->ptyPath(), board, ignored);
    }
}

std::vector<std::string> Simulator::ptyPaths() const {
    std::vector<std::string> paths;
    for (const auto& channel : channels) paths.push_back(channel.pty->slavePath());
    return paths;
}

void Simulator::serveChannel(Channel& channel) {
    char buffer[512];
    const ssize_t n = ::read(channel.pty->masterFd(), buffer, sizeof buffer);
    if (n <= 0) return;
    channel.input.append(buffer, static_cast<std::size_t>(n));
    std::size_t end;
    // One read may hold several lines or part of one. With "x\r\ny" in the buffer, "x\r\n" is
    // handled, line end included, and "y" waits for the next read.
    while ((end = channel.input.find("\r\n")) != std::string::npos) {
        const std::string line = channel.input.substr(0, end + 2);
        channel.input.erase(0, end + 2);
        // The adapter sees a line only when the coprocessor returns no reply to it.
        if (const auto reply = channel.coprocessor->adapterLine(line)) channel.pty->writeAll(*reply);
        else if (const auto reply = channel.adapter->handle(line, now())) channel.pty->writeAll(*reply);
        // Once the coprocessor owns the line, the bytes left over are not adapter requests; run()
        // also stops polling this pty until it is released.
        if (channel.coprocessor->ownsLine()) {
            channel.input.clear();
            return;
        }
    }
    // Bounds the buffer when no line end arrives: an unfinished line of more than 4096 bytes is
    // dropped whole.
    if (channel.input.size() > 4096) channel.input.clear();
}

std::string Simulator::controlCommand(const std::string& line) {
    if (line.rfind("analog ", 0) == 0) return analog ? analog->control(line.substr(7)) : "error: no analog board\n";
    if (line.rfind("sensor ", 0) == 0) return sensorControl(line.substr(7));
    if (line.rfind("bulp ", 0) == 0) return bulp ? bulp->control(line.substr(5)) : "error: no power board\n";
    for (auto& channel : channels) {
        // The prefix is cut off before the call: "adapter A fault=busy" hands "fault=busy" to the
        // coprocessor of adapter A.
        const std::string prefix = std::string("adapter ") + channel.adapter->letter() + " ";
        if (line.rfind(prefix, 0) == 0) return channel.coprocessor->control(line.substr(prefix.size()));
    }
    char verb[16] = {};
    unsigned hubPort = 0;
    // The width 15 leaves room for the terminator in verb[16]. Both fields must be read, so
    // "query" without a number gets the error.
    if (std::sscanf(line.c_str(), "%15s %u", verb, &hubPort) != 2) return "error: expected 'query N' or 'cycle N'\n";
    for (auto& channel : channels) {
        if (static_cast<unsigned>(channel.adapter->hubPort()) != hubPort) continue;
        if (std::strcmp(verb, "cycle") == 0) {
            channel.adapter->powerCycle(now());
            return "Sent power cycle to hub port " + std::to_string(hubPort) + "\n" + channel.adapter->hubStatus(now());
        }
        if (std::strcmp(verb, "query") == 0) return channel.adapter->hubStatus(now());
    }
    // A hub port without an adapter is reported as powered, so "query 7" gives "Port 7: 0100
    // power".
    return "Current status for hub 2 [simulated]\n  Port " + std::to_string(hubPort) + ": 0100 power\n";
}

void Simulator::serveControl() {
    const int client = ::accept4(controlFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) return;
    std::string line;
    char c;
    // Input ends at a newline, at 256 bytes, at end of file or after 1000 ms without a byte. The
    // wait matters because this runs on the thread that also serves the adapters.
    pollfd pfd{client, POLLIN, 0};
    while (line.size() < 256 && ::poll(&pfd, 1, 1000) > 0 && ::read(client, &c, 1) == 1 && c != '\n') line += c;
    const std::string answer = controlCommand(line);
    [[maybe_unused]] const ssize_t ignored = ::write(client, answer.data(), answer.size());
    ::close(client);
}

void Simulator::run(const std::atomic<bool>& stopFlag) {
    while (!stopFlag) {
        // Rebuilt every round, since ownership of a line can change. Channels keep their index
        // even when not polled, because poll() skips a descriptor of -1; the control socket is
        // added last and is therefore fds.back().
        std::vector<pollfd> fds;
        for (const auto& channel : channels)
            fds.push_back({channel.coprocessor->ownsLine() ? -1 : channel.pty->masterFd(), POLLIN, 0});
        if (controlFd >= 0) fds.push_back({controlFd, POLLIN, 0});
        // The 200 ms limit makes the loop look at stopFlag even when nothing arrives; an
        // interrupting signal gives -1 and leads back to the same check.
        const int ready = ::poll(fds.data(), fds.size(), 200);
        if (ready <= 0) continue;
        for (std::size_t i = 0; i < channels.size(); ++i)
            if (fds[i].revents & POLLIN) serveChannel(channels[i]);
        if (controlFd >= 0 && (fds.back().revents & POLLIN)) serveControl();
    }
}

}  // namespace korvane::sim
