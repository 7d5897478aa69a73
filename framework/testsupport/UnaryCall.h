#pragma once

#include <grpcpp/client_context.h>
#include <grpcpp/support/status.h>

#include <gtest/gtest.h>

namespace korvane::testsupport {

// One unary call on a stub with a fresh context; a transport failure fails the test.
template <typename Stub, typename Request, typename Response>
Response unaryCall(Stub& stub, ::grpc::Status (Stub::*rpc)(::grpc::ClientContext*, const Request&, Response*),
                   const Request& request) {
    Response response;
    ::grpc::ClientContext context;
    const ::grpc::Status status = (stub.*rpc)(&context, request, &response);
    EXPECT_TRUE(status.ok()) << status.error_message();
    return response;
}

}  // namespace korvane::testsupport
