/*
 * Tests the two helpers behind the user list and the password field: SortFilterProxyModel over a
 * small table of users, and TempPasswordValidator over a table of inputs. The proxy tests build a
 * source model, attach it, set roles by name and compare the names left in proxy order. Several
 * proxy setters only store a value, so the order of calls decides when rows are filtered or sorted
 * again. The validator test compares state, message and error flag for each row of its table.
 */
#include "SessionTests.h"

#include "frontend/core/models/SortFilterProxyModel.h"
#include "frontend/core/validators/TempPasswordValidator.h"

#include <QAbstractItemModelTester>
#include <QJSEngine>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QtTest>

namespace {

// The proxy's filter and sort setters take the role names, while getDataAt and findIndexByName
// take these numbers.
constexpr int kName = Qt::UserRole + 3;   // "userName"
constexpr int kRole = Qt::UserRole + 7;   // "role"
constexpr int kLocked = Qt::UserRole + 9; // "userIsLocked"
constexpr int kBlocked = Qt::UserRole + 10;
constexpr int kShown = Qt::UserRole + 20;

struct Row {
    QString name;
    QString role;
    bool locked;
    bool blocked;
    bool shown;
};

// A source with the user list's role numbers and names.
std::unique_ptr<QStandardItemModel> usersSource(const std::vector<Row>& rows) {
    auto model = std::make_unique<QStandardItemModel>();
    // Ties the numbers to the names. Without this the proxy could not find a role such as
    // "userName" in the source.
    model->setItemRoleNames({{kName, "userName"}, {kRole, "role"}, {kLocked, "userIsLocked"},
                             {kBlocked, "userIsBlocked"}, {kShown, "shown"}});
    for (const Row& row : rows) {
        // appendRow hands the item over to the model, which deletes it.
        auto* item = new QStandardItem;
        item->setData(row.name, kName);
        item->setData(row.role, kRole);
        item->setData(row.locked, kLocked);
        item->setData(row.blocked, kBlocked);
        item->setData(row.shown, kShown);
        model->appendRow(item);
    }
    return model;
}

// Lists the names in proxy order, so one comparison checks both which rows passed and how they are
// sorted.
QStringList names(const SortFilterProxyModel& proxy) {
    QStringList list;
    for (int row = 0; row < proxy.rowCount(); ++row) list << proxy.getDataAt(row, kName);
    return list;
}

// The names are not in alphabetical order, so a missing sort shows up. The position in this list
// is the source row: carl is 0 and emil is 4. In each row shown is the opposite of blocked.
const std::vector<Row> USERS = {{"carl", "Admin", true, false, true},
                                {"anna", "admin", false, true, false},
                                {"bert", "Admin", false, false, true},
                                {"dora", "Lab Technician", true, true, false},
                                {"emil", "Lab Technician", false, false, true}};

}  // namespace

void SessionTests::proxyFilters() {
    auto source = usersSource(USERS);
    SortFilterProxyModel proxy;
    // Watches the proxy while it changes and reports broken indexes or signals as test failures.
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    proxy.setSource(source.get());
    proxy.setFilterRoleBool("shown");
    proxy.setUserFilterRole(QString());
    QCOMPARE(proxy.count(), 5);  // filtering off: everything, whatever else is set
    proxy.setFilterEnabled(true);
    QCOMPARE(names(proxy), (QStringList{"carl", "bert", "emil"}));
    // Adds a second condition to the boolean one: emil is shown, but his role is Lab Technician,
    // so he drops out.
    proxy.setUserFilterRole("role");
    proxy.setFilterRoleBool("shown");  // re-runs the filter
    QCOMPARE(names(proxy), (QStringList{"carl", "bert"}));  // "admin" is not "Admin"
    // No role of the source has this name. An unknown role lets no row through instead of being
    // ignored.
    proxy.setUserFilterRole("abc");
    proxy.setFilterRoleBool("shown");
    QCOMPARE(proxy.count(), 0);
    proxy.setFilterRoleBool("noSuchRole");
    QCOMPARE(proxy.count(), 0);
    // Without a source the accessors must still answer: no rows, -1 for an index and an invalid
    // model index.
    proxy.setSource(nullptr);
    QCOMPARE(proxy.count(), 0);
    QCOMPARE(proxy.getProxyIndex(0), -1);
    QVERIFY(!proxy.findIndexByName(nullptr, "carl", kName).isValid());
}

