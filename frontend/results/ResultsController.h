/*
 * Keeps the state behind a QML results view and hands parts of it to other C++ code through three
 * interfaces. Control enters through the invokable methods and slots; what they leave in private
 * members comes back out through property getters, and the change signals tell bound views to read
 * again. The paging members and the selection members are state shared by many methods. A
 * selection takes one of two forms, a list of single requests or a whole filter, and the filter
 * form wins when the count is asked for. Simple values change through assign, which compares,
 * stores and then signals.
 */
#pragma once

#include "frontend/calibration/settings/PhCalibResult.h"
#include "frontend/calibration/settings/TemperatureController.h"
#include "frontend/core/models/GenericListModel.h"
#include "frontend/measurement/IMeasurementResultSelection.h"
#include "frontend/measurement/ISelectedCalibrationHistory.h"
#include "frontend/results/ICalibrationHistoryComments.h"
#include "frontend/results/ResultsListModel.h"
#include "frontend/sensors/TlEnums.h"
#include "korvane_datastructures_calibration.pb.h"
#include "korvane_datastructures_measurement.pb.h"
#include "korvane_datastructures_sensorsettings.pb.h"
#include "utils/grpc/ClientChannel.h"

#include <QObject>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Forward declarations are enough here because the class holds these types only through raw or
// unique pointers. Code that calls into them, or destroys a client held by unique_ptr, needs the
// full definition.
class DateTimeController;
class IdValueList;
namespace korvane::clients {
class PhCalibrationServiceClient;
}
class MeasurementLogServiceClient;
class SensorSettingsSerivceClient;
class SessionManagerController;
class UserMangementController;
class VexMeasurementResultsServiceClient;
namespace korvane::frontend::sensors {
class SensorListController;
}

