#pragma once

// The calculation default of the instrument: the temperature used when a sensor gives none,
// kept in data directory / "calculation" / "calculation_defaults.json".

#include <mutex>
#include <string>

class ICalculation {
public:
    virtual ~ICalculation() = default;
    virtual double getTemperatureInCelsius() = 0;
    virtual bool setTemperatureInCelsius(double temperature) = 0;
    virtual bool hasDefaultValues() = 0;
};

// Threads: HTTP handlers read and set it. Locks: mutex guards the value and its file.
class CalculationDefault : public ICalculation {
public:
    // The process-wide instance over the sensor manager's data directory.
    static ICalculation& getInstance();

    // An instance over a data directory; loads its file.
    explicit CalculationDefault(std::string dataDirectory);

    double getTemperatureInCelsius() override;
    bool setTemperatureInCelsius(double temperature) override;
    bool hasDefaultValues() override;

private:
    void load();
    void save();

    std::mutex mutex;
    double temperatureInCelsius = 25.0;
    bool available = false;
    bool stored = false;  // the file holds the held value
    const std::string dataDirectory;
};
