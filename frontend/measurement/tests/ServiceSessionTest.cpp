// The service session texts: the session file's user and password, trimming, and the two
// service addresses.
#include "frontend/measurement/ServiceSession.h"

#include <QtTest>

using namespace korvane::frontend;

class ServiceSessionTest : public QObject {
    Q_OBJECT

private slots:
    void parsesTheSessionFile_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("present");
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<QByteArray>("password");
        QTest::newRow("plain") << QByteArray("user=tech\npassword=pw\n") << true << QByteArray("tech") << QByteArray("pw");
        QTest::newRow("blanks around") << QByteArray(" user \t=  tech \npassword =\tpw ") << true << QByteArray("tech")
                                       << QByteArray("pw");
        QTest::newRow("CR LF") << QByteArray("user=tech\r\npassword=pw\r\n") << true << QByteArray("tech") << QByteArray("pw");
        QTest::newRow("value with equals") << QByteArray("user=tech\npassword=a=b=c") << true << QByteArray("tech")
                                           << QByteArray("a=b=c");
        QTest::newRow("second user wins") << QByteArray("user=a\nuser=b\npassword=x") << true << QByteArray("b")
                                          << QByteArray("x");
        QTest::newRow("other keys ignored") << QByteArray("users=x\nhost=h\nuser=u\nnoise\npassword=p") << true
                                            << QByteArray("u") << QByteArray("p");
        QTest::newRow("only a user") << QByteArray("user=tech\n") << false << QByteArray() << QByteArray();
        QTest::newRow("blank password") << QByteArray("user=tech\npassword= \t\r\n") << false << QByteArray()
                                        << QByteArray();
        QTest::newRow("empty") << QByteArray() << false << QByteArray() << QByteArray();
    }
    void parsesTheSessionFile() {
        QFETCH(QByteArray, content);
        QFETCH(bool, present);
        const auto credentials = parseServiceSession(std::string_view(content.constData(), content.size()));
        QCOMPARE(credentials.has_value(), present);
        if (!present) return;
        QTEST(QByteArray::fromStdString(credentials->user), "user");
        QTEST(QByteArray::fromStdString(credentials->password), "password");
    }

    void trimsSpacesTabsAndCarriageReturns() {
        QCOMPARE(trimSessionValue(" \t\r "), std::string());
        QCOMPARE(trimSessionValue("\t a b \r"), std::string("a b"));
        QCOMPARE(trimSessionValue("x"), std::string("x"));
    }

    void buildsServiceAddresses() {
        QCOMPARE(serviceUrlFromHostName("bench-7"), std::string("https://bench-7.local/service/"));
        QCOMPARE(serviceUrlFromAddress("192.168.1.20"), std::string("https://192.168.1.20/service/"));
        QCOMPARE(serviceUrlFromAddress("not an address"), std::string("https://not an address/service/"));
    }
};

QTEST_GUILESS_MAIN(ServiceSessionTest)
#include "ServiceSessionTest.moc"
