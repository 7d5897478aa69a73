#pragma once

#include "frontend/calibration/settings/BuffersetImportExport.h"
#include "frontend/app/ExportContextProviders.h"
#include "frontend/calibration/execution/CalibrationCutNotice.h"
#include "frontend/calibration/execution/O2UnrestoredSettingsNotice.h"
#include "frontend/calibration/execution/CondCalibrationExecutionController.h"
#include "frontend/calibration/execution/O2CalibrationExecutionController.h"
#include "frontend/calibration/execution/PhCalibrationExecutionController.h"
#include "frontend/calibration/execution/TurbCalibrationExecutionController.h"
#include "frontend/calibration/execution/SensorCalibrationInfoController.h"
#include "frontend/calibration/execution/AirPressureController.h"
#include "frontend/calibration/settings/CondCalibrationSettingController.h"
#include "frontend/calibration/settings/O2CalibrationSettingController.h"
#include "frontend/calibration/settings/PhCalibrationSettingController.h"
#include "frontend/calibration/settings/TemperatureController.h"
#include "frontend/calibration/settings/TurbCalibrationSettingController.h"
#include "frontend/core/translation/mytrans.h"
#include "frontend/measurement/AppConstants.h"
#include "frontend/measurement/CalibrationActivitySource.h"
#include "frontend/measurement/FreeMeasurementController.h"
#include "frontend/measurement/DevelopmentFeaturesController.h"
#include "frontend/measurement/FreeMeasurementExecutor.h"
#include "frontend/measurement/MeasurementExportController.h"
#include "frontend/measurement/MeasurementLoggerController.h"
#include "frontend/measurement/MeasurementPdfReport.h"
#include "frontend/results/ExportController.h"
#include "frontend/measurement/PdfExportController.h"
#include "frontend/measurement/MethodExecutionHost.h"
#include "frontend/measurement/MethodListModel.h"
#include "frontend/methodeditor/DeviceChannelRegistry.h"
#include "frontend/methodeditor/MethodEditorController.h"
#include "frontend/measurement/MiscSettingsManager.h"
#include "frontend/measurement/RidUridMeasurementController.h"
#include "frontend/measurement/RidUridMethodSettingController.h"
#include "frontend/measurement/TranslationLookupLog.h"
#include "frontend/measurement/TessaroMethodExecutor.h"
#include "frontend/sensors/SensorListController.h"
#include "frontend/sensors/SensorListService.h"
#include "frontend/sensors/VexAutoReadStateHandler.h"
#include "frontend/sensors/settings/SensorSettingAdapter.h"
#include "frontend/sensors/settings/SensorSettingsController.h"
#include "frontend/sensors/wireless/WirelessSensorController.h"

#include <QQmlComponent>

#include "frontend/measurement/SensorHistoryCalibrationInfoAdapter.h"
#include "frontend/results/ResultsController.h"
#include "frontend/results/TessaroControllerModule.h"

#include <memory>
#include <vector>

class CoreGraph;

// The second half of the object graph: the instrument's own controllers, their hand-over to the
// product module, the root-context names, the extension documents and the translation object.
// Members are declared in the order of creation.
class ProductGraph {
public:
    explicit ProductGraph(CoreGraph& core);
    ProductGraph(const ProductGraph&) = delete;
    ProductGraph& operator=(const ProductGraph&) = delete;

    // Loads the main view and runs the event loop; returns the loop's code.
    int run();

private:
    // The sensor list service, the auto-read state handler, the list and wireless controllers.
    void buildSensorObjects();
    // The method list and the OUR/SOUR settings and measurement.
    void buildMethodObjects();
    // The free measurement.
    void buildFreeMeasurementObjects();
    // The sensor settings over the sensor list and temperature controllers.
    void buildSensorSettingObjects();
    // The four executors and the method host with its activity sources, following the session.
    void buildMethodHost();
    // The calibration information rows of the reports, the pages and the history.
    void buildCalibrationInfoObjects();
    // The buffer-set import and export of the data-transfer menu.
    void buildBufferSetObjects();
    // The oxygen/BOD, conductivity, turbidity and pH calibration settings.
    void buildCalibrationSettingObjects();
    // The pH, oxygen/BOD, conductivity and turbidity calibration runs.
    void buildCalibrationExecutionObjects();
    // The miscellaneous measuring settings, the temperature and the air-pressure read-outs.
    void buildSettingsObjects();
    // The measurement logger over the generic-method adapter.
    void buildMeasurementLoggerObjects();
    // The report builder, the PDF export controller and the export controller the logger's
    // automatic export runs through.
    void buildAutomaticExportObjects();

    // The method editor over the generic-method adapter, with its channel registry and modules.
    void buildMethodEditorObjects();
    // The report builder, the PDF export controller and the measurement export.
    void buildReportObjects();
    // The service menu's development features and service mode.
    void buildDevelopmentObjects();
    // The results history, after the date/time, session, sensor list and temperature controllers.
    void buildResultsObjects();
    // The language-dependent texts of the product controllers, filled at once.
    void refreshLanguageTexts();
    // The product controllers handed to "Korvane.Tessaro".
    void registerTessaroControllers();

