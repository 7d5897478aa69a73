#pragma once

// korvane-ledgerd's measurement-results service over one bench database, served on loopback,
// with a stub that calls it, as the results benchmarks measure it.
#include "BenchDatabase.h"
#include "dbschema/LookupIndexes.h"
#include "grpcserver/GrpcHost.h"
#include "measurementresults/VexMeasurementResultsServiceImpl.h"
#include "utils/grpc/ClientChannel.h"

#include <QSqlDatabase>

#include <cstdio>
#include <memory>
#include <string>

class ResultsServiceOnLoopback {
public:
    using Stub = grpc::korvane::vex::measurementresults::MeasurementResultsService::Stub;

    // The look-up indexes are made first, as korvane-ledgerd makes them at its start.
    ResultsServiceOnLoopback(BenchDatabase& database, const QString& connectionName, const std::string& hostName,
                             bool logPayloads)
        : host({hostName}) {
        QString error;
        if (!korvane::tessaro::dblayer::ensureLookupIndexes(database.connection(), &error)) {
            std::fprintf(stderr, "indexes: %s\n", error.toStdString().c_str());
            return;
        }
        auto connection = std::make_unique<QSqlDatabase>(QSqlDatabase::cloneDatabase(database.connection(), connectionName));
        if (!connection->open()) return;
        auto layer = std::make_shared<korvane::dblayer::DbMeasurementResultsManagement>(std::move(connection));
        auto manager =
            std::make_shared<korvane::vex::measurementresults::MeasurementResultsManager>(layer, nullptr, nullptr, nullptr);
        host.addService(std::make_shared<VexMeasurementResultsServiceImpl>(manager, logPayloads));
        if (!host.initialize()) return;
        client = grpc::korvane::vex::measurementresults::MeasurementResultsService::NewStub(
            korvane::utils::grpc::makeClientChannel(host.address()));
    }
    ~ResultsServiceOnLoopback() {
        if (client) host.uninitialize();
    }

    bool ready() const { return client != nullptr; }
    Stub& stub() { return *client; }
    std::string address() const { return host.address(); }

private:
    korvane::grpcserver::GrpcHost host;
    std::unique_ptr<Stub> client;
};
