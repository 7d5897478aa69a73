#include "sensors/SensorModelSetup.h"

#include "VEX_Comm/StorePortFacade.h"
#include "sensors/SensorManagerNeeds.h"

void InstallSensorModel() {
    sensorstore::setSensorPortFacade(std::make_shared<StorePortFacade>());
    auto needs = std::make_shared<SensorNeeds>();
    SetWiredNeeds(std::make_shared<WiredSensorManagerNeeds>(needs));
    SetWirelessNeeds(std::make_shared<WirelessSensorManagerNeeds>(needs));
}
