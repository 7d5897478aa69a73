#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QObject>
#include <QReadWriteLock>
#include <QString>
#include <QStringList>

#include <functional>

namespace korvane::tessaro::frontend::methodeditor {

class DeviceChannelRegistry;
class MethodModuleControllerBase;

// One kind of method module: its key, palette text, factory and palette grouping.
struct MethodModuleDescriptor {
    QString typeId;
    QString displayName;
    std::function<MethodModuleControllerBase*(QObject* parent)> factory;
    QString parentTypeId;
    bool isGroupHeader = false;

    bool isValid() const { return !typeId.isEmpty() && (isGroupHeader || static_cast<bool>(factory)); }
};

// The process-wide catalogue of module kinds, in the order of their first registration.
//
// Threads: the GUI thread registers; the GUI and the method loaders read. Locks: lock (read-write)
// guards the descriptors.
class MethodModuleRegistry : public QObject {
    Q_OBJECT

public:
    static MethodModuleRegistry* instance();

    // Adds or replaces the kind of its type id (a replaced kind keeps its place); invalid ones are refused.
    void registerDescriptor(const MethodModuleDescriptor& descriptor);
    // An invalid descriptor when the type is not registered.
    MethodModuleDescriptor descriptor(const QString& typeId) const;
    // A new controller owned by the caller, or null for an unknown type.
    MethodModuleControllerBase* createController(const QString& typeId, QObject* parent) const;
    QList<MethodModuleDescriptor> descriptors() const;

signals:
    void registryChanged();

protected:
    // A language switch of the application reads every kind's display name again.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MethodModuleRegistry() = default;
    void retranslate();

    mutable QReadWriteLock lock;
    QHash<QString, MethodModuleDescriptor> byType;
    QStringList order;
    bool watchingLanguage = false;  // GUI thread only
};

// Registers the general, measurement and result-export modules; later calls do nothing.
void registerMethodModules(DeviceChannelRegistry* channels);

// The module kinds a user can add: every registered kind but the default modules.
class MethodModulePaletteModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Roles { TypeIdRole = Qt::UserRole + 1, DisplayNameRole, ParentTypeIdRole, IsGroupHeaderRole };
    Q_ENUM(Roles)

    explicit MethodModulePaletteModel(QObject* parent = nullptr);

    void reloadDescriptors();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return rowCount(); }

signals:
    void countChanged();

private:
    QList<MethodModuleDescriptor> rows;
};

// Display, edit, tool-tip and accessible text, and every role of our own.
bool isTextRole(int role);

// "general-settings" then "measurement".
const QStringList& defaultModuleTypeIds();

}  // namespace korvane::tessaro::frontend::methodeditor
