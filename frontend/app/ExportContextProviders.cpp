/*
 * Makes the callbacks that measurement and export code calls for device identity, calibration
 * results and share names. Building a callback reads nothing: the system information, the
 * controllers and the system service are asked on each call, so an answer reflects the state at
 * that moment. Missing data comes back as empty text or false. The calibration callback holds bare
 * controller pointers, so those controllers must outlive it.
 */
#include "frontend/app/ExportContextProviders.h"

#include "frontend/results/ResultsController.h"

#include "frontend/calibration/execution/CondCalibrationExecutionController.h"
#include "frontend/calibration/execution/O2CalibrationExecutionController.h"
#include "frontend/calibration/execution/PhCalibrationExecutionController.h"
#include "frontend/calibration/execution/TurbCalibrationExecutionController.h"
#include "logging/Logger.h"

namespace korvane::frontend::app {

namespace {

// The export controller's calibration report types.
constexpr int kReportTypePh = 2;
constexpr int kReportTypeO2 = 3;
constexpr int kReportTypeCond = 4;
constexpr int kReportTypeTurb = 7;

QString textOf(const korvane::systeminfo::OptionalText& value) {
    return value ? QString::fromUtf8(value->c_str()) : QString();
}

}  // namespace

DeviceIdentityProvider makeDeviceIdentityProvider(std::shared_ptr<korvane::systeminfo::ISystemInfo> systemInfo,
                                                  bool targetHardware) {
    // Only the hardware flag is fixed when the provider is made. Moving the shared pointer into
    // the lambda lets the provider be copied into several controllers that then share one
    // system-information object.
    return [systemInfo = std::move(systemInfo), targetHardware] {
        const QString name = textOf(targetHardware ? systemInfo->getDeviceName() : systemInfo->getHardwareName());
        return qMakePair(name, textOf(systemInfo->getSerialNumber()));
    };
}

CalibrationReportDataProvider makeCalibrationReportDataProvider(CalibrationReportSources sources) {
    // The sources are copied, but they are only pointers. A source that was null when the provider
    // was made stays null for it, even if that controller is created later.
    return [sources](int reportType, proto::korvane::ds::calibration::CalibrationResult& result, std::string& comment) {
        const korvane::frontend::CalibrationExecutionController* controller = nullptr;
        QString text;
        switch (reportType) {
        case kReportTypePh:
            controller = sources.ph;
            if (sources.ph) text = sources.ph->phCalibrationComment();
            break;
        case kReportTypeO2:
            controller = sources.o2;
            if (sources.o2) text = sources.o2->o2CalibrationComment();
            break;
        case kReportTypeCond:
            controller = sources.cond;
            if (sources.cond) text = sources.cond->condCalibrationComment();
            break;
        case kReportTypeTurb:
            controller = sources.turb;
            if (sources.turb) text = sources.turb->turbCalibrationComment();
            break;
        default: break;
        }
        // One test covers both refusals: type 5 leaves the pointer null through the default case,
        // and type 3 does so when no oxygen controller was given.
        if (!controller) {
            korvane::logging::logWarning() << "Calibration report data: no calibration controller for report type "
                                           << reportType;
            return false;
        }
        result = controller->calibrationResult();
        comment = text.toStdString();
        return true;
    };
}

ShareNameResolver makeShareNameResolver(std::string target) {
    return [target = std::move(target)](const QString& mountPath) {
        korvane::clients::SystemServiceClient client(target);
        proto::korvane::system::ns::ListReply shares;
        if (!client.GetNetworkStorageList(&shares)) {
            // A failed request gives the same empty text as a path without a share, so the caller
            // cannot tell the two apart.
            return QString();
        }
        const std::string path = mountPath.toStdString();
        for (const auto& share : shares.netowrkstorageinfo()) {
            if (share.mountpath() == path) {
                return QString::fromStdString(share.config().connectionname());
            }
        }
        return QString();
    };
}

QString csvFormatText(const QString& identifier) { return ResultsController::csvCharacterForId(identifier); }

}  // namespace korvane::frontend::app
