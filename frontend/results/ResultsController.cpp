/*
 * Drives the results history: a filter becomes a backend query, one page of identifiers comes
 * back, and each identifier is read into a row for the list model. The selection lives beside the
 * page, either as copied records or as one stored filter standing for every match, and is laid
 * over the rows again at each page load. Opening a calibration unpacks its record, fills the
 * detail properties and then emits the signals that announce it. Reading a page must come before
 * filling the model, because the fill works from the identifiers and the fault text the read left
 * behind.
 */
#include "frontend/results/ResultsController.h"

#include "clients/ApplicationSettingsServiceClient.h"
#include "clients/PhCalibrationServiceClient.h"
#include "frontend/calibration/settings/TemperatureController.h"
#include "frontend/clients/MeasurementLogServiceClient.h"
#include "frontend/clients/SensorSettingsSerivceClient.h"
#include "frontend/clients/VexMeasurementResultsServiceClient.h"
#include "frontend/core/features/session/SessionManagerController.h"
#include "frontend/core/features/settings/DateTimeController.h"
#include "frontend/core/features/user_management/UserMangementController.h"
#include "frontend/core/models/GenericListModel.h"
#include "frontend/core/models/IdValueList.h"
#include "frontend/core/qmlutils/CoreConstants.h"
#include "frontend/core/services/RefusalReason.h"
#include "frontend/core/services/StoredTime.h"
#include "frontend/measurement/AppConstants.h"
#include "frontend/measurement/LogSessionStatus.h"
#include "frontend/sensors/SensorListController.h"
#include "korvane_datastructures_bodcalibration.pb.h"
#include "korvane_datastructures_condcalibration.pb.h"
#include "korvane_datastructures_measurement_vex.pb.h"
#include "korvane_datastructures_o2calibration.pb.h"
#include "korvane_datastructures_phcalibration.pb.h"
#include "logging/Logger.h"

#include <google/protobuf/util/message_differencer.h>

#include <QDateTime>
#include <QStringList>
#include <QtGlobal>

#include <algorithm>

using korvane::logging::logError;
using korvane::logging::logInformation;
using proto::korvane::ds::calibration::CalibrationType;
using proto::korvane::ds::common::GenericRequest;
using proto::korvane::ds::common::UniqueID;
using proto::korvane::ds::sensorsetting::SensorSettingResponse;
namespace ds = proto::korvane::ds;
using Device = TlEnums::SensorDeviceType;

namespace {

// The three defaults are positions in the lists that onLanguageChanged builds, so they must change
// together with the order there: separator 2 is the tabulator, decimal point 1 is the dot, history
// type 0 is measurement.
constexpr int kSeparatorDefault = 2;
constexpr int kDecimalPointDefault = 1;
constexpr int kHistoryTypeDefault = 0;
// The +0000 is fixed text, not a computed offset, so a time must already be shifted to UTC before
// it is formatted with this.
const QString kBoundFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss+0000");

// A payload that holds another message type yields a default message, so callers then read empty
// texts and zeros instead of getting an error.
template <typename Message>
Message unpacked(const google::protobuf::Any& any) {
    Message message;
    any.UnpackTo(&message);
    return message;
}

QString text(const std::string& value) { return QString::fromStdString(value); }

// Compares the type name stored in the Any, which is cheap: the payload itself is not parsed.
bool isMeasurement(const GenericRequest& request) {
    return request.data().Is<ds::measurement::MeasurementResults>();
}

// Whatever is not a measurement is read as a calibration result. Each call parses the whole
// payload, which counts when it runs inside a loop over the selection.
std::string itemUuidOf(const GenericRequest& request) {
    if (isMeasurement(request)) return unpacked<ds::measurement::MeasurementResults>(request.data()).header().itemuuid();
    return unpacked<ds::calibration::CalibrationResult>(request.data()).header().itemuuid();
}

}  // namespace

// Members are initialised in the order the class declares them, and the clients are built from the
// member target, so target has to stay declared ahead of them.
ResultsController::ResultsController(QObject* parent, DateTimeController* dateTime,
                                     korvane::frontend::sensors::SensorListController* sensorList,
                                     TemperatureController* temperature, SessionManagerController* session,
                                     const std::string& backendTarget, UserMangementController* users)
    : QObject(parent),
      dateTime(dateTime),
      sensorList(sensorList),
      temperature(temperature),
      session(session),
      target(backendTarget),
      users(users),
      separatorList(new IdValueList(this)),
      decimalPointList(new IdValueList(this)),
      historyTypeList(new IdValueList(this)),
      resultsClient(std::make_unique<VexMeasurementResultsServiceClient>(target)),
      calibrationClient(std::make_unique<korvane::clients::PhCalibrationServiceClient>(target)),
      logClient(std::make_unique<MeasurementLogServiceClient>(target)),
      model(std::make_shared<ResultsListModel>()),
      sensorSettingsClient(std::make_unique<SensorSettingsSerivceClient>(target)),
      m_csvSeperatorModel(new GenericListModel(this)),
      m_csvDecimalPointModel(new GenericListModel(this)),
      m_historyTypeOfDataModel(new GenericListModel(this)) {
    // The controller and m_calibResult share this one points object; code that replaces
    // calibPoints has to rebuild the result from the new pointer as well.
    calibPoints = std::make_shared<CalibrationResultPoints>();
    m_calibResult = PhCalibResult(calibPoints);
    if (session) connect(session, &SessionManagerController::logedInChanged, this, &ResultsController::onUserLogInChanged);
    // Each change of the selection's size rechecks whether the whole page is ticked, so the
    // selecting methods need not do it themselves.
    connect(this, &ResultsController::numberOfSelectedResultsChanged, this, &ResultsController::refreshPageAllSelected);
}

ResultsController::~ResultsController() = default;

// The comparison is relative, about one part in 10^12: 1000 and 1000.0000000001 count as equal and
// emit nothing. Against zero just an exact zero is equal, so a tiny value replacing 0 is still
// announced.
void ResultsController::assignFuzzy(double& member, double value, void (ResultsController::*changed)()) {
    if (qFuzzyCompare(member, value)) return;
    member = value;
    emit(this->*changed)();
}

