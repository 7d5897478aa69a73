#include "analogboard/AnalogBoardManager.h"

#include "VEX_HttpServer/TpnLogger.h"

// The sensor object of the board comes with the sensor model.
ISensor* AnalogBoardManager::CreateSensor() {
    TpnLogger::getInstance().error("AnalogBoardManager: no analog-board sensor in this build");
    return nullptr;
}
