#pragma once

// A measurement service on loopback for the wireless controller's tests.
#include "LoopbackGrpcServer.h"
#include "korvane_measurement_service.grpc.pb.h"

#include <grpcpp/grpcpp.h>

#include <QStringList>

#include <mutex>

namespace fixtures {

namespace wlpb = proto::korvane::ds::wireless;

// Answers scans with a configured flag and records connects ("+id,id") and disconnects ("-id").
//
// Threads: the server's handler threads answer; the test scripts and reads. Locks: mutex
// guards the replies and the records.
class FakeMeasurementService final : public grpc::korvane::measurement::MeasurementService::Service {
public:

    grpc::Status ScanForWirelessSensors(grpc::ServerContext*, const google::protobuf::Empty*,
                                        wlpb::ScanWirelessSensorsResponse* reply) override {
        reply->set_scan_active(scanActive);
        return grpc::Status::OK;
    }
    grpc::Status WirelessSensorConnect(grpc::ServerContext*, const wlpb::WirelessSensorsConnectionRequest* request,
                                       wlpb::WirelessSensorConnectionResponse* reply) override {
        QStringList ids;
        for (const auto& id : request->sensor_unique_ids()) ids << QString::fromStdString(id);
        record("+" + ids.join(','));
        reply->set_status(status);
        return grpc::Status::OK;
    }
    grpc::Status WirelessSensorDisconnect(grpc::ServerContext*, const wlpb::WirelessSensorDisconnectRequest* request,
                                          wlpb::WirelessSensorConnectionResponse* reply) override {
        record("-" + QString::fromStdString(request->sensor_unique_id()));
        reply->set_status(status);
        return grpc::Status::OK;
    }

    QStringList received() {
        std::lock_guard<std::mutex> lock(mutex);
        return calls;
    }
    std::string target() const { return server.target(); }

    bool scanActive = true;
    wlpb::WirelessSensorsConnectDisconnectStatus status = wlpb::WIRELESS_SENSORS_CONNECTION_SUCCESS;

private:
    void record(const QString& call) {
        std::lock_guard<std::mutex> lock(mutex);
        calls << call;
    }
    std::mutex mutex;
    QStringList calls;
    korvane::testsupport::LoopbackGrpcServer server{*this};  // last: starts after, stops before the rest
};

}  // namespace fixtures
