// The start-up's connections that need no running service.
#include "frontend/app/Wiring.h"
#include "frontend/core/translation/mytrans.h"
#include "frontend/sensors/settings/SensorSettingsController.h"

#include "PrefixTranslator.h"

#include <QtTest>

class WiringTest : public QObject {
    Q_OBJECT

private slots:
    void theLanguageSwitchRefreshesTheSettingsLists() {
        mytrans translation;
        korvane::frontend::sensors::SensorSettingsController settings(nullptr, nullptr, nullptr);
        korvane::frontend::app::wiring::connectLanguageSwitch(translation, settings);
        fixtures::PrefixTranslator german;
        QCoreApplication::installTranslator(&german);
        emit translation.emptystringChanged();
        QCoreApplication::removeTranslator(&german);
        QCOMPARE(settings.notConnectedString(), QString("de:T_not_connected_"));
        QCOMPARE(settings.salinityAdjustStateModelLyr()->selectedValue().toMap().value("value").toString(),
                 QString("de:T_off"));
    }
};

QTEST_GUILESS_MAIN(WiringTest)
#include "WiringTest.moc"
