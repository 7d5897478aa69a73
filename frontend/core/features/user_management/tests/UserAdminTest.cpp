// User and role commands, the audit-trail controller and API access over in-memory fakes of
// their one client each.
#include "utils/DateTimeUtils.h"
#include "clients/ApiAccessServiceClient.h"
#include "frontend/core/features/api_access/ApiAccessController.h"
#include "constants/ApprovalRefusalTexts.h"
#include "constants/ImportRefusalTexts.h"
#include "datastructures/AuditEventLabels.h"
#include "frontend/core/features/audit_trail/AuditTrailController.h"
#include "frontend/core/features/audit_trail/AuditTrailTexts.h"
#include "frontend/core/features/session/SessionManagerController.h"
#include "frontend/core/features/user_management/UserMangementController.h"
#include "frontend/core/features/user_management/tests/FakeUserManagementClients.h"
#include "frontend/core/services/IDateTimeText.h"

#include <QAbstractItemModelTester>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <stdexcept>

namespace um = proto::korvane::ds::usermanagement;
namespace at = proto::korvane::ds::audittrail;
namespace api = proto::korvane::ds::apiaccess;

namespace {

// Flattens the details list of an entry into a map, so a test can ask for a value by its key. A
// key that occurs twice keeps its last value, and the stored order is lost, so the tests that care
// about order read the list or the row's detailsModel instead. Indexing the result with an absent
// key gives an empty string, which fails a comparison rather than crashing.
std::map<std::string, std::string> detailsOf(const at::AuditTrail& entry) {
    std::map<std::string, std::string> details;
    for (const auto& pair : entry.detailslist().detailskeyvaluelist()) details[pair.key()] = pair.value();
    return details;
}

// Roles Admin, Lab Technician, Guest; users admin1 (Admin) and tech1 (Lab Technician).
struct Admin {
    // Builds the fakes first and the controller last, because the controller reads roles, users
    // and the switch while it is constructed. Whatever a test sets on a fake afterwards therefore
    // affects later calls only. With withUsers false the roles still exist, but the ids admin and
    // tech stay empty; with enabled false the settings fake reports user management as off.
    explicit Admin(bool withUsers = true, bool enabled = true) {
        users = std::make_shared<fakes::UserManagementClient>();
        settings = std::make_shared<fakes::SettingsClient>();
        audit = std::make_shared<fakes::AuditTrailClient>();
        settings->enabled = enabled;
        // Only Admin holds "VEX Sensor Manager API", which lets apiCanCreateAccess tell admin1
        // from tech1. "Start Cal" is shared by two roles, and Guest holds nothing.
        adminRole = users->addRole("Admin", {{"p1", "User management"}, {"p2", "Start Cal"}, {"p5", "VEX Sensor Manager API"}});
        techRole = users->addRole("Lab Technician", {{"p2", "Start Cal"}});
        guestRole = users->addRole("Guest", {});
        // The hierarchy has one group with two permissions, so the permission model shows three
        // rows: Calibration, Start Cal and History. applyPermissionsSendsPermissionRows counts on
        // exactly this shape. History (p3) belongs to no role at the start, so finding it in a
        // role proves that a change was stored.
        auto* group = users->permissionGroups.add_permission_groups();
        group->set_uuid("g1");
        group->set_name("Calibration");
        for (const auto& [id, name] : {std::pair{"p2", "Start Cal"}, std::pair{"p3", "History"}}) {
            auto* p = group->add_permissions()->mutable_permission();
            p->set_uuid(id);
            p->set_name(name);
        }
        if (withUsers) {
            admin = users->addUser("admin1", "a", adminRole);
            tech = users->addUser("tech1", "t", techRole);
        }
        controller = std::make_unique<UserMangementController>(nullptr, audit, users, settings);
    }
    // Until this is called the controller writes no audit entries, as
    // addNewRoleAppendsAndRefusesDuplicate shows. A test that expects entries, or that wants an
    // empty entry list to mean something, has to call it first.
    void activateAudit() { controller->setAuditTrailEnabled(true); }

    // The fakes are shared between the fixture, its controller and any further controller a test
    // builds from them. That is how a test can change an answer, or count calls, after the
    // controllers exist.
    std::shared_ptr<fakes::UserManagementClient> users;
    std::shared_ptr<fakes::SettingsClient> settings;
    std::shared_ptr<fakes::AuditTrailClient> audit;
    std::unique_ptr<UserMangementController> controller;
    // Ids handed out by the fake when the roles and users were added. Tests convert them with
    // QString::fromStdString for the controllers and compare them as std::string with what was
    // sent.
    std::string adminRole, techRole, guestRole, admin, tech;
};

// A time zone that does not depend on the machine running the test. The conversion does no real
// work but writes its arguments into the text, so a row's date reveals which flags were passed:
// "local <iso> 1 0" means the date was included and the 24 hour form was not forced.
class FixedDateTime : public korvane::frontend::IDateTimeText {
public:
    explicit FixedDateTime(int offset) : offset(offset) {}
    int offsetInSecsFromUTC() const override { return offset; }
    QString isoDateTimeToLocalTime(const QString& iso, bool dateIncluded, bool force24h) const override {
        return QStringLiteral("local %1 %2 %3").arg(iso).arg(dateIncluded).arg(force24h);
    }
    int offset;
};

// A complete entry that tests then vary. Every entry made here carries the same time stamp, so the
// order of rows in the audit tests comes from the order of storing and not from the time.
at::AuditTrail entry(const std::string& id, at::EventType event = at::kUserLogin) {
    at::AuditTrail e;
    e.set_log_id(id);
    e.set_ts_at("2026-03-07T10:11:12.345+00:00");
    e.set_user_name("admin1");
    e.mutable_useruuidpair()->set_itemuuid("{aaaaaaaa-0000-4000-a000-000000000001}");  // the backend links a held user
    e.set_event(event);
    e.set_item("User Management");
    return e;
}

// Appends, so the order of the calls is the stored order of the details. This matters because rows
// mostly show details last stored first, while shownEntry and storedEntry keep the stored order.
void addDetail(at::AuditTrail& e, const std::string& key, const std::string& value) {
    auto* pair = e.mutable_detailslist()->add_detailskeyvaluelist();
    pair->set_key(key);
    pair->set_value(value);
}

// An API access client whose replies the test sets; nothing reaches a network.
class FakeApiAccessClient : public korvane::clients::ApiAccessServiceClient {
public:
    // The base class wants a target to connect to, so it is given one on the local machine. The
    // four calls the controller makes in these tests are overridden below and never use it.
    FakeApiAccessClient() : ApiAccessServiceClient(std::string("127.0.0.1:1")) {}
    // Records the request before it may throw, so a test can inspect what was sent even when the
    // call fails. The prepared reply is copied in whatever transport says; a controller must
    // therefore look at the return value and not only at the reply.
    bool CreateApiAccess(const api::CreateApiAccessRequest& request, api::CreateApiAccessResponse* reply) override {
        created.push_back(request);
        if (throwText) throw std::runtime_error(throwText);
        *reply = createReply;
        return transport;
    }
    // Copies the prepared list even when transport is false. apiListInfoRevokeAndFailures uses
    // that to show that a filled reply is ignored once the call itself has failed.
    bool GetApiAccessesForUser(const proto::korvane::ds::common::UniqueID& request,
                               api::ApiAccessListResponse* reply) override {
        listedFor.push_back(request.uuid());
        *reply = listReply;
        return transport;
    }
    // Plays the backend's ownership check. Only a request whose acting user equals owner gets
    // infoReply with the secret; for another user just an error text is set, and the success flag
    // keeps its protobuf default of false.
    bool GetApiAccessInfo(const api::ApiAccessActionRequest& request, api::ApiAccessInfoResponse* reply) override {
        infoRequests.push_back(request);
        if (request.acting_user_uuid() == owner) *reply = infoReply;
        else reply->mutable_status()->mutable_error()->set_text("not the owner");
        return transport;
    }
    // Succeeds for whoever asks, since no ownership is checked here. It can fail only through
    // transport or throwText.
    bool RevokeApiAccess(const api::ApiAccessActionRequest& request, api::RevokeApiAccessResponse* reply) override {
        revoked.push_back(request);
        if (throwText) throw std::runtime_error(throwText);
        reply->mutable_status()->set_successfull(true);
        return transport;
    }

    // False stands for a call that did not get through. It is what each of the four overrides
    // returns, independent of the reply's own status.
    bool transport = true;
    // A null pointer means nothing is thrown. Once set, both create and revoke throw a
    // std::runtime_error with this text until it is cleared; the list and info calls take no
    // notice of it.
    const char* throwText = nullptr;
    std::string owner = "u-admin1";
    api::CreateApiAccessResponse createReply;
    api::ApiAccessListResponse listReply;
    api::ApiAccessInfoResponse infoReply;
    // Each call appends a copy of its request to its own container, so back() is the latest call
    // of that kind and the size is the number of calls.
    std::vector<api::CreateApiAccessRequest> created;
    std::vector<std::string> listedFor;
    std::vector<api::ApiAccessActionRequest> infoRequests;
    std::vector<api::ApiAccessActionRequest> revoked;
};

}  // namespace

