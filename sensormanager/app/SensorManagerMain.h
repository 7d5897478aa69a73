#pragma once

// The whole run of korvane-probelinkd: options, start-up, wait for termination, stop.
int RunSensorManager(int argc, const char* const* argv);
