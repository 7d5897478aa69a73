#include "frontend/app/ExportContextProviders.h"

#include "logging/Logger.h"

namespace korvane::frontend::app {

namespace {

QString textOf(const korvane::systeminfo::OptionalText& value) {
    return value ? QString::fromUtf8(value->c_str()) : QString();
}

}  // namespace

DeviceIdentityProvider makeDeviceIdentityProvider(std::shared_ptr<korvane::systeminfo::ISystemInfo> systemInfo,
                                                  bool targetHardware) {
    return [systemInfo = std::move(systemInfo), targetHardware] {
        const QString name = textOf(targetHardware ? systemInfo->getDeviceName() : systemInfo->getHardwareName());
        return qMakePair(name, textOf(systemInfo->getSerialNumber()));
    };
}

CalibrationReportDataProvider makeCalibrationReportDataProvider() {
    return [](int reportType, proto::korvane::ds::calibration::CalibrationResult&, std::string&) {
        korvane::logging::logWarning() << "Calibration report data: no calibration controller for report type "
                                       << reportType;
        return false;
    };
}

ShareNameResolver makeShareNameResolver(std::string target) {
    return [target = std::move(target)](const QString& mountPath) {
        korvane::clients::SystemServiceClient client(target);
        proto::korvane::system::ns::ListReply shares;
        if (!client.GetNetworkStorageList(&shares)) {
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

QString csvFormatText(const QString& identifier) {
    if (identifier == QLatin1String("COMMA")) return QStringLiteral(",");
    if (identifier == QLatin1String("SEMICOLON")) return QStringLiteral(";");
    if (identifier == QLatin1String("TABULATOR")) return QStringLiteral("\\t");
    if (identifier == QLatin1String("PIPE")) return QStringLiteral("|");
    if (identifier == QLatin1String("DOT")) return QStringLiteral(".");
    return identifier;
}

}  // namespace korvane::frontend::app