    CoreGraph& core;
    // The miscellaneous settings and the units that follow them.
    std::unique_ptr<MiscSettingsManager> miscSettings;
    std::unique_ptr<TemperatureController> temperatureController;
    // The air pressure in the miscellaneous settings' unit.
    std::unique_ptr<korvane::frontend::AirPressureController> airPressureController;
    std::unique_ptr<korvane::frontend::sensors::SensorListService> sensorListService;
    std::unique_ptr<korvane::frontend::sensors::VexAutoReadStateHandler> autoReadStateHandler;
    std::unique_ptr<korvane::frontend::sensors::SensorListController> sensorListController;
    std::unique_ptr<korvane::frontend::sensors::WirelessSensorController> wirelessSensorController;
    // The results history; its selected calibration record feeds the calibration report.
    std::unique_ptr<ResultsController> resultsController;
    std::shared_ptr<korvane::frontend::PhCalibrationSettingController> phCalibrationSettingController;
    std::shared_ptr<korvane::frontend::O2CalibrationSettingController> o2CalibrationSettingController;
    std::shared_ptr<korvane::frontend::CondCalibrationSettingController> condCalibrationSettingController;
    std::shared_ptr<korvane::frontend::TurbCalibrationSettingController> turbCalibrationSettingController;
    // The calibration runs, after the settings they read.
    std::shared_ptr<korvane::frontend::PhCalibrationExecutionController> phCalibrationExecutionController;
    std::unique_ptr<korvane::frontend::O2CalibrationExecutionController> o2CalibrationExecutionController;
    std::unique_ptr<korvane::frontend::CondCalibrationExecutionController> condCalibrationExecutionController;
    std::unique_ptr<korvane::frontend::TurbCalibrationExecutionController> turbCalibrationExecutionController;
    // Ends at start the runs a lost interface left open; its notice names them.
    std::unique_ptr<korvane::frontend::CalibrationCutNotice> calibrationCutNotice;
    // The oxygen sensors whose settings a cut calibration left unrestored, told from the start.
    std::unique_ptr<korvane::frontend::O2UnrestoredSettingsNotice> o2UnrestoredSettingsNotice;
    korvane::frontend::app::CalibrationReportDataProvider calibrationReportData;
    std::unique_ptr<MethodListModel> methodList;
    std::unique_ptr<korvane::frontend::RidUridMethodSettingController> ridUridSettings;
    std::unique_ptr<korvane::frontend::RidUridMeasurementController> ridUridMeasurement;
    std::unique_ptr<korvane::sensor::FreeMeasurementController> freeMeasurement;
    std::shared_ptr<korvane::frontend::sensors::SensorSettingsController> sensorSettingsController;
    std::shared_ptr<PdfExportController> pdfExport;
    std::shared_ptr<korvane::sensor::MeasurementPdfReport> pdfReport;
    std::unique_ptr<korvane::frontend::ExportController> resultsExport;
    std::unique_ptr<korvane::sensor::MeasurementExportController> exportController;
    std::unique_ptr<DevelopmentFeaturesController> devFeatures;
    // The registry's constants object; QML's singleton is another, owned by the engine.
    AppConstants appConstants;
    // The calibration information rows of the report, the pages and the history.
    std::unique_ptr<korvane::frontend::SensorCalibrationInfoController> sensorCalibrationInfoController;
    std::unique_ptr<BuffersetImportExport> bufferImportExport;
    std::shared_ptr<korvane::tessaro::frontend::methodeditor::ITessaroGenericMethodServiceClient> genericMethodClient;
    std::unique_ptr<korvane::frontend::MeasurementLoggerController> measurementLogger;
    std::unique_ptr<korvane::tessaro::frontend::methodeditor::DeviceChannelRegistry> deviceChannels;
    std::unique_ptr<korvane::tessaro::frontend::methodeditor::MethodEditorController> methodEditor;
    // The builder of the "TessaroControllers" singleton, kept for the service's life.
    std::unique_ptr<TessaroControllerModule> tessaroModule;
    SensorSettingAdapter sensorSettingParameter;
    std::unique_ptr<korvane::sensor::FreeMeasurementExecutor> freeMeasurementExecutor;
    std::unique_ptr<korvane::tessaro::frontend::TessaroMethodExecutor> lyrCheckExecutor;
    std::unique_ptr<korvane::tessaro::frontend::TessaroMethodExecutor> ridUridExecutor;
    std::unique_ptr<korvane::tessaro::frontend::TessaroMethodExecutor> measurementLoggerExecutor;
    std::unique_ptr<korvane::sensor::CalibrationActivitySource> calibrationActivity;
    std::unique_ptr<korvane::sensor::MethodExecutionHost> methodHost;
    std::vector<std::unique_ptr<QQmlComponent>> extensionComponents;
    mytrans translation;
    // Only while KORVANE_TR_LOOKUP_LOG names a file.
    std::unique_ptr<TranslationLookupLog> lookupLog;
};
