/*
 * Decides which systemd units the master service handles and in what order. A fixed table gives
 * the first six; the storage-box settings then offer up to three more, which are kept if systemd
 * knows them. With the default settings that makes at most eight units, with both protocols on
 * nine, with both off six.
 */
#include "app/UnitList.h"

#include "frontend/core/services/SystemdServiceHandler.h"
#include "logging/Logger.h"
#include "utils/ProcessRunner.h"
#include "utils/ProgramTable.h"

#include <QSettings>
#include <QtConcurrent/QtConcurrentMap>

namespace korvane::masterservice {

namespace {
// Limit for a unit command, the same for all units; the ready limit below is chosen per row.
constexpr int kCommandTimeoutMs = 180000;
constexpr int kReadyTimeoutMs = 60000;
constexpr int kDatabaseReadyTimeoutMs = 180000;
constexpr int kLoadStateTimeoutMs = 10000;

struct UnitRow {
    const char* name;
    bool readyLock;
    int readyTimeoutMs;
    bool critical;
};

// Row order is launch order, so a new row belongs where its unit may start. The database row has
// 180 s to become ready, the others 60 s.
constexpr UnitRow kFixedUnits[] = {
    {"korvane-db-init", false, kDatabaseReadyTimeoutMs, false},
    {"korvane-probelinkd", false, kReadyTimeoutMs, true},
    {"korvane-sysgovd", true, kReadyTimeoutMs, true},
    {"korvane-ledgerd", true, kReadyTimeoutMs, true},
    {"korvane-panelui", false, kReadyTimeoutMs, true},
    {"korvane-portald", false, kReadyTimeoutMs, false},
};

std::shared_ptr<BaseServiceHandler> handler(const QString& name, bool readyLock, int readyTimeoutMs, bool critical) {
    return std::make_shared<SystemdServiceHandler>(name, readyLock, readyTimeoutMs, kCommandTimeoutMs, critical);
}
}  // namespace

StorageBoxSettings readStorageBoxSettings(const QString& settingsFile) {
    StorageBoxSettings settings;
    QSettings mtp(settingsFile, QSettings::IniFormat);
    // A file that does not exist also reports NoError; the fallback passed to value() then
    // applies. toBool() takes "0", "false" and an empty text as false and other texts as true, so
    // "no" switches a protocol on.
    if (mtp.status() == QSettings::NoError) {
        settings.mtpEnabled = mtp.value(QStringLiteral("storage_box/mtp_enabled"), true).toBool();
    }
    QSettings smb(settingsFile, QSettings::IniFormat);
    if (smb.status() == QSettings::NoError) {
        settings.smbEnabled = smb.value(QStringLiteral("storage_box/smb_enabled"), false).toBool();
    }
    return settings;
}

bool isUnitInstalled(const QString& unit) {
    utils::ProcessRequest request;
    request.program = QString::fromStdString(utils::ProgramTable::resolve(utils::PROGRAM_SYSTEMCTL));
    request.arguments = QStringList{QStringLiteral("show"), QStringLiteral("-p"), QStringLiteral("LoadState"),
                                    QStringLiteral("--value"), unit};
    request.finishTimeoutMs = kLoadStateTimeoutMs;
    const utils::ProcessOutcome outcome = utils::runProcess(request);
    // The answer has to be compared: for an unknown unit systemctl still exits normally and prints
    // "not-found". trimmed() drops the line end.
    return outcome.state == utils::ProcessOutcome::State::Exited &&
           QString::fromUtf8(outcome.standardOutput).trimmed() == QLatin1String("loaded");
}

ServiceHandlers buildUnitList(const StorageBoxSettings& settings) {
    ServiceHandlers units;
    for (const UnitRow& row : kFixedUnits) {
        units.push_back(handler(QString::fromLatin1(row.name), row.readyLock, row.readyTimeoutMs, row.critical));
    }
    QStringList offered;
    // Both protocols need the storage unit, so it is offered once and ahead of them.
    if (settings.mtpEnabled || settings.smbEnabled) offered << QStringLiteral("korvane-export-storage");
    if (settings.mtpEnabled) offered << QStringLiteral("korvane-usb-mtp-setup");
    if (settings.smbEnabled) offered << QStringLiteral("korvane-export-smb");
    // The look-ups run side by side; the units keep their order.
    const QList<bool> installed = QtConcurrent::blockingMapped<QList<bool>>(offered, isUnitInstalled);
    // blockingMapped returns its results in input order, so installed[i] belongs to offered[i].
    for (int i = 0; i < offered.size(); ++i) {
        if (installed[i]) {
            units.push_back(handler(offered[i], false, kReadyTimeoutMs, false));
        } else {
            logging::logWarning() << "Storage-box unit not available, skipping: " << offered[i].toStdString();
        }
    }
    return units;
}

}  // namespace korvane::masterservice
