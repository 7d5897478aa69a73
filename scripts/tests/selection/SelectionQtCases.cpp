#include <QObject>
#include <QtTest>

// A QtTest function, listed after the build as its own case.
class SelectionQt : public QObject {
    Q_OBJECT

private slots:
    void listed() { QVERIFY(true); }
};

QTEST_GUILESS_MAIN(SelectionQt)
#include "SelectionQtCases.moc"
