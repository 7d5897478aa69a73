# Private PostgreSQL 15 cluster in a temporary directory, for tests and the development stack.
# Source this file, then call pg_cluster_start and register pg_cluster_stop on exit.
# Exports the variables the development database configuration reads. The test and benchmark
# clusters trade durability for speed; `pg_cluster_start durable` keeps PostgreSQL's durable
# defaults (fsync, synchronous commit, full page writes), so what it acknowledged survives a crash.

PG_BIN=${PG_BIN:-/usr/lib/postgresql/15/bin}
PG_PORT=${PG_PORT:-5443}
PG_HOST=127.0.0.1
PG_ROLE=dbuser
PG_DIR=""
PG_DIR_TEMPLATE=${PG_DIR_TEMPLATE:-/tmp/korvane-pg.XXXXXX}  # the cluster's folder (scripts/run.sh has its own prefix)
PG_STARTED=0

pg_as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

pg_cluster_start() {
  local settings="-c fsync=off -c synchronous_commit=off -c full_page_writes=off"
  [ "${1:-}" != durable ] || settings=""
  if "$PG_BIN/pg_isready" -q -h "$PG_HOST" -p "$PG_PORT" >/dev/null 2>&1; then
    echo "pgcluster: port $PG_PORT on $PG_HOST is already served by a PostgreSQL server this script did not start; stop it first" >&2
    return 1
  fi
  PG_DIR=$(mktemp -d "$PG_DIR_TEMPLATE")
  chmod 0700 "$PG_DIR"
  if [ "$(id -u)" -eq 0 ]; then chown postgres:postgres "$PG_DIR"; fi
  local password
  password=${KORVANE_DOCKER_DB_PASSWORD:-$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')}
  local pwfile="$PG_DIR/pw"
  pg_as_owner sh -c 'umask 077; cat > "$1"' sh "$pwfile" <<<"$password"
  pg_as_owner "$PG_BIN/initdb" -D "$PG_DIR/data" -U postgres --auth-local=trust --auth-host=scram-sha-256 \
      --pwfile="$pwfile" -E UTF8 --locale=C.UTF-8 >"$PG_DIR/initdb.log" 2>&1 \
    || { cat "$PG_DIR/initdb.log" >&2; return 1; }
  pg_as_owner "$PG_BIN/pg_ctl" -D "$PG_DIR/data" -l "$PG_DIR/server.log" -w -t 60 \
      -o "-h $PG_HOST -p $PG_PORT -k $PG_DIR $settings -c max_connections=400" start >/dev/null \
    || { cat "$PG_DIR/server.log" >&2; return 1; }
  PG_STARTED=1
  pg_as_owner "$PG_BIN/psql" -q -h "$PG_DIR" -p "$PG_PORT" -U postgres -d postgres -v ON_ERROR_STOP=1 \
      -v pw="$password" >/dev/null <<'SQL'
CREATE ROLE dbuser LOGIN CREATEDB PASSWORD :'pw';
SQL
  export KORVANE_DOCKER_DB_PASSWORD="$password"
  export KORVANE_PG_HOST="$PG_HOST" KORVANE_PG_PORT="$PG_PORT" KORVANE_PG_SOCKET_DIR="$PG_DIR"
  export PGPASSWORD="$password"
  echo "pgcluster: PostgreSQL 15 on $PG_HOST:$PG_PORT (role $PG_ROLE), data in $PG_DIR"
}

pg_cluster_stop() {
  if [ "$PG_STARTED" -eq 1 ]; then
    pg_as_owner "$PG_BIN/pg_ctl" -D "$PG_DIR/data" -m fast -w stop >/dev/null 2>&1 || true
    PG_STARTED=0
  fi
  if [ -n "$PG_DIR" ] && [ -d "$PG_DIR" ]; then rm -rf "$PG_DIR"; fi
  PG_DIR=""
}
