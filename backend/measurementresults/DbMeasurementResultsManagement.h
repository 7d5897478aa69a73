#pragma once

#include "dblayer/BaseDbManagementLayer.h"
#include "orm/Statements.h"

#include "korvane_datastructures_common.pb.h"
#include "korvane_datastructures_measurement.pb.h"
#include "korvane_datastructures_status.pb.h"

#include <QSqlDatabase>
#include <QString>
#include <QUuid>
#include <functional>
#include <memory>
#include <vector>

namespace korvane::dblayer {

// Stored measurement results: an item with append-only versions, each holding the result set
// as JSON and the three columns the results list searches (user, method, sample). Only the
// current version is read back. The filtered list runs over the results or the calibration
// results and compares times as instants. Follows the thread rule of BaseDbManagementLayer;
// every outcome goes into the status it is given.
class DbMeasurementResultsManagement : public BaseDbManagementLayer {
public:
    using AddMeasurementResults = proto::korvane::ds::measurement::AddMeasurementResults;
    using MeasurementResults = proto::korvane::ds::measurement::MeasurementResults;
    using MeasurementResultsResponse = proto::korvane::ds::measurement::MeasurementResultsResponse;
    using ResultFilters = proto::korvane::ds::measurement::ResultFilters;
    using UniqueRsultsListResponse = proto::korvane::ds::measurement::UniqueRsultsListResponse;
    using UniqueID = proto::korvane::ds::common::UniqueID;
    using RequestStatus = proto::korvane::ds::status::RequestStatus;

    explicit DbMeasurementResultsManagement(std::unique_ptr<QSqlDatabase> database);
    virtual ~DbMeasurementResultsManagement() = default;

    // The item and its version "1", in one transaction; when the item is stored already (the add
    // sent again), nothing is stored and the reply is the stored item.
    void AddNewMeasurementResult(const AddMeasurementResults& request, MeasurementResultsResponse* response,
                                 const QUuid& itemId, const QUuid& versionId);
    void GetASpecificMeasurementResult(const UniqueID& request, MeasurementResultsResponse* response);
    // A new version of the item the header names, numbered by the versions stored; its editor
    // is the header's editedByUserUuid (createdByUserUuid when that is empty).
    void UpdateMeasurementResult(const MeasurementResults& request, MeasurementResultsResponse* response,
                                 const QUuid& versionId);
    // The item and all its versions, in one transaction.
    void DeleteMeasurementResult(const UniqueID& request, RequestStatus* status);
    // The matching rows, or with a page limit that page of them; total_count counts every match.
    void GetFilterMeasurementResult(const ResultFilters& filters, UniqueRsultsListResponse* response);
    // Which methods a read by filter takes besides the filter itself.
    enum class MethodChoice { Any, Only, AllBut };
    using Batch = std::vector<MeasurementResults>;
    // Every measurement result the filter matches, whole and in the list's order, read in one
    // query and handed to onBatch as the server sends it, a batch at a time in that order; with
    // a method choice only the results of that method, or all but them. Filters over calibration
    // results are refused. A failure is given in status; the batches handed over before it stay.
    virtual void ReadFilteredMeasurementResults(const ResultFilters& filters,
                                                const std::function<void(Batch&&)>& onBatch, RequestStatus* status,
                                                MethodChoice choice = MethodChoice::Any,
                                                const std::string& method = std::string());

    // The statement of the filtered list with its placeholders: ":start_date", ":end_date" and,
    // with a search text, ":filtertext"; with a page limit also ":page_limit" and ":page_offset".
    static QString filterStatement(const ResultFilters& filters);
    // The statement of ReadFilteredMeasurementResults with the list's placeholders and, with a
    // method choice, ":method".
    static QString readStatement(const ResultFilters& filters, MethodChoice choice);
    // The number of rows the filter matches, with the placeholders of the whole list.
    static QString countStatement(const ResultFilters& filters);
    // " ORDER BY ..." of the first sort flag set (date, user, method, sample id, serial number),
    // then the id; without a flag the newest creation (the time the list shows) first.
    static QString BuildOrderByClause(const ResultFilters& filters);

private:
    // The list's statement without order and page; selected replaces its column list, and
    // listedColumns names those of its columns the statement gives (empty: the list's own).
    // The instants edited_instant and created_instant, which the order may name, are computed
    // for a row only where the window or the order needs them.
    static QString matchStatement(const ResultFilters& filters, const QString& selected = QString(),
                                  const QString& listedColumns = QString());
    static orm::Bindings filterBindings(const ResultFilters& filters);
    // The item's current version into response, its outcome in response's status.
    static void readResult(QSqlDatabase& db, const std::string& itemUuid, MeasurementResultsResponse* response);
};

}  // namespace korvane::dblayer
