#!/usr/bin/env bash
# Sets the stage for the journey and runs the application through it, one run per step:
# a virtual X display (Mesa), PulseAudio with a null sink, and brinzola-service with the demo
# data. Between runs the service is stopped (the offline start) and given a newer version of a
# collection (the update). Usage: journey.sh JOURNEY_TEST SERVICE DEMO_CONTENT_DIR
set -euo pipefail
journey=$(realpath "$1") service=$(realpath "$2") content=$(realpath "$3")

work=$(mktemp -d /tmp/brinzola-journey.XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Waits up to 30 s for a command to succeed.
wait_for() {
  for _ in $(seq 300); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
  echo "journey: gave up waiting for: $*" >&2
  return 1
}

# The application's own folders: settings, the encrypted store, the packages.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_CACHE_HOME=$work/home/.cache
export XDG_DATA_HOME=$work/home/.local/share XDG_RUNTIME_DIR=$work/run XDG_DESKTOP_DIR=$work/home/Desktop
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# The task screen keeps its record of hits in the working folder.
cd "$work"
# Settings to start from (scripts/screenshots chooses the language and the theme this way).
if [ -n "${BRINZOLA_JOURNEY_OPCII:-}" ]; then
  mkdir -p "$XDG_CONFIG_HOME/brinzola"
  printf '%s' "$BRINZOLA_JOURNEY_OPCII" >"$XDG_CONFIG_HOME/brinzola/opcii.json"
fi

# The display.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
exec 3>&-
wait_for test -s "$work/display"
export DISPLAY=:$(head -n1 "$work/display") QT_QPA_PLATFORM=xcb LIBGL_ALWAYS_SOFTWARE=1
# libxkbcommon-x11 hands strndup a length past its buffer's end on purpose (it stops at the
# terminator); the strict string check would stop every X start-up there.
# Mesa's software driver is unloaded with blocks still referenced from nowhere the leak
# checker can name; leaks are the unit tests' to find.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:strict_string_checks=0:detect_leaks=0"

# The sound server: narration and effects really play, into a sink that discards them.
export PULSE_SERVER=unix:$work/pulse.sock
pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --disable-shm=true \
  -L "module-native-protocol-unix socket=$work/pulse.sock auth-anonymous=1" \
  -L "module-null-sink sink_name=journey" >"$work/pulse.log" 2>&1 &
pids+=($!)
wait_for pactl info

# The service with the demo collections, on a port of its own choosing, kept for restarts.
data=$work/service-data
port=""
start_service() {
  local listen=${port:+127.0.0.1:$port}
  # Packages come at 400 kB/s, so a download's progress shows (and can be stopped) on the card.
  "$service" --demo --demo-content "$content" --data "$data" --listen "${listen:-127.0.0.1:0}" --package-rate 400000 \
    >"$work/service.out" 2>>"$work/service.log" &
  service_pid=$!
  pids+=($service_pid)
  wait_for grep -q "listening on" "$work/service.out"
  port=$(sed -n 's/.*listening on http:\/\/127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/service.out" | head -n1)
  export BRINZOLA_JOURNEY_SERVICE=http://127.0.0.1:$port
  # A step changes the service's records as its administrator does.
  export BRINZOLA_JOURNEY_SERVICE_PROGRAM=$service BRINZOLA_JOURNEY_SERVICE_DATA=$data
}
stop_service() { kill "$service_pid"; wait "$service_pid" 2>/dev/null || true; }

step() {
  echo "journey: $1" >&2
  # BRINZOLA_JOURNEY_WRAP runs each step under a debugger or the like ("gdb -batch -ex run -ex bt --args").
  ${BRINZOLA_JOURNEY_WRAP:-} "$journey" --gtest_filter="Journey.$1" --gtest_brief=0
}

start_service
step AGuestSignsInInstallsAndPlaysEveryTask
step ARestartKeepsTheAccountAndTheResults
stop_service
step WithoutTheServiceTheCopiedCatalogueStillPlays

# A port that takes connections and never answers them.
python3 -c 'import socket, sys, time
s = socket.socket(); s.bind(("127.0.0.1", 0)); s.listen(16)
print(s.getsockname()[1], flush=True); time.sleep(3600)' >"$work/stall.port" &
stall_pid=$!
pids+=($stall_pid)
wait_for test -s "$work/stall.port"
BRINZOLA_JOURNEY_SERVICE=http://127.0.0.1:$(head -n1 "$work/stall.port") step AServiceThatNeverAnswersLeavesTheWindowShowing
kill "$stall_pid"

# A newer version of collection 101 on the service.
newer=$work/newer
mkdir -p "$newer"
cp "$content"/101.* "$newer"/
sed -i 's/"VERSION": *[0-9.]*/"VERSION": 2.0/' "$newer/101.json"
grep -q '"VERSION": 2.0' "$newer/101.json"
"$service" admin --data "$data" import "$newer/101.json" >/dev/null
start_service
step UpdateDeleteAndSignOut
step TheCatalogueFollowsTheServiceWithinOneRun
echo "journey: every step passed" >&2
