#pragma once

#include "clients/SystemServiceClient.h"
#include "korvane_datastructures_calibration.pb.h"
#include "systeminfo/ISystemInfo.h"

#include <QPair>
#include <QString>

#include <functional>
#include <memory>
#include <string>

namespace korvane::frontend {
class PhCalibrationExecutionController;
class O2CalibrationExecutionController;
class CondCalibrationExecutionController;
class TurbCalibrationExecutionController;
}  // namespace korvane::frontend

// The functions the start-up hands to the measurement and export controllers.
namespace korvane::frontend::app {

using DeviceIdentityProvider = std::function<QPair<QString, QString>()>;
// (report type, calibration result out, comment out): true when the outputs were filled.
using CalibrationReportDataProvider =
    std::function<bool(int reportType, proto::korvane::ds::calibration::CalibrationResult& result, std::string& comment)>;
// The connection name of the network share mounted at a path, or an empty text.
using ShareNameResolver = std::function<QString(const QString& mountPath)>;

// (device name on the target hardware, else the hardware name; serial number), absent values
// empty. The provider keeps the system information alive.
DeviceIdentityProvider makeDeviceIdentityProvider(std::shared_ptr<korvane::systeminfo::ISystemInfo> systemInfo,
                                                  bool targetHardware);

// A CSV choice of the results screen as the export writes it: "COMMA" ",", "SEMICOLON" ";",
// "TABULATOR" backslash and t (the backend reads it as a tab), "PIPE" "|", "DOT" "."; any other
// text unchanged.
QString csvFormatText(const QString& identifier);

// The execution controllers a calibration report reads; an absent one answers nothing.
struct CalibrationReportSources {
    const korvane::frontend::PhCalibrationExecutionController* ph = nullptr;
    const korvane::frontend::O2CalibrationExecutionController* o2 = nullptr;
    const korvane::frontend::CondCalibrationExecutionController* cond = nullptr;
    const korvane::frontend::TurbCalibrationExecutionController* turb = nullptr;
};

// Report types 2 (pH), 3 (oxygen), 4 (conductivity) and 7 (turbidity) take the controller's last
// result and its comment; any other type, or a kind without its controller, returns false,
// leaves both outputs untouched and warns.
CalibrationReportDataProvider makeCalibrationReportDataProvider(CalibrationReportSources sources = {});

// Each call asks the system service at target for its shares through a client of its own and
// matches the mount path exactly.
ShareNameResolver makeShareNameResolver(std::string target = korvane::utils::grpc::systemServiceTarget());

}  // namespace korvane::frontend::app