QString ResultsController::csvCharacterForId(const QString& identifier) {
    using namespace korvane::frontend::core;
    if (identifier == CSV_SEPARATOR_COMMA()) return QStringLiteral(",");
    if (identifier == CSV_SEPARATOR_SEMICOLON()) return QStringLiteral(";");
    // Two characters, a backslash and t: the backend reads them as the tab.
    if (identifier == CSV_SEPARATOR_TABULATOR()) return QStringLiteral("\\t");
    if (identifier == CSV_SEPARATOR_PIPE()) return QStringLiteral("|");
    if (identifier == CSV_DECIMAL_DOT()) return QStringLiteral(".");
    // An identifier not listed above is passed on as it stands, so the caller gets text back in
    // every case.
    return identifier;
}

// ---------------------------------------------------------------------------------------------
// List side

bool ResultsController::selectionHasGenericMethod() const {
    // One measurement recorded by a logger run is enough; such a record is known by its session
    // uuid. Calibrations are skipped before they are unpacked.
    for (const GenericRequest& request : selection.genericrequest()) {
        if (!isMeasurement(request)) continue;
        const auto record = unpacked<ds::measurement::MeasurementResults>(request.data());
        if (!record.measurementlogsessionuuid().empty()) return true;
    }
    return false;
}

void ResultsController::filterListByDate(const QVariantMap& options) {
    logInformation() << "void ResultsController::filterListByDate(const QVariantMap&)";
    // Each bound moves by the zone's offset at that bound, so a range across a daylight-saving
    // change keeps whole local days.
    const auto bound = [this](const QString& day, const QTime& time) -> QString {
        const QDate date = QDate::fromString(day, QStringLiteral("d.M.yyyy"));
        // A missing or unreadable day gives an empty bound text instead of a shifted invalid date.
        if (!date.isValid()) return {};
        // The local wall time is labelled UTC on purpose, so that Qt applies no zone of its own
        // and the offset below is the sole shift. With an offset of 7200 seconds, local 00:00:00
        // becomes 22:00:00 of the day before, and 23:59:59 becomes 21:59:59 of the same day.
        const QDateTime local(date, time, Qt::UTC);
        const int offset = dateTime ? dateTime->utcOffsetAt(local) : 0;
        return local.addSecs(-offset).toString(kBoundFormat);
    };
    ds::measurement::ResultFilters filters;
    filters.set_datafrom(bound(options.value("startDate").toString(), QTime(0, 0, 0)).toStdString());
    // The end bound is the last second of the chosen day, so picking the same day twice covers
    // that whole day.
    filters.set_datato(bound(options.value("endDate").toString(), QTime(23, 59, 59)).toStdString());
    filters.set_sortbydate(options.value("sortDate").toBool());
    filters.set_ascsort(options.value("ascSort").toBool());
    filters.set_sortbyusername(options.value("sortUser").toBool());
    filters.set_sortbymethodname(options.value("sortMethodName").toBool());
    filters.set_sortbysampleid(options.value("sortSampleId").toBool());
    filters.set_sortbyserialno(options.value("sortSerialNo").toBool());
    filters.set_searchtext(options.value("searchText").toString().toStdString());
    filters.set_datatype(options.value("dataType").toInt());

    // The tab shows the kind of data asked for; a selection of the other kind is dropped.
    if (filters.datatype() != currentFilters.datatype()) unselectAll();
    // The type selector follows the filter here; it is touched just when it differs, which spares
    // a needless index change.
    if (m_historyTypeOfDataModel->selectedIndex() != filters.datatype())
        m_historyTypeOfDataModel->setSelectedIndex(filters.datatype());
    currentFilters = filters;
    // A new filter starts on page one, and the number has to be set before readPage, which derives
    // the offset from it.
    setPageNumber(1);
    readPage();
    fillModelWithData();
}

// Asks the backend for the identifiers of the current page and keeps them with the total and any
// fault. It does not touch the model; fillModelWithData turns the identifiers into rows.
void ResultsController::readPage() {
    // Only the shown page's identifiers are asked for; the reply counts every match.
    ds::measurement::ResultFilters filters = currentFilters;
    // The window goes into the local copy, so currentFilters stays free of page fields and can
    // still equal a chosen filter on each page. The max keeps a page number of 0 from becoming a
    // huge unsigned offset; page 3 skips two pages' worth of rows.
    filters.set_page_offset(static_cast<std::uint32_t>(kResultsPerPage * std::max(0, m_pageNumber - 1)));
    filters.set_page_limit(kResultsPerPage);
    ds::measurement::UniqueRsultsListResponse reply;
    const bool answered = resultsClient->GetFilterMeasurementResult(filters, &reply);
    // The fault of an earlier read is forgotten first, so one good read clears the message.
    listFault.clear();
    if (!answered || !reply.status().successfull()) {
        listFault = tr("T_The_results_could_not_be_read_VAR1_", "The results could not be read: %1")
                        .arg(korvane::frontend::readRefusalReason(reply.status(), answered));
        // A half-filled reply is thrown away: the page becomes empty and the total 0 rather than
        // showing results of a refused request.
        reply.Clear();
    }
    pageResults.assign(reply.uniqueresult().begin(), reply.uniqueresult().end());
    totalResults = static_cast<int>(reply.total_count());
    // Results stored or deleted since the last page change the count of pages.
    recomputeMaxPageNumber();
}

void ResultsController::recomputeMaxPageNumber() {
    // Rounds up. If a page held 10 results, 41 matches would give 4 + 1 = 5 pages, 40 would give
    // 4, and no match gives 0, which also stops goToNextPage.
    m_maxPageNumber = totalResults / kResultsPerPage + (totalResults % kResultsPerPage ? 1 : 0);
    emit maxPageNumberChanged();
}

// Moves one page back and rebuilds the rows; the number changes first because the read offset
// follows from it. On page one nothing is read again.
void ResultsController::goToPreviousPage() {
    if (m_pageNumber <= 1) return;
    setPageNumber(m_pageNumber - 1);
    readPage();
    fillModelWithData();
}

void ResultsController::goToNextPage() {
    // Compares with the page count of the last read, so a result stored since then opens a further
    // page once some page has been read again.
    if (m_pageNumber >= m_maxPageNumber) return;
    setPageNumber(m_pageNumber + 1);
    readPage();
    fillModelWithData();
}

