#!/bin/sh
# Stand-in for the host-name script: records the call. With --derive it prints
# "kvn-" + product + "-" + serial in lower case, read from the device-information file
# that KVN_DEVICE_INFO_FILE names; else it takes the name given.
. "$(dirname "$0")/standin-lib.sh"
record kvn_sys_set_hostname.sh "$@"
chosen_answer kvn_sys_set_hostname.sh
value() { sed -n "s/^$1=//p" "${KVN_DEVICE_INFO_FILE:-/dev/null}" | tail -n 1; }
if [ "${1:-}" = --derive ]; then
    product=$(value product_name)
    serial=$(value serial_number)
    [ -n "$product" ] && [ -n "$serial" ] || exit 1
    name=$(printf 'kvn-%s-%s' "$product" "$serial" | tr '[:upper:]' '[:lower:]')
else
    name=${1:-}
fi
[ -n "$name" ] || exit 1
echo "$name" > "$STATE/hostname"
echo "$name"
exit 0
