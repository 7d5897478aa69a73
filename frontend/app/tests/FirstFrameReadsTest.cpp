// The start-up reads that wait for the main window's first frame, over a real Qt Quick window.
#include "frontend/app/FirstFrameReads.h"

#include <QGuiApplication>
#include <QJSEngine>
#include <QQuickWindow>
#include <QtTest>

#include <vector>

class FirstFrameReadsTest : public QObject {
    Q_OBJECT

private slots:
    // Nothing runs before the first frame; afterwards each read runs in its own pass of the event
    // loop, in the order given, a read given then runs at once, and a second frame runs none again.
    void readsWaitForTheFirstFrameAndTakeOnePassEach() {
        FirstFrameReads reads;
        std::vector<int> ran;
        int passes = 0;
        QTimer counter;
        connect(&counter, &QTimer::timeout, [&] { ++passes; });
        for (int i = 1; i <= 3; ++i) {
            reads.add([&ran, &passes, i] { ran.push_back(i * 100 + passes); });
        }
        QQuickWindow window;
        window.resize(64, 64);
        bool swapped = false;
        connect(&window, &QQuickWindow::frameSwapped, this, [&] { swapped = true; }, Qt::QueuedConnection);
        reads.startAfterFirstFrame(&window);
        QCoreApplication::processEvents();
        QVERIFY(ran.empty());
        counter.start(0);
        window.show();
        QTRY_COMPARE_WITH_TIMEOUT(reads.pending(), 0, 5000);
        QVERIFY(swapped);
        QCOMPARE(ran.size(), std::size_t(3));
        for (std::size_t i = 0; i < ran.size(); ++i) QCOMPARE(ran[i] / 100, int(i) + 1);
        QVERIFY2(ran[0] % 100 < ran[1] % 100 && ran[1] % 100 < ran[2] % 100, "two reads ran in one pass");

        int late = 0;
        reads.add([&late] { ++late; });
        QCOMPARE(late, 1);
        window.update();
        QTest::qWait(200);
        QCOMPARE(ran.size(), std::size_t(3));
        QCOMPARE(late, 1);
    }

    // A view's read is a JS function in the same queue: one that throws is logged and the next
    // still runs; what is no function is left out.
    void viewReadsJoinTheQueue() {
        QJSEngine engine;
        engine.evaluate(QStringLiteral("var count = 0"));
        const QJSValue count = engine.evaluate(QStringLiteral("(function() { count++ })"));
        FirstFrameReads reads;
        reads.add([] {});
        reads.whenShown(engine.evaluate(QStringLiteral("(function() { throw new Error('refused') })")));
        reads.whenShown(count);
        reads.whenShown(QJSValue(5));
        QCOMPARE(reads.pending(), 3);
        reads.startAfterFirstFrame(nullptr);
        QTRY_COMPARE_WITH_TIMEOUT(engine.globalObject().property("count").toInt(), 1, 5000);
        QCOMPARE(reads.pending(), 0);
        reads.whenShown(count);
        QCOMPARE(engine.globalObject().property("count").toInt(), 2);
    }

    // Without a main window the reads still run, once the event loop runs.
    void withoutAWindowTheReadsRunInTheNextPass() {
        FirstFrameReads reads;
        int ran = 0;
        reads.add([&ran] { ++ran; });
        reads.add([&ran] { ++ran; });
        reads.startAfterFirstFrame(nullptr);
        QCOMPARE(ran, 0);
        QTRY_COMPARE_WITH_TIMEOUT(ran, 2, 5000);
    }
};

QTEST_MAIN(FirstFrameReadsTest)
#include "FirstFrameReadsTest.moc"
