#pragma once

#include <QAbstractListModel>
#include <QList>

namespace korvane::tessaro::frontend::methodeditor {

class MethodModuleControllerBase;
class MethodModuleRegistry;

// The modules of the edited method in method order, one owned module controller per row.
// Only index bounds are checked here; the editor applies the module rules.
class MethodModulesListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(bool dirty READ isDirty NOTIFY dirtyChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(bool hasValidationErrors READ hasValidationErrors NOTIFY validationStateChanged)

public:
    enum Roles {
        DisplayNameRole = Qt::UserRole + 1,
        TypeIdRole,
        SummaryRole,
        EnabledRole,
        ControllerRole,
        ValidationStatusRole
    };
    Q_ENUM(Roles)

    explicit MethodModulesListModel(QObject* parent = nullptr);

    Q_INVOKABLE int appendFromRegistry(const QString& typeId);
    // The row it landed on (the index clamped to the rows), -1 for an unknown type.
    Q_INVOKABLE int insertFromRegistry(const QString& typeId, int index);
    Q_INVOKABLE int indexOfModuleType(const QString& typeId) const;
    Q_INVOKABLE bool containsModuleType(const QString& typeId) const { return indexOfModuleType(typeId) >= 0; }
    Q_INVOKABLE QString moduleTypeAt(int index) const;
    Q_INVOKABLE void removeAt(int index);
    Q_INVOKABLE void move(int from, int to);
    Q_INVOKABLE MethodModuleControllerBase* controllerAt(int index) const;
    Q_INVOKABLE void setDirty(bool dirty);

    void clear();
    bool isDirty() const { return dirty; }
    int count() const { return rowCount(); }
    bool hasValidationErrors() const { return validationErrors; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void dirtyChanged();
    void modulesChanged();
    void countChanged();
    void validationStateChanged();

private:
    void attachControllerSignals(MethodModuleControllerBase* controller);
    void updateValidationState();

    QList<MethodModuleControllerBase*> modules;
    bool dirty = false;
    MethodModuleRegistry* registry;
    bool validationErrors = false;
};

}  // namespace korvane::tessaro::frontend::methodeditor
