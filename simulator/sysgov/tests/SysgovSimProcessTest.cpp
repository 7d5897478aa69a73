// korvane-sysgov-sim as a process: its options, its listening line and its stop on SIGTERM.
#include <gtest/gtest.h>

#include <grpcpp/grpcpp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <Poco/Pipe.h>
#include <Poco/PipeStream.h>
#include <Poco/Process.h>

#include <csignal>
#include <fstream>
#include <regex>

#include "korvane_core_system_service.grpc.pb.h"

namespace {

TEST(SysgovSimProcess, ServesWithTheGivenOptionsAndStopsOnSigterm) {
    // The process id in the name keeps runs in parallel from sharing a record.
    const std::string record = "/tmp/sysgov_sim_process_" + std::to_string(::getpid()) + ".jsonl";
    Poco::Pipe out;
    // Port 0 lets the system pick a free port, so the real address is known only from the line the
    // process prints.
    Poco::ProcessHandle process = Poco::Process::launch(
        KORVANE_SYSGOV_SIM_PATH,
        {"--listen", "127.0.0.1:0", "--ntp-servers", "ntp.one,ntp.two", "--fail=EnableNTP", "--record", record},
        nullptr, &out, nullptr);
    Poco::PipeInputStream lines(out);
    std::string line;
    // Blocks until a whole line or the end of the output arrives, so the test needs no sleep
    // before it connects.
    ASSERT_TRUE(std::getline(lines, line));
    std::smatch match;
    ASSERT_TRUE(std::regex_match(line, match, std::regex("korvane-sysgov-sim listening on (127\\.0\\.0\\.1:[0-9]+)")))
        << line;

    auto stub = grpc::korvane::systemservice::SystemServiceManagement::NewStub(
        grpc::CreateChannel(match[1].str(), grpc::InsecureChannelCredentials()));
    proto::korvane::ds::systemservice::NtpServerName name;
    name.set_ntpservername("ntp.two");
    proto::korvane::ds::systemservice::IsNtpAvailableResponse available;
    grpc::ClientContext check;
    ASSERT_TRUE(stub->IsThisNTPServerAvailable(&check, name, &available).ok());
    EXPECT_TRUE(available.ntpavailabe());
    proto::korvane::ds::status::RequestStatus status;
    grpc::ClientContext enable;
    // The failure asked for with --fail arrives inside the reply: the gRPC call itself is ok and
    // only the status in it says no.
    ASSERT_TRUE(stub->EnableNTP(&enable, google::protobuf::Empty(), &status).ok());
    EXPECT_FALSE(status.successfull());

    ::kill(process.id(), SIGTERM);
    // Exit code 0 shows that SIGTERM is handled, as its default action would end the process by
    // signal. The record is read only after this wait, when nothing more can be written to it.
    EXPECT_EQ(process.wait(), 0);
    std::ifstream in(record);
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    EXPECT_EQ(first, R"({"rpc":"IsThisNTPServerAvailable","request":{"ntpServerName":"ntp.two"}})");
    EXPECT_EQ(second, R"({"rpc":"EnableNTP","request":{}})");
    ::unlink(record.c_str());
}

// Exit code 2 stands for a refused command line; the wait also shows that the process ends by
// itself instead of starting to serve.
TEST(SysgovSimProcess, UnknownOptionIsRefused) {
    Poco::Pipe errors;
    Poco::ProcessHandle process = Poco::Process::launch(KORVANE_SYSGOV_SIM_PATH, {"--shell", "x"}, nullptr,
                                                        nullptr, &errors);
    EXPECT_EQ(process.wait(), 2);
}

}  // namespace
