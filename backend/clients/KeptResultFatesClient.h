#pragma once

#include "korvane_datastructures_calibration.pb.h"
#include "korvane_datastructures_status.pb.h"
#include "utils/grpc/ClientCall.h"
#include "utils/grpc/ClientDeadlines.h"

#include <memory>
#include <mutex>
#include <string_view>

namespace korvane::clients {

// The kept-result calls of a client of a calibration kind's Service (the generated service
// class), as the client's other plain calls: one blocking call each under the client's mutex and
// the call's row of the deadline table, no entry line, a null response refused without a call,
// true when the call ended with status OK (else "<code>: <message>" on standard error). What the
// service decided is in the response. The client derives from it.
//
// Threads: those of the client. It only points to the client's mutex and stub, which the client
// owns; the stub need not exist before the first call.
template <class Service>
class KeptResultFatesClient {
public:
    // What became of this kind's kept results, and the user's word on one set aside.
    bool GetKeptCalibrationResultFates(const proto::korvane::ds::calibration::KeptResultFatesRequest& request,
                                       proto::korvane::ds::calibration::KeptResultFatesResponse* response) {
        return keptResultCall("GetKeptCalibrationResultFates", &Service::Stub::GetKeptCalibrationResultFates, request,
                              response);
    }
    bool AcknowledgeKeptCalibrationResultFate(
        const proto::korvane::ds::calibration::KeptResultFateAcknowledgement& request,
        proto::korvane::ds::status::RequestStatus* response) {
        return keptResultCall("AcknowledgeKeptCalibrationResultFate",
                              &Service::Stub::AcknowledgeKeptCalibrationResultFate, request, response);
    }

protected:
    KeptResultFatesClient(std::mutex& mutex, const std::unique_ptr<typename Service::Stub>& stub)
        : clientMutex(mutex), clientStub(stub) {}
    ~KeptResultFatesClient() = default;

    KeptResultFatesClient(const KeptResultFatesClient&) = delete;
    KeptResultFatesClient& operator=(const KeptResultFatesClient&) = delete;

private:
    template <class Request, class Response>
    bool keptResultCall(std::string_view rpc,
                        ::grpc::Status (Service::Stub::*method)(::grpc::ClientContext*, const Request&, Response*),
                        const Request& request, Response* response) {
        utils::grpc::CallSpec spec;
        spec.deadline = utils::grpc::callDeadline(Service::service_full_name(), rpc);
        return utils::grpc::callStub(clientMutex, spec, *clientStub, method, request, response);
    }

    std::mutex& clientMutex;
    const std::unique_ptr<typename Service::Stub>& clientStub;
};

}  // namespace korvane::clients
