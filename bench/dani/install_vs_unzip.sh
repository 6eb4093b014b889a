#!/usr/bin/env bash
# Installing a package of ~50 MB and a few thousand files against `unzip -q` of the same archive,
# in the same run (hyperfine medians), and the peak memory of installs of 50 and 200 MB archives.
# usage: bench/dani/install_vs_unzip.sh [BUILD_DIR]   (a Release build: cmake -DCMAKE_BUILD_TYPE=Release)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build/release}
tool=$build/bench/dani/dani_install_bench
[ -x "$tool" ] || { echo "build dani_install_bench first: ninja -C $build dani_install_bench" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 "$here/make_package.py" "$work/p50.zip" 50
python3 "$here/make_package.py" "$work/p200.zip" 200
echo "archive: $(du -m "$work/p50.zip" | cut -f1) MB, $(unzip -Z1 "$work/p50.zip" | wc -l) entries, $(unzip -Zt "$work/p50.zip" | awk '{print int($3/1048576)}') MB unpacked"

prepare="rm -rf $work/c $work/u; mkdir -p $work/c/igry; cp $work/p50.zip $work/c/igry/77.zip"
hyperfine --warmup 2 --runs 15 --export-json "$work/times.json" --prepare "$prepare" \
  -n install "$tool $work/c 77" -n "unzip -q" "unzip -q $work/c/igry/77.zip -d $work/u"
python3 - "$work/times.json" <<'PY'
import json, sys
r = {x["command"]: x["median"] for x in json.load(open(sys.argv[1]))["results"]}
print(f"median install {r['install']*1000:.0f} ms, unzip -q {r['unzip -q']*1000:.0f} ms, ratio {r['install']/r['unzip -q']:.2f}")
PY

for size in 50 200; do
  rm -rf "$work/c"; mkdir -p "$work/c/igry"; cp "$work/p$size.zip" "$work/c/igry/77.zip"
  peak=$(/usr/bin/time -v "$tool" "$work/c" 77 2>&1 >/dev/null | awk -F: '/Maximum resident/ {gsub(/ /, "", $2); print $2}')
  rm -rf "$work/u"; peakUnzip=$(/usr/bin/time -v unzip -q "$work/p$size.zip" -d "$work/u" 2>&1 >/dev/null | awk -F: '/Maximum resident/ {gsub(/ /, "", $2); print $2}')
  echo "peak memory, $size MB archive: install $((peak / 1024)) MB, unzip -q $((peakUnzip / 1024)) MB"
done