void SessionTests::proxyUserFilterRoleTurnsFilterOnSilently() {
    auto source = usersSource(USERS);
    SortFilterProxyModel proxy;
    proxy.setSource(source.get());
    QCOMPARE(proxy.count(), 5);
    QSignalSpy enabled(&proxy, &SortFilterProxyModel::filterEnabledChanged);
    QSignalSpy role(&proxy, &SortFilterProxyModel::userFilterRoleChanged);
    // Sets the enabled flag without its signal and without filtering again, so a listener on
    // filterEnabled isn't told and five rows stay visible.
    proxy.setUserFilterRole("role");
    QVERIFY(proxy.filterEnabled());
    QCOMPARE(enabled.count(), 0);
    QCOMPARE(role.count(), 1);
    QCOMPARE(proxy.count(), 5);  // no re-run yet
    // Going through false makes the next call a real change, and that call filters again. The two
    // rows with the role "Admin", carl and bert, remain.
    proxy.setFilterEnabled(false);
    QCOMPARE(enabled.count(), 1);
    QCOMPARE(proxy.count(), 5);
    proxy.setFilterEnabled(true);
    QCOMPARE(proxy.count(), 2);
    QCOMPARE(proxy.getProxyIndex(1), -1);  // anna, filtered out
    // getSourceIndex takes a proxy row: row 1 is now bert, who is row 2 in the source.
    // getProxyIndex goes the other way, and both give -1 when there is no counterpart.
    QCOMPARE(proxy.getSourceIndex(1), 2);
    QCOMPARE(proxy.getSourceIndex(7), -1);
}

void SessionTests::proxySorts() {
    auto source = usersSource(USERS);
    SortFilterProxyModel proxy;
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    proxy.setSource(source.get());
    proxy.setSortRoleString("userName");
    proxy.setSortRoleBool("userIsLocked");
    // Brings in the blocked state as a second key, although only userIsLocked is named. That is
    // why anna, unlocked but blocked, comes after emil.
    proxy.setUserSort(true);
    proxy.setSortOrder(Qt::AscendingOrder);
    // Unlocked first, then not blocked before blocked, then by name.
    QCOMPARE(names(proxy), (QStringList{"bert", "emil", "anna", "carl", "dora"}));
    proxy.setSortOrder(Qt::DescendingOrder);
    // Descending is the exact reverse, so all three keys turn round, not just the name.
    QCOMPARE(names(proxy), (QStringList{"dora", "carl", "anna", "emil", "bert"}));

    SortFilterProxyModel buffers;
    // Shares the source with the first proxy. Sorting happens in the proxy alone, so this one
    // starts from the original order.
    buffers.setSource(source.get());
    buffers.setBufferAndBuffersetSort(true);
    buffers.setSortRoleString("userName");
    buffers.setSortOrder(Qt::AscendingOrder);
    QCOMPARE(names(buffers), (QStringList{"carl", "anna", "bert", "dora", "emil"}));  // no boolean key: unsorted
    buffers.setSortRoleBool("shown");
    // The order is already ascending, so it is switched away and back to have the rows sorted with
    // the new boolean key.
    buffers.setSortOrder(Qt::DescendingOrder);
    buffers.setSortOrder(Qt::AscendingOrder);
    // Here true comes first, while the user sort above puts false first. Within each group the
    // name decides.
    QCOMPARE(names(buffers), (QStringList{"bert", "carl", "emil", "anna", "dora"}));  // true first
}

