#!/usr/bin/env bash
# Every built-in picture (the icon lists' icons included) and every demo scene, icon, preview and
# cover draws with the application's own SVG engine without a single warning.
# Usage: svgrender_bez_poperedzhen.sh SVGRENDER REPOSITORY_ROOT
set -euo pipefail
svgrender=$1
root=$2
export QT_QPA_PLATFORM=offscreen
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
work=$(mktemp -d)
trap 'rm -rf "$work" "$XDG_RUNTIME_DIR"' EXIT

# The icon lists hold one SVG per line.
for list in "$root"/assets/igry/res/*.html; do
  n=0
  while IFS= read -r line; do
    n=$((n + 1))
    printf '%s\n' "$line" > "$work/$(basename "$list" .html)_$n.svg"
  done < "$list"
done

failed=0
count=0
while IFS= read -r -d '' svg; do
  count=$((count + 1))
  if ! warnings=$("$svgrender" "$svg" "$work/picture.png" 2>&1 >/dev/null); then
    echo "cannot draw $svg: $warnings"
    failed=1
  elif [ -n "$warnings" ]; then
    printf '%s:\n%s\n' "$svg" "$warnings"
    failed=1
  fi
done < <(find "$root/assets" "$root/content" "$work" -name '*.svg' -not -path "$root/content/out/*" -print0 | sort -z)
echo "$count pictures drawn"
exit $failed