// Writes the serial number from the sensor's settings and the calibration's internal id into the
// record. The calibration type decides which settings message and which payload message are
// unpacked, so a new type needs its own case here; without one its record stays as stored.
bool ResultsController::amendCalibrationRecord(CalibrationResult& record) {
    UniqueID id;
    id.set_uuid(record.device_id());
    SensorSettingResponse reply;
    SensorSettingsSerivceClient client(target);
    if (!client.GetASpecificKnownSensor(id, &reply) && !reply.status().successfull()) {
        // The record stays as stored (its own serial, no internal id) and the page still loads.
        logError() << "fillModelWithData: GetASpecificKnownSensor interface failed !";
        return false;
    }
    const google::protobuf::Any& settings = reply.sensor_setting_payload().sensor_setting();
    switch (record.calib_type()) {
    case ds::calibration::kPh:
        record.set_device_serial(unpacked<ds::sensorsetting::SensorSettingsPh>(settings).sensor_setting_info().serial_no());
        record.set_sensor_calibration_internal_id(
            unpacked<ds::phcal::PhCalibrationResultInfo>(record.calib_data()).payload().calid());
        break;
    case ds::calibration::kLyr:
        record.set_device_serial(unpacked<ds::sensorsetting::SensorSettingsLyr>(settings).sensor_setting_info().serial_no());
        record.set_sensor_calibration_internal_id(
            unpacked<ds::o2cal::LyrCalibrationResult>(record.calib_data()).lyr_calibration_details().calid());
        break;
    case ds::calibration::kCond:
        record.set_device_serial(
            unpacked<ds::sensorsetting::SensorSettingsConductivity>(settings).sensor_setting_info().serial_no());
        record.set_sensor_calibration_internal_id(
            unpacked<ds::condcal::CondCalibrationResultInfo>(record.calib_data()).payload().calid());
        break;
    case ds::calibration::kTurbidity: {
        record.set_device_serial(
            unpacked<ds::sensorsetting::SensorSettingsTurbidity>(settings).sensor_setting_info().serial_no());
        const std::string calId =
            unpacked<ds::measurement::vex::TurbidityCalibrationResultInfo>(record.calib_data()).payload().cal_id();
        // An empty id in the payload does not overwrite the id the record already carries.
        if (!calId.empty()) record.set_sensor_calibration_internal_id(calId);
        break;
    }
    case ds::calibration::kBod:
        record.set_device_serial(unpacked<ds::sensorsetting::SensorSettingsBod>(settings).sensor_setting_info().serial_no());
        record.set_sensor_calibration_internal_id(
            unpacked<ds::bodcal::BodCalibrationResultInfo>(record.calib_data()).payload().calid());
        break;
    default: break;
    }
    return true;
}

// A logger run whose session reads as cut; a session that does not answer marks nothing.
bool ResultsController::logStoredAsIncomplete(const ds::measurement::MeasurementResults& record) const {
    // Ordinary measurements leave here without a backend call; each logger run on the page costs
    // one extra request for its session.
    if (record.measurementlogsessionuuid().empty()) return false;
    UniqueID id;
    id.set_uuid(record.measurementlogsessionuuid());
    ds::measurementlog::MeasurementLogSessionResponse reply;
    if (!logClient->GetLogSession(id, &reply) || !reply.status().successfull()) return false;
    return korvane::frontend::logsession::readsAsCut(QString::fromStdString(reply.session().status()));
}

// Reads every identifier of the page with its own request and builds a fresh row for it. A record
// that fails to read still gets a row, made from the empty reply, so the rows keep the order and
// number of the identifiers; the failure is reported once for the whole page.
void ResultsController::fillModelWithData() {
    const auto localDate = [this](const std::string& createdAt) -> QString {
        const QString iso = text(createdAt);
        // Without a date controller the stored ISO text is shown unchanged.
        return dateTime ? dateTime->isoDateTimeToLocalTime(iso, true, true) : iso;
    };
    std::vector<ResultsListModel::Row> rows;
    bool rowsRead = true;
    for (const UniqueResult& entry : pageResults) {
        UniqueID id;
        id.set_uuid(entry.uuid());
        auto row = std::make_shared<ResultsAdapter>();
        GenericRequest request;
        if (entry.iscal()) {
            ds::common::GenericResponse reply;
            // The request stands first and rowsRead last on purpose: with rowsRead in front, the
            // first failure would short-circuit the condition and the remaining rows would not be
            // read.
            rowsRead = calibrationClient->GetASpecificCalibrationResult(id, &reply) && reply.status().successfull() && rowsRead;
            auto record = unpacked<ds::calibration::CalibrationResult>(reply.data());
            // Done before packing, so the row's record, and any copy the selection takes of it,
            // carries the amended serial number and internal id.
            amendCalibrationRecord(record);
            request.mutable_data()->PackFrom(record);
            row->setDate(localDate(record.header().createdatts()));
            row->setUser(text(record.username()));
            row->setMethodName(text(record.methodname()));
            row->setSampleId(text(record.sample_id()));
            row->setSensorSerialNo(text(record.device_serial()));
            row->setIsCal(true);
        } else {
            ds::measurement::MeasurementResultsResponse reply;
            rowsRead = resultsClient->GetASpecificMeasurementResult(id, &reply) && reply.status().successfull() && rowsRead;
            const ds::measurement::MeasurementResults& record = reply.measurementresults();
            request.mutable_data()->PackFrom(record);
            row->setDate(localDate(record.header().createdatts()));
            row->setUser(text(record.username()));
            row->setMethodName(text(record.methodname()));
            row->setSampleId(text(record.sample_id()));
            // Measurement rows take their comment here. Calibration rows keep it empty, which
            // makes rowOrPayloadComment fall back to the comment inside the calibration payload.
            row->setComment(text(record.comment()));
            row->setLogCut(logStoredAsIncomplete(record));
        }
        row->setResult(request);
        rows.push_back(std::move(row));
    }
    // The new rows are ticked before the model receives them, so the list does not first show them
    // unticked. The order also matters because the next line moves the vector away.
    markSelectedRows(rows);
    model->replaceRows(std::move(rows));
    // Has to follow replaceRows, since it counts the ticks of the rows now in the model.
    refreshPageAllSelected();
    // A failed list read wins over failed rows. When both went well listFault is empty, and
    // passing it on clears the message on screen.
    setReadFault(!listFault.isEmpty() || rowsRead
                     ? listFault
                     : tr("T_Some_results_of_this_page_could_not_be_read_", "Some results of this page could not be read."));
    emit newListModelDataChanged();
}

// Signals just a real change, so paging through good pages does not announce the empty text again
// and again.
void ResultsController::setReadFault(const QString& fault) {
    if (fault == m_readFault) return;
    m_readFault = fault;
    emit readFaultChanged();
}

