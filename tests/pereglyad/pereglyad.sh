#!/usr/bin/env bash
# Runs the preview's tests (pereglyad_test) on a stage of their own (tests/support/stend.sh): an
# X display and a sound server, no service. Each test gets a fresh copy of the tutorial's
# collection and one run of the application; afterwards neither the user's folders nor the
# temporary folder may hold anything the preview kept.
# Usage: pereglyad.sh PEREGLYAD_TEST COLLECTION_DIR BRINZOLA
set -euo pipefail
program=$(realpath "$1") collection=$(realpath "$2") brinzola=$(realpath "$3")

. "$(dirname "$(realpath "$0")")/../support/stend.sh"
stage_begin pereglyad
stage_display
stage_sound
export TMPDIR=$work/tmp
mkdir -p "$TMPDIR"

for test in ${BRINZOLA_PEREGLYAD_TESTS:-EveryTaskPlaysFromTheFolder EditsShowWhileTheTaskPlays HalfSavedFilesShowInThePanel ThePanelLeavesThePageFreeAndShowsItsControls TheInspectorTellsWhatLiesUnderThePointer}; do
  echo "pereglyad: $test" >&2
  rm -rf "$work/collection" && cp -r "$collection" "$work/collection"
  BRINZOLA_PEREGLYAD_TEKA=$work/collection "$program" --gtest_filter="Pereglyad.$test" --gtest_brief=0
  # The throwaway store went with the application; nothing reached the user's own folders.
  leftover=$(find "$TMPDIR" -mindepth 1 -maxdepth 1 -type d -name 'brinzola-pereglyad-*'
             find "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME" -maxdepth 1 -name 'brinzola*' 2>/dev/null || true)
  if [ -n "$leftover" ]; then
    echo "pereglyad: the preview left behind:" >&2
    echo "$leftover" >&2
    exit 1
  fi
done

# --screenshot waits for the preview's page to come to rest, however late a slow machine draws
# the frames of its slide: asked for the first frame it can, the picture still shows no part of the
# topics screen beneath (whose left edge is one flat colour, where the preview's sky and grass are
# many).
echo "pereglyad: a screenshot of the settled preview" >&2
BRINZOLA_SCREENSHOT_DELAY_MS=1 "$brinzola" --package "$collection" --windowed --size 800x600 \
  --screenshot "$work/preview.png" >"$work/screenshot.log" 2>&1 || { cat "$work/screenshot.log" >&2; exit 1; }
edge=$(pngtopnm "$work/preview.png" | pnmcut -left 5 -top 100 -width 1 -height 480 | ppmhist -noheader | wc -l)
if [ "$edge" -le 10 ]; then
  cp "$work/preview.png" /tmp/pereglyad-unsettled.png
  echo "pereglyad: the screenshot caught the page sliding in ($edge colours at its left edge): /tmp/pereglyad-unsettled.png" >&2
  exit 1
fi
echo "pereglyad: every test passed" >&2
