#pragma once

// Gives the process-wide sensor manager its wired and wireless sides at start-up, after the
// sensor store reaches the sensor states.
void InstallSensorModel();
