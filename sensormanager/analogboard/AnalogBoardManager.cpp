#include "analogboard/AnalogBoardManager.h"

#include "VEX_HttpServer/TpnLogger.h"

#include <atomic>

namespace {
std::atomic<AnalogBoardManager*> board{nullptr};
}

int AnalogBoardManager::Init(const std::string& device) {
    TpnLogger::getInstance().error("AnalogBoardManager: no analog board client in this build for " + device);
    return -1;
}

void SetAnalogBoard(AnalogBoardManager* manager) { board = manager; }
AnalogBoardManager* GetAnalogBoard() { return board; }
