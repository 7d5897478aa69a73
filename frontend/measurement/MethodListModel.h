#pragma once

#include "korvane_datastructures_methodsetting.pb.h"

#include <QAbstractListModel>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <vector>

class MethodSettingServiceClient;
class UserMangementController;

// One listed method: its names, type, icons, stored settings and flags.
class MethodAdapter : public QObject {
    Q_OBJECT

public:
    MethodAdapter(const proto::korvane::ds::methodsetting::MethodSetting& setting, bool editable);

    QString name() const { return methodName; }
    // Translated at each read.
    QString displayName() const;
    QString methodType() const { return type; }
    QString icon() const { return editable ? editIcon : infoIcon; }
    QString methodSetting() const { return setting; }
    QString methodId() const { return id; }
    bool isEditable() const { return editable; }
    bool isPredefined() const { return predefined; }

private:
    QString methodName;
    mutable QString display;
    QString type;
    QString editIcon;
    QString infoIcon;
    QString setting;
    QString id;
    bool editable;
    bool predefined;
};

// The instrument's active methods in the backend's order, with their soft delete and the copy
// into a new OUR/SOUR method.
class MethodListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Roles {
        MethodUuidRole = Qt::UserRole + 1,
        MethodTypeRole,
        DisplayNameRole,
        IconRole,
        MethodSettingRole,
        IsEditableRole,
        IsPredefinedRole
    };

    // Whether the constructor reads the list or leaves it empty until the first reload.
    enum class FirstRead { InConstructor, Later };

    explicit MethodListModel(UserMangementController* userManagement, QObject* parent = nullptr,
                             FirstRead firstRead = FirstRead::InConstructor);
    ~MethodListModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE QVariantMap deleteMethod(const QString& method_uuid);
    Q_INVOKABLE QVariantMap copyMethod(const QString& method_uuid, const QString& name, const QVariantMap& options);

    void reloadMethods();
    // The list again, as another client or an import may have changed the methods; the method
    // page reads it on opening, and a log-in or log-out reads it too.
    Q_INVOKABLE void refreshMethodList() { reloadMethods(); }

private:
    std::string currentUserUuid() const;
    QVariantMap answer(bool status, const QString& failure) const;

    std::vector<std::shared_ptr<MethodAdapter>> adapters;
    std::unique_ptr<MethodSettingServiceClient> client;
    UserMangementController* userManagement;
};
