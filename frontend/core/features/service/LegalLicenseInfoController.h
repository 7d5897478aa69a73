#pragma once

#include "frontend/core/models/GenericListModel.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// The About page's list: an overview, the fixed application libraries and system components,
// and on request every further package the image's licence manifest lists. Licence texts are
// read only when a page shows them.
class LegalLicenseInfoController : public QObject {
    Q_OBJECT
    Q_PROPERTY(GenericListModel* merged_view_model READ mergedViewModel CONSTANT)
    Q_PROPERTY(bool is_merged_view_model_fully_fetched READ isMergedViewModelFullyFetched NOTIFY
                   is_merged_view_model_fully_fetchedChanged)

public:
    // licenceRoot: the licence directory, "/usr/share/common-licenses" below the root prefix.
    explicit LegalLicenseInfoController(QObject* parent, const QString& licenceRoot = defaultLicenceRoot());

    static QString defaultLicenceRoot();

    GenericListModel* mergedViewModel();
    bool isMergedViewModelFullyFetched() const { return fullyFetched; }

    Q_INVOKABLE QString ReadTextFile(QString filePath);
    Q_INVOKABLE QString ReadTextFiles(QStringList filePaths);
    Q_INVOKABLE void FetchAllThirdPartyComponentInfo();

    // The manifest's blocks of keys (blanks in a key read as "_") and values.
    static QList<QVariantMap> parseLicenseManifestFile(const QString& path);

signals:
    void is_merged_view_model_fully_fetchedChanged();

public slots:
    void parseAndProcessLicenseManifestFile();

private:
    GenericListModel* applicationLibraries();
    GenericListModel* systemComponents();
    QString buildOverviewText();

    QString root;
    GenericListModel* applicationModel = nullptr;
    GenericListModel* systemModel = nullptr;
    GenericListModel* mergedModel = nullptr;
    bool fullyFetched = false;
};
