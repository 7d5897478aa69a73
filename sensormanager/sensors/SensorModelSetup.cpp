#include "sensors/SensorModelSetup.h"

#include "sensors/SensorManagerNeeds.h"

void InstallSensorModel() {
    auto needs = std::make_shared<SensorNeeds>();
    SetWiredNeeds(std::make_shared<WiredSensorManagerNeeds>(needs));
    SetWirelessNeeds(std::make_shared<WirelessSensorManagerNeeds>(needs));
}
