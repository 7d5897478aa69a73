#!/bin/sh
# Stand-in for the database initialisation script: leaves a freshly initialised database.
# The development database ${KORVANE_DB_NAME:-db_base_unit} on ${KORVANE_PG_HOST:-127.0.0.1}
# port $KORVANE_PG_PORT (user dbuser, password KORVANE_DOCKER_DB_PASSWORD) is dropped, so that
# the backend creates and migrates it anew at its next start; without KORVANE_PG_PORT no server
# is touched. Then <root>/media/data/prod_flags/.korvane-db-initialized marks the database
# initialised. A chosen answer (kvn_sys_db_init.sh.exit, .stderr, .hang) comes first.
. "$(dirname "$0")/standin-lib.sh"
record kvn_sys_db_init.sh "$@"
chosen_answer kvn_sys_db_init.sh
fail() { echo "kvn_sys_db_init.sh: $*" >&2; exit 1; }
if [ -n "${KORVANE_PG_PORT:-}" ]; then
    PGPASSWORD=${KORVANE_DOCKER_DB_PASSWORD:-}
    export PGPASSWORD
    dropdb --if-exists --force -h "${KORVANE_PG_HOST:-127.0.0.1}" -p "$KORVANE_PG_PORT" -U dbuser \
        -- "${KORVANE_DB_NAME:-db_base_unit}" || fail "cannot drop the database"
fi
flags="${KORVANE_ROOT:-}/media/data/prod_flags"
mkdir -p "$flags" && : > "$flags/.korvane-db-initialized" || fail "cannot write the initialised flag"
exit 0
