#pragma once

#include "frontend/clients/VexMeasurementResultsServiceClient.h"

#include <functional>
#include <vector>

namespace korvane::frontend::test {

// The stored measurement results (calibrations left out), each read back whole through the
// results service; only those `keep` takes, when given.
inline std::vector<proto::korvane::ds::measurement::MeasurementResults> storedMeasurementResults(
    VexMeasurementResultsServiceClient& client,
    const std::function<bool(const proto::korvane::ds::measurement::MeasurementResults&)>& keep = {}) {
    namespace ms = proto::korvane::ds::measurement;
    ms::ResultFilters filters;
    filters.set_datato("2999-12-31T23:59:59");
    ms::UniqueRsultsListResponse list;
    std::vector<ms::MeasurementResults> results;
    if (!client.GetFilterMeasurementResult(filters, &list)) return results;
    for (const auto& entry : list.uniqueresult()) {
        if (entry.iscal()) continue;
        proto::korvane::ds::common::UniqueID id;
        id.set_uuid(entry.uuid());
        ms::MeasurementResultsResponse reply;
        if (client.GetASpecificMeasurementResult(id, &reply) && (!keep || keep(reply.measurementresults())))
            results.push_back(reply.measurementresults());
    }
    return results;
}

}  // namespace korvane::frontend::test
