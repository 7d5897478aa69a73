#!/usr/bin/env bash
# Builds what it runs and starts the instrument stack on this computer: a private PostgreSQL
# cluster, the simulated hardware and the updater stand-in, then korvane-keystoned alone, which
# launches the services as units through the systemctl stand-in, each waited for until it is ready.
# Every service sees the run's root (KORVANE_ROOT, with a USB stick below it) and keeps its logs
# in the run's home directory. The run follows the master service: units it stops and starts
# again are waited for, a unit the stand-in restarts runs on, and a reboot starts the master
# service and its units again. A unit that fails, or ends by itself, ends the run with the last
# lines of its output and a non-zero status; Ctrl-C, SIGTERM or SIGHUP stops everything and ends
# the run with 0, and so does a SIGKILL of run.sh itself (the stack then stops by itself).
# It says the stack is ready once every service it names listens on its port; the ports of the
# outgoing range are reserved for the run where it may set that (as root), so that none of the
# stack's own connections takes one. One run at a time on a machine: a second run.sh waits for
# the first to end, and stops the cluster and takes back the reservations of a run killed outright.
# The ports are set below (port_setting; 0 picks a free one) and by PG_PORT.
# KORVANE_NO_BUILD=1 runs what is built already; --help prints the usage.
set -euo pipefail
# A shell that starts this in the background hands it SIGINT ignored, which bash cannot trap: the
# script starts again with SIGINT at its default, so that an interrupt stops the run as Ctrl-C does.
if (( (0x$(awk '/^SigIgn:/ { print $2 }' /proc/$$/status) >> 1) & 1 )); then
  exec env --default-signal=INT bash "$0" "$@"
fi
{  # read whole before it runs: an edit of this file during a run changes nothing in it
case " $* " in
  *" --help "*|*" -h "*)
    echo "usage: scripts/run.sh   (builds what it runs and starts the stack on simulated hardware; Ctrl-C stops it)"
    echo "KORVANE_NO_BUILD=1 runs what is built already; an X server on DISPLAY: the interface in a window, else offscreen;"
    echo "the ports: KORVANE_PROBELINKD_HTTP_PORT, KORVANE_LEDGERD_GRPC_PORT, KORVANE_SYSGOVD_GRPC_PORT,"
    echo "KORVANE_KEYSTONED_GRPC_PORT, KORVANE_UPDATER_PORT (0 picks a free one) and PG_PORT (5443)."
    exit 0 ;;
esac
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${KORVANE_BUILD_DIR:-$ROOT/build}
READY_TIMEOUT=${KORVANE_RUN_READY_TIMEOUT:-60}  # seconds each service may take to become ready
[ "${KORVANE_NO_BUILD:-0}" = 1 ] || bash "$ROOT/scripts/build.sh" korvane-sim korvane-probelinkd korvane-sysgovd korvane-ledgerd korvane-keystoned \
  korvane-grpc-services korvane-panelui korvane-portald korvane-updater-sim korvane-api-access

