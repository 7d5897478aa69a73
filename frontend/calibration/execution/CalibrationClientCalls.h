#pragma once

#include "frontend/calibration/execution/CalibrationExecutionController.h"

#include <array>
#include <cstddef>
#include <memory>

namespace korvane::frontend {

// The calls one calibration kind's client makes for the execution frame: its status read and one
// command call for each Command, in the order of that enumeration.
template <typename Client, typename StatusReply>
struct CalibrationClientCalls {
    using Frame = CalibrationExecutionController;
    using CommandCall = bool (Client::*)(proto::korvane::ds::status::RequestStatus*);

    bool (Client::*currentStatus)(StatusReply*);
    std::array<CommandCall, 7> commands;

    // The kind's status, or null when it could not be read or the backend refused it.
    std::shared_ptr<google::protobuf::Message> fetchCalibrationStatus(Client& client) const {
        auto reply = std::make_shared<StatusReply>();
        if (!(client.*currentStatus)(reply.get()) || !reply->status().successfull()) return nullptr;
        return reply;
    }

    Frame::CallOutcome call(Client& client, Frame::Command command) const {
        proto::korvane::ds::status::RequestStatus reply;
        const bool transport = (client.*commands[static_cast<std::size_t>(command)])(&reply);
        return {transport, transport && reply.successfull()};
    }

    // Keeps a status reply as the kind's last status and answers the frame's view of it.
    static Frame::BackendStatus take(StatusReply& last, const google::protobuf::Message& reply) {
        last.CopyFrom(reply);
        return {last.current_state(), last.current_status(), last.last_sensor_comm_error_code()};
    }
};

// A kind's kept-result calls, through its client's two calls of that name; the client outlives them.
template <typename Client>
CalibrationExecutionController::KeptResultCalls keptResultCallsOf(Client& client) {
    CalibrationExecutionController::KeptResultCalls calls;
    calls.read = [&client](const proto::korvane::ds::calibration::KeptResultFatesRequest& request,
                           proto::korvane::ds::calibration::KeptResultFatesResponse* reply) {
        return client.GetKeptCalibrationResultFates(request, reply) && reply->status().successfull();
    };
    calls.acknowledge = [&client](const std::string& record) {
        proto::korvane::ds::calibration::KeptResultFateAcknowledgement request;
        request.set_record(record);
        proto::korvane::ds::status::RequestStatus reply;
        return client.AcknowledgeKeptCalibrationResultFate(request, &reply) && reply.successfull();
    };
    return calls;
}

}  // namespace korvane::frontend
