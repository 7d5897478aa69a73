/*
 * Builds the export offers of the data-transfer pages as maps from shown text to identifier.
 * Buffer sets are read from the backend, one call for the identifiers and one more per set for its
 * name. Methods come from a callback and get distinct texts, so that no method drops out of the
 * map because of its name.
 */
#include "frontend/calibration/settings/BuffersetImportExport.h"

#include "clients/PhCalibrationServiceClient.h"
#include "utils/grpc/ClientChannel.h"

#include <QHash>
#include <QMap>

namespace common = proto::korvane::ds::common;

BuffersetImportExport::BuffersetImportExport(QObject* parent)
    : BuffersetImportExport(parent, korvane::utils::grpc::backendTarget()) {}

BuffersetImportExport::BuffersetImportExport(QObject* parent, std::string backendTarget)
    : DataImportExport(parent, common::kBuffer), target(std::move(backendTarget)) {}

void BuffersetImportExport::loadData() {
    korvane::clients::PhCalibrationServiceClient client(target);
    common::UniqueIDListResponse ids;
    client.GetAllUserDefinedPhBuffersets(&ids);
    QMap<QString, QString> offer;
    for (const auto& uuid : ids.uuids()) {
        common::UniqueID id;
        id.set_uuid(uuid);
        proto::korvane::ds::phcal::PhBufferSetResponse reply;
        client.GetASpecificPhBufferset(id, &reply);
        const QString name = QString::fromStdString(reply.bufferset().header().name());
        if (!offer.contains(name)) offer.insert(name, QString::fromStdString(uuid));
    }
    setExportsList(offer);
}

MethodImportExport::MethodImportExport(QObject* parent, Provider methodProvider,
                                       std::function<void()> importCompletedCallback)
    : DataImportExport(parent, common::kMethod),
      methodProvider(std::move(methodProvider)),
      importCompletedCallback(std::move(importCompletedCallback)) {}

void MethodImportExport::loadData() {
    QMap<QString, QString> offer;
    if (!methodProvider) {
        setExportsList(offer);
        return;
    }
    std::vector<MethodExportEntry> offered;
    for (auto& entry : methodProvider())
        if (!entry.excluded && entry.eligible) offered.push_back(std::move(entry));
    // Only offered methods are counted, so an excluded one with the same name does not force an
    // identifier into the text.
    QHash<QString, int> carried;
    for (const auto& entry : offered) ++carried[entry.name];
    for (const auto& entry : offered) {
        // Two methods named "A" with identifiers 1 and 2 become "A (1)" and "A (2)". The
        // two-argument arg fills both places in one pass, so a "%2" inside a name stays as it is.
        QString text = carried.value(entry.name) > 1 ? QStringLiteral("%1 (%2)").arg(entry.name, entry.id) : entry.name;
        while (offer.contains(text)) text += QStringLiteral(" (%1)").arg(entry.id);
        offer.insert(text, entry.id);
    }
    setExportsList(offer);
}

void MethodImportExport::importCompleted() {
    // The callback runs first, so its owner can take in the imported methods before loadData asks
    // the provider again.
    if (importCompletedCallback) importCompletedCallback();
    loadData();
}
