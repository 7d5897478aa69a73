/*
 * Holds the settings of a module that writes results to files and turns them into the forms the
 * editor needs: a map, summary lines, and a protobuf message with its way back. Changes from the
 * form and from a loaded message go through the same setters, which store a value only if it
 * differs and then emit the property's own signal before configurationChanged. The three format
 * flags share one helper, setFormat, which also announces the new summary. The format ids "pdf",
 * "json" and "csv" tie the list of offered formats to the flags, so both sides must use the same
 * spelling.
 */
#include "frontend/methodeditor/ResultExportMethodModuleController.h"

#include "frontend/constants/MethodEditorNames.h"
#include "frontend/core/models/GenericListModel.h"
#include "frontend/core/models/IdValueList.h"
#include "frontend/methodeditor/MethodModuleConstants.h"

#include <QCoreApplication>
#include <QDebug>

namespace korvane::tessaro::frontend::methodeditor {

// The model is created in the body, not in the initializer list, because it takes the list's rows
// and these exist only after the three appends. The labels are translated here once, while
// getSummaryItems looks up its captions at each call.
ResultExportMethodModuleController::ResultExportMethodModuleController(QObject* parent)
    : MethodModuleControllerBase(QStringLiteral("ResultExportModuleController"), parent),
      name(DEFAULT_RESULT_FILE_NAME),
      formatList(new IdValueList(this)) {
    formatList->append(QStringLiteral("pdf"), QCoreApplication::translate("ResultExportMethodModuleController", "T_FileFormat_PDF", "pdf"));
    formatList->append(QStringLiteral("json"), QCoreApplication::translate("ResultExportMethodModuleController", "T_FileFormat_JSON", "json"));
    formatList->append(QStringLiteral("csv"), QCoreApplication::translate("ResultExportMethodModuleController", "T_FileFormat_CSV", "csv"));
    formatModel = new GenericListModel(formatList->list(), 0, this);
}

// Walks the offered formats in the order they were appended, so the order of clicks does not
// matter: with json off, the labels of pdf and csv are joined in that order. With no format chosen
// the result is empty, which getSummaryItems takes as the sign to leave the line out.
QString ResultExportMethodModuleController::fileFormatsSummary() const {
    QStringList labels;
    for (const QVariant& entry : formatList->list()) {
        const QVariantMap row = entry.toMap();
        if (isFileFormatSelected(row.value(QStringLiteral("id")).toString()))
            labels << row.value(QStringLiteral("value")).toString();
    }
    return labels.join(QStringLiteral(", "));
}

// The comparison is exact, so "PDF" counts as unknown and gives false. A new format needs a branch
// here, one in setFileFormatSelected and a row in the constructor.
bool ResultExportMethodModuleController::isFileFormatSelected(const QString& id) const {
    if (id == QLatin1String("pdf")) return pdf;
    if (id == QLatin1String("json")) return json;
    if (id == QLatin1String("csv")) return csv;
    return false;
}

// Goes through the public setters so that a choice made by id emits the same signals as one made
// by property. An unknown id changes nothing.
void ResultExportMethodModuleController::setFileFormatSelected(const QString& id, bool selected) {
    if (id == QLatin1String("pdf")) setExportPdf(selected);
    else if (id == QLatin1String("json")) setExportJson(selected);
    else if (id == QLatin1String("csv")) setExportCsv(selected);
}

void ResultExportMethodModuleController::setFileName(const QString& value) {
    // The value is normalized before the comparison: with "run1" stored, " run1 " becomes "run1"
    // and no signal goes out.
    const QString text = resultFileName(value);
    if (text == name) return;
    name = text;
    emit fileNameChanged();
    emit configurationChanged();
}

void ResultExportMethodModuleController::setStorageLocation(const QString& value) {
    if (value == location) return;
    location = value;
    emit storageLocationChanged();
    emit configurationChanged();
}

void ResultExportMethodModuleController::setStorageLocationPath(const QString& value) {
    // An unchanged value emits nothing, which keeps a two-way binding from the form from circling.
    if (value == locationPath) return;
    locationPath = value;
    emit storageLocationPathChanged();
    emit configurationChanged();
}

void ResultExportMethodModuleController::setFormat(bool& flag, bool value,
                                                    void (ResultExportMethodModuleController::*changed)()) {
    if (flag == value) return;
    // The flag is stored before the first signal, because a handler that reads fileFormatsSummary
    // computes it from the flags and would otherwise get the old text.
    flag = value;
    // The signal is called through the member pointer, so each flag has to be passed together with
    // its own signal.
    emit(this->*changed)();
    emit fileFormatsSummaryChanged();
    emit configurationChanged();
}

void ResultExportMethodModuleController::setExportPdf(bool value) {
    setFormat(pdf, value, &ResultExportMethodModuleController::exportPdfChanged);
}
void ResultExportMethodModuleController::setExportJson(bool value) {
    setFormat(json, value, &ResultExportMethodModuleController::exportJsonChanged);
}
void ResultExportMethodModuleController::setExportCsv(bool value) {
    setFormat(csv, value, &ResultExportMethodModuleController::exportCsvChanged);
}

QVariantMap ResultExportMethodModuleController::getConfiguration() const {
    return {{QStringLiteral("fileName"), name},          {QStringLiteral("storageLocation"), location},
            {QStringLiteral("storageLocationPath"), locationPath}, {QStringLiteral("exportPdf"), pdf},
            {QStringLiteral("exportJson"), json},        {QStringLiteral("exportCsv"), csv}};
}

// Empty values give no line: with pdf chosen, the name "run1" and no storage location, there are
// two lines. The storage path is not listed at all. Both texts go into one arg call, so a "%1"
// typed in a file name is not replaced again.
QStringList ResultExportMethodModuleController::getSummaryItems() const {
    QStringList lines;
    const QString formats = fileFormatsSummary();
    if (!formats.isEmpty())
        lines << QStringLiteral("%1: %2").arg(QCoreApplication::translate("ResultExportMethodModuleForm", "T_File_Format", "File Format"), formats);
    if (!name.isEmpty())
        lines << QStringLiteral("%1: %2").arg(QCoreApplication::translate("ResultExportMethodModuleForm", "T_File_Name", "File Name"), name);
    if (!location.isEmpty())
        lines << QStringLiteral("%1: %2").arg(
            QCoreApplication::translate("ResultExportMethodModuleForm", "T_Storage_Location", "Storage Location"), location);
    return lines;
}

GenericMethodModule ResultExportMethodModuleController::toProto() const {
    GenericMethodModule module = moduleHeader();
    // The mutable accessors create the nested result export settings, even if every value is a
    // default. That presence is what fromProto tests for.
    auto* settings = module.mutable_tessaro()->mutable_resultexport();
    settings->set_filename(name.toStdString());
    settings->set_storagelocation(location.toStdString());
    settings->set_storagelocationpath(locationPath.toStdString());
    settings->set_exportpdf(pdf);
    settings->set_exportjson(json);
    settings->set_exportcsv(csv);
    return module;
}

void ResultExportMethodModuleController::fromProto(const GenericMethodModule& module) {
    // A message for another kind of module leaves the current settings as they are.
    if (!module.has_tessaro() || !module.tessaro().has_resultexport()) {
        qWarning() << "ResultExportMethodModuleController::fromProto - no Result export settings in proto";
        return;
    }
    const auto& settings = module.tessaro().resultexport();
    // Loading uses the setters, so an empty file name in the message becomes the default name.
    // Each value that differs emits configurationChanged on its own, up to six times, and
    // listeners can see a half-loaded state in between.
    setFileName(QString::fromStdString(settings.filename()));
    setStorageLocation(QString::fromStdString(settings.storagelocation()));
    setStorageLocationPath(QString::fromStdString(settings.storagelocationpath()));
    setExportPdf(settings.exportpdf());
    setExportJson(settings.exportjson());
    setExportCsv(settings.exportcsv());
}

MethodModuleInfo ResultExportMethodModuleController::moduleInfo() const {
    return {korvane::frontend::constants::METHOD_MODULE_RESULT_EXPORT,
            QStringLiteral("qrc:/tessaro/qml/Method/methodModules/resultexport/ResultExportMethodModuleForm.qml")};
}

MethodModuleName ResultExportMethodModuleController::moduleName() const {
    // The macro only marks the text for the translation tools and expands to the key and its
    // comment; no translation happens here. The first string is the context for the later lookup.
    return {"ResultExportMethodModuleController", QT_TRANSLATE_NOOP3("ResultExportMethodModuleController", "T_Result_Export", "Result export")};
}

}  // namespace korvane::tessaro::frontend::methodeditor
