#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <map>

// The instrument's temperature unit: turns Celsius values into the configured unit and gives the
// unit's display text.
class TemperatureController : public QObject {
    Q_OBJECT
    Q_PROPERTY(
        QString temperatureUnit READ temperatureUnit WRITE setTemperatureUnit NOTIFY temperatureUnitChanged FINAL)

public:
    // Unit codes of the provider: 1 Celsius, 2 Fahrenheit, anything else unrecognised.
    static constexpr int kCelsius = 1;
    static constexpr int kFahrenheit = 2;

    TemperatureController(QObject* parent, std::function<int()> unitProvider);

    // The provider's code of the instrument settings' unit (0 unknown, 1 Celsius, 2 Fahrenheit):
    // the two known units keep their number, anything else is 0.
    static int unitCodeOf(int settingsUnit) {
        return settingsUnit == kCelsius || settingsUnit == kFahrenheit ? settingsUnit : 0;
    }

    QString temperatureUnit() const { return unit; }
    void setTemperatureUnit(const QString& text);

    Q_INVOKABLE double temperatureValue(double temperatureInCelcius) const;
    // A Celsius value in the instrument's unit with that unit, e.g. "25 °C" or "77 °F".
    Q_INVOKABLE QString temperatureText(double temperatureInCelcius, int decimals = 0) const;

public slots:
    void onTemperatureConfigUpdated();

signals:
    void temperatureUnitChanged();

private:
    std::map<int, QString> unitTexts;
    std::function<int()> unitProvider;
    QString unit;
};
