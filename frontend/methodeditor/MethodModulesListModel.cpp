/*
 * Holds a method's modules as an ordered list of controllers and presents them to a view.
 * Insertion, removal and moving tell the view first, then mark the list dirty, emit modulesChanged
 * and recompute the validation state. Controllers come from the registry with this model as
 * parent, so they are deleted with it or after their row goes. Their own change signals are passed
 * on as dataChanged for the row they occupy at that moment.
 */
#include "frontend/methodeditor/MethodModulesListModel.h"

#include "frontend/methodeditor/MethodModuleControllerBase.h"
#include "frontend/methodeditor/MethodModuleRegistry.h"
#include "logging/Logger.h"

#include <QCoreApplication>
#include <QDebug>

namespace korvane::tessaro::frontend::methodeditor {

using korvane::logging::logTrace;

MethodModulesListModel::MethodModulesListModel(QObject* parent)
    : QAbstractListModel(parent), registry(MethodModuleRegistry::instance()) {
    logTrace() << "MethodModulesListModel::MethodModulesListModel()";
}

int MethodModulesListModel::appendFromRegistry(const QString& typeId) {
    logTrace() << "MethodModulesListModel::appendFromRegistry(" << typeId.toStdString() << ")";
    // The current size is the position after the last row, so the module goes to the end.
    return insertFromRegistry(typeId, modules.size());
}

int MethodModulesListModel::insertFromRegistry(const QString& typeId, int index) {
    logTrace() << "MethodModulesListModel::insertFromRegistry(" << typeId.toStdString() << ", " << index << ")";
    // Created before the view is told anything, so an unknown type returns -1 and leaves the model
    // untouched.
    MethodModuleControllerBase* controller = registry->createController(typeId, this);
    if (!controller) {
        logTrace() << "MethodModulesListModel::insertFromRegistry - no controller registered for typeId:"
                   << typeId.toStdString();
        qWarning().noquote() << "No controller registered for method module" << typeId;
        return -1;
    }
    logTrace() << "MethodModulesListModel::insertFromRegistry - created controller for:"
               << controller->moduleDisplayName().toStdString();
    // The upper bound is the size rather than the last row, because inserting at the end is
    // allowed. With three modules, 9 becomes 3 and -2 becomes 0; the returned row is the one
    // really used.
    const int row = qBound(0, index, static_cast<int>(modules.size()));
    beginInsertRows(QModelIndex(), row, row);
    // Until the insert below, the connected handlers do not find the controller in the list and do
    // nothing.
    attachControllerSignals(controller);
    modules.insert(row, controller);
    endInsertRows();
    // Loading modules through here also leaves the list dirty, so a loader that wants it
    // unmodified has to reset the flag afterwards.
    setDirty(true);
    emit modulesChanged();
    emit countChanged();
    updateValidationState();
    logTrace() << "MethodModulesListModel::insertFromRegistry - module inserted successfully at row:" << row;
    return row;
}

int MethodModulesListModel::indexOfModuleType(const QString& typeId) const {
    // The first match wins when a type occurs more than once.
    for (int i = 0; i < modules.size(); ++i)
        if (modules[i] && modules[i]->moduleInfo().typeId == typeId) return i;
    return -1;
}

QString MethodModulesListModel::moduleTypeAt(int index) const {
    if (index < 0 || index >= modules.size() || !modules[index]) return {};
    return modules[index]->moduleInfo().typeId;
}

void MethodModulesListModel::removeAt(int index) {
    logTrace() << "MethodModulesListModel::removeAt(" << index << ")";
    if (index < 0 || index >= modules.size()) {
        logTrace() << "MethodModulesListModel::removeAt - index out of bounds";
        return;
    }
    beginRemoveRows(QModelIndex(), index, index);
    MethodModuleControllerBase* controller = modules.takeAt(index);
    // Deletion waits for the event loop, because the removal may have been triggered from the
    // controller's own signal or from a form still using it.
    if (controller) controller->deleteLater();
    endRemoveRows();
    setDirty(true);
    emit modulesChanged();
    emit countChanged();
    updateValidationState();
    logTrace() << "MethodModulesListModel::removeAt - module removed";
}

void MethodModulesListModel::move(int from, int to) {
    logTrace() << "MethodModulesListModel::move(from:" << from << ", to:" << to << ")";
    // The target is the row the module ends up on, so it must be an existing row; the size itself
    // is refused here, unlike in an insertion.
    if (from < 0 || to < 0 || from == to || std::max(from, to) >= modules.size()) {
        logTrace() << "MethodModulesListModel::move - invalid move parameters";
        return;
    }
    // Qt wants the row to insert before, counted before the move, whereas the list's move takes
    // the final row. Moving 1 to 3 therefore passes 4, while moving 3 to 1 passes 1.
    if (!beginMoveRows(QModelIndex(), from, from, QModelIndex(), from < to ? to + 1 : to)) {
        logTrace() << "MethodModulesListModel::move - beginMoveRows failed";
        return;
    }
    modules.move(from, to);
    endMoveRows();
    logTrace() << "MethodModulesListModel::move - module moved successfully";
    setDirty(true);
    // The number of modules is unchanged, so countChanged is not emitted.
    emit modulesChanged();
    updateValidationState();
}

MethodModuleControllerBase* MethodModulesListModel::controllerAt(int index) const {
    if (index < 0 || index >= modules.size()) {
        logTrace() << "MethodModulesListModel::controllerAt - index out of bounds";
        return nullptr;
    }
    // The model keeps ownership; the pointer is valid until the module is removed or the list
    // cleared.
    return modules[index];
}

void MethodModulesListModel::setDirty(bool value) {
    if (dirty == value) return;
    dirty = value;
    emit dirtyChanged();
}

void MethodModulesListModel::clear() {
    logTrace() << "MethodModulesListModel::clear()";
    if (modules.isEmpty()) {
        logTrace() << "MethodModulesListModel::clear - already empty";
        return;
    }
    beginResetModel();
    // The const view keeps the loop from detaching, and so copying, a list whose data is shared.
    for (MethodModuleControllerBase* controller : qAsConst(modules))
        if (controller) controller->deleteLater();
    modules.clear();
    endResetModel();
    // Insertion, removal and moving mark the list dirty; clearing it marks it clean, before the
    // signals below reach any listener.
    setDirty(false);
    emit modulesChanged();
    emit countChanged();
    updateValidationState();
    logTrace() << "MethodModulesListModel::clear - modules cleared";
}

int MethodModulesListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : modules.size();
}

