// Qt Quick Test runner of the user administration, policy, audit-trail and API-access views: the
// engine set up as the start-up does, and "_fixture", which fills the real list models the QML
// stand-in controllers hand to the views.
#include "frontend/app/QmlRegistration.h"
#include "frontend/app/tests/qml/CatalogueSwitch.h"
#include "frontend/app/tests/qml/StartupQmlEngine.h"
#include "frontend/core/features/user_management/PermissionListModel.h"
#include "frontend/core/features/user_management/RoleListModel.h"
#include "frontend/core/features/user_management/UserListModel.h"
#include "frontend/core/features/user_management/tests/FakeUserManagementClients.h"
#include "frontend/core/translation/mytrans.h"

#include <QDir>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

#include <memory>

namespace registration = korvane::frontend::app::registration;
namespace um = proto::korvane::ds::usermanagement;

class UserAdminFixture : public QObject {
    Q_OBJECT

public:
    // A folder beside the runner's picture folder, made when missing.
    Q_INVOKABLE QString artifactsDir(const QString& feature) const {
        const QString root = qEnvironmentVariable("KORVANE_TEST_ARTIFACTS");
        if (root.isEmpty()) return {};
        const QString path = QDir::cleanPath(QDir(root).absoluteFilePath(QStringLiteral("../") + feature));
        QDir().mkpath(path);
        return path;
    }
    // Users: maps of "name", "role", "fullName", "email", "locked", "blocked"; the roles they
    // name exist. The UUID of a user is "u-" and its name.
    Q_INVOKABLE QObject* users(const QVariantList& rows) {
        auto client = std::make_shared<fakes::UserManagementClient>();
        std::vector<um::User> list;
        for (const QVariant& value : rows) {
            const QVariantMap row = value.toMap();
            const std::string role = row.value("role").toString().toStdString();
            const std::string roleUuid = role.empty() ? std::string() : client->addRole(role, {});
            const std::string uuid = client->addUser(row.value("name").toString().toStdString(), "", roleUuid,
                                                     row.value("fullName").toString().toStdString());
            um::User& user = client->users[uuid];
            user.set_email(row.value("email").toString().toStdString());
            user.set_is_locked(row.value("locked").toBool());
            user.set_is_blocked(row.value("blocked").toBool());
            list.push_back(user);
        }
        auto* model = new UserListModel(this);
        model->setUsers(list, client);
        return model;
    }
    // Roles: maps of "name", "predefined" and "permissions" (a list of permission UUIDs).
    Q_INVOKABLE QObject* roles(const QVariantList& rows) {
        std::vector<um::Role> list;
        for (const QVariant& value : rows) {
            const QVariantMap row = value.toMap();
            um::Role role;
            role.mutable_header()->set_name(row.value("name").toString().toStdString());
            role.mutable_header()->set_itemuuid("r-" + role.header().name());
            role.set_is_predefined(row.value("predefined").toBool());
            role.set_is_active(true);
            for (const QVariant& id : row.value("permissions").toList()) role.add_permissions()->set_uuid(id.toString().toStdString());
            list.push_back(role);
        }
        auto* model = new RoleListModel(this);
        model->setRoles(list);
        return model;
    }
    // Appends a role to a model made by roles().
    Q_INVOKABLE void appendRole(QObject* model, const QString& name) {
        um::Role role;
        role.mutable_header()->set_name(name.toStdString());
        role.mutable_header()->set_itemuuid("r-" + name.toStdString());
        role.set_is_active(true);
        qobject_cast<RoleListModel*>(model)->appendRole(role);
    }
    // Gives a user of a model made by users() its saved version, as the controller does after an
    // edit: the row leaves the list and comes back in its place.
    Q_INVOKABLE void refreshUser(QObject* model, const QString& name) {
        auto* users = qobject_cast<UserListModel*>(model);
        const auto adapter = users->adapterAt(users->getIndexOfUserName(name));
        users->refreshUser(adapter->user(), nullptr);
    }
    // Gives a role of a model made by roles() its saved version, as the controller does after
    // its permissions were stored: the row leaves the list and comes back in its place.
    Q_INVOKABLE void refreshRole(QObject* model, const QString& name) {
        um::Role role;
        role.mutable_header()->set_name(name.toStdString());
        role.mutable_header()->set_itemuuid("r-" + name.toStdString());
        role.set_is_active(true);
        qobject_cast<RoleListModel*>(model)->refreshRole(role);
    }
    // Groups: maps of "uuid", "name" and "permissions" (maps of "uuid" and "name").
    Q_INVOKABLE QObject* permissions(const QVariantList& groups) {
        um::PermissionGroupList list;
        for (const QVariant& value : groups) {
            const QVariantMap row = value.toMap();
            auto* group = list.add_permission_groups();
            group->set_uuid(row.value("uuid").toString().toStdString());
            group->set_name(row.value("name").toString().toStdString());
            for (const QVariant& p : row.value("permissions").toList()) {
                auto* permission = group->add_permissions()->mutable_permission();
                permission->set_uuid(p.toMap().value("uuid").toString().toStdString());
                permission->set_name(p.toMap().value("name").toString().toStdString());
            }
        }
        auto* model = new PermissionListModel(this);
        model->setPermissionGroups(list);
        return model;
    }
};

class UserAdminQmlSetup : public QObject {
    Q_OBJECT

public slots:
    void applicationAvailable() {
        startup.registerTypes();
        registration::registerSensorQmlTypes();
        registration::registerAppConstants();
        registration::registerUserManagementTypes();
        registration::registerTimerAndLanguage();
    }

    void qmlEngineAvailable(QQmlEngine* engine) {
        QQmlContext& context = *engine->rootContext();
        startup.publish(context);
        registration::publishTranslation(context, translation);
        context.setContextProperty(QStringLiteral("_fixture"), &fixture);
        catalogue = std::make_unique<CatalogueSwitch>(*engine, QStringLiteral(KORVANE_ENGLISH_CATALOGUE));
        context.setContextProperty(QStringLiteral("_catalogue"), catalogue.get());
    }
    void cleanupTestCase() { catalogue.reset(); }

private:
    StartupQmlEngine startup;
    mytrans translation;
    UserAdminFixture fixture;
    std::unique_ptr<CatalogueSwitch> catalogue;
};

QUICK_TEST_MAIN_WITH_SETUP(korvane_user_admin_qmltest, UserAdminQmlSetup)

#include "UserAdminQmlTestMain.moc"
