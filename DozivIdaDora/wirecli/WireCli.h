#pragma once

namespace korvane::wirecli {

// The whole run of korvane-wirecli; returns the exit status.
int runWireCli(int argc, char** argv);

}  // namespace korvane::wirecli
