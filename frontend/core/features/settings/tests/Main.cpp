/*
 * Points HOME at a temporary directory and installs the English catalogue before the first test,
 * then supplies main.
 */
#include "DeviceSettingsTests.h"

#include <QtTest>

void DeviceSettingsTests::initTestCase() {
    QVERIFY(home.isValid());
    qputenv("HOME", home.path().toUtf8());
    qunsetenv("BGSQHKFI_AXXV_UDFBD_BLBJ_YEHBERU");
    QVERIFY(english.load(QStringLiteral(KORVANE_ENGLISH_CATALOGUE)));
    QCoreApplication::installTranslator(&english);
}

QTEST_MAIN(DeviceSettingsTests)
