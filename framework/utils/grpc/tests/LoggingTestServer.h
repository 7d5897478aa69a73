/*
 * Declares a service that joins a generated gRPC interface with the logging base, and a small
 * owner that runs it on a loopback port. The logPayloads flag given to the owner travels through
 * the service to the base, so each server has one logging setting for its whole life. The
 * constants give handlers and log checks the same values to work with.
 */
#pragma once

#include "korvane_logging_test_service.grpc.pb.h"
#include "utils/grpc/BaseGrpcService.h"

#include <grpcpp/server.h>

#include <memory>
#include <string>

// Secrets the test service receives or returns; none may reach a log line.
namespace secrets {
// These are inline, so all files including this header share one definition. The values differ
// from each other, so a hit in a log line shows which one got through.
inline const std::string NEW_PASSWORD = "N3w-Passw0rd!";
inline const std::string PASSWORD_HASH = "9f5ba20053f3e4cffb35eb4710a66388";
inline const std::string PASSWORD_SALT = "c2FsdC1zYWx0";
inline const std::string SHARE_PASSWORD = "share-Pa55";
inline const std::string PLAIN_SECRET_BASE64 = "c2QomdN4YPJ5tQBu";
inline const std::string ENCIPHERED_SECRET = "enc:7f3a99c1";
inline const std::string API_SECRET = "Zk4kBeTwQuC9HOG3KRRqGG";
}  // namespace secrets

// A service built on the logging base, as the instrument's services are.
class LoggingTestServiceImpl final : public grpc::korvane::loggingtest::LoggingTestService::Service,
                                     public korvane::utils::grpc::BaseGrpcService {
public:
    explicit LoggingTestServiceImpl(bool logPayloads) : BaseGrpcService(logPayloads) {}

    ::grpc::Status ChangePassword(::grpc::ServerContext*, const proto::korvane::ds::common::GenericRequest* request,
                                  proto::korvane::ds::status::RequestStatus* response) override;
    ::grpc::Status GetASpecificUser(::grpc::ServerContext*, const proto::korvane::ds::common::UniqueID* request,
                                    proto::korvane::ds::common::GenericResponse* response) override;
    ::grpc::Status AddNetworkStorage(::grpc::ServerContext*, const proto::korvane::system::ns::AddRequest* request,
                                     proto::korvane::system::ns::Response* response) override;
    ::grpc::Status EncryptSecret(::grpc::ServerContext*, const proto::korvane::ds::common::GenericStrDataRequest* request,
                                 proto::korvane::ds::common::GenericStrDataResponse* response) override;
    ::grpc::Status GetApiAccessInfo(::grpc::ServerContext*, const proto::korvane::ds::apiaccess::ApiAccessActionRequest* request,
                                    proto::korvane::ds::apiaccess::ApiAccessInfoResponse* response) override;
};

// The service with server reflection on a free port of the loopback interface.
class LoggingTestServer {
public:
    explicit LoggingTestServer(bool logPayloads);
    ~LoggingTestServer();

    // Meaningful as soon as the constructor has returned, since that throws if the port is still
    // 0.
    std::string address() const { return "127.0.0.1:" + std::to_string(port); }

private:
    // Declared before server so that it is destroyed after it: the server holds a plain pointer to
    // the service, given by RegisterService().
    LoggingTestServiceImpl service;
    std::unique_ptr<::grpc::Server> server;
    int port = 0;
};