void ResultsController::refreshPageAllSelected() {
    // An empty page does not count as fully selected. The loop ends at the first unticked row.
    bool all = model->count() > 0;
    for (int row = 0; all && row < model->count(); ++row) all = rowAdapter(row)->isSelected();
    if (all == m_pageAllSelected) return;
    m_pageAllSelected = all;
    emit pageAllSelectedChanged();
}

// A loaded page shows what is selected as selected: its rows of the selection are ticked, are the
// rows a comment goes to, and give the selection the copy just read. With every match of the
// shown filter chosen, every row is.
void ResultsController::markSelectedRows(const std::vector<ResultsListModel::Row>& rows) {
    // Row indexes belong to the page that was shown before, so they are dropped before the new
    // page's indexes are collected.
    selectedRows.clear();
    // The chosen filter stands for the rows just while the list shows that same filter, sorting
    // and search text included. After another filter is applied the rows are looked up in the
    // selection one by one.
    const bool everyMatch =
        chosenFilter && google::protobuf::util::MessageDifferencer::Equals(*chosenFilter, currentFilters);
    for (int index = 0; index < static_cast<int>(rows.size()); ++index) {
        const auto& row = rows[static_cast<std::size_t>(index)];
        if (everyMatch) {
            // These rows are ticked but not entered in selectedRows: the filter, not a list of
            // records, is the selection, and edits addressed to selected rows do not reach them.
            row->setIsSelected(true);
            continue;
        }
        const int found = selectionIndexOf(row->record());
        if (found < 0) continue;
        *selection.mutable_genericrequest(found) = row->record();
        row->setIsSelected(true);
        selectedRows.push_back(index);
    }
}

// Finds a record by kind and uuid together, so a measurement and a calibration are not taken for
// one another. The kind is compared first, which avoids parsing entries of the other kind. Returns
// -1 when the record is not selected.
int ResultsController::selectionIndexOf(const GenericRequest& request) const {
    const bool measurement = isMeasurement(request);
    const std::string uuid = itemUuidOf(request);
    for (int index = 0; index < selection.genericrequest_size(); ++index) {
        const GenericRequest& entry = selection.genericrequest(index);
        if (isMeasurement(entry) == measurement && itemUuidOf(entry) == uuid) return index;
    }
    return -1;
}

void ResultsController::selectResult(int index) {
    const auto row = rowAdapter(index);
    if (!row) return;
    // A hand-picked row ends the choice of every match; from here on the selection is the explicit
    // list of records.
    chosenFilter.reset();
    selectedRows.push_back(index);
    // A record already held is not copied a second time. The selection's size is then unchanged,
    // so no signal is sent.
    if (selectionIndexOf(row->record()) >= 0) return;
    *selection.add_genericrequest() = row->record();
    row->setIsSelected(true);
    emit numberOfSelectedResultsChanged();
}

void ResultsController::unselectResult(int index) {
    // Removes each occurrence of the index, also when it was noted more than once.
    selectedRows.erase(std::remove(selectedRows.begin(), selectedRows.end(), index), selectedRows.end());
    const auto row = rowAdapter(index);
    if (!row) return;
    if (chosenFilter) {
        // The page's rows stay chosen, as their boxes show.
        chosenFilter.reset();
        // While a filter is chosen the list of records is empty, so the page's rows are copied
        // into it first and the row in question is then taken out below. With 40 matches and 3
        // rows on the page, unticking one row leaves 2 selected; matches on other pages drop out.
        for (int shown = 0; shown < model->count(); ++shown)
            *selection.add_genericrequest() = rowAdapter(shown)->record();
        emit numberOfSelectedResultsChanged();
    }
    const int found = selectionIndexOf(row->record());
    // Reached for a row that was not selected; there is nothing to remove and nothing to announce.
    if (found < 0) return;
    selection.mutable_genericrequest()->erase(selection.mutable_genericrequest()->begin() + found);
    row->setIsSelected(false);
    emit numberOfSelectedResultsChanged();
}

// Selects the shown page and nothing else: records picked on other pages are dropped when the list
// is cleared, before the page's rows are added.
void ResultsController::selectAll() {
    chosenFilter.reset();
    selection.clear_genericrequest();
    model->selectAllRows();
    for (int row = 0; row < model->count(); ++row) {
        auto adapter = rowAdapter(row);
        selectedRows.push_back(row);
        // The lookup keeps a record that occurs twice on the page from entering the selection
        // twice.
        if (selectionIndexOf(adapter->record()) < 0) *selection.add_genericrequest() = adapter->record();
    }
    emit numberOfSelectedResultsChanged();
}

void ResultsController::selectAllResults() {
    // Choosing by filter works for measurements, data type 0; for calibrations the call changes
    // nothing.
    if (currentFilters.datatype() != 0) return;
    // The list and the filter are alternatives. Emptying the list here keeps a record from being
    // named both by its copy and by the filter.
    selection.clear_genericrequest();
    model->selectAllRows();
    ds::measurement::ResultFilters filters = currentFilters;
    // Without page fields the filter describes the matches as a whole and compares equal to
    // currentFilters on whichever page is shown.
    filters.clear_page_offset();
    filters.clear_page_limit();
    chosenFilter = filters;
    // Keeps the number of matches known from the last page read; later reads update totalResults
    // but not this count.
    chosenCount = totalResults;
    emit numberOfSelectedResultsChanged();
}

// Ends both forms of selection, the filter and the list of records, including records of pages not
// on screen, and unticks the rows of the model.
void ResultsController::unselectAll() {
    chosenFilter.reset();
    selection.clear_genericrequest();
    model->unselectAllRows();
    emit numberOfSelectedResultsChanged();
}

