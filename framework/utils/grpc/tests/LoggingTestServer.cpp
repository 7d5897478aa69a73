/*
 * Implements handlers that follow one pattern: log the request, fill the response with fixed or
 * echoed values, log the response, return OK. Three of them place a constant from secrets in the
 * response, so the logging base is handed a message whose secret sits in a packed user, a general
 * string or a field beside harmless metadata. The server class then puts one such service on a
 * loopback port, with reflection switched on, and stops it when destroyed.
 */
#include "LoggingTestServer.h"

#include "datastructures/ProtoAny.h"
#include "korvane_datastructures_usermanagement_ng.pb.h"

#include <grpcpp/ext/proto_server_reflection_plugin.h>
#include <grpcpp/security/server_credentials.h>
#include <grpcpp/server_builder.h>

#include <stdexcept>

using korvane::datastructures::packAny;

::grpc::Status LoggingTestServiceImpl::ChangePassword(::grpc::ServerContext*,
                                                      const proto::korvane::ds::common::GenericRequest* request,
                                                      proto::korvane::ds::status::RequestStatus* response) {
    // __PRETTY_FUNCTION__ expands to the signature of the function it stands in, so it has to be
    // written in each handler; moved into a shared helper, it would name the helper.
    logRequest(__PRETTY_FUNCTION__, *request);
    response->set_successfull(true);
    logResponse(__PRETTY_FUNCTION__, *response);
    return ::grpc::Status::OK;
}

::grpc::Status LoggingTestServiceImpl::GetASpecificUser(::grpc::ServerContext*,
                                                        const proto::korvane::ds::common::UniqueID* request,
                                                        proto::korvane::ds::common::GenericResponse* response) {
    logRequest(__PRETTY_FUNCTION__, *request);
    proto::korvane::ds::usermanagement::User user;
    user.mutable_header()->set_itemuuid(request->uuid());
    user.mutable_header()->set_name("anna");
    user.set_fullname("Anna Berg");
    // Hash and salt end up inside the packed data of the response, so a logger that masked only
    // the outer message's own fields would miss them.
    user.set_password_hash(secrets::PASSWORD_HASH);
    user.set_password_salt(secrets::PASSWORD_SALT);
    response->mutable_status()->set_successfull(true);
    *response->mutable_data() = packAny(user);
    logResponse(__PRETTY_FUNCTION__, *response);
    return ::grpc::Status::OK;
}

::grpc::Status LoggingTestServiceImpl::AddNetworkStorage(::grpc::ServerContext*,
                                                         const proto::korvane::system::ns::AddRequest* request,
                                                         proto::korvane::system::ns::Response* response) {
    logRequest(__PRETTY_FUNCTION__, *request);
    response->set_uuid("0f8e2c1a-5b6d-4e7f-8a9b-0c1d2e3f4a5b");
    response->mutable_status()->set_successfull(true);
    logResponse(__PRETTY_FUNCTION__, *response);
    return ::grpc::Status::OK;
}

::grpc::Status LoggingTestServiceImpl::EncryptSecret(::grpc::ServerContext*,
                                                     const proto::korvane::ds::common::GenericStrDataRequest* request,
                                                     proto::korvane::ds::common::GenericStrDataResponse* response) {
    logRequest(__PRETTY_FUNCTION__, *request);
    response->mutable_status()->set_successfull(true);
    // The secret travels in the general field data, next to a status, and the field's name does
    // not mark it as secret.
    response->set_data(secrets::ENCIPHERED_SECRET);
    logResponse(__PRETTY_FUNCTION__, *response);
    return ::grpc::Status::OK;
}

::grpc::Status LoggingTestServiceImpl::GetApiAccessInfo(::grpc::ServerContext*,
                                                        const proto::korvane::ds::apiaccess::ApiAccessActionRequest* request,
                                                        proto::korvane::ds::apiaccess::ApiAccessInfoResponse* response) {
    logRequest(__PRETTY_FUNCTION__, *request);
    response->mutable_status()->set_successfull(true);
    // The access id from the request and the fixed name are ordinary values; raw_secret below is
    // the one field here filled from secrets.
    response->mutable_metadata()->set_access_id(request->access_id());
    response->mutable_metadata()->set_name("lab robot");
    response->set_raw_secret(secrets::API_SECRET);
    logResponse(__PRETTY_FUNCTION__, *response);
    return ::grpc::Status::OK;
}

// The reflection plugin is registered before the builder is created, because a ServerBuilder picks
// up the registered plugins in its constructor; the other way round, this server would lack
// reflection.
LoggingTestServer::LoggingTestServer(bool logPayloads) : service(logPayloads) {
    ::grpc::reflection::InitProtoReflectionServerBuilderPlugin();
    ::grpc::ServerBuilder builder;
    builder.AddListeningPort("127.0.0.1:0", ::grpc::InsecureServerCredentials(), &port);
    builder.RegisterService(&service);
    server = builder.BuildAndStart();
    // BuildAndStart() returns null on failure, and port keeps its initial 0 if the address could
    // not be bound. Throwing here means that the destructor does not run for a half-built object,
    // so it can use server without a check.
    if (!server || port == 0) throw std::runtime_error("test server did not start on the loopback interface");
}

// Without a deadline, Shutdown() waits for running calls to finish; the handlers above never block
// on the client, so the wait ends by itself.
LoggingTestServer::~LoggingTestServer() { server->Shutdown(); }
