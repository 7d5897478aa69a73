#!/bin/sh
# Stand-in for the script that selects the active system: records the call.
. "$(dirname "$0")/standin-lib.sh"
record kvn_sys_set_activce_system.sh "$@"
chosen_answer kvn_sys_set_activce_system.sh
exit 0