// Hands the oxygen uptake values of a measurement to the screen as a map. An index without a row,
// a calibration, or a record without results gives an empty map; of several results the first one
// is used.
QVariantMap ResultsController::getRidUridMeasurementData(int index) const {
    const auto row = rowAdapter(index);
    if (!row || !isMeasurement(row->record())) return {};
    const auto record = unpacked<ds::measurement::MeasurementResults>(row->record().data());
    if (record.result_size() == 0) return {};
    const auto& oxygenUptake = record.result(0).riduridresult();
    QVariantList values;
    for (const auto& value : oxygenUptake.measurementvalues()) values.append(value.our_sour_value());
    // The samples' reading times in seconds after the first; none when a time does not read.
    QVariantList seconds;
    QDateTime first;
    for (const auto& value : oxygenUptake.measurementvalues()) {
        const QDateTime at = korvane::frontend::storedTimeInstant(text(value.time()));
        if (!at.isValid()) {
            // One unreadable time discards the whole time axis, because a shorter list would pair
            // later values with wrong times. The values themselves are kept, so sampleseconds is
            // then empty beside a filled measurementvalues.
            seconds.clear();
            break;
        }
        if (!first.isValid()) first = at;
        // The first sample is its own origin and gives 0. Readings at 10:00:00.000 and
        // 10:00:02.500 give 0 and 2.5.
        seconds.append(double(first.msecsTo(at)) / 1000.0);
    }
    return {{"oursourvalue", text(oxygenUptake.riduridvalue())},
            {"currentdovalue", text(oxygenUptake.enddovalue())},
            {"currenttempvalue", text(oxygenUptake.endtempvalue())},
            {"referencetime", text(oxygenUptake.referencetime())},
            {"totaltesttime", text(oxygenUptake.totaltesttime())},
            {"measurementvalues", values},
            {"sampleseconds", seconds}};
}

// Empty for a missing row and for a calibration, and also for a measurement that no logger run
// recorded; callers can't tell these cases apart.
QString ResultsController::getMeasurementLogSessionUuid(int index) const {
    const auto row = rowAdapter(index);
    if (!row || !isMeasurement(row->record())) return {};
    return text(unpacked<ds::measurement::MeasurementResults>(row->record().data()).measurementlogsessionuuid());
}

// Gives no value for a missing row or a calibration, so a caller has to test the result before
// using it.
std::optional<korvane::sensor::SelectedMeasurement> ResultsController::measurementAt(int row) const {
    const auto adapter = rowAdapter(row);
    if (!adapter || !isMeasurement(adapter->record())) return std::nullopt;
    korvane::sensor::SelectedMeasurement selected;
    selected.record = unpacked<ds::measurement::MeasurementResults>(adapter->record().data());
    // The texts come from the row rather than from the unpacked record, because an edit is written
    // to the row through the model.
    selected.comment = adapter->comment();
    selected.sampleId = adapter->sampleId();
    selected.userName = adapter->user();
    return selected;
}

// Returns a copy, so the caller can keep it while the user goes on selecting. It holds either the
// picked records or, when every match was chosen, an empty list of records plus the filter in
// stored_results.
ResultsController::ResultsList ResultsController::selectedResults() const {
    ResultsList chosen = selection;
    if (chosenFilter) *chosen.mutable_stored_results() = *chosenFilter;
    return chosen;
}

// Runs on logout as well as on login. Both clear the history; just a login goes on to ask for the
// CSV settings.
void ResultsController::onUserLogInChanged() {
    // Nothing one user chose in the history is left to the next: the history opens on the
    // measurements with nothing selected.
    unselectAll();
    clearModelIndex();
    if (m_historyTypeOfDataModel->selectedIndex() != kHistoryTypeDefault)
        m_historyTypeOfDataModel->setSelectedIndex(kHistoryTypeDefault);
    // The CSV choices are shown on their settings page and in exports only.
    if (session && session->logedIn()) session->readAfterLogin([this] { getCSVExportSettings(); });
}

// ---------------------------------------------------------------------------------------------
// Calibration detail

int ResultsController::standardQuality(TlEnums::SensorDeviceType type, int value) const {
    return static_cast<int>(korvane::frontend::sensors::SensorListController::standardQuality(type, value));
}

// The caller supplies the log line, so the log tells which screen failed to get the settings. On
// false the callers stop, which leaves the sensor fields of the last shown entry in place.
bool ResultsController::readSensorSettings(const CalibrationResult& record, SensorSettingResponse* reply,
                                           const char* failureLine) {
    UniqueID id;
    id.set_uuid(record.device_id());
    if (sensorSettingsClient->GetSettingOfSpecificKnownSensor(id, reply) || reply->status().successfull()) return true;
    logError() << failureLine;
    return false;
}

// The row's text wins because an edit lands there. Calibration rows are loaded without a comment,
// so until one is edited the text stored in the calibration itself is shown.
QString ResultsController::rowOrPayloadComment(const ResultsListModel::Row& row, const std::string& payloadComment) const {
    return row->comment().isEmpty() ? text(payloadComment) : row->comment();
}