// Qt Test runs the private slots in the order they are declared, and a slot named like a test with
// _data supplies the rows for it. Each test builds its own Admin or API client, so no backend
// state passes from one to the next; only the English translator and the temporary home directory
// are shared. As the class has Q_OBJECT and lives in a .cpp file, the generated .moc has to be
// included at the end.
class UserAdminTests : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests, and a failure here keeps all of them from running. HOME is
    // redirected before any controller exists, so that files looked up or written under the home
    // directory land in a temporary one.
    void initTestCase() {
        QVERIFY(home.isValid());
        qputenv("HOME", home.path().toUtf8());
        QVERIFY(english.load(QStringLiteral(KORVANE_ENGLISH_CATALOGUE)));
        // The English catalogue stays installed for the whole run. Qt asks the most recently
        // installed translator first, so a test that installs the German one on top gets German
        // until it removes it again, and English afterwards.
        QCoreApplication::installTranslator(&english);
    }

    // Reading only what decides the first screen leaves the rules, roles and permissions to the
    // later read, which fills them as a whole read does.
    void accessFirstThenRulesAndRoles() {
        Admin a;
        // The fixture's own controller has already made a whole read. Without clearing the
        // recorded calls, the zero counts below would see that read instead of the one made by the
        // second controller.
        a.users->calls.clear();
        UserMangementController controller(nullptr, a.audit, a.users, a.settings,
                                           UserMangementController::FirstRead::AccessOnly);
        QVERIFY(controller.enabled());
        QCOMPARE(controller.users()->numberOfUsers(), 2);
        // No role rows yet, although the fake holds three and the users have been read. This is
        // the visible sign that the first read stopped short.
        QCOMPARE(controller.roles()->rowCount(), 0);
        for (const char* call : {"GetAllRoles", "GetPermissionHierarchy", "GetRegistrationRulesPolicy",
                                 "GetLocalPasswordRules"}) {
            QCOMPARE(a.users->count(call), 0);
        }
        controller.readRulesAndRoles();
        // The fixture's controller serves as the reference for a whole read. Comparing with it
        // alone would also pass if both were empty, so the next line fixes the number: Admin, Lab
        // Technician and Guest make three.
        QCOMPARE(controller.roles()->rowCount(), a.controller->roles()->rowCount());
        QCOMPARE(controller.roles()->rowCount(), 3);
        QCOMPARE(controller.permission()->rowCount(), a.controller->permission()->rowCount());
        // Exactly one call each: none from the access-only construction, one from
        // readRulesAndRoles.
        QCOMPARE(a.users->count("GetRegistrationRulesPolicy"), 1);
        QCOMPARE(a.users->count("GetLocalPasswordRules"), 1);
    }

    // A reply is an answer, a missing record's too (user management off); a database fault and
    // silence leave it not known, asked again until the backend answers.
    void switchAnswers_data() {
        using Answer = fakes::SettingsClient::SwitchAnswer;
        // The answer travels through the data table as an int and is cast back in the test, which
        // avoids registering the enum with Qt's meta-type system.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("known");
        QTest::newRow("record") << int(Answer::Record) << true;
        QTest::newRow("missing record") << int(Answer::Missing) << true;
        QTest::newRow("database fault") << int(Answer::DatabaseFault) << false;
        QTest::newRow("silence") << int(Answer::Silence) << false;
    }
    void switchAnswers() {
        QFETCH(int, answer);
        QFETCH(bool, known);
        Admin a;
        // Set after the fixture's controller was built with the usual answer, so only the
        // controller constructed next meets the chosen one.
        a.settings->switchAnswer = static_cast<fakes::SettingsClient::SwitchAnswer>(answer);
        UserMangementController controller(nullptr, a.audit, a.users, a.settings,
                                           UserMangementController::FirstRead::AccessOnly);
        QCOMPARE(controller.accessKnown(), known);
        // Known and enabled are separate things. Only the Record row ends up enabled; the Missing
        // row is known and off, and the two failing rows are off merely because nothing is known
        // yet.
        QCOMPARE(controller.enabled(), answer == int(fakes::SettingsClient::SwitchAnswer::Record));
        if (known) return;
        // The controller gets no call from the test here. The waiting macro runs the event loop,
        // and within ten seconds the controller must ask again by itself and take the new answer.
        // Missing is chosen as that answer, so the end state is known but still disabled.
        a.settings->switchAnswer = fakes::SettingsClient::SwitchAnswer::Missing;
        QTRY_VERIFY_WITH_TIMEOUT(controller.accessKnown(), 10000);
        QVERIFY(!controller.enabled());
    }

    // The first user keeps the given password, later ones change it; only known roles are set.
    void addNewUserFirstAndLater() {
        // Starts without users but with the three roles, so the first addNewUser meets an empty
        // user list while "Admin" can still be found by its name.
        Admin a(false);
        a.activateAudit();
        QCOMPARE(a.controller->users()->numberOfUsers(), 0);
        QVariantMap result = a.controller->addNewUser("admin1", "First Admin", "Admin", "Secret1!", "");
        QCOMPARE(result.value("status").toBool(), true);
        QCOMPARE(a.users->createdUsers.size(), size_t(1));
        const um::User& first = a.users->createdUsers[0];
        QVERIFY(!first.has_to_change_password());
        // The email argument was an empty string, yet the field is present in the request.
        // Presence and emptiness differ in protobuf, and the backend sees an email that was given
        // as empty.
        QVERIFY(first.has_email());
        QVERIFY(first.has_password_plantext());
        QCOMPARE(first.role_uuid().itemuuid(), a.adminRole);
        // On creation the role is linked by its id alone, without a version. An update does send
        // one, as updateUserPassword checks with "v-" plus the role id.
        QVERIFY(first.role_uuid().versionuuid().empty());
        // Nobody is logged in, so the change is attributed to the default user.
        QCOMPARE(first.header().editedbyuseruuid(), UserMangementController::defaultUserUuid().toStdString());
        QCOMPARE(a.controller->users()->numberOfUsers(), 1);
        QCOMPARE(a.audit->entries.size(), size_t(1));
        QCOMPARE(a.audit->entries[0].event(), at::kUserCreated);
        QCOMPARE(detailsOf(a.audit->entries[0])["User ID"], std::string("admin1"));

        // A role name that is not in the list does not make the call fail. The user is created
        // without any role, which the missing role_uuid below shows, and as the second user must
        // change the password.
        result = a.controller->addNewUser("tech1", "Tech One", "No Such Role", "Secret1!", "t@example.com");
        QVERIFY(result.value("status").toBool());
        const um::User& second = a.users->createdUsers[1];
        QVERIFY(second.has_to_change_password());
        QVERIFY(!second.has_role_uuid());

        // The user name is already taken. The refusal comes back as extended status 12, the list
        // stays at two users, and the audit trail stays at two entries, one for each user really
        // created.
        result = a.controller->addNewUser("tech1", "Tech Again", "Admin", "Secret1!", "");
        QCOMPARE(result.value("status").toBool(), false);
        QCOMPARE(result.value("extendedStatus").toInt(), 12);
        QCOMPARE(a.controller->users()->numberOfUsers(), 2);
        QCOMPARE(a.audit->entries.size(), size_t(2));
    }

    // The stored user starts with the change flag set. An empty password sends none and leaves the
    // flag as it was, even with administrator activation. A new password alone keeps the flag set,
    // while a new password together with activation clears it.
    void updateUserPassword_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("adminActivation");
        QTest::addColumn<bool>("passwordSent");
        QTest::addColumn<bool>("hasToChange");
        QTest::newRow("empty password kept") << "" << true << false << true;
        QTest::newRow("temporary password") << "Secret2!" << false << true << true;
        QTest::newRow("administrator activation") << "Secret2!" << true << true << false;
    }
    void updateUserPassword() {
        QFETCH(QString, password);
        QFETCH(bool, adminActivation);
        QFETCH(bool, passwordSent);
        QFETCH(bool, hasToChange);
        Admin a;
        // Begins with the flag on, so that the false expected in the activation row can only come
        // from the update clearing it.
        a.users->users[a.tech].set_has_to_change_password(true);
        const QVariantMap result = a.controller->updateUser(QString::fromStdString(a.tech), "tech1", "Tech Renamed",
                                                            "Admin", password, "x@example.com", adminActivation);
        QVERIFY(result.value("status").toBool());
        const um::User& sent = a.users->updatedUsers.back();
        QCOMPARE(sent.has_password_plantext(), passwordSent);
        QCOMPARE(sent.has_to_change_password(), hasToChange);
        QCOMPARE(sent.fullname(), std::string("Tech Renamed"));
        QCOMPARE(sent.role_uuid().itemuuid(), a.adminRole);
        // The version comes from the role record the controller has read, where the fake builds it
        // as "v-" followed by the role's id.
        QCOMPARE(sent.role_uuid().versionuuid(), "v-" + a.adminRole);
        QVERIFY(sent.is_active());  // edited as read
        // The change must also reach the list shown to the user. The row is looked up again by id,
        // since nothing here promises that a user keeps its position.
        const int row = a.controller->users()->getIndexOfUser(QString::fromStdString(a.tech));
        QCOMPARE(a.controller->users()->adapterAt(row)->userFullName(), QStringLiteral("Tech Renamed"));
    }

    // A read failing in transport, in its status or in its payload sends nothing.
    void failedReadSendsNothing_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("failure");
        for (const char* command : {"lock", "unlock", "update", "applyPermissions", "removeRole"})
            for (const char* failure : {"transport", "status", "payload"})
                QTest::newRow(QByteArray(command) + " " + failure) << command << failure;
    }
    void failedReadSendsNothing() {
        QFETCH(QString, command);
        QFETCH(QString, failure);
        Admin a;
        a.activateAudit();
        // The failure is switched on after the fixture was built. The lists are therefore filled,
        // and it is the fresh read inside the command that fails.
        a.users->readFailure = failure.toStdString();
        const QString tech = QString::fromStdString(a.tech);
        const QString role = QString::fromStdString(a.techRole);
        QVariantMap result;
        // Exactly one of the five conditions holds for a row. A command name that matches none
        // would leave result empty: its status would still read as false, but its extended status
        // would read as 0 and fail the comparison with 1.
        if (command == "lock") result = a.controller->lockUser(tech);
        if (command == "unlock") result = a.controller->unlockUser(tech);
        if (command == "update") result = a.controller->updateUser(tech, "tech1", "T", "Admin", "", "", false);
        if (command == "applyPermissions") result = a.controller->applyPermissions(role);
        if (command == "removeRole") result = a.controller->removeRole(role, "Lab Technician");
        QCOMPARE(result.value("status").toBool(), false);
        QCOMPARE(result.value("extendedStatus").toInt(), 1);
        // A sum of zero means that none of the three writing calls was made, since a count cannot
        // be negative.
        QCOMPARE(a.users->count("UpdateUser") + a.users->count("UpdateRole") + a.users->count("DeactivateRole"), 0);
        QVERIFY(a.audit->entries.empty());
        QVERIFY(a.users->users[a.tech].is_active());
    }

    void lockAndUnlock() {
        Admin a;
        a.activateAudit();
        QVariantMap result = a.controller->lockUser(QString::fromStdString(a.tech));
        QVERIFY(result.value("status").toBool());
        QVERIFY(a.users->users[a.tech].is_locked());
        // The role is still there after the lock. The controller sends back the record it has read
        // with one field changed; a request with only the lock flag would have wiped the role in
        // the fake.
        QVERIFY(a.users->users[a.tech].role_uuid().itemuuid() == a.techRole);  // the record as read
        QCOMPARE(a.audit->entries.back().event(), at::kUserLocked);
        QCOMPARE(detailsOf(a.audit->entries.back())["Status"], std::string("locked"));
        result = a.controller->unlockUser(QString::fromStdString(a.tech));
        QVERIFY(result.value("status").toBool());
        QVERIFY(!a.users->users[a.tech].is_locked());
        // The entry's Status detail for an unlocked user says "active", not "unlocked".
        QCOMPARE(detailsOf(a.audit->entries.back())["Status"], std::string("active"));
        QCOMPARE(a.audit->entries.back().item(), std::string("User Management"));
        // A refused update writes no entry.
        a.users->refusedUpdates.insert(a.tech);
        result = a.controller->lockUser(QString::fromStdString(a.tech));
        QCOMPARE(result.value("status").toBool(), false);
        QCOMPARE(a.audit->entries.size(), size_t(2));
    }

    // A refused change of a user says why in its result, in the interface's language: the
    // backend's code, a name over the cap, a call that did not reach the backend.
    void refusedUserChangeSaysWhy_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QByteArray>("refusal");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("german");
        // This refusal carries a general code, so the code alone cannot say what is wrong. The
        // backend's text names the field and the limit, and the interface is expected to turn that
        // into its own sentence instead of passing the English text through.
        auto nameRefusal = fakes::statusOf(false, um::kInvalidInput);
        nameRefusal.mutable_error()->set_text("Text field \"fullname\" is longer than 2000 bytes");
        const struct {
            const char* what;
            proto::korvane::ds::status::RequestStatus status;
            const char* english;
            const char* german;
        } refusals[] = {
            {"password used before", fakes::statusOf(false, um::kPasswordNotUnique), "The password was used before.",
             "Das Passwort wurde bereits verwendet."},
            {"name over the cap", nameRefusal, "The name is longer than 2000 bytes.", "Der Name ist länger als 2000 Byte."},
            {"database", fakes::statusOf(false, um::kErrorDb), "The database could not be read or written.",
             "Die Datenbank konnte nicht gelesen oder beschrieben werden."},
            {"no answer", fakes::statusOf(false), "The backend did not answer.", "Das Backend hat nicht geantwortet."},
        };
        // Two commands times four refusals give eight rows. A protobuf message is not a type that
        // QFETCH knows, so the status is serialised into a QByteArray here and parsed back in the
        // test. The row name may be a temporary because newRow copies it.
        for (const char* command : {"administrator activation", "unlock"})
            for (const auto& r : refusals)
                QTest::newRow((std::string(command) + ", " + r.what).c_str())
                    << command << QByteArray::fromStdString(r.status.SerializeAsString()) << r.english << r.german;
    }
    void refusedUserChangeSaysWhy() {
        QFETCH(QString, command);
        QFETCH(QByteArray, refusal);
        QFETCH(QString, english);
        QFETCH(QString, german);
        Admin a;
        // The user starts locked, and both commands would change the record if they went through.
        // Finding the user still locked at the end shows that neither refused attempt was stored.
        a.users->users[a.admin].set_is_locked(true);
        a.users->refusedUpdates.insert(a.admin);
        QVERIFY(a.users->updateRefusal.ParseFromString(refusal.toStdString()));
        const QString id = QString::fromStdString(a.admin);
        // Sent twice, once for each language. The reason is put into words when the call is made,
        // so the German text needs a new call after the translator has been installed; an earlier
        // result would remain English.
        const auto send = [&] {
            return command == "unlock" ? a.controller->unlockUser(id)
                                       : a.controller->updateUser(id, "admin1", "a", "Admin", "Secret2!", "", true);
        };
        QVariantMap result = send();
        QCOMPARE(result.value("status").toBool(), false);
        QCOMPARE(result.value("reason").toString(), english);
        QTranslator translator;
        QVERIFY(translator.load(QStringLiteral(KORVANE_GERMAN_CATALOGUE)));
        QCoreApplication::installTranslator(&translator);
        // A failing QCOMPARE returns from the function at once. The guard removes the translator
        // on that path too, so one failure does not leave the following tests in German. It is
        // declared after the translator and so runs before the translator is destroyed.
        const auto restore = qScopeGuard([&translator] { QCoreApplication::removeTranslator(&translator); });
        QCOMPARE(send().value("reason").toString(), german);
        QVERIFY(a.users->users[a.admin].is_locked());
    }

    void removeRoleRules() {
        Admin a;
        a.activateAudit();
        // Held by an unlocked user: refused, nothing deactivated.
        QVariantMap result = a.controller->removeRole(QString::fromStdString(a.techRole), "Lab Technician");
        QCOMPARE(result.value("status").toBool(), false);
        QCOMPARE(result.value("extendedStatus").toInt(), 21);
        QCOMPARE(a.users->count("DeactivateRole"), 0);
        // A UUID no role has.
        result = a.controller->removeRole("r-none", "None");
        QCOMPARE(result.value("extendedStatus").toInt(), 1);
        // Held by locked users only: deactivated, its users moved to Guest.
        QVERIFY(a.controller->lockUser(QString::fromStdString(a.tech)).value("status").toBool());
        a.controller->fetchBackendData(true);
        // Taken after the refresh, so the difference of one below is caused by the removal alone.
        const int before = a.controller->roles()->rowCount();
        result = a.controller->removeRole(QString::fromStdString(a.techRole), "Lab Technician");
        QVERIFY(result.value("status").toBool());
        QCOMPARE(a.users->count("DeactivateRole"), 1);
        QCOMPARE(a.controller->roles()->rowCount(), before - 1);
        QCOMPARE(a.users->users[a.tech].role_uuid().itemuuid(), a.guestRole);
        // Moving the user to Guest must not unlock it. Only the role changes in the record.
        QVERIFY(a.users->users[a.tech].is_locked());
        QCOMPARE(a.audit->entries.back().event(), at::kRoleDeleted);
        // The entry before the last is the move of the user and the last is the deletion of the
        // role. The entries thus show the order of work: users leave the role first, so none is
        // left pointing at a role that is gone.
        QCOMPARE(a.audit->entries[a.audit->entries.size() - 2].event(), at::kUserUpdate);
    }

    // Group rows are shown checked but only permissions are stored.
    void applyPermissionsSendsPermissionRows() {
        Admin a;
        a.activateAudit();
        PermissionListModel* permissions = a.controller->permission();
        // One row for the group and one for each of its two permissions.
        QCOMPARE(permissions->rowCount(), 3);
        permissions->setCheckState(0, -1, true);
        permissions->setParentCheckState(0, true);
        const QVariantMap result = a.controller->applyPermissions(QString::fromStdString(a.techRole));
        QVERIFY(result.value("status").toBool());
        const um::Role& sent = a.users->updatedRoles.back();
        // Three rows were shown but two are sent: p2 and History. The group's own id g1 must not
        // appear, since a role holds permissions and not groups.
        QCOMPARE(sent.permissions_size(), 2);
        QCOMPARE(sent.permissions(0).uuid(), std::string("p2"));
        QCOMPARE(sent.permissions(1).name(), std::string("History"));
        QCOMPARE(sent.header().editedbyuseruuid(), UserMangementController::defaultUserUuid().toStdString());
        // The role in the list has to carry the new permissions as well, without the test asking
        // for a refresh. It held one permission before and holds two now.
        const auto role = a.controller->roles()->adapterAt(
            a.controller->roles()->getIndexOfRole(QString::fromStdString(a.techRole)));
        QCOMPARE(role->permissionMaps().size(), 2);
        QCOMPARE(a.audit->entries.back().event(), at::kRoleUpdated);
    }

    void addNewRoleAppendsAndRefusesDuplicate() {
        Admin a;
        RoleListModel* roles = a.controller->roles();
        // The signal tells the view to scroll to the new row. The duplicate below must not emit it
        // again, which is why the count is checked a second time.
        QSignalSpy appended(roles, &RoleListModel::scrollToNewRole);
        QVariantMap result = a.controller->addNewRole("Lab Tester");
        QVERIFY(result.value("status").toBool());
        QCOMPARE(appended.count(), 1);
        QVERIFY(roles->getIndexOfRoleByName("Lab Tester") >= 0);
        QVERIFY(a.users->createdRoles.back().permissions().empty());
        // The same name again is refused with extended status 13. The successful call before it
        // created the role with no permissions at all.
        result = a.controller->addNewRole("Lab Tester");
        QCOMPARE(result.value("status").toBool(), false);
        QCOMPARE(result.value("extendedStatus").toInt(), 13);
        QCOMPARE(appended.count(), 1);
        QVERIFY(a.audit->entries.empty());  // audit trail off
    }

    // Pages of 100 in the reverse of the backend's order.
    void auditPages_data() {
        // The page count is the number of entries divided by 100, rounded up: 250 entries fill two
        // pages and leave 50 for the third, and 101 leave one for the second. With no entries
        // there are zero pages, though the page number still reads 1.
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("lastPageRows");
        QTest::newRow("none") << 0 << 0 << 0;
        QTest::newRow("101") << 101 << 2 << 1;
        QTest::newRow("250") << 250 << 3 << 50;
    }
    void auditPages() {
        QFETCH(int, entries);
        QFETCH(int, pages);
        QFETCH(int, lastPageRows);
        Admin a;
        // The ids are 0 to entries - 1 in the order of storing. Since the rows run the other way,
        // 250 entries must show id 249 first.
        for (int i = 0; i < entries; ++i) a.audit->store(entry(QString::number(i).toStdString()));
        AuditTrailController audit(nullptr, nullptr, a.audit, a.controller.get(), a.settings);
        // Watches the model for as long as the test runs and reports any breach of the item model
        // rules, such as a row change without its begin and end signals, as a test failure. It is
        // created before the first load so that the filling of the model is covered too.
        QAbstractItemModelTester tester(audit.results(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy loaded(&audit, &AuditTrailController::newListModelDataChanged);
        audit.filterListByDate({{"startDate", "1.3.2026"}, {"endDate", "7.3.2026"}});
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(audit.maxPageNumber(), pages);
        QCOMPARE(audit.pageNumber(), 1);
        QCOMPARE(audit.getMaxNumberOfResults(), entries);
        QCOMPARE(audit.results()->rowCount(), std::min(entries, 100));
        // front() on an empty list would be undefined behaviour, so this part is left out for the
        // row without entries. The second check shows a flat list: a row has no children.
        if (entries > 0) {
            QCOMPARE(audit.results()->adapters().front()->id(), QString::number(entries - 1));
            QCOMPARE(audit.results()->rowCount(audit.results()->index(0)), 0);
        }
        QSignalSpy page(&audit, &AuditTrailController::pageNumberChanged);
        // Already on the first page, so nothing may change and no signal may come.
        audit.goToPreviousPage();
        QCOMPARE(page.count(), 0);
        // Takes pages - 1 steps, which ends on the last page. For zero pages or one the loop does
        // not run.
        for (int p = 1; p < pages; ++p) audit.goToNextPage();
        QCOMPARE(audit.pageNumber(), std::max(pages, 1));
        if (pages > 1) QCOMPARE(audit.results()->rowCount(), lastPageRows);
        const int loads = loaded.count();
        // One step past the end. The load counter must stand still, so the controller does not
        // read a page that does not exist.
        audit.goToNextPage();
        QCOMPARE(loaded.count(), loads);
        // Paging through everything has read each stored entry once: for 250 entries that is 100 +
        // 100 + 50. Reading the whole trail for every page, or a page twice, would raise this
        // number.
        QCOMPARE(a.audit->reads, entries);
    }

    void auditFilterRangeAndFlags() {
        Admin a;
        // One hour ahead of UTC. The local day 7.3.2026 runs from 00:00:00 to 23:59:59, which in
        // UTC is 23:00:00 on the day before to 22:59:59 on the same day. Both ends are included,
        // so the last second matters.
        FixedDateTime zone(3600);
        AuditTrailController audit(nullptr, &zone, a.audit, a.controller.get(), a.settings);
        audit.filterListByDate({{"startDate", "7.3.2026"}, {"endDate", "7.3.2026"}, {"searchText", "admin"},
                                {"ascSort", true}, {"sortUser", true}});
        const at::AuditTrailFilters& sent = a.audit->filters.back();
        QCOMPARE(sent.datafrom(), std::string("2026-03-06T23:00:00+0000"));
        QCOMPARE(sent.datato(), std::string("2026-03-07T22:59:59+0000"));
        QCOMPARE(sent.searchtext(), std::string("admin"));
        // Flags absent from the map count as false, as the one for sorting by id does here.
        QVERIFY(sent.ascsort() && sent.sortbyuser() && !sent.sortbyid());
        // February has no 31st. A date that cannot be parsed is sent as no limit instead of some
        // nearby day, and the end date, which was not given, is empty as well.
        audit.filterListByDate({{"startDate", "31.2.2026"}});
        QVERIFY(a.audit->filters.back().datafrom().empty());
        QVERIFY(a.audit->filters.back().datato().empty());
    }

    void auditRowFields() {
        Admin a;
        at::AuditTrail update = entry("1", at::kSoftwareUpdate);
        addDetail(update, "Status", "ok");
        addDetail(update, "Version Before", "1.0.0");
        addDetail(update, "Version After", "1.1.0");
        // An empty value. The row's summary leaves it out, while the list of details shows it as
        // "-".
        addDetail(update, "Note", "");
        at::AuditTrail other = entry("2", at::kRoleUpdated);
        other.set_user_name("");
        addDetail(other, "A", "a");
        addDetail(other, "Comment", "-");
        addDetail(other, "B", "b");
        addDetail(other, "Role UUID", "{92b29708-4434-4bf8-93cf-384e53858ab2}");  // in the details list only
        at::AuditTrail product = entry("3");
        product.set_product_event("Method Started");
        // Without a time stamp there is nothing to convert, so the row shows "-" and does not call
        // the time zone object.
        product.set_ts_at("");
        at::AuditTrail locked = entry("4", at::kUserLocked);
        // Stored backwards on purpose. The trail shows the last stored entry first, so update,
        // stored last, becomes rows[0] and locked becomes rows[3].
        for (const auto& e : {locked, product, other, update}) a.audit->store(e);
        FixedDateTime zone(0);
        AuditTrailController audit(nullptr, &zone, a.audit, a.controller.get(), a.settings);
        audit.filterListByDate({});
        const auto& rows = audit.results()->adapters();
        QCOMPARE(rows.size(), size_t(4));
        // A software update has a summary of its own: the status, then both versions in brackets.
        // Its empty Note was stored last and is also last in detailsModel, unlike the reversed
        // order of the entry in rows[1].
        QCOMPARE(rows[0]->details(), QStringLiteral("ok (1.0.0 -> 1.1.0)"));
        QCOMPARE(rows[0]->detailsModel().last().toMap().value("value").toString(), QStringLiteral("-"));
        QCOMPARE(rows[0]->eventLog(), QStringLiteral("Software Update"));
        QCOMPARE(rows[0]->date(), QStringLiteral("local 2026-03-07T10:11:12.345+00:00 1 0"));
        // Stored as A, Comment, B, Role UUID and read from the end: the UUID is kept for the
        // details list, the "-" comment is skipped, and b and a remain. The detailsModel below
        // holds all four, in the same reversed order.
        QCOMPARE(rows[1]->details(), QStringLiteral("b, a"));
        QCOMPARE(rows[1]->user(), QStringLiteral("System User"));
        QCOMPARE(rows[1]->eventLog(), QStringLiteral("Role Changed"));
        QStringList names;
        for (const QVariant& pair : rows[1]->detailsModel()) names << pair.toMap().value("name").toString();
        QCOMPARE(names, QStringList({"Role UUID", "B", "Comment", "A"}));
        // A product event replaces the label of the event type, which for this entry is a user
        // login.
        QCOMPARE(rows[2]->eventLog(), QStringLiteral("Method Started"));
        QCOMPARE(rows[2]->date(), QStringLiteral("-"));
        QCOMPARE(rows[3]->eventLog(), QStringLiteral("User Updated"));
        // Despite its name this is the second row, the one holding the role change.
        const QModelIndex first = audit.results()->index(1);
        QCOMPARE(first.data(AuditTrailListModel::EventRole).toString(), QStringLiteral("Role Changed"));
        // Fixes the number of the role as well as its name. Qt's user roles start at 256, so
        // inserting a role before this one would shift it and fail here.
        QCOMPARE(audit.results()->roleNames().value(264), QByteArray("detailsModel"));
        // Only four rows exist, so index(9) is invalid. The model must answer with an invalid
        // QVariant instead of reaching past its list.
        QVERIFY(!audit.results()->data(audit.results()->index(9), AuditTrailListModel::IdRole).isValid());
        QCOMPARE(audit.readFault(), QString());
        // An entry that cannot be read is left out of its page, which says so.
        QSignalSpy faults(&audit, &AuditTrailController::readFaultChanged);
        a.audit->unreadableEntries.insert("2");
        audit.filterListByDate({});
        QCOMPARE(audit.results()->rowCount(), 3);
        QCOMPARE(audit.readFault(), QStringLiteral("Some entries of this page could not be read."));
        // A backend that does not answer lists nothing, and the page says why.
        a.audit->unanswered = true;
        audit.filterListByDate({});
        QCOMPARE(audit.results()->rowCount(), 0);
        QCOMPARE(audit.getMaxNumberOfResults(), 0);
        QCOMPARE(audit.readFault(), QStringLiteral("The audit trail could not be read: The backend did not answer."));
        // Both failures are lifted before the next read. All four rows come back and the text is
        // cleared, so an old fault does not stay on a page that was read in full.
        a.audit->unanswered = false;
        a.audit->unreadableEntries.clear();
        audit.filterListByDate({});
        QCOMPARE(audit.results()->rowCount(), 4);
        QCOMPARE(audit.readFault(), QString());
        QCOMPARE(faults.count(), 3);
    }

    // With German on, each known event, item and detail name and the system user show in German,
    // an unknown text as stored; the start-up and activation rows open no details.
    void auditRowTextsInGerman_data() {
        QTest::addColumn<int>("event");
        QTest::addColumn<QString>("productEvent");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QStringList>("shown");  // event, item, detail name, user
        QTest::addColumn<bool>("opens");
        // A row that carries a product event shows that event's text, so the event type beside it
        // is only a filler. The calibration, unknown text and refused import rows use kUserCreated
        // in that way.
        QTest::newRow("calibration finished")
            << int(at::kUserCreated) << "Calibration Finished" << "Calibration" << "Sensor ID" << ""
            << QStringList{"Kalibrierung abgeschlossen", "Kalibrierung", "Sensor-ID", "Systembenutzer"} << true;
        QTest::newRow("device started")
            << int(at::kDeviceStarted) << "" << "Device started" << "Status" << ""
            << QStringList{"Gestartet", "Gerät gestartet", "Status", "Systembenutzer"} << false;
        QTest::newRow("activation")
            << int(at::kAuditTrail) << "" << "Audit Trail Activation" << "Comment" << "admin1"
            << QStringList{"Audit-Trail", "Audit-Trail-Aktivierung", "Kommentar", "admin1"} << false;
        QTest::newRow("clock set")
            << int(at::kDateTimeValueUpdated) << "" << "Date / Time" << "New Date and Time" << "admin1"
            << QStringList{"Geändert", "Datum / Uhrzeit", "Neues Datum / Uhrzeit", "admin1"} << true;
        // Locking has no label of its own; it shows the same text as a user update, in German as
        // in English.
        QTest::newRow("lock under the update's label")
            << int(at::kUserLocked) << "" << "User Management" << "Full User Name" << "admin1"
            << QStringList{"Benutzer aktualisiert", "Benutzerverwaltung", "Vollständiger Name", "admin1"} << true;
        QTest::newRow("software update")
            << int(at::kSoftwareUpdate) << "" << "Software Update" << "Version Before" << "admin1"
            << QStringList{"Software-Update", "Software-Update", "Version vorher", "admin1"} << true;
        // "System User2" differs from the system user's name by one character and must stay as it
        // is. Translation goes by the whole text, not by its beginning.
        QTest::newRow("unknown texts as stored")
            << int(at::kUserCreated) << "Method Started" << "Widget" << "Note" << "System User2"
            << QStringList{"Method Started", "Widget", "Note", "System User2"} << true;
        // The backend names the user an entry recorded, without a link, where it does not hold the user.
        QTest::newRow("a user the database does not hold")
            << int(at::kUserLogin) << "" << "User Management" << "Status" << "unheld:Bob Builder (bob)"
            << QStringList{"Anmeldung", "Benutzerverwaltung", "Status",
                           QString("Bob Builder (bob) (nicht%1in%1Datenbank)").arg(QChar(0x00A0))}
            << true;
        QTest::newRow("the system import refused")
            << int(at::kUserCreated) << "System Import Refused" << "Data Import/Export" << "Reason" << "admin1"
            << QStringList{"Systemdatenimport abgelehnt", "Datenimport/-export", "Grund", "admin1"} << true;
    }
    void auditRowTextsInGerman() {
        QFETCH(int, event);
        QFETCH(QString, productEvent);
        QFETCH(QString, item);
        QFETCH(QString, detail);
        QFETCH(QString, user);
        QFETCH(QStringList, shown);
        QFETCH(bool, opens);
        QTranslator german;
        QVERIFY(german.load(QStringLiteral(KORVANE_GERMAN_CATALOGUE)));
        QCoreApplication::installTranslator(&german);
        const auto restore = qScopeGuard([&german] { QCoreApplication::removeTranslator(&german); });
        Admin a;
        at::AuditTrail stored = entry("1", static_cast<at::EventType>(event));
        stored.set_product_event(productEvent.toStdString());
        stored.set_item(item.toStdString());
        // The prefix has seven characters and is cut off here. Clearing the user link is what
        // makes the entry look like one whose user is not held; the name alone would show without
        // the mark.
        if (user.startsWith("unheld:")) {
            user.remove(0, 7);
            stored.clear_useruuidpair();
        }
        stored.set_user_name(user.toStdString());
        addDetail(stored, detail.toStdString(), "v");
        a.audit->store(stored);
        AuditTrailController audit(nullptr, nullptr, a.audit, a.controller.get(), a.settings);
        audit.filterListByDate({});
        QCOMPARE(audit.results()->rowCount(), 1);
        const AuditTrailAdapter& row = *audit.results()->adapters().front();
        // One comparison covers the four texts in the order event, item, detail name, user, so a
        // failure shows which of them differs. The entry has a single detail, so the reversed
        // order of details plays no part.
        QCOMPARE(QStringList({row.eventLog(), row.item(), row.detailsModel().value(0).toMap().value("name").toString(),
                              row.user()}),
                 shown);
        QCOMPARE(audit.results()->index(0).data(AuditTrailListModel::OpensDetailsRole).toBool(), opens);
        // The export hands on the entries as stored.
        const at::AuditTrail exported = audit.auditTrailListForExport().audittrail(0);
        QCOMPARE(QString::fromStdString(exported.item()), item);
        QCOMPARE(QString::fromStdString(exported.detailslist().detailskeyvaluelist(0).key()), detail);
    }

    // A refused import's reason, stored in English, shows in German where the interface knows it;
    // a reason it does not know stays as stored.
    void aRefusalsReasonShowsInGerman_data() {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("shown");
        QTest::newRow("an approver") << "The first approver is no user who may approve the import"
                                     << "Die erste Freigabe kommt von keinem Benutzer, der den Import freigeben darf.";
        QTest::newRow("damaged") << "the file's content fails a content check"
                                 << QString::fromUtf8("Der Inhalt der Datei besteht eine Inhaltsprüfung nicht.");
        QTest::newRow("another version")
            << "no importer or exporter serves this data type, file format or version"
            << QString::fromUtf8("Kein Import oder Export unterstützt diesen Datentyp, dieses Dateiformat oder diese "
                                 "Version.");
        QTest::newRow("tampered") << "the file's integrity hash does not match its content"
                                  << QString::fromUtf8("Der Integritäts-Hash der Datei passt nicht zu ihrem Inhalt.");
        // This text begins like a known kind of message but names a particular item, so no
        // translation fits and the expected text equals the stored one.
        QTest::newRow("unknown to the interface") << "Buffer import: buffer not stored: A"
                                                  << "Buffer import: buffer not stored: A";
    }
    void aRefusalsReasonShowsInGerman() {
        QFETCH(QString, reason);
        QFETCH(QString, shown);
        QTranslator german;
        QVERIFY(german.load(QStringLiteral(KORVANE_GERMAN_CATALOGUE)));
        QCoreApplication::installTranslator(&german);
        const auto restore = qScopeGuard([&german] { QCoreApplication::removeTranslator(&german); });
        Admin a;
        at::AuditTrail refused = entry("1");
        refused.set_product_event("System Import Refused");
        refused.set_item("Data Import/Export");
        // Reason is stored before File. The row reads from the end and so shows the file first and
        // the reason second, joined by ", ". shownEntry keeps the stored order, which is why the
        // reason is at index 0 there.
        addDetail(refused, "Reason", reason.toStdString());
        addDetail(refused, "File", "System_Data_20261220_004500.json");
        a.audit->store(refused);
        AuditTrailController audit(nullptr, nullptr, a.audit, a.controller.get(), a.settings);
        audit.filterListByDate({});
        QCOMPARE(audit.results()->rowCount(), 1);
        QCOMPARE(audit.results()->adapters().front()->details(), "System_Data_20261220_004500.json, " + shown);
        // The printed trail reads as the screen does.
        const at::AuditTrail printed = korvane::frontend::audit_trail::shownEntry(refused);
        QCOMPARE(QString::fromStdString(printed.detailslist().detailskeyvaluelist(0).value()), shown);
    }

    // An import's approvers are named with their labels in the row, the PDF and the CSV, an
    // approver the restored database lacks marked so in the interface's language.
    void anImportNamesItsApproversWithTheirLabels() {
        QTranslator german;
        QVERIFY(german.load(QStringLiteral(KORVANE_GERMAN_CATALOGUE)));
        QCoreApplication::installTranslator(&german);
        const auto restore = qScopeGuard([&german] { QCoreApplication::removeTranslator(&german); });
        Admin a;
        at::AuditTrail imported = entry("1", at::kSystemDataImported);
        imported.set_item("Data Import/Export");
        // Stored as second approver, first approver, file, and shown the other way round. The
        // approver values get their label in front because two bare names could not be told apart;
        // the file name gets none.
        addDetail(imported, "Second Approver", "Hanna Bräuer (hbraeuer) (not in database)");
        addDetail(imported, "First Approver", "Lukas König (lkoenig)");
        addDetail(imported, "File", "System_Data_20261220_004500.json");
        a.audit->store(imported);
        AuditTrailController audit(nullptr, nullptr, a.audit, a.controller.get(), a.settings);
        audit.filterListByDate({});
        QCOMPARE(audit.results()->adapters().front()->details(),
                 QString::fromUtf8("System_Data_20261220_004500.json, Erste Freigabe durch: Lukas König (lkoenig), "
                                   "Zweite Freigabe durch: Hanna Bräuer (hbraeuer) (nicht in Datenbank)"));
        const at::AuditTrail printed = korvane::frontend::audit_trail::shownEntry(imported);
        QCOMPARE(QString::fromStdString(printed.detailslist().detailskeyvaluelist(0).value()),
                 QString::fromUtf8("Zweite Freigabe durch: Hanna Bräuer (hbraeuer) (nicht in Datenbank)"));
        // storedEntry adds the label too, but in English and with "(not in database)" untouched,
        // although the German translator is installed. Index 2 is the file, which passes through
        // unchanged.
        const at::AuditTrail kept = korvane::frontend::audit_trail::storedEntry(imported);
        QCOMPARE(kept.detailslist().detailskeyvaluelist(0).value(),
                 std::string("Second Approver: Hanna Bräuer (hbraeuer) (not in database)"));
        QCOMPARE(kept.detailslist().detailskeyvaluelist(2).value(), std::string("System_Data_20261220_004500.json"));
    }

    // The search finds what the rows show in the interface's language as well as the stored
    // texts, in any case, and keeps the backend's order.
    void auditSearchOverShownTexts_data() {
        // The ids follow the order of storing, where 1 and 3 are logouts and 2 is a login. Hits
        // come back last stored first, so "Abmeldung" gives 3, 1. A part of a word in lower case
        // finds the same rows as the whole word.
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("German event") << "Abmeldung" << QStringList{"3", "1"};
        QTest::newRow("German part, lower case") << "abmeld" << QStringList{"3", "1"};
        QTest::newRow("stored English") << "Logout" << QStringList{"3", "1"};
        QTest::newRow("German item") << "Benutzerverwaltung" << QStringList{"3", "2", "1"};
        QTest::newRow("shown system user") << "Systembenutzer" << QStringList{"2"};
        QTest::newRow("comment") << "Schicht" << QStringList{"2"};
        QTest::newRow("nothing") << "Kalibrierung" << QStringList{};
    }
    void auditSearchOverShownTexts() {
        QFETCH(QString, search);
        QFETCH(QStringList, found);
        QTranslator german;
        QVERIFY(german.load(QStringLiteral(KORVANE_GERMAN_CATALOGUE)));
        QCoreApplication::installTranslator(&german);
        const auto restore = qScopeGuard([&german] { QCoreApplication::removeTranslator(&german); });
        Admin a;
        a.audit->searchesStoredTexts = true;
        at::AuditTrail login = entry("2");
        // An empty user name is shown as the system user. That makes entry 2 the only one found by
        // "Systembenutzer", a word that is stored nowhere.
        login.set_user_name("");
        login.set_comments("Schichtbeginn");
        for (const auto& e : {entry("1", at::kUserLogout), login, entry("3", at::kUserLogout)}) a.audit->store(e);
        AuditTrailController audit(nullptr, nullptr, a.audit, a.controller.get(), a.settings);
        audit.filterListByDate({{"searchText", search}});
        QStringList ids;
        for (const auto& row : audit.results()->adapters()) ids << row->id();
        QCOMPARE(ids, found);
        // The total and the export have to follow the search. If they used the unfiltered trail,
        // they would report three entries for each row of the data table.
        QCOMPARE(audit.getMaxNumberOfResults(), found.size());
        QCOMPARE(audit.auditTrailListForExport().audittrail_size(), found.size());
    }

    // With German on, the system's own values of a status detail show in German; a value of
    // another detail or an unknown one as stored.
    void auditStatusValuesInGerman() {
        QTranslator german;
        QVERIFY(german.load(QStringLiteral(KORVANE_GERMAN_CATALOGUE)));
        QCoreApplication::installTranslator(&german);
        const auto restore = qScopeGuard([&german] { QCoreApplication::removeTranslator(&german); });
        using korvane::frontend::audit_trail::shownDetailValue;
        // The detail's key decides whether a value is translated. "ready" becomes German under
        // Status but stays under Comment, where the same word may be something a person typed.
        QCOMPARE(shownDetailValue("Status", "ready"), QStringLiteral("fertig"));
        QCOMPARE(shownDetailValue("Status", "failed"), QStringLiteral("fehlgeschlagen"));
        QCOMPARE(shownDetailValue("Status", "Widget"), QStringLiteral("Widget"));
        QCOMPARE(shownDetailValue("Comment", "ready"), QStringLiteral("ready"));
        QCOMPARE(shownDetailValue("Status", "blocked"), QStringLiteral("blockiert"));
        QCOMPARE(shownDetailValue("Status", "password changed"), QString::fromUtf8("Passwort geändert"));
        QCOMPARE(shownDetailValue("Operation", "System database import"), QStringLiteral("Import Systemdatenbank"));
        QCOMPARE(shownDetailValue("Operation", "Factory reset"), QStringLiteral("Werkseinstellungen"));
        QCOMPARE(korvane::frontend::audit_trail::shownText("Operation"), QStringLiteral("Vorgang"));
        // Each reason the backend gives a refused approval.
        using namespace korvane::constants;
        for (const char* reason : {APPROVAL_WRONG_CREDENTIALS, APPROVAL_USER_LOCKED, APPROVAL_USER_PAUSED,
                                   APPROVAL_USER_BLOCKED, APPROVAL_USER_NOT_ACTIVE, APPROVAL_TEMPORARY_PASSWORD,
                                   APPROVAL_NO_PERMISSION, APPROVAL_EXCLUDED_USER})
            QVERIFY2(shownDetailValue("Reason", reason) != QString::fromUtf8(reason), reason);
        QCOMPARE(shownDetailValue("Reason", APPROVAL_NO_PERMISSION), QStringLiteral("dem Benutzer fehlt das Recht zur Freigabe"));
        // An import a kill of the restore left undone.
        QCOMPARE(shownDetailValue("Reason", IMPORT_RESTORE_CUT),
                 QStringLiteral("Die Wiederherstellung wurde abgebrochen, bevor die wiederhergestellte Datenbank die "
                                "aktive ersetzte; diese bleibt, wie sie war."));
        // What the backend did not serve of an entry's details.
        QCOMPARE(korvane::frontend::audit_trail::shownText("Details Not Read"), QStringLiteral("Nicht gelesene Details"));
        // Values with numbers cannot be looked up as a whole. The numbers are kept and the words
        // around them translated, so "2 of 5" becomes "2 von 5". Text in brackets after the
        // numbers stays as stored, and under Comment nothing is touched.
        QCOMPARE(shownDetailValue("Details Not Read", "2 of 5"), QStringLiteral("2 von 5"));
        QCOMPARE(shownDetailValue("Details Not Read", "812 bytes"), QStringLiteral("812 Bytes"));
        QCOMPARE(shownDetailValue("Details Left Out", "1398000 of 1400000 [shortened: 42000000 bytes stored]"),
                 QStringLiteral("1398000 von 1400000 [shortened: 42000000 bytes stored]"));
        QCOMPARE(shownDetailValue("Comment", "2 of 5"), QStringLiteral("2 of 5"));
        // A name no user holds, and only the system's mark of it.
        QCOMPARE(shownDetailValue("User ID", "unknown user name"), QStringLiteral("unbekannter Benutzername"));
        QCOMPARE(shownDetailValue("Comment", "unknown user name"), QStringLiteral("unknown user name"));
        QCOMPARE(shownDetailValue("User ID", "tech1"), QStringLiteral("tech1"));
        // The printed trail (PDF) in the interface's language, the CSV as stored.
        at::AuditTrail refused = entry("1", at::kUserLogin);
        // An empty stored name becomes the system user's name in both outputs, German in
        // shownEntry and English in storedEntry. Key and value of the detail follow the same
        // split.
        refused.set_user_name("");
        addDetail(refused, "User ID", "unknown user name");
        const at::AuditTrail printed = korvane::frontend::audit_trail::shownEntry(refused);
        QCOMPARE(printed.user_name(), std::string("Systembenutzer"));
        QCOMPARE(printed.detailslist().detailskeyvaluelist(0).key(), std::string("Benutzer-ID"));
        QCOMPARE(printed.detailslist().detailskeyvaluelist(0).value(), std::string("unbekannter Benutzername"));
        const at::AuditTrail kept = korvane::frontend::audit_trail::storedEntry(refused);
        QCOMPARE(kept.user_name(), std::string("System User"));
        QCOMPARE(kept.detailslist().detailskeyvaluelist(0).value(), std::string("unknown user name"));
        Admin a;
        at::AuditTrail stored = entry("1", at::kUserCreated);
        stored.set_product_event("Calibration Finished");
        stored.set_item("Calibration");
        addDetail(stored, "Status", "ready");
        a.audit->store(stored);
        AuditTrailController audit(nullptr, nullptr, a.audit, a.controller.get(), a.settings);
        audit.filterListByDate({});
        const AuditTrailAdapter& row = *audit.results()->adapters().front();
        QCOMPARE(row.detailsModel().value(0).toMap().value("value").toString(), QStringLiteral("fertig"));
        // The row has just shown "fertig" for this detail. The export from the same controller
        // must give back "ready", so showing an entry may not alter the one that is kept.
        QCOMPARE(QString::fromStdString(audit.auditTrailListForExport().audittrail(0).detailslist().detailskeyvaluelist(0).value()),
                 QStringLiteral("ready"));
    }

    // Every label of a platform event has its German text.
    void auditEventLabelsAllShownInGerman() {
        QTranslator german;
        QVERIFY(german.load(QStringLiteral(KORVANE_GERMAN_CATALOGUE)));
        QCoreApplication::installTranslator(&german);
        const auto restore = qScopeGuard([&german] { QCoreApplication::removeTranslator(&german); });
        QStringList untranslated;
        // Walks the enum through its protobuf descriptor, so an event type added later is checked
        // without a change to this test.
        const auto* events = at::EventType_descriptor();
        for (int i = 0; i < events->value_count(); ++i) {
            at::AuditTrail stored;
            stored.set_event(static_cast<at::EventType>(events->value(i)->number()));
            const std::string label = korvane::datastructures::auditEventLabel(stored.event());
            // A label counts as untranslated when the German text equals the English one. A word
            // that is the same in both languages would therefore be reported too.
            if (korvane::frontend::audit_trail::shownEvent(stored).toStdString() == label)
                untranslated << QString::fromStdString(label);
        }
        QCOMPARE(korvane::frontend::audit_trail::shownText("Unknown"), QStringLiteral("Unbekannt"));
        // The labels are collected first and checked at the end, so one failing run names all that
        // lack a text and not just the first.
        QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(", ")));
    }

    void auditStartUpEntryAndActivation() {
        {
            Admin a;
            // Set before the AuditTrailController is built, because the start-up entry is written
            // during its construction.
            a.settings->auditTrailActivated = true;
            AuditTrailController audit(nullptr, nullptr, a.audit, a.controller.get(), a.settings);
            QVERIFY(audit.enabled());
            QCOMPARE(a.audit->entries.size(), size_t(1));
            QCOMPARE(a.audit->entries[0].event(), at::kDeviceStarted);
            QCOMPARE(a.audit->entries[0].item(), std::string("Device started"));
            QCOMPARE(a.audit->entries[0].useruuidpair().itemuuid(), std::string());  // the default user's record
        }
        {
            // A backend that answers only later gets the start, at the time of the start, once.
            Admin a;
            a.settings->auditTrailActivated = true;
            a.settings->auditSettingsReadable = false;
            // One second of slack, so that a stored time stamp with a coarser resolution than
            // QDateTime cannot seem to lie before the start.
            const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
            AuditTrailController audit(nullptr, nullptr, a.audit, a.controller.get(), a.settings);
            QVERIFY(!audit.enabled());
            QVERIFY(a.audit->entries.empty());
            // Puts a gap between the start and the first good answer. The stamp must be earlier
            // than answered, which an entry stamped at the time of writing could not be.
            QTest::qWait(100);
            const QDateTime answered = QDateTime::currentDateTimeUtc();
            a.settings->auditSettingsReadable = true;
            QTRY_VERIFY_WITH_TIMEOUT(audit.enabled(), 10000);
            QCOMPARE(a.audit->entries.size(), size_t(1));
            const auto& started = a.audit->entries[0];
            QCOMPARE(started.event(), at::kDeviceStarted);
            QVERIFY(!started.log_id().empty());
            const QDateTime stamp = korvane::utils::storedTimeInstant(QString::fromStdString(started.ts_at()));
            QVERIFY2(stamp >= before && stamp < answered, started.ts_at().c_str());
            // A further read finds the audit trail on again. The start has been recorded already,
            // so the count must remain at one.
            audit.fetchBackendData(true);
            QCOMPARE(a.audit->entries.size(), size_t(1));
        }
        Admin a;
        AuditTrailController audit(nullptr, nullptr, a.audit, a.controller.get(), a.settings);
        QVERIFY(!audit.enabled());
        QVERIFY(a.audit->entries.empty());
        QSignalSpy enabled(&audit, &AuditTrailController::enabledChanged);
        audit.setEnabled(false);
        QCOMPARE(enabled.count(), 1);  // emitted also without a change

        QVERIFY(a.controller->loginUser("admin1", "a").value("status").toBool());
        // The settings update is refused. The result has to say so, the switch has to stay off,
        // and no activation entry may be written for something that did not happen.
        a.settings->auditUpdateAccepted = false;
        QVariantMap result = audit.activateAuditTrailSettings();
        QCOMPARE(result.value("status").toBool(), false);
        QCOMPARE(result.value("message").toString(), QStringLiteral("AuditTrail Activation Failed!"));
        QVERIFY(!audit.enabled());
        QVERIFY(a.audit->entries.empty());

        a.settings->auditUpdateAccepted = true;
        result = audit.activateAuditTrailSettings();
        QCOMPARE(result.value("status").toBool(), true);
        // Checks the type itself, since toBool() would also accept a number or a string.
        QCOMPARE(result.value("status").type(), QVariant::Bool);
        QCOMPARE(result.value("message").toString(), QStringLiteral("AuditTrail Activated Successfully!"));
        QVERIFY(audit.enabled());
        // One signal from setEnabled(false) above and one from the successful activation. The
        // refused attempt has emitted none.
        QCOMPARE(enabled.count(), 2);
        QCOMPARE(a.settings->auditUpdates.back().header().createdbyuseruuid(), a.admin);
        // The update names the settings record it read, by that record's id, and the logged-in
        // administrator as the one responsible.
        QCOMPARE(a.settings->auditUpdates.back().header().itemuuid(), std::string("audit-settings"));
        const at::AuditTrail& activation = a.audit->entries.back();
        QCOMPARE(activation.event(), at::kAuditTrail);
        QCOMPARE(activation.item(), std::string("Audit Trail Activation"));
        QCOMPARE(activation.useruuidpair().itemuuid(), a.admin);  // the administrator, not the default user
        // The user-management controller names the logged-in user from now on.
        a.controller->lockUser(QString::fromStdString(a.tech));
        QCOMPARE(a.audit->entries.back().useruuidpair().itemuuid(), a.admin);
    }

    void auditExportList() {
        Admin a;
        for (int i = 0; i < 150; ++i) a.audit->store(entry(QString::number(i).toStdString()));
        AuditTrailController audit(nullptr, nullptr, a.audit, a.controller.get(), a.settings);
        // Before any filter has been applied the export has no rows, and "-" stands in the three
        // descriptive fields so that none of them is blank.
        at::AuditTrailListResponse list = audit.auditTrailListForExport();
        QCOMPARE(list.used_sort(), std::string("-"));
        QCOMPARE(list.date_interval(), std::string("-"));
        QCOMPARE(list.text_search(), std::string("-"));
        QCOMPARE(list.audittrail_size(), 0);
        QVERIFY(a.controller->loginUser("admin1", "a").value("status").toBool());
        audit.filterListByDate({{"startDate", "1.3.2026"}, {"endDate", "7.3.2026"}, {"searchText", "x"},
                                {"sortEvent", true}, {"sortUser", true}});
        list = audit.auditTrailListForExport();
        // Two sort flags are set but one name is reported: event goes before user.
        QCOMPARE(list.used_sort(), std::string("Event"));
        QCOMPARE(list.date_interval(), std::string("1.3.2026 - 7.3.2026"));
        QCOMPARE(list.text_search(), std::string("x"));
        QCOMPARE(list.user_name(), std::string("admin1"));
        // All 150 matches are exported and not only the 100 of the current page. The order is that
        // of the screen, so id 149 comes first.
        QCOMPARE(list.audittrail_size(), 150);
        QCOMPARE(list.audittrail(0).log_id(), std::string("149"));
        QVERIFY(!list.has_csv_export());
    }

    void apiCreateAppendsRequiredPermission_data() {
        QTest::addColumn<QStringList>("given");
        QTest::addColumn<QString>("required");
        QTest::addColumn<QStringList>("sent");
        // The required permission is added at the end when it is missing, and the given order is
        // otherwise left alone. Names are compared exactly: the lower case spelling does not count
        // as present, so both spellings are sent.
        QTest::newRow("appended") << QStringList{"API Log Export"} << "VEX Sensor Manager API"
                                  << QStringList{"API Log Export", "VEX Sensor Manager API"};
        QTest::newRow("present") << QStringList{"VEX Sensor Manager API", "API Log Export"} << "VEX Sensor Manager API"
                                 << QStringList{"VEX Sensor Manager API", "API Log Export"};
        QTest::newRow("other case is another name") << QStringList{"vex sensor manager api"} << "VEX Sensor Manager API"
                                                     << QStringList{"vex sensor manager api", "VEX Sensor Manager API"};
        QTest::newRow("none required") << QStringList{"API Log Export"} << "" << QStringList{"API Log Export"};
    }
    void apiCreateAppendsRequiredPermission() {
        QFETCH(QStringList, given);
        QFETCH(QString, required);
        QFETCH(QStringList, sent);
        auto client = std::make_unique<FakeApiAccessClient>();
        // The controller takes ownership of the client, but the object itself does not move, so
        // the reference stays usable for as long as the controller lives. It has to be taken
        // before std::move empties the pointer.
        FakeApiAccessClient& fake = *client;
        fake.createReply.mutable_status()->set_successfull(true);
        fake.createReply.mutable_metadata()->set_access_id("acc-1");
        fake.createReply.mutable_metadata()->set_name("lims");
        // The reply names fewer permissions than were sent. The result must list those of the
        // reply, which shows that it reports what was granted and not what was asked for.
        fake.createReply.mutable_metadata()->add_permissions("API Log Export");
        fake.createReply.set_raw_secret("s3cr3t");
        ApiAccessController controller(nullptr, nullptr, nullptr, std::move(client));
        controller.setRequiredPermissionName(required);
        const QVariantMap result = controller.createAccess("u-admin1", "lims", given);
        QStringList permissions;
        for (const auto& p : fake.created.back().permissions()) permissions << QString::fromStdString(p);
        QCOMPARE(permissions, sent);
        QCOMPARE(fake.created.back().acting_user_uuid(), std::string("u-admin1"));
        QCOMPARE(result.value("success").toBool(), true);
        QCOMPARE(result.value("raw_secret").toString(), QStringLiteral("s3cr3t"));
        QCOMPARE(result.value("access_id").toString(), QStringLiteral("acc-1"));
        QCOMPARE(result.value("permissions").toStringList(), QStringList{"API Log Export"});
        // A permission is mandatory only while it is the required one, so with an empty required
        // name the answer is false.
        QCOMPARE(controller.isPermissionMandatory("VEX Sensor Manager API"), !required.isEmpty());
    }

    void apiCanCreateAccess_data() {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("required");
        QTest::addColumn<bool>("allowed");
        // With user management off access may be created by anyone, whatever is required. With it
        // on, a logged-in user must hold the required permission, and an empty requirement lets
        // nobody through, not even admin1.
        QTest::newRow("management off, nobody") << false << "" << "VEX Sensor Manager API" << true;
        QTest::newRow("management off, nothing required") << false << "" << "" << true;
        QTest::newRow("nobody") << true << "" << "VEX Sensor Manager API" << false;
        QTest::newRow("holder") << true << "admin1" << "VEX Sensor Manager API" << true;
        QTest::newRow("not held") << true << "tech1" << "VEX Sensor Manager API" << false;
        QTest::newRow("nothing required") << true << "admin1" << "" << false;
    }
    void apiCanCreateAccess() {
        QFETCH(bool, enabled);
        QFETCH(QString, user);
        QFETCH(QString, required);
        QFETCH(bool, allowed);
        Admin a(true, enabled);
        SessionManagerController session(nullptr, a.controller.get(), nullptr);
        // Logs in only where the row names a user, with the passwords the fixture gave them. This
        // QVERIFY keeps a failed login from passing as a correctly refused access.
        if (!user.isEmpty()) QVERIFY(a.controller->loginUser(user, user == "tech1" ? "t" : "a").value("status").toBool());
        ApiAccessController controller(nullptr, &session, a.controller.get(), std::make_unique<FakeApiAccessClient>());
        controller.setRequiredPermissionName(required);
        QCOMPARE(controller.canCreateAccess(), allowed);
        // Without a session nobody can be shown to hold the permission, so the answer depends on
        // user management alone: allowed when it is off, refused when it is on.
        ApiAccessController withoutSession(nullptr, nullptr, a.controller.get(), std::make_unique<FakeApiAccessClient>());
        withoutSession.setRequiredPermissionName(required);
        QCOMPARE(withoutSession.canCreateAccess(), !enabled);
    }

    void apiListInfoRevokeAndFailures() {
        auto client = std::make_unique<FakeApiAccessClient>();
        FakeApiAccessClient& fake = *client;
        ApiAccessController controller(nullptr, nullptr, nullptr, std::move(client));
        controller.setAssignablePermissionNames({"VEX Sensor Manager API", "API Log Export"});
        QCOMPARE(controller.assignablePermissionNames(), QStringList({"VEX Sensor Manager API", "API Log Export"}));
        // Being offered for assignment does not make a permission mandatory; that takes
        // setRequiredPermissionName.
        QVERIFY(!controller.isPermissionMandatory("VEX Sensor Manager API"));
        // An empty list, then two accesses in the reply's order.
        fake.listReply.mutable_status()->set_successfull(true);
        QVERIFY(controller.accessesForUser("u-admin1").isEmpty());
        // The names are added out of alphabetical order, so finding "b" first proves that the
        // controller does not sort.
        for (const char* name : {"b", "a"}) {
            auto* access = fake.listReply.add_accesses();
            access->set_access_id(std::string("id-") + name);
            access->set_name(name);
            access->set_created_at("2026-03-07T10:00:00Z");
            access->add_permissions("VEX Sensor Manager API");
            access->set_is_active(true);
        }
        const QVariantList list = controller.accessesForUser("u-admin1");
        QCOMPARE(list.size(), 2);
        QCOMPARE(list[0].toMap().value("name").toString(), QStringLiteral("b"));
        // QVariantMap keeps its keys sorted, which makes this comparison independent of the order
        // of insertion. It also shows that is_active, set on each access above, is not handed on.
        QCOMPARE(list[0].toMap().keys(), QStringList({"access_id", "created_at", "name", "permissions"}));
        // listReply still holds two accesses and a success status. The empty list can therefore
        // only come from the failed transport.
        fake.transport = false;
        QVERIFY(controller.accessesForUser("u-admin1").isEmpty());
        fake.transport = true;

        // Another user's secret: refused with the backend's text.
        fake.infoReply.mutable_status()->set_successfull(true);
        fake.infoReply.mutable_metadata()->set_name("lims");
        fake.infoReply.mutable_metadata()->add_permissions("VEX Sensor Manager API");
        fake.infoReply.set_raw_secret("s3cr3t");
        QVariantMap info = controller.accessInfo("id-a", "u-tech1");
        QCOMPARE(info.value("success").toBool(), false);
        QCOMPARE(info.value("error").toString(), QStringLiteral("not the owner"));
        // The key itself must be missing. A caller that finds an empty raw_secret could take it
        // for a value.
        QVERIFY(!info.contains("raw_secret"));
        info = controller.accessInfo("id-a", "u-admin1");
        QCOMPARE(info.value("success").toBool(), true);
        QCOMPARE(info.value("raw_secret").toString(), QStringLiteral("s3cr3t"));
        QCOMPARE(fake.infoRequests.back().access_id(), std::string("id-a"));

        QCOMPARE(controller.revokeAccess("id-a", "u-admin1").value("success").toBool(), true);
        QCOMPARE(fake.revoked.back().acting_user_uuid(), std::string("u-admin1"));
        // A refused create carries the backend's text; an exception its own.
        fake.createReply.mutable_status()->mutable_error()->set_text("name taken");
        QCOMPARE(controller.createAccess("u-admin1", "x", {}).value("error").toString(), QStringLiteral("name taken"));
        // From here on both create and revoke throw. The controller has to catch the exception and
        // return its text under "error", because letting it out would end the test instead of
        // returning a result.
        fake.throwText = "broken pipe";
        QVariantMap thrown = controller.createAccess("u-admin1", "x", {});
        QCOMPARE(thrown.value("success").toBool(), false);
        QCOMPARE(thrown.value("error").toString(), QStringLiteral("broken pipe"));
        thrown = controller.revokeAccess("id-a", "u-admin1");
        QCOMPARE(thrown.value("error").toString(), QStringLiteral("broken pipe"));
    }

private:
    // A member and not a local of initTestCase, because the application keeps only a pointer to an
    // installed translator.
    QTranslator english;
    // The directory is created with the test object and deleted along with its contents when that
    // object is destroyed, so HOME points to an existing place during all tests.
    QTemporaryDir home;
};

// Runs with a QCoreApplication, so no display is needed. Its event loop still works, which the
// tests that wait for a controller to ask again depend on.
QTEST_GUILESS_MAIN(UserAdminTests)

#include "UserAdminTest.moc"
