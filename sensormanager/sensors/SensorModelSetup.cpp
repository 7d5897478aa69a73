/*
 * Installs the port facade and both needs objects; call it before the first
 * GetSensorManagerInstance, which builds from them.
 */
#include "sensors/SensorModelSetup.h"

#include "VEX_Comm/StorePortFacade.h"
#include "sensors/SensorManagerNeeds.h"

void InstallSensorModel() {
    sensorstore::setSensorPortFacade(std::make_shared<StorePortFacade>());
    SetWiredNeeds(GetWiredSensorManagerNeeds());
    SetWirelessNeeds(GetWirelessSensorManagerNeeds());
}