void SessionTests::proxyCountAndAccessors() {
    auto source = usersSource(USERS);
    SortFilterProxyModel proxy;
    proxy.setSource(source.get());
    QJSEngine engine;
    // Must come before newQObject: the proxy lives on the stack and has no parent, so the engine
    // would otherwise own it and could delete it.
    QQmlEngine::setObjectOwnership(&proxy, QQmlEngine::CppOwnership);
    engine.newQObject(&proxy);
    QSignalSpy count(&proxy, &SortFilterProxyModel::countChanged);
    source->appendRow(new QStandardItem("x"));
    QCOMPARE(count.count(), 1);
    // Row 5 is the one just appended, as the users fill rows 0 to 4.
    source->removeRow(5);
    QCOMPARE(count.count(), 2);
    source->clear();
    QCOMPARE(count.count(), 2);  // a reset is not followed
    // The accessor checks below need the five users again, in their original order.
    source = usersSource(USERS);
    proxy.setSource(source.get());

    // A row out of range, whether -1 or equal to count, still gives an object, only without the
    // role properties.
    QVERIFY(proxy.get(-1).isObject());
    QVERIFY(!proxy.get(-1).hasProperty("userName"));
    QVERIFY(!proxy.get(proxy.count()).hasProperty("userName"));
    const QJSValue first = proxy.get(0);
    QCOMPARE(first.property("userName").toString(), QString("carl"));
    QCOMPARE(first.property("userIsLocked").toString(), QString("true"));
    QCOMPARE(first.property("userIsBlocked").toString(), QString("false"));
    QCOMPARE(proxy.getDataAt(99, kName), QString());
    QCOMPARE(proxy.findIndexByName(&proxy, "bert", kName).row(), 2);
    QVERIFY(!proxy.findIndexByName(&proxy, "nobody", kName).isValid());
}

// The expected message lists the missing parts in a fixed order: length, lower case, upper case,
// number, special character. An empty error column means acceptable.
void SessionTests::validatorTable_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("minLength");
    QTest::addColumn<bool>("allRules");
    QTest::addColumn<bool>("editMode");
    QTest::addColumn<QString>("error");
    const QString none;
    // "abc" is shorter than 8 and has lower case letters only, so the length and the three other
    // kinds are reported.
    QTest::newRow("all rules missing") << "abc" << 8 << true << false
                                       << "Length >= 8, Upper case, Number, Special char required.";
    QTest::newRow("accepted") << "Abcdefg1!" << 8 << true << false << none;
    QTest::newRow("empty") << "" << 8 << true << false << "Input is empty.";
    QTest::newRow("empty in edit mode") << "" << 8 << true << true << none;
    QTest::newRow("57 characters") << QString(57, 'a') << 8 << false << false << "Too long";
    QTest::newRow("56 characters") << QString(56, 'a') << 8 << false << false << none;
    // Neither -1 nor 0 demands a length, so a single letter passes in this row and the next.
    QTest::newRow("no minimum") << "a" << -1 << false << false << none;
    QTest::newRow("zero minimum") << "a" << 0 << false << false << none;
    QTest::newRow("umlaut is special, not upper") << QString::fromUtf8("abcdefg1Ä") << 4 << true << false
                                                  << "Upper case required.";
    // One space is not empty and meets the minimum of 1, but it counts as none of the four kinds,
    // not even as a special character.
    QTest::newRow("space alone") << " " << 1 << true << false << "Lower case, Upper case, Number, Special char required.";
}

void SessionTests::validatorTable() {
    QFETCH(QString, input);
    QFETCH(int, minLength);
    QFETCH(bool, allRules);
    QFETCH(bool, editMode);
    QFETCH(QString, error);
    TempPasswordValidator validator;
    // With nothing to skip, the single validate call below already gives a verdict.
    validator.setSkipFirstNvalidationCalls(0);
    validator.setIsLowerCase(allRules);
    validator.setIsCapitalLetter(allRules);
    validator.setIsNumbers(allRules);
    validator.setIsSpecialChar(allRules);
    validator.setPasswordMinLength(minLength);
    // The limit is exclusive: with 57 set, 56 characters pass and 57 are too long.
    validator.setPasswordMaxlength(57);
    validator.setIsEditMode(editMode);
    int pos = 0;
    const QValidator::State state = validator.validate(input, pos);
    // A broken rule gives Intermediate, not Invalid. A Qt text field refuses input that is
    // Invalid, so the user could not type a password up to its full length.
    QCOMPARE(state, error.isEmpty() ? QValidator::Acceptable : QValidator::Intermediate);
    QCOMPARE(validator.errorMessage(), error);
    QCOMPARE(validator.hasError(), !error.isEmpty());

    // Uses none of the columns, so it gives the same result for each row. The text has 9
    // characters, enough for the minimum of 8, and rules that were not switched on must not appear
    // in the message.
    TempPasswordValidator upperOnly;
    upperOnly.setSkipFirstNvalidationCalls(0);
    upperOnly.setIsCapitalLetter(true);
    upperOnly.setPasswordMinLength(8);
    QString text = "aaaaaaaa1";
    upperOnly.validate(text, pos);
    QCOMPARE(upperOnly.errorMessage(), QString("Upper case required."));
}
