#pragma once

// Connects the sensor model to the port layer at start-up: the sensor store reaches the
// sensor states, and the process-wide sensor manager gets its wired and wireless sides.
void InstallSensorModel();
