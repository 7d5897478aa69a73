/*
 * Converts Celsius numbers and texts into the unit a provider callback reports, and keeps that
 * unit's display text. Each number conversion asks the provider afresh, while the text is cached
 * and refreshed by onTemperatureConfigUpdated(). That slot therefore has to run after the
 * provider's answer changes, or new numbers appear beside the old unit.
 */
#include "frontend/calibration/settings/TemperatureController.h"

#include <cmath>
#include <utility>

TemperatureController::TemperatureController(QObject* parent, std::function<int()> provider)
    : QObject(parent),
      unitTexts{{kCelsius, QStringLiteral("°C")}, {kFahrenheit, QStringLiteral("°F")}},
      unitProvider(std::move(provider)) {
    onTemperatureConfigUpdated();
}

void TemperatureController::setTemperatureUnit(const QString& text) {
    if (text == unit) return;
    unit = text;
    emit temperatureUnitChanged();
}

double TemperatureController::temperatureValue(double celsius) const {
    // Every code other than Fahrenheit returns the Celsius value unchanged; in Fahrenheit 25 gives
    // 25 * 1.8 + 32 = 77.
    return unitProvider() == kFahrenheit ? std::fma(celsius, 1.8, 32.0) : celsius;
}

QString TemperatureController::temperatureText(double celsius, int decimals) const {
    return QString::number(temperatureValue(celsius), 'f', decimals) + ' ' + unit;
}

QString TemperatureController::celsiusTextIn(const TemperatureController* temperature, const QString& celsius) {
    bool isNumber = false;
    const double value = celsius.toDouble(&isNumber);
    if (!isNumber) return celsius;
    const int point = celsius.indexOf(QLatin1Char('.'));
    // Counts the characters after the point: "20.5" has size 4 and its point at 2, so one decimal,
    // and "25" has none.
    const int decimals = point < 0 ? 0 : int(celsius.size()) - point - 1;
    return QString::number(temperature ? temperature->temperatureValue(value) : value, 'f', decimals);
}

QString TemperatureController::unitTextOf(const TemperatureController* temperature) {
    return temperature && !temperature->temperatureUnit().isEmpty() ? temperature->temperatureUnit()
                                                                    : QStringLiteral("°C");
}

QString TemperatureController::celsiusTextWithUnit(const QString& celsius) const {
    return celsius.isEmpty() ? QString() : celsiusTextIn(this, celsius) + ' ' + unitTextOf(this);
}

void TemperatureController::onTemperatureConfigUpdated() {
    // A code without an entry empties the text, which unitTextOf() then shows as "°C".
    const auto text = unitTexts.find(unitProvider());
    setTemperatureUnit(text == unitTexts.end() ? QString() : text->second);
}
