#!/usr/bin/env bash
# Sets the stage for the screen reader's walk (chytach.py) and runs it in English and Ukrainian:
# the display, sound and service of tests/support/stend.sh, a window manager (full screen), a
# session bus of the test's own (the application finds AT-SPI through it; the bus and its
# registry start on demand), and stand-ins for the desktop's software centre and web browser
# that write down the addresses they are given.
# Usage: chytach.sh BRINZOLA SERVICE DEMO_CONTENT_DIR APP_ID [HOMEPAGE]
set -euo pipefail
app=$(realpath "$1") service=$(realpath "$2") content=$(realpath "$3") app_id=$4 homepage=${5:-}
here=$(dirname "$(realpath "$0")")
. "$here/../support/stend.sh"

stage_begin accessibility
stage_display
stage_sound
start_service "$service" "$content"

dbus-daemon --session --nofork --print-address=1 >"$work/bus" 2>"$work/bus.log" &
stage_keep $!
wait_for test -s "$work/bus"
export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus")

openbox --sm-disable >"$work/openbox.log" 2>&1 &
stage_keep $!
wait_for bash -c "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q \"window id\""

# The stand-ins for the desktop's handlers of addresses write the addresses they get to one file.
opened=$work/opened
touch "$opened"
printf '#!/bin/sh\nprintf "%%s\\n" "$1" >>"%s"\n' "$opened" >"$work/handler"
chmod +x "$work/handler"
# Desktop entries of the handlers for these kinds of address, in a data folder of their own, and
# the desktop's choice of them as the defaults, ahead of whatever the machine has installed (a
# browser that the system's desktop database names for web addresses).
stand_ins() {
  local folder=$work/desktop-$1 kind
  mkdir -p "$folder/applications"
  shift
  printf '[Default Applications]\n' >"$folder/applications/mimeapps.list"
  for kind in "$@"; do
    printf '[Desktop Entry]\nType=Application\nName=%s stand-in\nExec=%s %%u\nMimeType=x-scheme-handler/%s;\nNoDisplay=true\n' \
      "$kind" "$work/handler" "$kind" >"$folder/applications/stand-in-$kind.desktop"
    printf 'x-scheme-handler/%s=stand-in-%s.desktop\n' "$kind" "$kind" >>"$folder/applications/mimeapps.list"
  done
  echo "$folder"
}

status=0
for language in en uk; do
  # In English the desktop has a software centre and a browser, and the application starts in a
  # window; in Ukrainian there is only a browser, and it starts in full screen.
  if [ "$language" = en ]; then
    desktop=$(stand_ins en appstream http)
    link="appstream:$app_id" start=()
  else
    desktop=$(stand_ins uk http)
    link=${homepage:-$BRINZOLA_JOURNEY_SERVICE/} start=(--full-screen)
  fi
  XDG_DATA_DIRS=$desktop:/usr/local/share:/usr/share /usr/bin/python3 "$here/chytach.py" --app "$app" \
    --service "$BRINZOLA_JOURNEY_SERVICE" --language "$language" --home "$work/$language" --opened "$opened" \
    --update-link "$link" "${start[@]}" || status=1
done
exit "$status"
