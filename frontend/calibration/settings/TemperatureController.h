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
    // A stored Celsius text ("25", "20.5") in the unit of `temperature`, keeping its decimals ("77" and
    // "68.9" in Fahrenheit); Celsius without a controller or a known unit; any other text stays as it is.
    static QString celsiusTextIn(const TemperatureController* temperature, const QString& celsius);
    // The unit beside such a text: the controller's, "°C" without a controller or a known unit.
    static QString unitTextOf(const TemperatureController* temperature);
    // Both for a page: "25 °C", "77 °F", "68.9 °F"; empty for an empty text.
    Q_INVOKABLE QString celsiusTextWithUnit(const QString& celsius) const;

public slots:
    void onTemperatureConfigUpdated();

signals:
    void temperatureUnitChanged();

private:
    std::map<int, QString> unitTexts;
    std::function<int()> unitProvider;
    QString unit;
};