// Opens the detail of a calibration: reads the sensor's settings, then fills the shared detail
// properties from the payload of that calibration type. The signals come last, once the properties
// are set. An early return sends neither of them, so no detail opens.
void ResultsController::checkCalibrationSensorType(int index) {
    const auto row = rowAdapter(index);
    if (!row) return;
    const auto record = unpacked<CalibrationResult>(row->record().data());
    // The record's creation time is the starting value; the oxygen and BOD cases replace it with
    // the payload's own time, and turbidity does so when its payload has one.
    setResultTime(text(record.header().createdatts()));
    setResultUser(text(record.username()));
    const int type = record.calib_type();
    // Relies on the order of the enum: kPh has to be the lowest and kBod the highest type handled
    // below. Anything outside returns before the settings request.
    if (type < ds::calibration::kPh || type > ds::calibration::kBod) return;
    SensorSettingResponse reply;
    if (!readSensorSettings(record, &reply,
                            "ResultsController::checkCalibrationSensorType GetSettingOfSpecificKnownSensor grpc failed !")) return;
    const google::protobuf::Any& settingsAny = reply.sensor_setting_payload().sensor_setting();
    // The settings types differ but share the same sensor info message, so each case unpacks its
    // own type and passes the common part here.
    const auto identity = [this](const std::string& name, const ds::sensorsmessages::SensorInfo& info) {
        setSensorName(text(name));
        setSensorModel(text(info.model()));
        setSensorType(text(info.type()));
        setSensorSerial(text(info.serial_no()));
    };
    // Keeps both the raw quality and the value mapped for the sensor type. It also resets the HMK
    // flags, which would otherwise remain from a pH calibration opened earlier.
    const auto standardQualityOf = [this](Device device, int value) {
        setQuality(value);
        setSensorQuality(QVariant(standardQuality(device, value)));
        setSensorQualityHmk(QVariant(false));
        setIsHmkCalibration(false);
    };
    QString typeText;
    // Each case picks the signal for its sensor type, and it is emitted after the switch, so a
    // receiver does not see a half-filled detail.
    void (ResultsController::*popup)(int) = nullptr;
    switch (type) {
    case ds::calibration::kPh: {
        const auto settings = unpacked<ds::sensorsetting::SensorSettingsPh>(settingsAny);
        const auto payload = unpacked<ds::phcal::PhCalibrationResultInfo>(record.calib_data()).payload();
        setPHComment(rowOrPayloadComment(row, payload.comment()));
        setCalibationHistryComment(pHComment());
        // m_calibResult is replaced as a whole below; without this copy its comment would be lost.
        const QString keptComment = m_calibResult.comment();
        // A new points object is made for each opened entry. Appending to the old one would mix in
        // the points of the calibration viewed before.
        calibPoints = std::make_shared<CalibrationResultPoints>();
        std::vector<CalibrationResultPoints::CalibPoint> points;
        for (const auto& measurement : payload.measurements()) {
            CalibrationResultPoints::CalibPoint point;
            point.set_assumed_ph_value(measurement.drefphvalue());
            point.set_assumed_temp(measurement.dreftemperature());
            point.set_measured_ph_voltage(measurement.drawvalue());
            point.set_measured_temp(measurement.dtemperature());
            points.push_back(point);
        }
        calibPoints->append(points);
        // Built from the new pointer, so that the result and calibPoints refer to the same points
        // again.
        m_calibResult = PhCalibResult(calibPoints);
        m_calibResult.setComment(keptComment);
        m_calibResult.setSlope(payload.dslope());
        m_calibResult.setOffset(payload.doffset());
        setSlope(payload.dslope());
        m_calibResult.setQuality(payload.nquality());
        m_calibResult.setSuccessful(payload.bvalid());
        m_calibResult.setHmkCalibration(payload.bhmkactive());
        setIsManualTemperatureComp(payload.ismanualtemperaturecomp());
        setQmlPage(TlEnums::QmlPageTypeInUi::KHistoryPage);
        identity(settings.sensor_name(), settings.sensor_setting_info());
        setSensorId(text(record.device_id()));
        setPHDecimalPoint(settings.decimal_point());
        const int rawQuality = static_cast<int>(m_calibResult.quality());
        const bool hmk = m_calibResult.hmkCalibration();
        // An HMK calibration shows its quality value as stored; other pH calibrations pass through
        // the standard mapping. The raw value goes to setQuality in both cases.
        setSensorQuality(QVariant(hmk ? rawQuality : standardQuality(Device::Ph, rawQuality)));
        setQuality(rawQuality);
        setSensorQualityHmk(QVariant(hmk));
        setIsHmkCalibration(hmk);
        setIsDefaultCalibration(payload.bdefault());
        // Sent after the last field of the result is written, so listeners read the finished
        // result.
        emit calibResultChanged();
        typeText = QStringLiteral("pH");
        popup = &ResultsController::selectedSensorIsPh;
        break;
    }
    case ds::calibration::kLyr: {
        const auto settings = unpacked<ds::sensorsetting::SensorSettingsLyr>(settingsAny);
        const auto result = unpacked<ds::o2cal::LyrCalibrationResult>(record.calib_data());
        const auto& details = result.lyr_calibration_details();
        setO2Comment(rowOrPayloadComment(row, details.comment()));
        setCalibationHistryComment(o2CalibrationComment());
        // Replaces the record's creation time set above with the time given in the calibration
        // details.
        setResultTime(text(details.ts()));
        setSlope(details.slope());
        setCalibO2slope(details.slope());
        setCalibO2quality(result.quality());
        setSensorCapSerial(text(details.sensor_cap_serial()));
        setQmlPage(TlEnums::QmlPageTypeInUi::KHistoryPage);
        identity(settings.sensor_name(), settings.sensor_setting_info());
        standardQualityOf(Device::Lyr, result.quality());
        setIsDefaultCalibration(details.is_default());
        typeText = QStringLiteral("LYR_Oxygen");
        popup = &ResultsController::selectedSensorIsO2;
        break;
    }
    case ds::calibration::kCond: {
        const auto settings = unpacked<ds::sensorsetting::SensorSettingsConductivity>(settingsAny);
        const auto payload = unpacked<ds::condcal::CondCalibrationResultInfo>(record.calib_data()).payload();
        setCondComment(rowOrPayloadComment(row, payload.comment()));
        setCalibationHistryComment(condCalibrationComment());
        setCellConstant(payload.cellconstant());
        setStandard(payload.calibstandard());
        setStandardTemperature(payload.calibstandardtemp());
        setIsAutoCalibration(payload.bautocal());
        setStandardUnit(text(payload.calibstandardunit()));
        setTemperatureComp(text(payload.temperaturecompensation()));
        setTemperatureRef(text(payload.reftemperature()));
        setQmlPage(TlEnums::QmlPageTypeInUi::KHistoryPage);
        identity(settings.sensor_name(), settings.sensor_setting_info());
        // The quality is derived from the valid flag: a valid calibration enters the mapping as 3,
        // an invalid one as 0.
        standardQualityOf(Device::Conductivity, payload.bvalid() ? 3 : 0);
        setIsDefaultCalibration(payload.bdefault());
        typeText = QStringLiteral("Conductivity");
        popup = &ResultsController::selectedSensorIsCond;
        break;
    }
    case ds::calibration::kTurbidity: {
        const auto settings = unpacked<ds::sensorsetting::SensorSettingsTurbidity>(settingsAny);
        const auto payload =
            unpacked<ds::measurement::vex::TurbidityCalibrationResultInfo>(record.calib_data()).payload();
        setTurbComment(rowOrPayloadComment(row, payload.comment()));
        setCalibationHistryComment(turbComment());
        // A record without a completion time keeps the creation time set at the start.
        if (!payload.completed_at().empty()) setResultTime(text(payload.completed_at()));
        setCalibrationPointCount(payload.cal_points_size());
        QStringList standards;
        // Up to six significant digits without trailing zeros: points of 0.02, 20 and 1000 read
        // "0.02 / 20 / 1000 FNU". Without points the text is empty, with no lone unit.
        for (const auto& point : payload.cal_points()) standards << QString::number(point.standard_in_ntu(), 'g', 6);
        setStandardsText(standards.isEmpty() ? QString() : standards.join(QStringLiteral(" / ")) + QStringLiteral(" FNU"));
        setQmlPage(TlEnums::QmlPageTypeInUi::KHistoryPage);
        identity(settings.sensor_name(), settings.sensor_setting_info());
        standardQualityOf(Device::Turbidity, payload.quality());
        setIsDefaultCalibration(payload.is_default());
        typeText = QStringLiteral("Turbidity");
        popup = &ResultsController::selectedSensorIsTurbidity;
        break;
    }
    case ds::calibration::kBod: {
        const auto settings = unpacked<ds::sensorsetting::SensorSettingsBod>(settingsAny);
        const auto payload = unpacked<ds::bodcal::BodCalibrationResultInfo>(record.calib_data()).payload();
        // BOD calibrations use the oxygen comment, type text and popup signal, so a change to the
        // oxygen detail affects them too.
        setO2Comment(rowOrPayloadComment(row, payload.comment()));
        setCalibationHistryComment(o2CalibrationComment());
        setResultTime(text(payload.completedat()));
        // Overwrites the slope of whichever calibration was opened before; this case takes no
        // slope from its payload.
        setSlope(-1);
        setSensorCapSerial(text(payload.cap_serial()));
        setQmlPage(TlEnums::QmlPageTypeInUi::KHistoryPage);
        identity(settings.sensor_name(), settings.sensor_setting_info());
        standardQualityOf(Device::Ralvix, payload.bvalid() ? 3 : 0);
        setIsDefaultCalibration(payload.bdefault());
        typeText = QStringLiteral("LYR_Oxygen");
        popup = &ResultsController::selectedSensorIsO2;
        break;
    }
    default: return;
    }
    // The type-specific signal goes out before the general one, and both find the properties
    // already filled.
    emit(this->*popup)(index);
    emit calibrationHistoryDataLoaded(1, typeText, TlEnums::QmlPageTypeInUi::KHistoryPage);
}

