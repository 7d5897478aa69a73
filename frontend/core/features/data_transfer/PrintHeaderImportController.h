#pragma once

#include "constants/ReportAssets.h"
#include "frontend/core/features/data_transfer/ImageHandler.h"
#include "frontend/core/features/data_transfer/PrintHeaderImportAdpater.h"
#include "frontend/core/features/data_transfer/PrintHeaderImportListModel.h"
#include "frontend/core/services/BaseController.h"

#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>

class SessionManagerController;

// The print header of the reports: four text lines kept as "header.json" and a JPEG logo taken
// from a USB stick, both where the report writer reads them.
class PrintHeaderImportController : public korvane::frontend::BaseController {
    Q_OBJECT
    Q_PROPERTY(PrintHeaderImportListModel* printHeaderImportModel READ printHeaderImportModel NOTIFY printHeaderImportModelChanged)
    Q_PROPERTY(PrintHeaderImportAdpater* printHeaderImportAdpater READ printHeaderImportAdpater NOTIFY printHeaderImportAdpaterChanged)
    Q_PROPERTY(ImageHandler* imageHandler READ imageHandler NOTIFY imageHandlerChanged)

public:
    // The mount paths of the attached USB drives, in the system service's order.
    using UsbMounts = std::function<QStringList()>;

    // On the running instrument or development machine, with the drives the system service lists.
    PrintHeaderImportController(QObject* parent, SessionManagerController* sessionManager);
    PrintHeaderImportController(QObject* parent, SessionManagerController* sessionManager,
                                korvane::constants::ReportAssetLocation location, UsbMounts usbMounts);

    PrintHeaderImportListModel* printHeaderImportModel() const { return model.get(); }
    PrintHeaderImportAdpater* printHeaderImportAdpater() const { return header.get(); }
    ImageHandler* imageHandler() const { return images.get(); }

    Q_INVOKABLE QVariantMap importHeader();
    Q_INVOKABLE QVariantMap importHeaderLogo();
    Q_INVOKABLE QVariantMap readSavedHeader();
    Q_INVOKABLE QVariantMap loadHeaderLogo();

    const QString expectedLogoFormat = QStringLiteral("JPEG");
    const int maxLogoSizeMb = 5;

    // Whether a size text ("1.234 MB") lies within (0, maxLogoSizeMb].
    bool logoSizeAccepted(const QString& sizeText) const;

signals:
    void printHeaderImportModelChanged();
    void printHeaderImportAdpaterChanged();
    void imageHandlerChanged();

private slots:
    void onUserLogInChanged();

private:
    QString headerDirectory() const;
    QString headerFile() const;
    QString logoDirectory() const;
    QString logoFile() const;
    // The stick's logo candidate when it is a regular file inside the stick, else empty.
    QString usbCandidate(const QString& mountPath) const;
    QVariantMap writeHeaderJson(const QString& path, const QByteArray& json);
    QVariantMap copyLogoFile(const QString& source, const QString& target);
    QVariantMap importLogo();

    SessionManagerController* session;
    korvane::constants::ReportAssetLocation where;
    UsbMounts mounts;
    std::shared_ptr<PrintHeaderImportListModel> model;
    std::shared_ptr<PrintHeaderImportAdpater> header;
    std::shared_ptr<ImageHandler> images;
};