// Generates the read accessor, the write accessor that signals only a change, and the member of
// one property.
#define KORVANE_RESULTS_PROPERTY(Type, name, Setter, initial)                    \
public:                                                                          \
    Type name() const { return m_##name; }                                       \
    void Setter(const Type& value) { assign(m_##name, value, &ResultsController::name##Changed); } \
                                                                                 \
private:                                                                         \
    Type m_##name = initial;

// The results history: the filtered list of stored results paged 100 at a time, each page read
// from the backend when it is shown and each of its rows loaded as its full record, the selection for export, the detail of a calibration result,
// comments and sample identifiers written back, and the CSV export settings.
class ResultsController : public QObject,
                          public korvane::sensor::ICalibrationHistoryComments,
                          public korvane::sensor::IMeasurementResultSelection,
                          public korvane::sensor::ISelectedCalibrationHistory {
    Q_OBJECT
    Q_INTERFACES(korvane::sensor::ICalibrationHistoryComments korvane::sensor::IMeasurementResultSelection)
    // List side.
    Q_PROPERTY(ResultsListModel* results READ results NOTIFY resultsChanged)
    Q_PROPERTY(int pageNumber READ pageNumber WRITE setPageNumber NOTIFY pageNumberChanged)
    Q_PROPERTY(int maxPageNumber READ maxPageNumber NOTIFY maxPageNumberChanged)
    Q_PROPERTY(int numberOfResultsPerPage READ numberOfResultsPerPage CONSTANT)
    Q_PROPERTY(int numberOfSelectedResults READ numberOfSelectedResults NOTIFY numberOfSelectedResultsChanged)
    Q_PROPERTY(bool selectionHasGenericMethod READ selectionHasGenericMethod NOTIFY numberOfSelectedResultsChanged)
    Q_PROPERTY(bool allMatchesSelected READ allMatchesSelected NOTIFY numberOfSelectedResultsChanged)
    // Every row of the shown page is ticked (and there is one).
    Q_PROPERTY(bool pageAllSelected READ pageAllSelected NOTIFY pageAllSelectedChanged)
    // Empty while the shown page was read whole; else what kept the list, or rows of it, from being read.
    Q_PROPERTY(QString readFault READ readFault NOTIFY readFaultChanged)
    // Calibration detail.
    Q_PROPERTY(QString resultTime READ resultTime WRITE setResultTime NOTIFY resultTimeChanged)
    Q_PROPERTY(QString resultUser READ resultUser WRITE setResultUser NOTIFY resultUserChanged)
    Q_PROPERTY(QString sensorName READ sensorName WRITE setSensorName NOTIFY sensorNameChanged)
    Q_PROPERTY(QString sensorModel READ sensorModel WRITE setSensorModel NOTIFY sensorModelChanged)
    Q_PROPERTY(QString sensorType READ sensorType WRITE setSensorType NOTIFY sensorTypeChanged)
    Q_PROPERTY(QString sensorSerial READ sensorSerial WRITE setSensorSerial NOTIFY sensorSerialChanged)
    Q_PROPERTY(QString sensorId READ sensorId WRITE setSensorId NOTIFY sensorIdChanged)
    Q_PROPERTY(QString sensorCapSerial READ sensorCapSerial WRITE setSensorCapSerial NOTIFY sensorCapSerialChanged)
    Q_PROPERTY(int pHDecimalPoint READ pHDecimalPoint WRITE setPHDecimalPoint NOTIFY pHDecimalPointChanged)
    Q_PROPERTY(PhCalibResult calibResult READ calibResult NOTIFY calibResultChanged)
    Q_PROPERTY(double slope READ slope WRITE setSlope NOTIFY slopeChanged)
    Q_PROPERTY(double calibO2slope READ calibO2slope WRITE setCalibO2slope NOTIFY calibO2slopeChanged)
    Q_PROPERTY(int calibO2quality READ calibO2quality WRITE setCalibO2quality NOTIFY calibO2qualityChanged)
    Q_PROPERTY(int quality READ quality WRITE setQuality NOTIFY qualityChanged)
    Q_PROPERTY(QVariant sensorQuality READ sensorQuality WRITE setSensorQuality NOTIFY sensorQualityChanged)
    Q_PROPERTY(QVariant sensorQualityHmk READ sensorQualityHmk WRITE setSensorQualityHmk NOTIFY sensorQualityHmkChanged)
    Q_PROPERTY(bool isHmkCalibration READ isHmkCalibration WRITE setIsHmkCalibration NOTIFY isHmkCalibrationChanged)
    Q_PROPERTY(bool isDefaultCalibration READ isDefaultCalibration WRITE setIsDefaultCalibration NOTIFY isDefaultCalibrationChanged)
    Q_PROPERTY(bool isManualTemperatureComp READ isManualTemperatureComp WRITE setIsManualTemperatureComp NOTIFY isManualTemperatureCompChanged FINAL)
    Q_PROPERTY(TlEnums::QmlPageTypeInUi qmlPage READ qmlPage WRITE setQmlPage NOTIFY qmlPageChanged)
    Q_PROPERTY(double cellConstant READ cellConstant WRITE setCellConstant NOTIFY cellConstantChanged)
    Q_PROPERTY(double standard READ standard WRITE setStandard NOTIFY standardChanged)
    Q_PROPERTY(double standardTemperature READ standardTemperature WRITE setStandardTemperature NOTIFY standardTemperatureChanged)
    Q_PROPERTY(bool isAutoCalibration READ isAutoCalibration NOTIFY isAutoCalibrationChanged)
    Q_PROPERTY(QString standardUnit READ standardUnit WRITE setStandardUnit NOTIFY standardUnitChanged)
    Q_PROPERTY(QString temperatureComp READ temperatureComp WRITE setTemperatureComp NOTIFY temperatureCompChanged)
    Q_PROPERTY(QString temperatureRef READ temperatureRef WRITE setTemperatureRef NOTIFY temperatureRefChanged)
    Q_PROPERTY(int calibrationPointCount READ calibrationPointCount NOTIFY calibrationPointCountChanged)
    Q_PROPERTY(QString standardsText READ standardsText NOTIFY standardsTextChanged)
    Q_PROPERTY(QString pHComment READ pHComment WRITE setPHComment NOTIFY pHCommentChanged)
    Q_PROPERTY(QString o2Comment READ o2Comment WRITE setO2Comment NOTIFY o2CommentChanged)
    Q_PROPERTY(QString condComment READ condComment WRITE setCondComment NOTIFY condCommentChanged)
    Q_PROPERTY(QString turbComment READ turbComment WRITE setTurbComment NOTIFY turbCommentChanged)
    Q_PROPERTY(QString calibationHistryComment READ calibationHistryComment WRITE setCalibationHistryComment NOTIFY calibationHistryCommentChanged)
    Q_PROPERTY(QString calibrationHistoryType READ calibrationHistoryType WRITE setCalibrationHistoryType NOTIFY calibrationHistoryTypeChanged)
    // Comments, sample identifiers, CSV settings.
    Q_PROPERTY(QString idResult READ idResult WRITE setIdResult NOTIFY idResultChanged)
    Q_PROPERTY(QString comment READ comment WRITE setComment NOTIFY commentChanged)
    Q_PROPERTY(QString sampleId READ sampleId WRITE setSampleId NOTIFY sampleIdChanged)
    Q_PROPERTY(QString commentMeasurment READ commentMeasurment WRITE setCommentMeasurment NOTIFY commentMeasurmentChanged)
    Q_PROPERTY(QString csvSeperator READ csvSeperator WRITE setCsvSeperator NOTIFY csvSeperatorChanged)
    Q_PROPERTY(QString csvDecimalPoint READ csvDecimalPoint WRITE setCsvDecimalPoint NOTIFY csvDecimalPointChanged)
    Q_PROPERTY(GenericListModel* csvSeperatorModel READ csvSeperatorModel CONSTANT)
    Q_PROPERTY(GenericListModel* csvDecimalPointModel READ csvDecimalPointModel CONSTANT)
    Q_PROPERTY(GenericListModel* historyTypeOfDataModel READ historyTypeOfDataModel CONSTANT FINAL)

public:
    using MeasurementResults = proto::korvane::ds::measurement::MeasurementResults;
    using ResultsList = proto::korvane::ds::measurement::ResultsList;
    using UniqueResult = proto::korvane::ds::measurement::UniqueResult;
    using CalibrationResult = proto::korvane::ds::calibration::CalibrationResult;

    // None of the collaborators is owned; each may be null. The clients reach the backend at
    // backendTarget; the settings writes name the logged-in user of users.
    ResultsController(QObject* parent, DateTimeController* dateTime,
                      korvane::frontend::sensors::SensorListController* sensorList,
                      TemperatureController* temperature, SessionManagerController* session,
                      const std::string& backendTarget = korvane::utils::grpc::backendTarget(),
                      UserMangementController* users = nullptr);
    // Defined out of line because several unique_ptr members point to client types that are
    // incomplete in this header. Destroying them needs the complete types, so a body or default
    // placed here would not compile for a file that includes only this header.
    ~ResultsController() override;

    // The text an export writes for a stored separator or decimal-point identifier.
    static QString csvCharacterForId(const QString& identifier);

    // Lends a plain pointer for the QML property; the shared_ptr member keeps the ownership.
    ResultsListModel* results() const { return model.get(); }
    // Shares ownership, so a holder of this pointer keeps the model alive even after the
    // controller is gone. Prefer it over results() where the model is kept beyond one call.
    std::shared_ptr<ResultsListModel> resultsModel() const { return model; }
    int pageNumber() const { return m_pageNumber; }
    // Stores the value as given, without comparing it with maxPageNumber, and does not itself read
    // a page. Setting the number it already has emits nothing, so this is no way to trigger a
    // reread of the same page.
    void setPageNumber(int value) { assign(m_pageNumber, value, &ResultsController::pageNumberChanged); }
    int maxPageNumber() const { return m_maxPageNumber; }
    int numberOfResultsPerPage() const { return kResultsPerPage; }
    // The chosen filter takes precedence over the listed requests. With a filter chosen and
    // chosenCount at 250 this returns 250, whatever selection holds; once the filter is reset and
    // selection holds 3 requests, it returns 3.
    int numberOfSelectedResults() const { return chosenFilter ? chosenCount : selection.genericrequest_size(); }
    // Shares its notify signal with the selected count and allMatchesSelected. That signal
    // therefore has to be emitted when any of the three may differ, even if the count stays the
    // same: going from 40 listed requests to a filter with 40 matches leaves the count at 40 but
    // flips allMatchesSelected.
    bool selectionHasGenericMethod() const;
    // True while the selection is every match of the filter (selectAllResults).
    bool allMatchesSelected() const { return chosenFilter.has_value(); }
    // Returns a stored flag and does not look at the rows, so a change of ticks shows here only
    // after the flag has been brought up to date.
    bool pageAllSelected() const { return m_pageAllSelected; }
    QString readFault() const { return m_readFault; }
    // Returns a reference to the live vector, not a snapshot. A caller that loops over it while
    // calling something that changes the selection, or clearModelIndex(), must copy it first.
    const std::vector<int>& selectedRowList() const { return selectedRows; }

    // This value and the next three have no public setter, and their properties have no WRITE, so
    // QML can only read them. The other three have private setters that signal; this one has none,
    // so code that changes m_calibResult must emit calibResultChanged itself.
    PhCalibResult calibResult() const override { return m_calibResult; }
    bool isAutoCalibration() const override { return m_isAutoCalibration; }
    int calibrationPointCount() const override { return m_calibrationPointCount; }
    QString standardsText() const override { return m_standardsText; }
    // The three list models are CONSTANT properties: QML expects no change signal for the pointer.
    // Each pointer must stay the same for the life of the controller, and new content has to go
    // into the existing model.
    GenericListModel* csvSeperatorModel() const { return m_csvSeperatorModel; }
    GenericListModel* csvDecimalPointModel() const { return m_csvDecimalPointModel; }
    GenericListModel* historyTypeOfDataModel() const { return m_historyTypeOfDataModel; }

    // korvane::sensor::IMeasurementResultSelection
    std::optional<korvane::sensor::SelectedMeasurement> measurementAt(int row) const override;
    // Returned by value, so the caller gets its own message, and later changes to the selection do
    // not reach it.
    ResultsList selectedResults() const override;
    // korvane::sensor::ICalibrationHistoryComments
    QString o2CalibrationComment() const override { return o2Comment(); }
    // Both comment overrides forward to the property getters, so a user of the interface reads the
    // same text that QML shows and edits.
    QString condCalibrationComment() const override { return condComment(); }
    // korvane::sensor::ISelectedCalibrationHistory
    Q_INVOKABLE TemperatureController* temperatureController() const override { return temperature; }

    Q_INVOKABLE void filterListByDate(const QVariantMap& options);
    // Counts the matches on all pages, not the rows shown, and is 0 before a first listing. As a
    // method and not a property it has no notify signal, so a QML binding to it is not
    // re-evaluated when the total changes.
    Q_INVOKABLE int getMaxNumberOfResults() const { return totalResults; }
    Q_INVOKABLE void goToPreviousPage();
    Q_INVOKABLE void goToNextPage();
    Q_INVOKABLE void selectResult(int index);
    Q_INVOKABLE void unselectResult(int index);
    Q_INVOKABLE void selectAll();
    // Chooses every result the current filter matches, on all pages: an export then names the
    // filter and the backend reads the results itself. Any other change of the selection ends it;
    // unchecking one row leaves the other rows of the page chosen. Calibration results are read
    // one at a time, so their filter cannot be chosen.
    Q_INVOKABLE void selectAllResults();
    Q_INVOKABLE void unselectAll();
    // Empties the row numbers only. The selection, the chosen filter and the signals are
    // untouched, so with three requests selected numberOfSelectedResults() still returns 3
    // afterwards.
    Q_INVOKABLE void clearModelIndex() { selectedRows.clear(); }
    Q_INVOKABLE QVariantMap getRidUridMeasurementData(int index) const;
    Q_INVOKABLE QString getMeasurementLogSessionUuid(int index) const;

    Q_INVOKABLE void checkCalibrationSensorType(int index);
    Q_INVOKABLE void getCalibrationComment(int index);

    // Overloaded with the version below; QML picks one by the number of arguments. Without an
    // index, this one has to work from the controller's own state.
    Q_INVOKABLE void getMeasurmentIdComment();
    Q_INVOKABLE void getMeasurmentIdComment(int index);
    // Neither this nor updateCommentInModel() takes the new text as an argument, so the
    // controller's state has to hold it before the call.
    Q_INVOKABLE void updateSampleIdInModel();
    Q_INVOKABLE void updateCommentInModel();
    Q_INVOKABLE void updateCSVExportSettings(const QString& seperator, const QString& decimalPoint);
    Q_INVOKABLE void getCSVExportSettings();

public slots:
    void onUserLogInChanged();
    void onLanguageChanged();

signals:
    void resultsChanged();
    void pageNumberChanged();
    void maxPageNumberChanged();
    void numberOfSelectedResultsChanged();
    void pageAllSelectedChanged();
    void readFaultChanged();
    // No property uses this as its notify signal, so bindings do not react to it; a receiver has
    // to connect to it explicitly.
    void newListModelDataChanged();

    // The property macro builds each signal's name by adding Changed to the property name, so the
    // two must match letter for letter, unusual spellings included. For example
    // calibationHistryComment needs calibationHistryCommentChanged; renaming just one of them
    // stops the generated setter from compiling.
    void resultTimeChanged();
    void resultUserChanged();
    void sensorNameChanged();
    void sensorModelChanged();
    void sensorTypeChanged();
    void sensorSerialChanged();
    void sensorIdChanged();
    void sensorCapSerialChanged();
    void pHDecimalPointChanged();
    void calibResultChanged();
    void slopeChanged();
    void calibO2slopeChanged();
    void calibO2qualityChanged();
    void qualityChanged();
    void sensorQualityChanged();
    void sensorQualityHmkChanged();
    void isHmkCalibrationChanged();
    void isDefaultCalibrationChanged();
    void isManualTemperatureCompChanged();
    void qmlPageChanged();
    void cellConstantChanged();
    void standardChanged();
    void standardTemperatureChanged();
    void isAutoCalibrationChanged();
    void standardUnitChanged();
    void temperatureCompChanged();
    void temperatureRefChanged();
    void calibrationPointCountChanged();
    void standardsTextChanged();
    void pHCommentChanged();
    void o2CommentChanged();
    void condCommentChanged();
    void turbCommentChanged();
    void calibationHistryCommentChanged();
    void calibrationHistoryTypeChanged();

    // These four signals tell sensor kinds apart by which one is emitted and carry just an index,
    // so a receiver connects to each kind it handles.
    void selectedSensorIsPh(int index);
    void selectedSensorIsO2(int index);
    void selectedSensorIsCond(int index);
    void selectedSensorIsTurbidity(int index);
    void calibrationHistoryDataLoaded(int numOfRecord, QString sensrType, TlEnums::QmlPageTypeInUi qmlPageTypeInUi);

    void idResultChanged();
    void commentChanged();
    void sampleIdChanged();
    void commentMeasurmentChanged();
    void csvSeperatorChanged();
    void csvDecimalPointChanged();
    void csvImportSettingUpdatestaus(bool status, QString msg);

private:
    // A compile-time constant, which is why the property that exposes it can be CONSTANT. At this
    // size 250 matches fill two pages and leave 50 rows on a third.
    static constexpr int kResultsPerPage = 100;

    // The common write path for properties. T is deduced from both the member and the value, so
    // their types must be identical; a string literal passed for a QString member would not
    // compile.
    template <typename T>
    void assign(T& member, const T& value, void (ResultsController::*changed)()) {
        // Returning on an equal value stops loops in which a handler writes the same value back.
        // The comparison is exact, also for the double properties made by the macro, so there a
        // difference in the last bit counts as a change, and a NaN signals each time because it
        // never equals itself.
        if (member == value) return;
        // Stored before the signal goes out, so a handler that calls the getter already sees the
        // new value.
        member = value;
        // Calls the signal through a member pointer. Directly connected handlers run inside this
        // call, so they can change other members before the setter returns to its caller.
        emit(this->*changed)();
    }
    // Doubles equal within 12 significant digits count as unchanged.
    void assignFuzzy(double& member, double value, void (ResultsController::*changed)());

    // The identifiers of the current page of the last filter, and the number of its matches.
    void readPage();
    void recomputeMaxPageNumber();
    void fillModelWithData();
    bool logStoredAsIncomplete(const proto::korvane::ds::measurement::MeasurementResults& record) const;
    void markSelectedRows(const std::vector<ResultsListModel::Row>& rows);
    void refreshPageAllSelected();
    void setReadFault(const QString& fault);
    bool oneShownRowSelected() const;
    // The callback receives the record by mutable reference and edits it in place, so a caller
    // supplies just the edit and not the handling of the selected records.
    void changeSelectedMeasurements(const std::function<void(MeasurementResults&)>& change);
    bool amendCalibrationRecord(CalibrationResult& record);
    // Passes the index on without a check of its own, so any range handling is up to adapterAt.
    // The Row comes back by value, and assigning to that result does not replace the row in the
    // model.
    ResultsListModel::Row rowAdapter(int index) const { return model->adapterAt(index); }
    // Protobuf messages have no equality operator, so finding a request's position in the
    // selection needs its own comparison instead of std::find on the messages.
    int selectionIndexOf(const proto::korvane::ds::common::GenericRequest& request) const;
    // The sensor's stored settings for a calibration record; false after logging failureLine.
    bool readSensorSettings(const CalibrationResult& record, proto::korvane::ds::sensorsetting::SensorSettingResponse* reply,
                            const char* failureLine);
    QString rowOrPayloadComment(const ResultsListModel::Row& row, const std::string& payloadComment) const;
    // This and the next two setters are private because their properties are read-only to QML, yet
    // they still go through assign so that bindings are told of a change.
    void setCalibrationPointCount(int value) { assign(m_calibrationPointCount, value, &ResultsController::calibrationPointCountChanged); }
    void setStandardsText(const QString& value) { assign(m_standardsText, value, &ResultsController::standardsTextChanged); }
    void setIsAutoCalibration(bool value) { assign(m_isAutoCalibration, value, &ResultsController::isAutoCalibrationChanged); }
    int standardQuality(TlEnums::SensorDeviceType type, int quality) const;
    static void reselect(GenericListModel* model, IdValueList* list, int defaultIndex);

    // Plain pointers to objects owned elsewhere. They must outlive every use made of them here,
    // and each needs a null check before it is used.
    DateTimeController* dateTime;
    korvane::frontend::sensors::SensorListController* sensorList;
    // temperatureController() hands this pointer on unchanged, so its callers must expect null as
    // well.
    TemperatureController* temperature;
    SessionManagerController* session;
    // Held by value: the constructor takes the target by reference, and its default argument is a
    // temporary that is gone once construction has finished.
    std::string target;
    UserMangementController* users;

    // These list pointers have no initial value here, so the constructor has to set them before
    // anything reads them.
    IdValueList* separatorList;
    IdValueList* decimalPointList;
    IdValueList* historyTypeList;
    proto::korvane::ds::measurement::ResultFilters currentFilters;
    // Covers one page, while totalResults covers the whole filter. On the third page of 250
    // matches this would hold 50 identifiers and totalResults 250, so the size of this vector must
    // not be used to work out the number of pages.
    std::vector<UniqueResult> pageResults;
    int totalResults = 0;
    // The request-by-request form of the selection. Its size gives the selected count only while
    // chosenFilter is empty.
    ResultsList selection;
    // Being set is itself the flag for the all-matches form; there is no separate bool. It is a
    // copy of its own, so assigning a new filter to currentFilters does not alter it, and code
    // that starts a different selection has to reset it.
    std::optional<proto::korvane::ds::measurement::ResultFilters> chosenFilter;
    // Has meaning only while chosenFilter is set, so the two must be written together. A leftover
    // number does no harm after the filter is reset, because the count is then taken from
    // selection.
    int chosenCount = 0;
    std::vector<int> selectedRows;
    std::unique_ptr<VexMeasurementResultsServiceClient> resultsClient;
    std::unique_ptr<korvane::clients::PhCalibrationServiceClient> calibrationClient;
    std::unique_ptr<MeasurementLogServiceClient> logClient;
    // Pages count from 1. The maximum also starts at 1, so the pair is consistent before any list
    // has been read.
    int m_pageNumber = 1;
    bool m_pageAllSelected = false;
    QString m_readFault;
    // What kept the last listing from being read; empty when it was read.
    QString listFault;
    int m_maxPageNumber = 1;
    // Shared because resultsModel() gives out further owners.
    std::shared_ptr<ResultsListModel> model;
    std::unique_ptr<SensorSettingsSerivceClient> sensorSettingsClient;
    // Like the lists above, these three model pointers start without a value and depend on the
    // constructor to set them.
    GenericListModel* m_csvSeperatorModel;
    GenericListModel* m_csvDecimalPointModel;
    GenericListModel* m_historyTypeOfDataModel;

    PhCalibResult m_calibResult;
    // Null until points are assigned, so test it before use. Shared ownership keeps the points
    // alive for as long as any holder remains.
    std::shared_ptr<CalibrationResultPoints> calibPoints;
    bool m_isAutoCalibration = false;
    int m_calibrationPointCount = 0;
    QString m_standardsText;

    // This line expands to a public resultTime(), a public setResultTime(const QString&) and a
    // private m_resultTime. The expansion ends in its own semicolon, so none follows the call, and
    // it leaves the access at private for whatever comes next. An initial value with a comma
    // inside braces would be split into extra macro arguments.
    KORVANE_RESULTS_PROPERTY(QString, resultTime, setResultTime, {})
    KORVANE_RESULTS_PROPERTY(QString, resultUser, setResultUser, {})
    KORVANE_RESULTS_PROPERTY(QString, sensorName, setSensorName, {})
    KORVANE_RESULTS_PROPERTY(QString, sensorModel, setSensorModel, {})
    KORVANE_RESULTS_PROPERTY(QString, sensorType, setSensorType, {})
    KORVANE_RESULTS_PROPERTY(QString, sensorSerial, setSensorSerial, {})
    KORVANE_RESULTS_PROPERTY(QString, sensorId, setSensorId, {})
    KORVANE_RESULTS_PROPERTY(QString, sensorCapSerial, setSensorCapSerial, {})
    KORVANE_RESULTS_PROPERTY(int, pHDecimalPoint, setPHDecimalPoint, 0)
public:
    // Written by hand because the macro offers neither the override needed here nor a fuzzy
    // comparison. The public label is needed since the macro calls above end in a private section.
    double slope() const override { return m_slope; }
    // With the fuzzy comparison, recalculating the same slope with a tiny rounding difference does
    // not signal. Doubles made by the macro, such as cellConstant, would signal for that
    // difference.
    void setSlope(double value) { assignFuzzy(m_slope, value, &ResultsController::slopeChanged); }
    double calibO2slope() const { return m_calibO2slope; }
    void setCalibO2slope(double value) { assignFuzzy(m_calibO2slope, value, &ResultsController::calibO2slopeChanged); }

private:
    double m_slope = 0.0;
    double m_calibO2slope = 0.0;
    KORVANE_RESULTS_PROPERTY(int, calibO2quality, setCalibO2quality, 0)
    KORVANE_RESULTS_PROPERTY(int, quality, setQuality, 0)
    KORVANE_RESULTS_PROPERTY(QVariant, sensorQuality, setSensorQuality, {})
    KORVANE_RESULTS_PROPERTY(QVariant, sensorQualityHmk, setSensorQualityHmk, {})
    KORVANE_RESULTS_PROPERTY(bool, isHmkCalibration, setIsHmkCalibration, false)
    KORVANE_RESULTS_PROPERTY(bool, isDefaultCalibration, setIsDefaultCalibration, false)
    KORVANE_RESULTS_PROPERTY(bool, isManualTemperatureComp, setIsManualTemperatureComp, false)
    KORVANE_RESULTS_PROPERTY(TlEnums::QmlPageTypeInUi, qmlPage, setQmlPage, TlEnums::QmlPageTypeInUi::KUndefined)
    KORVANE_RESULTS_PROPERTY(double, cellConstant, setCellConstant, 0.0)
    KORVANE_RESULTS_PROPERTY(double, standard, setStandard, 0.0)
    KORVANE_RESULTS_PROPERTY(double, standardTemperature, setStandardTemperature, 0.0)
    KORVANE_RESULTS_PROPERTY(QString, standardUnit, setStandardUnit, {})
    KORVANE_RESULTS_PROPERTY(QString, temperatureComp, setTemperatureComp, {})
    KORVANE_RESULTS_PROPERTY(QString, temperatureRef, setTemperatureRef, {})
    KORVANE_RESULTS_PROPERTY(QString, pHComment, setPHComment, {})
    KORVANE_RESULTS_PROPERTY(QString, o2Comment, setO2Comment, {})
    KORVANE_RESULTS_PROPERTY(QString, condComment, setCondComment, {})
    KORVANE_RESULTS_PROPERTY(QString, turbComment, setTurbComment, {})
    KORVANE_RESULTS_PROPERTY(QString, calibationHistryComment, setCalibationHistryComment, {})
    KORVANE_RESULTS_PROPERTY(QString, calibrationHistoryType, setCalibrationHistoryType, {})
    KORVANE_RESULTS_PROPERTY(QString, idResult, setIdResult, {})
    KORVANE_RESULTS_PROPERTY(QString, comment, setComment, {})
    KORVANE_RESULTS_PROPERTY(QString, sampleId, setSampleId, {})
    KORVANE_RESULTS_PROPERTY(QString, commentMeasurment, setCommentMeasurment, {})
    KORVANE_RESULTS_PROPERTY(QString, csvSeperator, setCsvSeperator, {})
    KORVANE_RESULTS_PROPERTY(QString, csvDecimalPoint, setCsvDecimalPoint, {})
};

#undef KORVANE_RESULTS_PROPERTY
