/*
 * Implements the handlers the host and serve tests call over real channels. The request's fail
 * text picks the outcome: a normal reply, a status written into the reply, or one of three kinds
 * of exception. LogIn, Check, Echo and Ping run their bodies through serve, which turns an
 * exception into a status, while Forward goes through forward, which lets it travel on to the gRPC
 * library. The tests compare the texts literally, so a change here must be matched there.
 */
#include "HostTestServices.h"

#include "utils/TrelliumException.h"

#include <stdexcept>

namespace hosttest = grpc::korvane::hosttest;

namespace {
// Stands in for the backend's database failure: a product exception with a prefixed text.
class StoreFailure : public korvane::utils::TrelliumException {
public:
    // The prefix becomes part of the text the client sees: "connection to the store lost" arrives
    // as "Database Error: connection to the store lost".
    explicit StoreFailure(const std::string& message) : TrelliumException("Database Error: " + message) {}
};

// Throws what the request names.
void failAsAsked(const hosttest::Login& request) {
    // Covers a product exception, a standard one and a thrown int that has no text of its own. Any
    // other value, the empty one included, returns normally and the handler goes on to report
    // success.
    if (request.fail() == "database") throw StoreFailure("connection to the store lost");
    if (request.fail() == "standard") throw std::invalid_argument("version is not a decimal number: x");
    if (request.fail() == "other") throw 42;
}
}  // namespace

::grpc::Status FirstTestServiceImpl::LogIn(::grpc::ServerContext*, const hosttest::Login* request,
                                           hosttest::LoginReply* response) {
    // __PRETTY_FUNCTION__ has to be expanded here and not inside the lambda, where it would name
    // the lambda. The log tests search for the handler's name.
    return serve(__PRETTY_FUNCTION__, request, response, [&] {
        // Both fields are filled before the possible throw, so a test can see that they survive it
        // and that the response's log line masks the password.
        response->set_user(request->user());
        response->set_password(request->password());
        failAsAsked(*request);
        response->mutable_status()->set_successfull(true);
    });
}

::grpc::Status FirstTestServiceImpl::Check(::grpc::ServerContext*, const hosttest::Login* request,
                                           proto::korvane::ds::status::RequestStatus* response) {
    return serve(__PRETTY_FUNCTION__, request, response, [&] {
        // The response is itself the status, so success is set on it directly, and only after the
        // throw has been ruled out.
        failAsAsked(*request);
        response->set_successfull(true);
    });
}

::grpc::Status FirstTestServiceImpl::Echo(::grpc::ServerContext*, const hosttest::Login* request,
                                          hosttest::Bare* response) {
    // Bare has no status field to carry an error, so a throw here ends the call with INTERNAL and
    // the exception's text.
    return serve(__PRETTY_FUNCTION__, request, response, [&] {
        failAsAsked(*request);
        response->set_text(request->user());
    });
}

::grpc::Status FirstTestServiceImpl::Forward(::grpc::ServerContext*, const hosttest::Login* request,
                                             hosttest::LoginReply* response) {
    return forward(__PRETTY_FUNCTION__, request, response, [&] {
        response->set_user(request->user());
        auto* status = response->mutable_status();
        // The first two cases return normally: the call itself is OK and the refusal travels in
        // the reply, for instance with code 502.
        if (request->fail() == "refused") {
            korvane::utils::grpc::setStatusErrorText(status, "Not allowed for this user");
        } else if (request->fail() == "database status") {  // as the database layers report it
            status->set_successfull(false);
            status->mutable_error()->set_code(502);
            status->mutable_error()->set_error_source("dblayer");
            status->mutable_error()->set_text("Database Error: connection lost");
        } else {
            // A throw here discards the whole reply, so the user set above doesn't reach the
            // client.
            failAsAsked(*request);
            status->set_successfull(true);
        }
    });
}

::grpc::Status SecondTestServiceImpl::Ping(::grpc::ServerContext*, const hosttest::Bare* request,
                                           hosttest::Bare* response) {
    return serve(__PRETTY_FUNCTION__, request, response, [&] { response->set_text(request->text()); });
}
