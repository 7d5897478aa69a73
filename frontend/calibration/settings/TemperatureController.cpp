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
    return unitProvider() == kFahrenheit ? std::fma(celsius, 1.8, 32.0) : celsius;
}

QString TemperatureController::temperatureText(double celsius, int decimals) const {
    return QString::number(temperatureValue(celsius), 'f', decimals) + ' ' + unit;
}

void TemperatureController::onTemperatureConfigUpdated() {
    const auto text = unitTexts.find(unitProvider());
    setTemperatureUnit(text == unitTexts.end() ? QString() : text->second);
}