# The stack runs in a process group of its own: Ctrl-C reaches only this shell, which hands the
# stop on as SIGTERM, so no service and no command of the run is cut off by the terminal's signal.
STACK=
trap 'STOP=1; [ -z "$STACK" ] || kill -TERM "$STACK" 2>/dev/null || true' INT TERM HUP
set -m
(
STACK_PID=$BASHPID
trap 'echo "run.sh: stopping; nothing of this run had started"; exit 0' INT TERM HUP
run_sh_alive() {  # run_sh_alive: the shell that started the stack still runs (a SIGKILL of it spares the stack)
  local fields
  read -r -a fields < "/proc/$STACK_PID/stat"  # pid, (name), state, parent, ...
  [ "${fields[3]}" = "$$" ]
}
pause() {  # pause SECONDS: sleeps; a run whose run.sh has been killed stops
  sleep "$1"
  run_sh_alive || { echo "run.sh: run.sh was killed; stopping the stack" >&2; exit 1; }
}
RUN_LOCK_FILE=/tmp/korvane-run.mutex
wait_for_other_runs() {  # wait_for_other_runs: one run at a time; its processes hold the lock until the last has ended
  local said=""
  while :; do
    [ -e "$RUN_LOCK_FILE" ] || : > "$RUN_LOCK_FILE"
    exec {RUN_LOCK}<"$RUN_LOCK_FILE"
    if ! flock -n "$RUN_LOCK"; then
      [ -n "$said" ] || echo "run.sh: another run.sh runs on this machine; waiting for it to end"
      said=1
      until flock -n "$RUN_LOCK"; do pause 0.5; done
    fi
    # The run that ended removes the file: the lock counts only on the file the path still names.
    [ "$(stat -L -c %d:%i "/dev/fd/$RUN_LOCK")" = "$(stat -c %d:%i "$RUN_LOCK_FILE" 2>/dev/null)" ] && return
    exec {RUN_LOCK}<&-
  done
}
wait_for_other_runs

# A run killed outright (run.sh and the stack's shell with SIGKILL) could not stop its cluster nor
# take back its port reservations. Holding the lock, this run is the only one: it stops the
# clusters below its own prefix and takes back the reservations a run recorded.
PG_DIR_TEMPLATE=/tmp/korvane-run-pg.XXXXXX
source "$ROOT/scripts/lib/pgcluster.sh"
source "$ROOT/scripts/lib/reserved-ports.sh"
stop_left_clusters() {
  local dir pid port
  for dir in /tmp/korvane-run-pg.*; do
    [ -d "$dir" ] || continue
    pid= port=
    if [ -f "$dir/data/postmaster.pid" ]; then
      pid=$(sed -n 1p "$dir/data/postmaster.pid") port=$(sed -n 4p "$dir/data/postmaster.pid")
    fi
    if [ -n "$pid" ] && [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = postgres ]; then
      if pg_as_owner "$PG_BIN/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1; then
        echo "run.sh: stopped the PostgreSQL server on port $port that a run killed outright left (data in $dir)"
      else
        echo "run.sh: could not stop the PostgreSQL server on port $port that a run killed outright left (data in $dir)" >&2
        continue
      fi
    fi
    rm -rf "$dir" 2>/dev/null || true
  done
}
stop_left_clusters
release_left_ports

free_port() {  # free_port: a TCP port nothing listens on
  local port
  while :; do
    port=$((20000 + RANDOM % 12000))
    [ -n "$(ss -Hltn "sport = :$port" 2>/dev/null)" ] || { echo "$port"; return; }
  done
}
port_setting() {  # port_setting VARIABLE DEFAULT: exports VARIABLE (0 picks a free port) for every service
  local value=${!1:-$2}
  [ "$value" != 0 ] || value=$(free_port)
  export "$1=$value"
}
port_setting KORVANE_PROBELINKD_HTTP_PORT 8000
port_setting KORVANE_LEDGERD_GRPC_PORT 50051
port_setting KORVANE_SYSGOVD_GRPC_PORT 50061
port_setting KORVANE_KEYSTONED_GRPC_PORT 50060
port_setting KORVANE_UPDATER_PORT 8080
[ "${PG_PORT:-}" != 0 ] || PG_PORT=$(free_port)
HTTP_PORT=$KORVANE_PROBELINKD_HTTP_PORT
GRPC_PORT=$KORVANE_LEDGERD_GRPC_PORT
GATEWAY_PORT=55000  # the gateway's built-in configuration; the run gives it no other
# A port another program listens on ends the run before anything starts, naming the holder and
# the setting that moves the port (a unit would otherwise fail on it, or talk to that program).
taken_ports() {  # taken_ports PORT:SETTING...: says which ports something listens on; fails if any
  local entry port setting holders taken=0
  for entry in "$@"; do
    port=${entry%%:*} setting=${entry#*:}
    holders=$(ss -Hltnp "sport = :$port" 2>/dev/null)
    [ -n "$holders" ] || continue
    taken=1
    echo "run.sh: port $port is taken by another program:" >&2
    awk '{ print "  " $4 (NF > 5 ? " " $6 : "") }' <<<"$holders" >&2
    if [ "$setting" = - ]; then
      echo "run.sh: it is the gateway's built-in port and cannot be moved; stop that program first" >&2
    else
      echo "run.sh: stop that program, or set $setting to another port (0 picks a free one)" >&2
    fi
  done
  return "$taken"
}
taken_ports "$HTTP_PORT:KORVANE_PROBELINKD_HTTP_PORT" "$GRPC_PORT:KORVANE_LEDGERD_GRPC_PORT" \
  "$KORVANE_SYSGOVD_GRPC_PORT:KORVANE_SYSGOVD_GRPC_PORT" "$KORVANE_KEYSTONED_GRPC_PORT:KORVANE_KEYSTONED_GRPC_PORT" \
  "$KORVANE_UPDATER_PORT:KORVANE_UPDATER_PORT" "$GATEWAY_PORT:-" "$PG_PORT:PG_PORT" || exit 1
# The units that serve a port, each with its port: the run is ready once each listens on it.
UNIT_PORTS=("korvane-probelinkd:$HTTP_PORT" "korvane-sysgovd:$KORVANE_SYSGOVD_GRPC_PORT" "korvane-ledgerd:$GRPC_PORT"
  "korvane-portald:$GATEWAY_PORT")

RUN_DIR=$(mktemp -d /tmp/korvane-run.XXXXXX)
# The services' single-instance and ready lock files, removed at the stop where nobody holds them:
# each is removed while run.sh holds its lock, and a service that opened it meanwhile opens it again.
LOCKED_SERVICES=(korvane-keystoned korvane-probelinkd korvane-sysgovd korvane-ledgerd korvane-panelui korvane-portald)
remove_lock_files() {  # a service still ending holds its lock a moment longer: waited for, 3 s in all
  local name file deadline=$((SECONDS + 3))
  for name in "${LOCKED_SERVICES[@]}"; do
    for file in "/tmp/$name-launch.mutex" "/tmp/$name-ready.mutex"; do
      [ -f "$file" ] && [ -O "$file" ] || continue
      until flock -n "$file" rm -f "$file" 2>/dev/null; do
        ((SECONDS < deadline)) || break
        sleep 0.1
      done
    done
  done
  rm -f "$RUN_LOCK_FILE"  # this run holds it; one waiting for it opens it again
}
# What ss prints for a listening socket ("[::ffff:127.0.0.1]:50051", "0.0.0.0:9090") as a client
# types it.
typed_address() {
  local address=${1%:*} port=${1##*:}
  case $address in
    127.*|'[::1]'|'[::ffff:127.'*) echo "localhost:$port" ;;
    0.0.0.0|'*'|'[::]'|'[::ffff:0.0.0.0]') echo "localhost:$port (every interface)" ;;
    '[::ffff:'*) address=${address#'[::ffff:'}; echo "${address%]}:$port" ;;
    *) echo "$1" ;;
  esac
}
NAMES=()
PIDS=()
stop_all() {  # the run ends with the status that ended it, whatever the clean-up meets
  local status=$?
  set +e
  trap '' INT TERM PIPE  # a reader that has gone (run.sh killed with its terminal) stops nothing
  echo "run.sh: stopping"
  # CONT after TERM: a stopped process (SIGSTOP) acts on the TERM only once it runs again.
  for ((i=${#PIDS[@]}-1; i>=0; i--)); do kill -TERM "${PIDS[$i]}" 2>/dev/null; kill -CONT "${PIDS[$i]}" 2>/dev/null; done
  for pid in "${PIDS[@]}"; do wait "$pid" 2>/dev/null; done
  pg_cluster_stop
  release_ports
  remove_lock_files
  rm -rf "$RUN_DIR" || echo "run.sh: could not remove $RUN_DIR" >&2
  exit "$status"
}
trap stop_all EXIT
trap 'exit 0' INT TERM
trap - HUP  # SIGHUP at its default again once the run has begun
reserve_ports "$HTTP_PORT" "$GRPC_PORT" "$KORVANE_SYSGOVD_GRPC_PORT" "$KORVANE_KEYSTONED_GRPC_PORT" \
  "$KORVANE_UPDATER_PORT" "$GATEWAY_PORT" "$PG_PORT"

start() {  # start NAME COMMAND...: runs a service in the background, its console output in RUN_DIR
  local name=$1; shift
  # SIGTERM reaches it when the stack's shell ends, however it ends. Its output file is there (and
  # empty) before it starts.
  : > "$RUN_DIR/$name.out"
  setpriv --pdeathsig TERM "$@" >>"$RUN_DIR/$name.out" 2>&1 &
  local i
  for i in "${!NAMES[@]}"; do  # started again: takes its old place
    if [ "${NAMES[$i]}" = "$name" ]; then PIDS[$i]=$!; LAST_PID=$!; echo "run.sh: started $name again (pid $!)"; return; fi
  done
  NAMES+=("$name")
  PIDS+=($!)
  LAST_PID=$!
  echo "run.sh: started $name (pid $!), console output in $RUN_DIR/$name.out"
}

exited() {  # exited NAME STATUS: reports a service that has ended and ends the run
  echo "run.sh: $1 exited with status $2; its last output:" >&2
  tail -n 30 "$RUN_DIR/$1.out" >&2
  exit 1
}

wait_ready() {  # wait_ready NAME CHECK...: waits until CHECK succeeds while the service (started last) runs
  local name=$1 pid=$LAST_PID; shift
  local deadline=$((SECONDS + READY_TIMEOUT))
  until "$@"; do
    if ! kill -0 "$pid" 2>/dev/null; then
      local status=0
      wait "$pid" || status=$?
      exited "$name" "$status"
    fi
    if ((SECONDS >= deadline)); then
      echo "run.sh: $name was not ready within $READY_TIMEOUT s; its last output:" >&2
      tail -n 30 "$RUN_DIR/$name.out" >&2
      exit 1
    fi
    pause 0.1
  done
}

run_version() {  # run_version: the tree's newest tag, else its commit, else the project's version
  local git=(git -c "safe.directory=$ROOT" -C "$ROOT")  # also under sudo, in a tree another user owns
  "${git[@]}" describe --tags --abbrev=0 2>/dev/null || "${git[@]}" describe --tags --always 2>/dev/null \
    || sed -n 's/^project(korvane .*VERSION \([0-9.]*\)).*/\1/p' "$ROOT/CMakeLists.txt"
}
seed_platform_root() {  # seed_platform_root DIR: the files of the instrument's platform the services read
  local root=$1
  mkdir -p "$root/etc/korvane-release" "$root/etc/systemd" "$root/lib/systemd/network" "$root/lib/systemd/system" "$root/etc/xdg/weston" \
    "$root/sys/class/backlight/backlight" "$STICKS/USBSTICK" "$root/mnt/emmc_config/crypt" "$root/usr/share" \
    "$root/usr/share/korvane/update"
  [ ! -d /usr/share/common-licenses ] || ln -s /usr/share/common-licenses "$root/usr/share/common-licenses"
  # The image's release file, which device information and the update list read its version from.
  printf 'IMAGE_NAME="korvane-tessaro-image"\nIMAGE_VERSION="%s"\n' "$(run_version)" > "$root/etc/korvane-release/korvane_release_image"
  printf '[Match]\nName=eth0\n\n[Network]\nDHCP=ipv4\n' > "$root/lib/systemd/network/10-eth0.network"
  printf '[core]\nidle-time=0\n\n[keyboard]\nkeymap_layout=de\n' > "$root/etc/xdg/weston/weston.ini"
  printf '80' > "$root/sys/class/backlight/backlight/brightness"
  printf '0' > "$root/sys/class/backlight/backlight/bl_power"
}

# The backend's configuration takes the private cluster's port (KORVANE_PG_PORT, exported by
# pg_cluster_start) unless it is told to use the VM test database. The run's cluster keeps what it
# acknowledged, as the instrument's does.
if [ -n "${KORVANE_VM_TEST_DB+set}" ] && [ "$PG_PORT" != 5444 ]; then
  echo "run.sh: the private cluster would listen on port $PG_PORT, but korvane-ledgerd's configuration uses" \
       "port 5444 because KORVANE_VM_TEST_DB is set; unset it to run the backend against the private cluster" >&2
  exit 1
fi
pg_cluster_start durable {RUN_LOCK}<&-  # the server outlives no run's lock

# The run's root and home: fixed paths of the instrument (the USB sticks below
# media/<login name>) and every service's logs and settings.
RUN_ROOT=$RUN_DIR/root
RUN_HOME=$RUN_DIR/home
STICKS=$RUN_ROOT/media/${SUDO_USER:-${USER:-${LOGNAME:-$(id -un)}}}
mkdir -p "$RUN_HOME"
export KORVANE_ROOT=$RUN_ROOT
# Qt's runtime directory (without one it makes /tmp/runtime-<user>), removed with the run.
export XDG_RUNTIME_DIR=$RUN_DIR/runtime
mkdir -m 0700 -p "$XDG_RUNTIME_DIR"

# Simulated hardware: adapter A with a pH and a conductivity sensor, adapter B with an oxygen and a
# turbidity sensor.
export KORVANE_SIM_CONTROL="$RUN_DIR/sim.control"
mkdir -p "$RUN_DIR/sim" "$RUN_DIR/logs"
start korvane-sim "$BUILD/simulator/korvane-sim" --link-dir "$RUN_DIR/sim" \
  --slot A1=cond --slot A2=ph --slot B1=oxygen --slot B2=turbidity --analog-board
wait_ready korvane-sim grep -qs '^ready' "$RUN_DIR/korvane-sim.out"

# The platform's software updater, with a signing key pair made for this run; the interface reads
# the public half below the run's root.
mkdir -m 700 "$RUN_DIR/keys"
openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out "$RUN_DIR/keys/update-signing.pem" 2>/dev/null
seed_platform_root "$RUN_ROOT"
openssl pkey -in "$RUN_DIR/keys/update-signing.pem" -pubout -out "$RUN_ROOT/usr/share/korvane/update/update-signing-key.pem"
mkdir -p "$RUN_DIR/updater"
start korvane-updater-sim "$BUILD/simulator/platform/updater/korvane-updater-sim" --listen "127.0.0.1:$KORVANE_UPDATER_PORT" \
  --store "$RUN_DIR/updater" --record "$RUN_DIR/updater/requests.jsonl"
wait_ready korvane-updater-sim grep -qs '^korvane-updater-sim listening' "$RUN_DIR/korvane-updater-sim.out"

# The master service alone starts the instrument's services, as system units through the
# systemctl stand-in, from a unit directory made here with the build tree's paths.
PLATFORM_BIN="$BUILD/simulator/platform/bin"
UNITS="$RUN_DIR/units"
UNIT_STATE="$RUN_DIR/platform"
mkdir -p "$UNITS" "$UNIT_STATE"
PANELUI_DIR="$BUILD/frontend/app"
# A window where an X server answers on DISPLAY (a stale DISPLAY of an ended ssh session names none).
PANELUI_PLATFORM=offscreen
if [ -z "${DISPLAY:-}" ]; then
  echo "run.sh: DISPLAY is not set; the interface runs offscreen"
elif timeout 5 xdotool getdisplaygeometry >/dev/null 2>&1; then
  PANELUI_PLATFORM=xcb
  echo "run.sh: the interface shows in a window on DISPLAY=$DISPLAY"
else
  echo "run.sh: no X server answers on DISPLAY=$DISPLAY; the interface runs offscreen"
fi
dev_unit() {  # dev_unit NAME UNIT_FILE EXEC_START [LINE...]: the unit with ExecStart replaced and lines added
  local name=$1 file=$2 exec=$3; shift 3
  { grep -v -e '^ExecStart=' -e '^User=' -e '^LoadCredential=' "$file"; echo "ExecStart=$exec"; printf '%s\n' "$@"; } \
    > "$UNITS/$name.service"
}
dev_unit korvane-db-init "$ROOT/scripts/units/korvane-db-init.service" "$ROOT/scripts/units/korvane-wait-for-database"
dev_unit korvane-probelinkd "$ROOT/sensormanager/korvane-probelinkd.service" "$BUILD/sensormanager/korvane-probelinkd \
--uartA $RUN_DIR/sim/uartA --uartB $RUN_DIR/sim/uartB -a $RUN_DIR/sim/analog --logdir $RUN_DIR/logs"
dev_unit korvane-sysgovd "$ROOT/system/korvane-sysgovd.service" "$BUILD/system/korvane-sysgovd" \
  "Environment=KORVANE_PLATFORM_STATE=$RUN_ROOT/var/lib/korvane-platform"
dev_unit korvane-ledgerd "$ROOT/backend/korvane-ledgerd.service" "$BUILD/backend/korvane-ledgerd"
dev_unit korvane-panelui "$PANELUI_DIR/korvane-panelui.service" "$PANELUI_DIR/korvane-panelui" \
  "Environment=QT_QPA_PLATFORM=$PANELUI_PLATFORM QT_QUICK_BACKEND=software"
# The REST gateway with a key pair made for this run, handed over as its credentials.
openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:3072 -out "$RUN_DIR/keys/jwt_priv" 2>/dev/null
openssl pkey -in "$RUN_DIR/keys/jwt_priv" -pubout -out "$RUN_DIR/keys/jwt_pub"
dev_unit korvane-portald "$ROOT/gateway/korvane-portald.service" "$BUILD/gateway/korvane-portald" \
  "LoadCredential=jwt_priv:$RUN_DIR/keys/jwt_priv" "LoadCredential=jwt_pub:$RUN_DIR/keys/jwt_pub"

unit_state() { cat "$UNIT_STATE/units/$1.state" 2>/dev/null || true; }  # "" before its first start
UNIT_NAMES=(korvane-db-init korvane-probelinkd korvane-sysgovd korvane-ledgerd korvane-panelui korvane-portald)
unit_ended() {  # unit_ended: reports a launched unit that has failed or ended by itself and ends the run
  local unit state
  for unit in "${UNIT_NAMES[@]}"; do
    state=$(unit_state "$unit")
    case $state in failed|inactive) ;; *) continue ;; esac
    # Stopped by the master service (no exit status kept): it starts the unit again.
    [ -f "$UNIT_STATE/units/$unit.state.exit" ] || continue
    # A oneshot unit that ended with 0 has done its work.
    if [ "$(cat "$UNIT_STATE/units/$unit.state.exit" 2>/dev/null)" = 0 ] && grep -qx 'Type=oneshot' "$UNITS/$unit.service"; then
      continue
    fi
    echo "run.sh: $unit exited with status $(cat "$UNIT_STATE/units/$unit.state.exit" 2>/dev/null || echo unknown);" \
         "its last output:" >&2
    tail -n 30 "$UNIT_STATE/units/$unit.log" >&2
    port_holders "$unit"
    exit 1
  done
}
port_of() {  # port_of UNIT: the port the unit serves ("" when none)
  local entry
  for entry in "${UNIT_PORTS[@]}"; do [ "${entry%:*}" != "$1" ] || echo "${entry#*:}"; done
}
port_holders() {  # port_holders UNIT: names the sockets that hold the unit's port, when others do
  local port holders
  port=$(port_of "$1")
  [ -n "$port" ] || return 0
  holders=$(ss -Htanp "sport = :$port" 2>/dev/null)
  [ -n "$holders" ] || return 0
  printf 'run.sh: port %s is held by:\n%s\n' "$port" "$holders" >&2
  # A unit that could not listen while only ended connections hold its port: that passes.
  awk '$1 != "TIME-WAIT" { exit 1 }' <<<"$holders" || return 0
  grep -q 'already in use' < <(tail -n 30 "$UNIT_STATE/units/$1.log" 2>/dev/null) || return 0
  echo "run.sh: only connections that have ended (TIME-WAIT) hold it, and they go by themselves within" \
       "about 60 s; start run.sh again then" >&2
}
unit_listens() {  # unit_listens UNIT PORT: prints where a process of the unit's session listens on the port
  local session sockets pid
  session=$(cat "$UNIT_STATE/units/$1.pid" 2>/dev/null) || return 1
  sockets=$(ss -Hltnp "sport = :$2" 2>/dev/null)
  [ -n "$sockets" ] || return 1
  for pid in $(ps -o pid= -s "$session" 2>/dev/null); do
    awk -v pid="pid=$pid," 'index($0, pid) { print $4; found = 1; exit } END { exit !found }' <<<"$sockets" && return 0
  done
  return 1
}
holds_ready_lock() {  # holds_ready_lock NAME: a process holds the service's ready lock
  local status=0
  flock -n -E 99 "/tmp/$1-ready.mutex" true 2>/dev/null || status=$?
  [ "$status" -eq 99 ]
}
declare -A ADDRESS
wait_listening() {  # wait_listening: every unit that serves a port listens on it; one that ends or does not listen ends the run
  local entry unit port deadline=$((SECONDS + READY_TIMEOUT))
  for entry in "${UNIT_PORTS[@]}"; do
    unit=${entry%:*} port=${entry#*:}
    until ADDRESS[$unit]=$(unit_listens "$unit" "$port"); do
      unit_ended  # one that failed for good, after its restarts
      if [ -z "$(unit_state "$unit")" ] && holds_ready_lock "$unit"; then  # the master service saw it ready
        echo "run.sh: $unit was not started: another $unit on this machine holds its ready lock" >&2
        exit 1
      fi
      if ((SECONDS >= deadline)); then
        echo "run.sh: $unit does not listen on port $port after $READY_TIMEOUT s; its last output:" >&2
        tail -n 30 "$UNIT_STATE/units/$unit.log" >&2
        port_holders "$unit"
        exit 1
      fi
      pause 0.2
    done
    ADDRESS[$unit]=$(typed_address "${ADDRESS[$unit]}")
  done
}
launched() {  # launched: korvane-keystoned has every unit ready; a unit that ended ends the run
  local out  # one read: the ready line also says "Stopping the launcher"
  out=$(cat "$RUN_DIR/korvane-keystoned.out")
  [[ $out == *'All services are ready'* ]] && return 0
  [[ $out == *'Stopping the launcher'* ]] && { unit_ended; exited korvane-keystoned launch; }
  return 1
}
wait_for_other_stacks() {  # wait_for_other_stacks: another stack on this machine holds a service's single-instance or ready lock
  local name lock deadline=$((SECONDS + READY_TIMEOUT * 5))
  for name in korvane-keystoned korvane-probelinkd korvane-sysgovd korvane-ledgerd korvane-panelui korvane-portald; do
    for lock in "/tmp/$name-launch.mutex" "/tmp/$name-ready.mutex"; do
      [ -e "$lock" ] || continue
      until flock -n "$lock" true 2>/dev/null; do
        if ((SECONDS >= deadline)); then
          echo "run.sh: another $name on this machine still runs; stop it first" >&2
          exit 1
        fi
        [ -n "${WAITING_FOR:-}" ] || { WAITING_FOR=$name; echo "run.sh: another $name runs on this machine; waiting for it to end"; }
        pause 0.5
      done
    done
  done
}
start_keystoned() {  # start_keystoned: the master service, waited for until every unit is ready
  wait_for_other_stacks
  start korvane-keystoned env HOME="$RUN_HOME" XAUTHORITY="${XAUTHORITY:-$HOME/.Xauthority}" \
    KORVANE_KEYSTONED_UNITS=launch KORVANE_UNIT_DIR="$UNITS" KORVANE_PROGRAM_DIR="$PLATFORM_BIN" \
    KORVANE_PLATFORM_STATE="$UNIT_STATE" QT_QPA_PLATFORM=$PANELUI_PLATFORM QT_QUICK_BACKEND=software \
    "$BUILD/masterservice/korvane-keystoned"
  READY_TIMEOUT=$((READY_TIMEOUT * 6)) wait_ready korvane-keystoned launched
}
main_pid() {  # main_pid UNIT: the unit's own process, below the stand-in's session leader ("" when none)
  { ps -o pid= --ppid "$(cat "$UNIT_STATE/units/$1.pid" 2>/dev/null)" 2>/dev/null || true; } | head -n 1 | tr -d ' '
}
declare -A MAIN_PIDS
report_units() {  # report_units VERB: names each unit's process
  local unit
  for unit in "${UNIT_NAMES[@]:1}"; do
    MAIN_PIDS[$unit]=$(main_pid "$unit")
    echo "run.sh: $1 $unit (pid ${MAIN_PIDS[$unit]}), output in $UNIT_STATE/units/$unit.log"
  done
}
follow_restarts() {  # follow_restarts: names a unit that runs again in a new process
  local unit pid
  for unit in "${UNIT_NAMES[@]:1}"; do
    [ "$(unit_state "$unit")" = active ] || continue  # not while the stand-in waits to restart it
    pid=$(main_pid "$unit")
    if [ -n "$pid" ] && [ "$pid" != "${MAIN_PIDS[$unit]:-}" ]; then
      [ -z "${MAIN_PIDS[$unit]:-}" ] || echo "run.sh: $unit runs again (pid $pid)"
      MAIN_PIDS[$unit]=$pid
    fi
  done
}
reboot_requested() {  # reboot_requested: a reboot stand-in call of the master service or of a unit
  local marker
  for marker in "$UNIT_STATE/reboot.requested" "$RUN_ROOT/var/lib/korvane-platform/reboot.requested"; do
    [ -f "$marker" ] && { rm -f "$marker"; return 0; }
  done
  return 1
}
reboot_run() {  # reboot_run: the master service stops its units and starts them again
  echo "run.sh: reboot requested; starting korvane-keystoned and its units again"
  local i
  for i in "${!NAMES[@]}"; do
    if [ "${NAMES[$i]}" = korvane-keystoned ]; then kill -TERM "${PIDS[$i]}" 2>/dev/null || true; wait "${PIDS[$i]}" 2>/dev/null || true; fi
  done
  start_keystoned
  report_units restarted
  wait_listening
  echo "run.sh: the run's units are ready again"
}
start_keystoned
report_units started
wait_listening
unit_ended  # a unit that could not start (another stack's instance, for one) is named first
# One API access of the default user for the gateway (user management is off at first start).
API_SECRET=$("$BUILD/backend/korvane-api-access" "localhost:$GRPC_PORT" run.sh "VEX Sensor Manager API" "API Log Export") || {
  echo "run.sh: could not make an API access for the gateway" >&2; exit 1; }
echo "$API_SECRET" > "$RUN_DIR/keys/api-secret"

echo
echo "korvane-sim: adapters on $RUN_DIR/sim/uartA and $RUN_DIR/sim/uartB (pH, conductivity, oxygen, turbidity), analog board on $RUN_DIR/sim/analog"
echo "korvane-probelinkd: HTTP on ${ADDRESS[korvane-probelinkd]}, logs in $RUN_DIR/logs"
echo "  curl -s http://127.0.0.1:$HTTP_PORT/api/v1/sensors"
echo "korvane-sysgovd: ready; gRPC on ${ADDRESS[korvane-sysgovd]}; root prefix $RUN_ROOT, stand-in calls in $RUN_ROOT/var/lib/korvane-platform"
echo "korvane-keystoned: launched the units of $UNITS; gRPC on localhost:$KORVANE_KEYSTONED_GRPC_PORT; unit calls in $UNIT_STATE"
echo "korvane-ledgerd: ready; gRPC on ${ADDRESS[korvane-ledgerd]}; logs in $RUN_HOME/korvane-ledgerd.log and $RUN_ROOT/tmp/korvane/log/"
echo "  $BUILD/framework/grpcserver/korvane-grpc-services localhost:$GRPC_PORT   # its services, through reflection"
echo "korvane-panelui: ready ($PANELUI_PLATFORM); logs in $RUN_HOME/korvane-panelui.log and $UNIT_STATE/units/korvane-panelui.log"
echo "korvane-portald: ready; REST on ${ADDRESS[korvane-portald]} (sensor reads go to the sensor manager on port $HTTP_PORT); log in"
echo "  (the default user's API access: refused once user management is on) and read the sensors and one sensor's values:"
echo "  ANSWER=\$(curl -s -X POST http://127.0.0.1:$GATEWAY_PORT/api/auth -d '{\"api_access\":\"$API_SECRET\"}'); TOKEN=\$(printf '%s' \"\$ANSWER\" | sed -n 's/.*\"access_token\":\"\([^\"]*\)\".*/\1/p'); [ -n \"\$TOKEN\" ] || echo \"log-in refused: \$ANSWER\""
echo "  curl -s -H \"Authorization: Bearer \$TOKEN\" http://127.0.0.1:$GATEWAY_PORT/api/v1/sensors"
echo "  curl -s -H \"Authorization: Bearer \$TOKEN\" http://127.0.0.1:$GATEWAY_PORT/api/v1/sensors/1105-SIMA2/livedata"
echo "korvane-updater-sim: HTTP on localhost:$KORVANE_UPDATER_PORT, installed images in $RUN_DIR/updater"
echo "USB stick: $STICKS/USBSTICK (exports land there); a new stick is a new folder in $STICKS. An update package for this run:"
echo "  $ROOT/scripts/make-update-package.sh --key $RUN_DIR/keys/update-signing.pem --image <image file> --out $RUN_DIR/UPDATE/update.kupdate && mv $RUN_DIR/UPDATE $STICKS/"
echo "PostgreSQL: $PG_HOST:$PG_PORT, role $PG_ROLE"
echo "Press Ctrl-C to stop."
while true; do  # until Ctrl-C, a unit fails or a process of the run ends
  if reboot_requested; then reboot_run; fi
  unit_ended
  follow_restarts
  for i in "${!PIDS[@]}"; do
    if ! kill -0 "${PIDS[$i]}" 2>/dev/null; then
      status=0
      wait "${PIDS[$i]}" || status=$?
      exited "${NAMES[$i]}" "$status"
    fi
  done
  pause 0.5
done
) </dev/null &
STACK=$!
set +m
[ -z "${STOP:-}" ] || kill -TERM "$STACK" 2>/dev/null || true
while kill -0 "$STACK" 2>/dev/null; do wait "$STACK" || true; done
status=0
wait "$STACK" || status=$?
exit "$status"
}
