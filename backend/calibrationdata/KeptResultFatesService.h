#pragma once

#include "korvane_datastructures_calibration.pb.h"
#include "korvane_datastructures_status.pb.h"
#include "utils/grpc/BaseGrpcService.h"

#include <grpcpp/server_context.h>
#include <grpcpp/support/status.h>

#include <memory>
#include <string>
#include <utility>

namespace korvane::sensor {

// The names a kind's kept-result handlers log under, each service keeping the form of its other
// handlers: "<name> Request: " and "<name> Response: ", or with lowerCase "<name> request: " and
// "<name> response: ".
struct KeptResultFatesLogNames {
    std::string fates;            // of GetKeptCalibrationResultFates
    std::string acknowledgement;  // of AcknowledgeKeptCalibrationResultFate
    bool lowerCase = false;
};

// The gRPC front of a calibration kind's kept results: the two handlers of Service (the generated
// service class) that hand request and response to Manager's operations of the same name, logged
// and checked as BaseGrpcService::forward does. A kind's service derives from it and uses manager
// for its other handlers.
//
// Threads: the gRPC server's; it shares the manager with the service's owner.
template <class Service, class Manager>
class KeptResultFatesService : public Service, public utils::grpc::BaseGrpcService {
public:
    ::grpc::Status GetKeptCalibrationResultFates(
        ::grpc::ServerContext*, const proto::korvane::ds::calibration::KeptResultFatesRequest* request,
        proto::korvane::ds::calibration::KeptResultFatesResponse* response) override {
        return forwardNamed(logNames.fates, request, response,
                            [&] { manager->GetKeptCalibrationResultFates(*request, *response); });
    }
    ::grpc::Status AcknowledgeKeptCalibrationResultFate(
        ::grpc::ServerContext*, const proto::korvane::ds::calibration::KeptResultFateAcknowledgement* request,
        proto::korvane::ds::status::RequestStatus* response) override {
        return forwardNamed(logNames.acknowledgement, request, response,
                            [&] { manager->AcknowledgeKeptCalibrationResultFate(*request, *response); });
    }

protected:
    KeptResultFatesService(std::shared_ptr<Manager> manager, bool logPayloads, KeptResultFatesLogNames logNames)
        : BaseGrpcService(logPayloads), manager(std::move(manager)), logNames(std::move(logNames)) {}

    const std::shared_ptr<Manager> manager;

private:
    template <class Request, class Response, class Body>
    ::grpc::Status forwardNamed(const std::string& name, const Request* request, Response* response,
                                Body&& body) const {
        if (logNames.lowerCase) return forwardAs(name, request, response, std::forward<Body>(body));
        return forward(name, request, response, std::forward<Body>(body));
    }

    const KeptResultFatesLogNames logNames;
};

}  // namespace korvane::sensor
