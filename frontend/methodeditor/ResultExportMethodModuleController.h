/*
 * Exposes the export settings to QML as properties with change signals and to the editor through
 * the overrides of the module base class. Reading goes straight to the members, while writing goes
 * through slots that compare first and then signal. The offered formats come from a fixed model,
 * and whether one is chosen is asked by id.
 */
#pragma once

#include "frontend/core/models/GenericListModel.h"
#include "frontend/methodeditor/MethodModuleControllerBase.h"

// Declared outside the namespace, because inside it the name would mean a different type.
class IdValueList;

namespace korvane::tessaro::frontend::methodeditor {

// Whether and where a method's results are written as files: file name, storage location and
// the PDF, JSON and CSV formats.
class ResultExportMethodModuleController : public MethodModuleControllerBase {
    Q_OBJECT
    Q_PROPERTY(QString fileName READ fileName WRITE setFileName NOTIFY fileNameChanged)
    Q_PROPERTY(QString storageLocation READ storageLocation WRITE setStorageLocation NOTIFY storageLocationChanged)
    Q_PROPERTY(QString storageLocationPath READ storageLocationPath WRITE setStorageLocationPath NOTIFY storageLocationPathChanged)
    Q_PROPERTY(bool exportPdf READ exportPdf WRITE setExportPdf NOTIFY exportPdfChanged)
    Q_PROPERTY(bool exportJson READ exportJson WRITE setExportJson NOTIFY exportJsonChanged)
    Q_PROPERTY(bool exportCsv READ exportCsv WRITE setExportCsv NOTIFY exportCsvChanged)
    Q_PROPERTY(QString fileFormatsSummary READ fileFormatsSummary NOTIFY fileFormatsSummaryChanged)
    Q_PROPERTY(GenericListModel* availableFileFormatsModel READ availableFileFormatsModel CONSTANT)

public:
    explicit ResultExportMethodModuleController(QObject* parent = nullptr);

    QString fileName() const { return name; }
    QString storageLocation() const { return location; }
    QString storageLocationPath() const { return locationPath; }
    bool exportPdf() const { return pdf; }
    bool exportJson() const { return json; }
    bool exportCsv() const { return csv; }
    // The labels of the chosen formats joined by ", ".
    QString fileFormatsSummary() const;
    // The pointer stays the same for the controller's lifetime, hence CONSTANT. The rows hold id
    // and label but not the choice.
    GenericListModel* availableFileFormatsModel() const { return formatModel; }

    // As a plain call it has no notify signal: a QML binding that uses it must also depend on a
    // property such as exportPdf to be evaluated again.
    Q_INVOKABLE bool isFileFormatSelected(const QString& id) const;
    Q_INVOKABLE void setFileFormatSelected(const QString& id, bool selected);

    QVariantMap getConfiguration() const override;
    QStringList getSummaryItems() const override;
    GenericMethodModule toProto() const override;
    void fromProto(const GenericMethodModule& module) override;
    MethodModuleInfo moduleInfo() const override;
    MethodModuleName moduleName() const override;

public slots:
    // Trimmed; blank gives the default name.
    void setFileName(const QString& value);
    void setStorageLocation(const QString& value);
    void setStorageLocationPath(const QString& value);
    void setExportPdf(bool value);
    void setExportJson(bool value);
    void setExportCsv(bool value);

signals:
    void fileNameChanged();
    void storageLocationChanged();
    void storageLocationPathChanged();
    void exportPdfChanged();
    void exportJsonChanged();
    void exportCsvChanged();
    void fileFormatsSummaryChanged();

private:
    // Here, changed must be the signal of the property that flag backs.
    void setFormat(bool& flag, bool value, void (ResultExportMethodModuleController::*changed)());

    QString name;
    QString location;
    // Independent of location: setting one leaves the other as it was.
    QString locationPath;
    // A new module starts with all three formats on.
    bool pdf = true;
    bool json = true;
    bool csv = true;
    // Created with this controller as parent, which therefore deletes it.
    IdValueList* formatList;
    // Has no initializer and is set at the end of the constructor, once formatList is filled.
    GenericListModel* formatModel;
};

}  // namespace korvane::tessaro::frontend::methodeditor
