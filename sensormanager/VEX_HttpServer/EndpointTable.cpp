/*
 * Turns a matched route into the call that serves it. ServeRoute takes the sensor's turn where one
 * is needed, checks the deadline of a POST and then passes control to servePost or serveGet, whose
 * switches choose the handler and give it the id, kind or record from the match. Handlers without
 * a return value write their own answer and count as handled whatever status they send. The
 * document and wireless POST helpers pass on the result of their send function instead.
 */
#include "VEX_HttpServer/EndpointTable.h"

#include "VEX_HttpServer/AnalogEndpoints.h"
#include "VEX_HttpServer/CalibrationEndpoints.h"
#include "VEX_HttpServer/HttpAnswers.h"
#include "VEX_HttpServer/MeasurementEndpoints.h"
#include "VEX_HttpServer/SensorDocuments.h"
#include "VEX_HttpServer/SettingsEndpoints.h"
#include "VEX_HttpServer/TpnLogger.h"
#include "VEX_HttpServer/WirelessEndpoints.h"
#include "VEX_HttpServer/WirelessTestScenarios.h"
#include "VEX_HttpServer/WriteDeadlines.h"

#include <Poco/Net/HTTPServerRequest.h>
#include <Poco/Net/HTTPServerResponse.h>

namespace {

using Poco::Net::HTTPServerRequest;
using Poco::Net::HTTPServerResponse;

// A GET document built into a text and sent by SendJsonDocument.
template <typename Builder>
bool document(HTTPServerResponse& response, Builder build) {
    // The builder finishes the whole text before anything is sent. A status other than 200 can
    // therefore still become an error answer, because SendJsonDocument throws before it has
    // touched the response.
    std::string text;
    const int status = build(text);
    return SendJsonDocument(response, status, text);
}

bool wirelessPost(HTTPServerRequest& request, HTTPServerResponse& response,
                  int (*handle)(std::istream&, std::string&)) {
    std::string answer;
    // The handler reads the request body from the stream and fills the answer. Its return value
    // becomes the HTTP status, and a status other than 200 is sent together with the text, whereas
    // document() raises an exception for it.
    const int status = handle(request.stream(), answer);
    return SendPostResult(response, status, answer);
}

// The diagnostic route: the response is opened as a 200 JSON stream and the scenario writes
// the body; the request counts as not handled.
bool wirelessTest(const std::string& name, HTTPServerResponse& response) {
    // Status, chunking and content type must be set before send(), which writes the header. From
    // then on the scenario can only add to the body, so a failure inside it can no longer change
    // the 200.
    response.setStatusAndReason(Poco::Net::HTTPResponse::HTTP_OK);
    response.setChunkedTransferEncoding(true);
    response.setContentType(kJsonContentType);
    std::ostream& body = response.send();
    RunWirelessTestScenario(body, name);
    return false;
}

// Four routes settle the record kind by themselves. serveGet brings one other route here,
// TurbidityCalibrationRecord, and for it the kind text decides: "kelRalvik" gives Ralvix, any
// other text Turbidity.
CalibrationKind recordKind(Route route, const std::string& kind) {
    switch (route) {
    case Route::PhCalibrationRecord: return CalibrationKind::Ph;
    case Route::LyrCalibrationRecord: return CalibrationKind::Lyr;
    case Route::CondCalibrationRecord: return CalibrationKind::Conductivity;
    case Route::BodCalibrationRecord: return CalibrationKind::Ralvix;
    default: return kind == "kelRalvik" ? CalibrationKind::Ralvix : CalibrationKind::Turbidity;
    }
}

// Takes a long and a short name for pH, LYR and conductivity, for example "phCalibration" and
// "ph". For "kelRalvik" and turbidity, storing means accepting the calibration session's outcome.
// The last branch receives each kind not named above it, so a new kind needs its own branch before
// that one or it would be treated as turbidity.
void storeCalibration(const RouteMatch& m, HTTPServerRequest& request, HTTPServerResponse& response) {
    const std::string& kind = m.kind;
    if (kind == "phCalibration" || kind == "ph")
        HandleStorePhCalibration(m.id, request, response);
    else if (kind == "lyrCalibration" || kind == "lyr")
        HandleStoreLyrCalibration(m.id, request, response);
    else if (kind == "condCalibration" || kind == "cond")
        HandleStoreConductivityCalibration(m.id, request, response);
    else if (kind == "kelRalvik")
        HandleKelRalvikAcceptCalibration(m.id, request, response);
    else
        HandleTurbidityAcceptCalibration(m.id, request, response);
}

bool serveGet(const RouteMatch& m, HTTPServerRequest& request, HTTPServerResponse& response) {
    switch (m.route) {
    case Route::SensorList: return document(response, WriteSensorList);
    case Route::LiveData: return document(response, [&](std::string& t) { return WriteSensorLiveData(m.id, t); });
    case Route::CalibrationList: HandleGetCalibrationList(m.id, request, response); return true;
    case Route::PhCalibrationRecord:
    case Route::LyrCalibrationRecord:
    case Route::CondCalibrationRecord:
    case Route::TurbidityCalibrationRecord:
    case Route::BodCalibrationRecord:
        HandleReadCalibration(recordKind(m.route, m.kind), m.id, m.record, request, response);
        return true;
    case Route::TurbidityCalibrationStatus: HandleGetTurbidityCalibrationStatus(m.id, request, response); return true;
    case Route::BodCalibrationStatus: HandleGetKelRalvikCalibrationStatus(m.id, request, response); return true;
    case Route::RuntimeSettings: HandleGetRuntimeSettings(m.kind, m.id, request, response); return true;
    case Route::Settings: HandleGetSettings(m.kind, m.id, request, response); return true;
    case Route::AnalogSettings: HandleGetAnalogMeasConfig(m.id, request, response); return true;
    case Route::AnalogFactoryCalibration: HandleGetFactoryCalibration(m.id, request, response); return true;
    case Route::BodMeasurementStatus: HandleGetMeasurementStatus(m.id, request, response); return true;
    case Route::BodAutoreadResult: HandleGetAutoReadResult(m.id, request, response); return true;
    case Route::WirelessStatus: return document(response, WriteWirelessStatus);
    case Route::WirelessTest: return wirelessTest(m.record, response);
    case Route::WirelessScan: return document(response, StartWirelessScan);
    case Route::WirelessDetails:
        return document(response, [&](std::string& t) { return WriteWirelessSensorDetails(m.id, t); });
    case Route::WirelessConnectOne:
        return document(response, [&](std::string& t) { return ConnectWirelessSensor(m.id, t); });
    case Route::WirelessDisconnectOne:
        return document(response, [&](std::string& t) { return DisconnectWirelessSensor(m.id, t); });
    case Route::AirPressure: return document(response, WriteAirPressure);
    case Route::CalculationDefaults: HandleGetCalculationDefaults(request, response); return true;
    // Routes that only servePost knows end here: a GET matched to AutoRead, for instance, returns
    // false.
    default: return false;
    }
}

bool servePost(const RouteMatch& m, HTTPServerRequest& request, HTTPServerResponse& response) {
    // Only the exact text "doCancel" cancels. With any other action the three step routes below
    // start the reading or take the calibration point.
    const bool cancel = m.action == "doCancel";
    switch (m.route) {
    case Route::AutoRead: HandleSetAutoReadState(m.id, request, response); return true;
    case Route::StoreCalibration: storeCalibration(m, request, response); return true;
    case Route::RuntimeSettings: HandleSetRuntimeSettings(m.kind, m.id, request, response); return true;
    case Route::Settings: HandleSetSettings(m.kind, m.id, request, response); return true;
    case Route::AnalogSettings:
        // Logging must not decide over the write: whatever the log call throws is dropped, and the
        // settings are handled all the same.
        try {
            TpnLogger::getInstance().debug("Received request for setting analog measurement config for sensor " + m.id);
        } catch (...) {
        }
        HandleSetAnalogMeasConfig(m.id, request, response);
        return true;
    case Route::TurbidityCalibrationStep:
        cancel ? HandleTurbidityCancelCalibration(m.id, request, response)
               : HandleTurbidityDoCalPoint(m.id, request, response);
        return true;
    case Route::BodCalibrationStep:
        cancel ? HandleKelRalvikCancelCalibration(m.id, request, response)
               : HandleKelRalvikDoCalPoint(m.id, request, response);
        return true;
    case Route::BodMeasurementStep:
        cancel ? HandleCancelAutoRead(m.id, request, response) : HandleStartAutoRead(m.id, request, response);
        return true;
    case Route::WirelessConnect: return wirelessPost(request, response, HandleConnectRequest);
    case Route::WirelessDisconnect: return wirelessPost(request, response, HandleDisconnectRequest);
    case Route::AirPressure: HandleSetAirPressure(request, response); return true;
    case Route::CalculationDefaults: HandleSetCalculationDefaults(request, response); return true;
    default: return false;
    }
}

// The reads that show what a write to the sensor did.
bool showsWrites(Route route) {
    // A route listed here makes its GET take the same turn as a POST to that sensor, so a client
    // that writes settings and reads them back does not overtake its own write. LiveData is not
    // listed and does not queue. A new GET that reads back something a POST changes belongs in
    // this list.
    switch (route) {
    case Route::CalibrationList:
    case Route::TurbidityCalibrationStatus:
    case Route::BodCalibrationStatus:
    case Route::RuntimeSettings:
    case Route::Settings:
    case Route::AnalogSettings: return true;
    default: return false;
    }
}

}  // namespace

// The order of the steps matters. Waiting for the turn uses up the caller's time, so the deadline
// is checked after it: a write that arrived in time can be too late once its turn comes, and must
// then not reach the sensor. Such a write returns true, which keeps the caller from answering it
// as an unknown route.
bool ServeRoute(const RouteMatch& match, Poco::Net::HTTPServerRequest& request,
                std::chrono::steady_clock::time_point arrival, Poco::Net::HTTPServerResponse& response) {
    const bool post = request.getMethod() == "POST";
    // A write waits for the sensor's write before it and is then checked against its deadline.
    SensorTurn turn;
    // The turn is declared outside this condition so that it lives until the handler has returned;
    // inside, it would end before the work began. A request without a sensor id keeps the
    // default-constructed turn.
    if (!match.id.empty() && (post || showsWrites(match.route))) turn = SensorTurn(match.id);
    if (post && !CheckWriteDeadline(request, arrival, response)) return true;
    return post ? servePost(match, request, response) : serveGet(match, request, response);
}
