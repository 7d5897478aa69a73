#pragma once

#include <string>

// The analog measuring board behind its own serial line. This build has no board client:
// Init reports that the board cannot be set up.
class AnalogBoardManager {
public:
    int Init(const std::string& device);
};

void SetAnalogBoard(AnalogBoardManager* board);
AnalogBoardManager* GetAnalogBoard();