// The passed index is ignored; the one selected row decides. With no row or several selected, the
// type "all" is set and the sensor fields stay as they were.
void ResultsController::getCalibrationComment(int) {
    if (!oneShownRowSelected()) {
        setCalibrationHistoryType(QStringLiteral("all"));
        return;
    }
    const auto row = rowAdapter(selectedRows.front());
    if (!row) return;
    const auto record = unpacked<CalibrationResult>(row->record().data());
    setResultTime(text(record.header().createdatts()));
    setResultUser(text(record.username()));
    SensorSettingResponse reply;
    if (!readSensorSettings(record, &reply,
                            "ResultsController::getCalibrationComment GetSettingOfSpecificKnownSensor grpc failed !")) return;
    const google::protobuf::Any& settingsAny = reply.sensor_setting_payload().sensor_setting();
    // Fills model, type and serial number but, unlike the detail view, leaves the sensor name
    // alone.
    const auto identity = [this](const ds::sensorsmessages::SensorInfo& info) {
        setSensorModel(text(info.model()));
        setSensorType(text(info.type()));
        setSensorSerial(text(info.serial_no()));
    };
    // Each case sets the sensor's identity and comment first and the history type last, so a view
    // that reacts to the type finds the texts in place.
    switch (record.calib_type()) {
    case ds::calibration::kPh:
        identity(unpacked<ds::sensorsetting::SensorSettingsPh>(settingsAny).sensor_setting_info());
        setPHComment(rowOrPayloadComment(
            row, unpacked<ds::phcal::PhCalibrationResultInfo>(record.calib_data()).payload().comment()));
        setCalibrationHistoryType(QStringLiteral("pH"));
        break;
    case ds::calibration::kLyr: {
        identity(unpacked<ds::sensorsetting::SensorSettingsLyr>(settingsAny).sensor_setting_info());
        const auto details = unpacked<ds::o2cal::LyrCalibrationResult>(record.calib_data()).lyr_calibration_details();
        setQuality(static_cast<int>(m_calibResult.quality()));
        setSensorCapSerial(text(details.sensor_cap_serial()));
        setO2Comment(rowOrPayloadComment(row, details.comment()));
        setCalibrationHistoryType(QStringLiteral("O2"));
        break;
    }
    case ds::calibration::kCond:
        identity(unpacked<ds::sensorsetting::SensorSettingsConductivity>(settingsAny).sensor_setting_info());
        setCondComment(rowOrPayloadComment(
            row, unpacked<ds::condcal::CondCalibrationResultInfo>(record.calib_data()).payload().comment()));
        setCalibrationHistoryType(QStringLiteral("Cond"));
        break;
    case ds::calibration::kTurbidity:
        identity(unpacked<ds::sensorsetting::SensorSettingsTurbidity>(settingsAny).sensor_setting_info());
        setTurbComment(rowOrPayloadComment(
            row, unpacked<ds::measurement::vex::TurbidityCalibrationResultInfo>(record.calib_data()).payload().comment()));
        setCalibrationHistoryType(QStringLiteral("Turb"));
        break;
    case ds::calibration::kBod: {
        identity(unpacked<ds::sensorsetting::SensorSettingsBod>(settingsAny).sensor_setting_info());
        const auto payload = unpacked<ds::bodcal::BodCalibrationResultInfo>(record.calib_data()).payload();
        setQuality(static_cast<int>(m_calibResult.quality()));
        setSensorCapSerial(text(payload.cap_serial()));
        setO2Comment(rowOrPayloadComment(row, payload.comment()));
        setCalibrationHistoryType(QStringLiteral("O2"));
        break;
    }
    // Another calibration type leaves the comment and the history type as they were.
    default: break;
    }
}

// ---------------------------------------------------------------------------------------------
// Comments, sample identifiers, CSV settings

// One row of the page, and nothing elsewhere, is selected.
bool ResultsController::oneShownRowSelected() const {
    // Both counts are needed: selectedRows covers the shown page, the selection covers all pages.
    // One row ticked here and two elsewhere gives 1 and 3, hence false. With every match chosen by
    // filter the list of records is empty, which is false too.
    return selectedRows.size() == 1 && selection.genericrequest_size() == 1;
}

void ResultsController::getMeasurmentIdComment() {
    if (!oneShownRowSelected()) {
        // With no single row to edit, the fields are emptied so the text of an earlier row is not
        // offered for the new selection.
        setSampleId({});
        setCommentMeasurment({});
        return;
    }
    getMeasurmentIdComment(selectedRows.front());
}