QVariant MethodModulesListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= modules.size()) {
        logTrace() << "MethodModulesListModel::data - invalid index or row:" << index.row();
        return {};
    }
    MethodModuleControllerBase* controller = modules.at(index.row());
    if (!controller) return {};
    switch (role) {
    case DisplayNameRole: return controller->moduleDisplayName();
    case TypeIdRole: return controller->moduleInfo().typeId;
    case SummaryRole: {
        QVariantList chips;
        // A module with five summary lines shows the first three; one with none shows the single
        // "Not configured" chip instead.
        for (const QString& line : controller->getSummaryItems().mid(0, 3)) chips << line;
        if (chips.isEmpty())
            chips << QCoreApplication::translate("MethodModulesListModel", "T_Not_configured", "Not configured");
        return QVariantMap{{QStringLiteral("chips"), chips}};
    }
    case EnabledRole: return true;
    case ControllerRole: return QVariant::fromValue(controller);
    // The role is true for a valid module, the opposite of what the controller reports.
    case ValidationStatusRole: return !controller->hasValidationErrors();
    default:
        // Standard text roles such as the tool tip get the display name, while fonts, colours and
        // sizes get an empty value.
        if (!isTextRole(role)) return {};
        logTrace() << "MethodModulesListModel::data(row:" << index.row() << ", unknown role:" << role << ")";
        return controller->moduleDisplayName();
    }
}

QHash<int, QByteArray> MethodModulesListModel::roleNames() const {
    return {{DisplayNameRole, "displayName"},   {TypeIdRole, "typeId"},
            {SummaryRole, "summary"},           {EnabledRole, "enabled"},
            {ControllerRole, "controller"},     {ValidationStatusRole, "validationStatus"}};
}

void MethodModulesListModel::attachControllerSignals(MethodModuleControllerBase* controller) {
    if (!controller) {
        logTrace() << "MethodModulesListModel::attachControllerSignals - null controller";
        return;
    }
    logTrace() << "MethodModulesListModel::attachControllerSignals - attaching signals for controller";
    connect(controller, &MethodModuleControllerBase::moduleDisplayNameChanged, this, [this, controller] {
        // The row is looked up when the signal arrives, because insertions and moves shift it. A
        // removed controller still awaiting deletion gives -1 and is ignored.
        const int row = modules.indexOf(controller);
        if (row >= 0) emit dataChanged(index(row), index(row), {DisplayNameRole});
    });
    // Using the model as context ends the connection when either object is destroyed, so the
    // handler does not run on a deleted model.
    connect(controller, &MethodModuleControllerBase::configurationChanged, this, [this, controller] {
        const int row = modules.indexOf(controller);
        if (row < 0) return;
        emit dataChanged(index(row), index(row), {SummaryRole});
        // Set after the row's summary is refreshed; further edits refresh the summary again, but
        // dirtyChanged is emitted just for the first.
        setDirty(true);
    });
}

void MethodModulesListModel::updateValidationState() {
    logTrace() << "MethodModulesListModel::updateValidationState()";
    bool found = false;
    for (MethodModuleControllerBase* controller : qAsConst(modules)) {
        if (controller && controller->hasValidationErrors()) {
            logTrace() << "MethodModulesListModel::updateValidationState - validation error found in controller";
            found = true;
            // One module with errors settles the answer for the list.
            break;
        }
    }
    // The signal marks a change of the overall state: a second module with errors emits nothing,
    // and removing the last such module emits once. An empty list counts as having no errors.
    if (found == validationErrors) return;
    logTrace() << "MethodModulesListModel::updateValidationState - validation state changed to hasErrors:"
               << (found ? "true" : "false");
    validationErrors = found;
    emit validationStateChanged();
}

}  // namespace korvane::tessaro::frontend::methodeditor
