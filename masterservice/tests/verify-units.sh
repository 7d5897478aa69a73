#!/bin/sh
# Checks unit files with systemd-analyze verify where it is installed. Programs that are only
# installed on the instrument are not looked for.
command -v systemd-analyze > /dev/null || { echo "systemd-analyze not installed; nothing checked"; exit 0; }
status=0
for unit in "$@"; do
    problems=$(systemd-analyze verify --man=no "$unit" 2>&1 | grep -v -e "is not executable: No such file or directory")
    if [ -n "$problems" ]; then
        echo "$unit:"
        echo "$problems"
        status=1
    fi
done
exit $status
