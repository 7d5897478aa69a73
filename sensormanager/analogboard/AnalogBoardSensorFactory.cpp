#include "analogboard/AnalogBoardManager.h"
#include "analogboard/AnalogSensor.h"

ISensor* AnalogBoardManager::CreateSensor() { return new AnalogSensor(*this); }
