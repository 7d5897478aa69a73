/*
 * Expands the RPC list into one method per entry, each giving forward its own signature, the
 * request, the response and a call of the manager operation that has the same name.
 */
#include "measurementresults/VexMeasurementResultsServiceImpl.h"

VexMeasurementResultsServiceImpl::VexMeasurementResultsServiceImpl(std::shared_ptr<Manager> m, bool logPayloads)
    : BaseGrpcService(logPayloads), manager(std::move(m)) {}

#define KORVANE_DEFINE_RPC(Name, Request, Response)                                                              \
    ::grpc::Status VexMeasurementResultsServiceImpl::Name(::grpc::ServerContext*, const vexmr::Request* request,  \
                                                          vexmr::Response* response) {                          \
        return forward(__PRETTY_FUNCTION__, request, response, [&] { manager->Name(*request, *response); });      \
    }
KORVANE_MEASUREMENT_RESULTS_RPCS(KORVANE_DEFINE_RPC)
#undef KORVANE_DEFINE_RPC
