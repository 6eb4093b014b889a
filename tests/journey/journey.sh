#!/usr/bin/env bash
# Sets the stage for the journey (tests/support/stend.sh) and runs the application through it,
# one run per step: a virtual X display (Mesa), PulseAudio with a null sink, and brinzola-service
# with the demo data. Between runs the service is stopped (the offline start) and given a newer
# version of a collection (the update). Usage: journey.sh JOURNEY_TEST SERVICE DEMO_CONTENT_DIR
set -euo pipefail
journey=$(realpath "$1") service=$(realpath "$2") content=$(realpath "$3")

. "$(dirname "$(realpath "$0")")/../support/stend.sh"
stage_begin journey
stage_display
stage_sound

step() {
  echo "journey: $1" >&2
  # BRINZOLA_JOURNEY_WRAP runs each step under a debugger or the like ("gdb -batch -ex run -ex bt --args").
  ${BRINZOLA_JOURNEY_WRAP:-} "$journey" --gtest_filter="Journey.$1" --gtest_brief=0
}

start_service "$service" "$content"
step AGuestSignsInInstallsAndPlaysEveryTask
# Settings chosen for the walk keep one language and theme (scripts/screenshots); otherwise the
# first step walks the system's language and the child switches to English for the rest, and in
# the settings to the dark theme, so both languages and both themes are walked.
[ -n "${BRINZOLA_JOURNEY_OPCII:-}" ] || export BRINZOLA_JOURNEY_MOVA=en BRINZOLA_JOURNEY_TEMA=dark
step ARestartKeepsTheAccountAndTheResults
stop_service
step WithoutTheServiceTheCopiedCatalogueStillPlays

# A port that takes connections and never answers them.
python3 -c 'import socket, sys, time
s = socket.socket(); s.bind(("127.0.0.1", 0)); s.listen(16)
print(s.getsockname()[1], flush=True); time.sleep(3600)' >"$work/stall.port" &
stall_pid=$!
stage_keep "$stall_pid"
wait_for test -s "$work/stall.port"
BRINZOLA_JOURNEY_SERVICE=http://127.0.0.1:$(head -n1 "$work/stall.port") step AServiceThatNeverAnswersLeavesTheWindowShowing
kill "$stall_pid"

# A newer version of collection 101 on the service.
newer=$work/newer
mkdir -p "$newer"
cp "$content"/101.* "$newer"/
sed -i 's/"VERSION": *[0-9.]*/"VERSION": 2.0/' "$newer/101.json"
grep -q '"VERSION": 2.0' "$newer/101.json"
"$service" admin --data "$service_data" import "$newer/101.json" >/dev/null
start_service
step UpdateDeleteAndSignOut
step TheCatalogueFollowsTheServiceWithinOneRun
echo "journey: every step passed" >&2
