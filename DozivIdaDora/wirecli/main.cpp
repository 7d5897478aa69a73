#include "WireCli.h"

int main(int argc, char** argv) { return korvane::wirecli::runWireCli(argc, argv); }
