/*
 * Checks the list models and the id/value list that can feed them. GenericListModel keeps one
 * selected index together with its value, GenericMultiSelectListModel keeps a checked state per
 * item, and RoleSortProxyModel sorts a source by role name and returns rows as maps. Much of the
 * checking concerns signals: which are sent, in what order, and when none may be sent. Several
 * cases pin down what happens to a selection when the list beneath it changes.
 */
#include "frontend/core/models/GenericListModel.h"
#include "frontend/core/models/GenericMultiSelectListModel.h"
#include "frontend/core/models/IdValueList.h"
#include "frontend/core/models/RoleSortProxyModel.h"

#include <QAbstractItemModelTester>
#include <QStandardItemModel>

#include <QSignalSpy>
#include <QtTest>

namespace {

// The selection signals in the order they came.
struct SelectionSignals {
    // The lambdas write to this object through its address and the connections have no context
    // object to end them. It must therefore stay in place, neither copied nor moved, for as long
    // as the model may emit.
    explicit SelectionSignals(GenericListModel& model) {
        QObject::connect(&model, &GenericListModel::selectedIndexChanged, [this] { order << "index"; });
        QObject::connect(&model, &GenericListModel::selectedValueChanged, [this] { order << "value"; });
    }
    QStringList order;
};

}  // namespace

class ModelsTest : public QObject {
    Q_OBJECT

private slots:
    // Columns hold the list, the index at construction, the index then requested, the index
    // expected, and the signals expected in order.
    void setSelectedIndex_data() {
        QTest::addColumn<QVariantList>("list");
        QTest::addColumn<int>("initial");
        QTest::addColumn<int>("next");
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("signalOrder");
        const QVariantList abc{"a", "b", "c"};
        // The value is announced before the index.
        QTest::newRow("new entry: value then index") << abc << 0 << 2 << 2 << QStringList{"value", "index"};
        QTest::newRow("same index") << abc << 1 << 1 << 1 << QStringList{};
        // Once something is selected, -1 is refused like an index past the end: no change and no
        // signal.
        QTest::newRow("cannot clear") << abc << 2 << -1 << 2 << QStringList{};
        QTest::newRow("past the end") << abc << 0 << 3 << 0 << QStringList{};
        // Moving between equal entries changes the index but not the value, so the value signal is
        // left out.
        QTest::newRow("equal entry: index only") << QVariantList{"x", "x"} << 0 << 1 << 1 << QStringList{"index"};
    }
    void setSelectedIndex() {
        QFETCH(QVariantList, list);
        QFETCH(int, initial);
        QFETCH(int, next);
        GenericListModel model(list, initial);
        SelectionSignals spy(model);
        model.setSelectedIndex(next);
        QTEST(model.selectedIndex(), "index");
        QTEST(spy.order, "signalOrder");
        // Looks up the index the model ended with, so refused moves are checked for a matching
        // value too.
        QCOMPARE(model.selectedValue(), list.value(model.selectedIndex()));
    }

    void constructorOutOfRangeLeavesNoSelection() {
        // One index below the list and one just past its three entries.
        for (int index : {-1, 3}) {
            GenericListModel model(std::vector<std::string>{"a", "b", "c"}, index);
            QCOMPARE(model.selectedIndex(), -1);
            QVERIFY(!model.selectedValue().isValid());
        }
        GenericListModel fromTexts(std::vector<QString>{"x", "y"}, 1);
        QCOMPARE(fromTexts.selectedValue(), QVariant("y"));
    }

    // A new list keeps the index and takes the value at that place: index 2 turns from "three"
    // into "drei". Both signals are sent although the index stays the same.
    void setListReappliesSelection() {
        GenericListModel model(QVariantList{"one", "two", "three"}, 2);
        SelectionSignals spy(model);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        model.setList(QVariantList{"eins", "zwei", "drei"});
        QCOMPARE(model.selectedValue(), QVariant("drei"));
        QCOMPARE(spy.order, (QStringList{"value", "index"}));
        QCOMPARE(reset.count(), 1);

        // Drops the two signals of the first setList(), so that the check for silence below covers
        // the shorter list alone.
        spy.order.clear();
        model.setList(std::vector<std::string>{"short"});
        // Index 2 does not exist in a list of one, so the model holds on to the old index and
        // value and sends nothing. selectedValue() can thus be a text the list no longer has,
        // while data() for that row gives nothing.
        QCOMPARE(model.selectedIndex(), 2);
        QCOMPARE(model.selectedValue(), QVariant("drei"));
        QVERIFY(!model.data(model.index(2)).isValid());
        QVERIFY(spy.order.isEmpty());
    }

    void appendAndRemoveKeepSelection() {
        GenericListModel model(QVariantList{"a", "b"}, 1);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        model.appendItem("c");
        QCOMPARE(inserted.count(), 1);
        // Argument 1 of rowsInserted is the first new row: 2, after "a" and "b".
        QCOMPARE(inserted.first().at(1).toInt(), 2);
        // With three rows the valid indexes are 0 to 2, so both of these calls are ignored.
        model.removeItem(-1);
        model.removeItem(3);
        QCOMPARE(removed.count(), 0);
        model.removeItem(1);
        QCOMPARE(removed.count(), 1);
        // Removing the selected row does not recompute the selection. Index and value stay 1 and
        // "b", although row 1 now holds "c".
        QCOMPARE(model.selectedIndex(), 1);
        QCOMPARE(model.selectedValue(), QVariant("b"));
        QCOMPARE(model.rowCount(model.index(0)), 2);
        QVERIFY(!model.data(model.index(0), Qt::EditRole).isValid());
    }

