#pragma once

#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/Net/ServerSocket.h>
#include <Poco/StreamCopier.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "ServiceProcess.h"

// kvn_factoryrest on a free loopback port, with sudo's stand-in in a program directory of its
// own, a policy and a web root; the end-test command line is the fake script or the real one.
class FactoryRestServer {
public:
    struct Reply {
        int status = 0;
        std::string body;
        Poco::Net::NameValueCollection headers;
    };

    FactoryRestServer(const std::string& policy, const std::string& probe, const std::vector<std::string>& extra = {}) {
        namespace fs = std::filesystem;
        const fs::path bin = root() + "/bin";
        fs::create_directories(bin);
        fs::create_directories(root() + "/www");
        fs::create_directories(root() + "/mnt/emmc_config/prod_log");
        fs::create_directories(root() + "/state");
        for (const char* standIn : {"sudo", "standin-lib.sh"})
            fs::create_symlink(fs::path(KORVANE_PLATFORM_BIN_DIR) / standIn, bin / standIn);
        fs::create_symlink(probe, bin / "kvn_factoryprobe");
        write("/policy.conf", policy);
        write("/www/index.html", "<html>end test</html>");
        port = freePort();
        std::vector<std::string> arguments{"--listen", "127.0.0.1:" + std::to_string(port), "--policy",
                                           root() + "/policy.conf", "--www", root() + "/www"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        process = start(arguments);
    }

    std::unique_ptr<korvane::testsupport::ServiceProcess> start(const std::vector<std::string>& arguments) {
        auto started = std::make_unique<korvane::testsupport::ServiceProcess>(
            KVN_FACTORYREST, root(),
            Poco::Process::Env{{"HOME", root()},
                               {"KORVANE_ROOT", root()},
                               {"KORVANE_PROGRAM_DIR", root() + "/bin"},
                               {"KORVANE_PLATFORM_STATE", root() + "/state"}},
            arguments);
        return started;
    }

    bool waitListening() {
        for (int i = 0; i < 500; ++i) {
            if (process->text().find("endtest-rest: listening on") != std::string::npos) return true;
            if (!process->running()) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    Reply request(const std::string& method, const std::string& path, const std::string& body = {},
                  const std::vector<std::pair<std::string, std::string>>& headers = {}) const {
        Poco::Net::HTTPClientSession session("127.0.0.1", static_cast<Poco::UInt16>(port));
        session.setTimeout(Poco::Timespan(60, 0));
        Poco::Net::HTTPRequest request(method, path, Poco::Net::HTTPMessage::HTTP_1_1);
        for (const auto& [name, value] : headers) request.set(name, value);
        if (!body.empty() || method == "POST") request.setContentLength(static_cast<std::streamsize>(body.size()));
        session.sendRequest(request) << body;
        Poco::Net::HTTPResponse response;
        std::istream& in = session.receiveResponse(response);
        Reply reply;
        reply.status = response.getStatus();
        Poco::StreamCopier::copyToString(in, reply.body);
        for (const auto& [name, value] : response) reply.headers.set(name, value);
        return reply;
    }

    std::string root() const { return dir.path().toStdString(); }
    std::string logbook() const {
        QFile file(QString::fromStdString(root() + "/mnt/emmc_config/prod_log/kvn-factorylog.log"));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    }
    void write(const std::string& relative, const std::string& text) const {
        QFile file(QString::fromStdString(root() + relative));
        file.open(QIODevice::WriteOnly);
        file.write(text.data(), static_cast<qint64>(text.size()));
    }

    static int freePort() {
        Poco::Net::ServerSocket socket(Poco::Net::SocketAddress("127.0.0.1", 0));
        return socket.address().port();
    }

    QTemporaryDir dir;
    int port = 0;
    std::unique_ptr<korvane::testsupport::ServiceProcess> process;
};
