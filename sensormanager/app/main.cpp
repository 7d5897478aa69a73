/*
 * Hands the arguments on and returns the run's result as exit code.
 */
#include "app/SensorManagerMain.h"

int main(int argc, char** argv) { return RunSensorManager(argc, argv); }