    // Names are compared with plain text entries. An id/value entry is a map, so neither its id
    // "A" nor its value "a" is found.
    void getIndexByNameMatchesTextsOnly() {
        GenericListModel empty;
        QCOMPARE(empty.getIndexByName("a"), -1);
        IdValueList ids;
        ids.append("A", "a");
        GenericListModel maps(ids.list(), 0);
        QCOMPARE(maps.getIndexByName("a"), -1);
        QCOMPARE(maps.getIndexByName("A"), -1);
        GenericListModel texts(QVariantList{"1", "2"}, -1);
        QCOMPARE(texts.getIndexByName("2"), 1);
    }

    // With a duplicate id the first entry wins, ids are case-sensitive, and an unknown id gives
    // -1, an empty text or an empty map, depending on the lookup.
    void idValueListLookups() {
        IdValueList ids;
        ids.append("X", "first");
        ids.append("X", "second");
        // An entry that is no map must neither match nor disturb a lookup.
        ids.list().append(QString("not a map"));
        QCOMPARE(ids.indexOfId("X"), 0);
        QCOMPARE(ids.valueForId("X"), QString("first"));
        QVERIFY(ids.containsId("X"));
        QCOMPARE(ids.indexOfId("x"), -1);
        QCOMPARE(ids.valueForId("Y"), QString());
        QVERIFY(ids.itemById("Y").isEmpty());
        ids.clear();
        QVERIFY(ids.list().isEmpty());
    }

    void multiSelect() {
        GenericMultiSelectListModel model;
        model.setItemList({"a", "b", "c"});
        // Items start out selected.
        QCOMPARE(model.getSelectedItems(), (QStringList{"a", "b", "c"}));
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // Three calls give two signals: item 1 changes, item 2 is signalled although it was
        // already selected, and index 3 is past the end.
        model.setItemSelected(1, false);
        model.setItemSelected(2, true);
        model.setItemSelected(3, false);
        QCOMPARE(changed.count(), 2);
        // Argument 2 of dataChanged lists the roles touched; 258 is "selected", so views need not
        // read the text again.
        QCOMPARE(changed.first().at(2).value<QVector<int>>(), QVector<int>{258});
        QCOMPARE(model.getSelectedItems(), (QStringList{"a", "c"}));
        QVERIFY(!model.getChecked(-1));
        QVERIFY(!model.getChecked(3));
        QCOMPARE(model.data(model.index(0), 257), QVariant("a"));
        QCOMPARE(model.data(model.index(1), 258), QVariant(false));
        QCOMPARE(model.rowCount(model.index(0)), 0);
        QCOMPARE(model.roleNames(), (QHash<int, QByteArray>{{257, "text"}, {258, "selected"}}));
    }

    // Sorted by the named role whichever comes first, name or source; rows read back by name.
    void roleSortProxy() {
        const int nameRole = Qt::UserRole + 1, idRole = Qt::UserRole + 2;
        QStandardItemModel source;
        source.setItemRoleNames({{nameRole, "connectionName"}, {idRole, "uuid"}});
        // The source model takes ownership of the item in appendRow().
        const auto append = [&](const QString& name, const QString& id) {
            auto* item = new QStandardItem;
            item->setData(name, nameRole);
            item->setData(id, idRole);
            source.appendRow(item);
        };
        append("Zeta", "u-2");
        append("Alpha", "u-1");
        RoleSortProxyModel proxy;
        // Attached before the proxy has a source, so the tester also watches the change of source;
        // in this mode a broken model rule fails the test.
        QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Without a source there is no role of that name yet, so the proxy must keep the name and
        // look it up once the source is set.
        proxy.setSortRoleName("connectionName");
        proxy.setSourceModel(&source);
        QCOMPARE(proxy.get(0).value("connectionName"), QVariant("Alpha"));
        QCOMPARE(proxy.get(1), (QVariantMap{{"connectionName", "Zeta"}, {"uuid", "u-2"}}));

        QSignalSpy counted(&proxy, &RoleSortProxyModel::countChanged);
        // Appended last in the source, "Mid" must land between "Alpha" and "Zeta", which makes it
        // row 1 of the proxy.
        append("Mid", "u-3");
        QCOMPARE(proxy.count(), 3);
        QVERIFY(counted.count() >= 1);
        QCOMPARE(proxy.get(1).value("uuid"), QVariant("u-3"));
        QVERIFY(proxy.get(3).isEmpty());
        QVERIFY(proxy.get(-1).isEmpty());

        // A name the source does not know leaves the order as it was.
        proxy.setSortRoleName("unknown");
        QCOMPARE(proxy.get(0).value("connectionName"), QVariant("Alpha"));
    }
};

QTEST_MAIN(ModelsTest)
#include "ModelsTest.moc"