// An index without a row clears both fields, just as an unsuitable selection does.
void ResultsController::getMeasurmentIdComment(int index) {
    const auto row = rowAdapter(index);
    setSampleId(row ? row->sampleId() : QString());
    setCommentMeasurment(row ? row->comment() : QString());
}

// Puts the edited identifier in two places: the selected rows on screen and the selected records,
// which may lie on other pages. The backend is not written here.
void ResultsController::updateSampleIdInModel() {
    for (int row : selectedRows) model->setData(row, m_idResult, ResultsListModel::SampleIdRole);
    const std::string sampleId = m_idResult.toStdString();
    // The lambda may hold the local text by reference because it is applied before the call
    // returns.
    changeSelectedMeasurements([&sampleId](ds::measurement::MeasurementResults& record) { record.set_sample_id(sampleId); });
}

// Same double update as for the sample identifier: rows by index for the display, selected records
// for what is sent later.
void ResultsController::updateCommentInModel() {
    for (int row : selectedRows) model->setData(row, m_comment, ResultsListModel::CommentRole);
    const std::string comment = m_comment.toStdString();
    changeSelectedMeasurements([&comment](ds::measurement::MeasurementResults& record) { record.set_comment(comment); });
}

// A save writes to every selected measurement: their copies, which an export sends, take it too.
void ResultsController::changeSelectedMeasurements(
    const std::function<void(ds::measurement::MeasurementResults&)>& change) {
    // An Any holds serialised bytes, so a field can't be changed in place: each record is
    // unpacked, changed and packed again. Calibrations are passed over untouched.
    for (GenericRequest& entry : *selection.mutable_genericrequest()) {
        if (!isMeasurement(entry)) continue;
        auto record = unpacked<ds::measurement::MeasurementResults>(entry.data());
        change(record);
        entry.mutable_data()->PackFrom(record);
    }
}

// Saves the CSV choices, given as identifiers and not as characters. Each way out emits the status
// signal exactly once, so the page gets an answer also when nothing was sent.
void ResultsController::updateCSVExportSettings(const QString& seperator, const QString& decimalPoint) {
    // With a comma in both roles the value 1,5 would read as two columns, so equal choices are
    // turned down before the backend is asked.
    if (seperator == decimalPoint) {
        emit csvImportSettingUpdatestaus(false, tr("T_seperator_and_decimal_point_can_t_be_same_",
                                                   "Separator and decimal point can't be the same!"));
        return;
    }
    korvane::clients::ApplicationSettingsServiceClient client(target);
    ds::common::CSVExportSettings settings;
    settings.set_separator(seperator.toStdString());
    settings.set_decimalpoint(decimalPoint.toStdString());
    // Without a user controller the request goes out with no creator named.
    if (users) settings.mutable_header()->set_createdbyuseruuid(users->currentUserUuid().toStdString());
    ds::status::RequestStatus status;
    if (client.UpdateCSVExportSettings(settings, &status) && status.successfull()) {
        // Taken over after the backend accepted them, so after a failed save the properties still
        // show the former choices.
        setCsvSeperator(seperator);
        setCsvDecimalPoint(decimalPoint);
        emit csvImportSettingUpdatestaus(true, QStringLiteral("Success"));
        return;
    }
    logError() << "ResultsController::UpdateCSVExportSettings grpc failed !";
    emit csvImportSettingUpdatestaus(false, tr("T_CSV_import_setting_update_failed_", "CSV import setting update failed !"));
}

void ResultsController::getCSVExportSettings() {
    korvane::clients::ApplicationSettingsServiceClient client(target);
    ds::common::CSVExportSettingsResponse reply;
    // A failed read keeps the present choices and just logs; the user gets no message.
    if (!client.GetCSVExportSettings(&reply) || !reply.status().successfull()) {
        logError() << "ResultsController::GetCSVExportSettings grpc failed !";
        return;
    }
    const QString separator = text(reply.csvexportsettings().separator());
    const QString decimalPoint = text(reply.csvexportsettings().decimalpoint());
    // The backend stores identifiers, the models work with positions. The lookup needs the lists
    // filled, so onLanguageChanged has to have run before this.
    m_csvSeperatorModel->setSelectedIndex(separatorList->indexOfId(separator));
    m_csvDecimalPointModel->setSelectedIndex(decimalPointList->indexOfId(decimalPoint));
    setCsvSeperator(separator);
    setCsvDecimalPoint(decimalPoint);
}

// Replaces the texts but keeps a choice already made; the default applies when nothing is selected
// yet, which is index -1.
void ResultsController::reselect(GenericListModel* model, IdValueList* list, int defaultIndex) {
    model->setList(list->list());
    if (model->selectedIndex() == -1) model->setSelectedIndex(defaultIndex);
}

void ResultsController::onLanguageChanged() {
    using namespace korvane::frontend::core;
    // Emptied first, since this runs at each language change and appending alone would double the
    // entries.
    separatorList->clear();
    decimalPointList->clear();
    historyTypeList->clear();
    // The order is part of the contract: the default constants point into these lists by position.
    separatorList->append(CSV_SEPARATOR_COMMA(), tr("T_Comma", "Comma"));
    separatorList->append(CSV_SEPARATOR_SEMICOLON(), tr("T_Semicolons", "Semicolons"));
    separatorList->append(CSV_SEPARATOR_TABULATOR(), tr("T_Tabulator", "Tabulator"));
    separatorList->append(CSV_SEPARATOR_PIPE(), tr("T_Pipe", "Pipe"));
    decimalPointList->append(CSV_DECIMAL_COMMA(), tr("T_Comma", "Comma"));
    decimalPointList->append(CSV_DECIMAL_DOT(), tr("T_Dot", "Dot"));
    // Measurement has to stay at 0 and calibration at 1, because the selected position is compared
    // directly with the filter's data type.
    historyTypeList->append(AppConstants::HISTORY_TYPE_OF_DATA_MEASURMENT(), tr("T_Measurement", "Measurement"));
    historyTypeList->append(AppConstants::HISTORY_TYPE_OF_DATA_CALIBRATION(), tr("T_Calibration", "Calibration"));
    // Comes after the lists are complete, so that a default index finds its entry.
    reselect(m_csvSeperatorModel, separatorList, kSeparatorDefault);
    reselect(m_csvDecimalPointModel, decimalPointList, kDecimalPointDefault);
    reselect(m_historyTypeOfDataModel, historyTypeList, kHistoryTypeDefault);
    model->retranslate();
}
