#pragma once

#include <QString>
#include <QStringList>

// The settings screens' vocabulary against the sensor's: decimal places, pH slope and zero
// point and the measurement-mode texts of the measuring-range table.
// Pure; every text comparison is exact.
namespace korvane::frontend::sensors::conversions {

// 1 "0.1", 3 "0.001", anything else "0.01"; and back, anything else 2.
QString decimalPointToFloatString(int decimalPoint);
int floatStringToDecimalPoint(const QString& floatString);

// The slope as percent of -59.16 mV/pH with one decimal; "0.0" for a text without a number.
QString slopeToPercent(const QString& slope);
// The pH of 0 mV with six decimals; the empty text when either text holds no number.
QString zeroPointToPh(const QString& zeroPoint, const QString& slope);

// Mode name, short form and selection text of the first mode record that matches; empty when
// none does.
QString modeNameOfShortForm(const QString& shortForm);
QString shortFormOfModeName(const QString& modeName);
QString selectionTextOfModeName(const QString& modeName);
QString modeNameOfSelectionText(const QString& selectionText);

// Each sensor mode replaced by its selection-list text ("Voltage" gives "Voltage(U)"), any
// other text kept.
QStringList sensorModesToSelectionTexts(const QStringList& modes);

// The translated label of the four oxygen mode descriptions; any other text unchanged.
QString translatedModeLabel(const QString& modeDescription);

// A quantity's name ("Conductivity") as the screens label it, in the interface's language
// ("Leitfähigkeit (ϰ)"); any other text unchanged.
QString translatedQuantityName(const QString& name);

// A mode symbol as the screens show it: the abbreviated oxygen words translated, any other unchanged.
QString translatedModeSymbol(const QString& symbol);
// The mode symbol a shown short form stands for: translatedModeSymbol undone, any other text unchanged.
QString modeSymbolOfShownText(const QString& text);

}  // namespace korvane::frontend::sensors::conversions
