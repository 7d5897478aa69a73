/*
 * Hands the command line to runUpdaterSim() and returns its exit status.
 */
#include "UpdaterSim.h"

int main(int argc, char** argv) { return korvane::sim::runUpdaterSim(argc, argv); }
