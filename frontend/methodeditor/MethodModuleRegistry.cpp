/*
 * Keeps the descriptors of module kinds and serves them to the palette and to whoever creates
 * controllers. Registration and a language switch both update the descriptors and then emit
 * registryChanged, on which the palette model reads them again. The palette leaves out the default
 * kinds, while the registry still creates them. Descriptors are handed out as copies, so readers
 * hold the lock just while copying.
 */
#include "frontend/methodeditor/MethodModuleRegistry.h"

#include "frontend/constants/MethodEditorNames.h"
#include "frontend/methodeditor/MethodModuleControllerBase.h"
#include "logging/Logger.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEvent>

#include <memory>

namespace korvane::tessaro::frontend::methodeditor {

using korvane::logging::logTrace;
namespace names = korvane::frontend::constants;

const QStringList& defaultModuleTypeIds() {
    static const QStringList ids{names::METHOD_MODULE_GENERAL, names::METHOD_MODULE_MEASUREMENT};
    return ids;
}

bool isTextRole(int role) {
    // Qt's other standard roles (size, font, colours, ...) must not carry a text.
    return role >= Qt::UserRole || role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::ToolTipRole ||
           role == Qt::AccessibleTextRole;
}

// The object belongs to the thread of the first call. An event filter needs to share a thread with
// the object it watches, so that call has to come from the GUI thread.
MethodModuleRegistry* MethodModuleRegistry::instance() {
    static MethodModuleRegistry registry;
    return &registry;
}

void MethodModuleRegistry::registerDescriptor(const MethodModuleDescriptor& descriptor) {
    if (!descriptor.isValid()) {
        qWarning() << "Tried to register invalid method module descriptor";
        return;
    }
    {
        // The inner scope releases the lock before registryChanged is emitted. The palette's slot
        // takes the read lock in the same thread, which would deadlock if the write lock were
        // still held.
        QWriteLocker locker(&lock);
        // A type id enters the order once; registering it again replaces the descriptor and keeps
        // its position.
        if (!byType.contains(descriptor.typeId)) order << descriptor.typeId;
        byType.insert(descriptor.typeId, descriptor);
    }
    // Without an application object yet, the filter is left for a later registration to install;
    // the flag prevents a second installation.
    if (!watchingLanguage && QCoreApplication::instance()) {
        QCoreApplication::instance()->installEventFilter(this);
        watchingLanguage = true;
    }
    emit registryChanged();
}

bool MethodModuleRegistry::eventFilter(QObject* watched, QEvent* event) {
    // A filter on the application object sees events for other objects too, so the watched test
    // keeps one language switch from rebuilding the names once per window. Returning false lets
    // the event continue.
    if (event->type() == QEvent::LanguageChange && watched == QCoreApplication::instance()) retranslate();
    return false;
}

void MethodModuleRegistry::retranslate() {
    // Works on a copy, so controllers are built and asked for their names without the lock; it is
    // taken again just to store the results.
    QList<MethodModuleDescriptor> all = descriptors();
    for (MethodModuleDescriptor& d : all) {
        // A group header may have no factory, and then keeps the text it was registered with.
        if (!d.factory) continue;
        const std::unique_ptr<MethodModuleControllerBase> sample(d.factory(nullptr));
        d.displayName = sample->moduleDisplayName();
    }
    {
        QWriteLocker locker(&lock);
        // The ids are already known, so the order list needs no change.
        for (const MethodModuleDescriptor& d : all) byType.insert(d.typeId, d);
    }
    emit registryChanged();
}

MethodModuleDescriptor MethodModuleRegistry::descriptor(const QString& typeId) const {
    QReadLocker locker(&lock);
    return byType.value(typeId);
}

MethodModuleControllerBase* MethodModuleRegistry::createController(const QString& typeId, QObject* parent) const {
    // The descriptor is a copy, so the factory runs after the lock is released and may use the
    // registry itself.
    const MethodModuleDescriptor found = descriptor(typeId);
    if (!found.factory) return nullptr;
    return found.factory(parent);
}

QList<MethodModuleDescriptor> MethodModuleRegistry::descriptors() const {
    QReadLocker locker(&lock);
    QList<MethodModuleDescriptor> all;
    for (const QString& id : order) all << byType.value(id);
    return all;
}

MethodModulePaletteModel::MethodModulePaletteModel(QObject* parent) : QAbstractListModel(parent) {
    logTrace() << "MethodModulePaletteModel::MethodModulePaletteModel()";
    // Picks up the kinds registered before this model existed; the connection below covers later
    // ones.
    reloadDescriptors();
    connect(MethodModuleRegistry::instance(), &MethodModuleRegistry::registryChanged, this,
            &MethodModulePaletteModel::reloadDescriptors);
}

void MethodModulePaletteModel::reloadDescriptors() {
    logTrace() << "MethodModulePaletteModel::reloadDescriptors()";
    // The rows may change only between the begin and end calls, since views drop their indexes in
    // that span.
    beginResetModel();
    const QList<MethodModuleDescriptor> all = MethodModuleRegistry::instance()->descriptors();
    rows.clear();
    for (const MethodModuleDescriptor& d : all)
        if (!defaultModuleTypeIds().contains(d.typeId)) rows << d;
    endResetModel();
    emit countChanged();
    logTrace() << "MethodModulePaletteModel::reloadDescriptors - loaded" << rows.size()
               << "descriptors (excluding default modules)";
}

int MethodModulePaletteModel::rowCount(const QModelIndex& parent) const {
    // A flat list has no children, so a valid parent gives 0.
    return parent.isValid() ? 0 : rows.size();
}

QVariant MethodModulePaletteModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= rows.size()) {
        logTrace() << "MethodModulePaletteModel::data - invalid index or row:" << index.row();
        return {};
    }
    const MethodModuleDescriptor& d = rows.at(index.row());
    // The model's own roles lie above Qt::UserRole and pass this test, while a font or size
    // request gets an empty value.
    if (!isTextRole(role)) return {};
    switch (role) {
    case TypeIdRole: return d.typeId;
    case ParentTypeIdRole: return d.parentTypeId;
    case IsGroupHeaderRole: return d.isGroupHeader;
    // Covers DisplayNameRole, the standard text roles and unknown custom roles.
    default: return d.displayName;
    }
}

QHash<int, QByteArray> MethodModulePaletteModel::roleNames() const {
    return {{TypeIdRole, "typeId"},
            {DisplayNameRole, "displayName"},
            {ParentTypeIdRole, "parentTypeId"},
            {IsGroupHeaderRole, "isGroupHeader"}};
}

}  // namespace korvane::tessaro::frontend::methodeditor
