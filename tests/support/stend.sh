# The stage on which tests run the real application, for bash scripts to source: a folder of the
# test's own that holds the application's folders, a virtual X display (Mesa), PulseAudio with a
# null sink and brinzola-service with the demo data. Whatever it starts is stopped, and the
# folder removed, when the script exits.
#
#   . tests/support/stend.sh
#   stage_begin NAME            # $work, HOME and the XDG folders; settings from $BRINZOLA_JOURNEY_OPCII
#   stage_display               # Xvfb 1920x1080: DISPLAY, QT_QPA_PLATFORM=xcb
#   stage_sound                 # PULSE_SERVER
#   start_service SERVICE DEMO_CONTENT_DIR   # BRINZOLA_JOURNEY_SERVICE (kept across restarts)
#   stop_service
#   stage_keep PID              # stop PID with the stage

stage_pids=()

stage_keep() { stage_pids+=("$1"); }

stage_end() {
  local pid
  for pid in "${stage_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  [ -n "${work:-}" ] && rm -rf "$work"
}

# Waits up to 30 s for a command to succeed.
wait_for() {
  for _ in $(seq 300); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
  echo "stage: gave up waiting for: $*" >&2
  return 1
}

stage_begin() {
  work=$(mktemp -d "/tmp/brinzola-$1.XXXXXX")
  trap stage_end EXIT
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
}

stage_display() {
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  stage_keep $!
  exec 3>&-
  wait_for test -s "$work/display"
  export DISPLAY=:$(head -n1 "$work/display") QT_QPA_PLATFORM=xcb LIBGL_ALWAYS_SOFTWARE=1
  # libxkbcommon-x11 hands strndup a length past its buffer's end on purpose (it stops at the
  # terminator); the strict string check would stop every X start-up there.
  # Mesa's software driver is unloaded with blocks still referenced from nowhere the leak
  # checker can name; leaks are the unit tests' to find.
  export ASAN_OPTIONS="${ASAN_OPTIONS:-}:strict_string_checks=0:detect_leaks=0"
}

# The sound server: narration and effects really play, into a sink that discards them.
stage_sound() {
  export PULSE_SERVER=unix:$work/pulse.sock
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --disable-shm=true \
    -L "module-native-protocol-unix socket=$work/pulse.sock auth-anonymous=1" \
    -L "module-null-sink sink_name=journey" >"$work/pulse.log" 2>&1 &
  stage_keep $!
  wait_for pactl info
}

# The service with the demo collections, on a port of its own choosing, kept for restarts.
service_port=""
start_service() {
  service_program=${1:-$service_program} service_content=${2:-$service_content}
  service_data=$work/service-data
  local listen=${service_port:+127.0.0.1:$service_port}
  # Packages come at 400 kB/s, so a download's progress shows (and can be stopped) on the card.
  "$service_program" --demo --demo-content "$service_content" --data "$service_data" \
    --listen "${listen:-127.0.0.1:0}" --package-rate 400000 >"$work/service.out" 2>>"$work/service.log" &
  service_pid=$!
  stage_keep "$service_pid"
  wait_for grep -q "listening on" "$work/service.out"
  service_port=$(sed -n 's/.*listening on http:\/\/127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/service.out" | head -n1)
  export BRINZOLA_JOURNEY_SERVICE=http://127.0.0.1:$service_port
  # A step changes the service's records as its administrator does.
  export BRINZOLA_JOURNEY_SERVICE_PROGRAM=$service_program BRINZOLA_JOURNEY_SERVICE_DATA=$service_data
}

stop_service() { kill "$service_pid"; wait "$service_pid" 2>/dev/null || true; }
