#!/usr/bin/env bash
# Loopback benchmark of brinzola-service with wrk: requests per second and latency percentiles of
#   - the catalogue request of an account with 20 collections,
#   - the account check of an account with 500 task results (the request carries all 500),
#   - and, as the peer measured in the same run, a cover picture download (the HTTP stack alone).
# Each is run RUNS times (default 3) for DURATION (default 5s) at 64 connections; the medians are
# printed with the ratio against the peer.
# Usage: bench/service/run.sh [path/to/brinzola-service]   (default build/release/service/brinzola-service)
# BENCH_LOG=FILE keeps the server's request log (one line per request with its time on the server).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
service=${1:-$root/build/release/service/brinzola-service}
runs=${RUNS:-3}
duration=${DURATION:-5s}
connections=${CONNECTIONS:-64}
threads=${WRK_THREADS:-2}
[ -x "$service" ] || { echo "run.sh: no service binary at $service (scripts/build release brinzola-service)" >&2; exit 1; }

work=$(mktemp -d)
server_pid=""
cleanup() {
  [ -n "${BENCH_LOG:-}" ] && cp "$work/server.log" "$BENCH_LOG"
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

export BRINZOLA_DEMO_PASSWORD=bench-password
login=demo@brinzola.local
mkdir -p "$work/none"
"$service" --demo --data "$work/data" --demo-content "$work/none" --listen 127.0.0.1:0 \
  >"$work/server.out" 2>"$work/server.log" &
server_pid=$!
for _ in $(seq 100); do grep -q listening "$work/server.out" 2>/dev/null && break; sleep 0.1; done
url=$(sed -n 's/.*listening on \(http:[^ ]*\).*/\1/p' "$work/server.out")
[ -n "$url" ] || { cat "$work/server.log" >&2; exit 1; }

# 17 more collections beside the 3 built-in ones, all granted to the demo account: 20 in its catalogue.
mkdir -p "$work/more"
cp "$work/data/demo-content/9001.zip" "$work/more/package.zip"
for i in $(seq 1 17); do
  code=$((500 + i))
  cat >"$work/more/$code.json" <<JSON
{"code": $code, "NAME": "Збірник $i. Частина $i", "PREDMET_ID": "$((i % 5 + 1))", "YEAR": [$((i % 4 + 1))],
 "VERSION": 1.$i, "HACK": $((i * 10)), "package": "package.zip",
 "TOPICS": {"1": "Тема один", "2": "Тема два", "3": "Тема три", "4": "Тема чотири"}}
JSON
done
"$service" admin --data "$work/data" import-dir "$work/more" >/dev/null
for i in $(seq 1 17); do "$service" admin --data "$work/data" grant "$login" $((500 + i)) >/dev/null; done

# The account check's form: 500 results over the 20 collections.
python3 - "$work/check.body" "$login" "$BRINZOLA_DEMO_PASSWORD" <<'PY'
import json, sys, urllib.parse
codes = [9001, 9002, 9003] + [500 + i for i in range(1, 18)]
books = [{"book_ID": str(c), "task": [{"task_ID": str(c * 100 + t), "mark": str(2 + (c + t) % 3)} for t in range(25)]}
         for c in codes]
text = json.dumps({"books": books})
assert sum(len(b["task"]) for b in books) == 500
body = urllib.parse.urlencode({"login": sys.argv[2], "pass": sys.argv[3], "imei": "bench-device", "text": text,
                               "logout": "false"})
open(sys.argv[1], "w").write(body)
PY
cat >"$work/check.lua" <<LUA
wrk.method = "POST"
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
local f = io.open("$work/check.body", "r")
wrk.body = f:read("*a")
f:close()
LUA

catalogue_path="/bookreader/get-books/?login=$login&pass=$BRINZOLA_DEMO_PASSWORD&imei=bench-device&os=windows-10"
count=$(curl -sf "$url$catalogue_path" | python3 -c 'import json,sys; print(sum(k.isdigit() for k in json.load(sys.stdin)))')
answered=$(curl -sf -X POST -H 'Content-Type: application/x-www-form-urlencoded' --data-binary @"$work/check.body" \
  "$url/bookreader/check-uncript" | python3 -c 'import json,sys; print(sum(len(b["task"]) for b in json.load(sys.stdin)["books"]))')
echo "catalogue holds $count collections; account check answers $answered task results"

# wrk RUN: prints "req/s p50_ms p99_ms" of one run.
measure() {
  wrk -t"$threads" -c"$connections" -d"$duration" --latency "$@" | python3 -c '
import re, sys
text = sys.stdin.read()
def ms(v, unit): return float(v) * {"us": 0.001, "ms": 1.0, "s": 1000.0}[unit]
rps = float(re.search(r"Requests/sec:\s+([\d.]+)", text).group(1))
p = {k: ms(v, u) for k, v, u in re.findall(r"^\s+(50|99)%\s+([\d.]+)(us|ms|s)\s*$", text, re.M)}
errors = re.search(r"Non-2xx or 3xx responses: (\d+)", text)
if errors: sys.exit("non-2xx answers: " + errors.group(1))
print("%.0f %.2f %.2f" % (rps, p["50"], p["99"]))'
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

declare -A rps p50 p99
for name in cover catalogue check; do
  case $name in
    cover) args=("$url/covers/9001.png") ;;
    catalogue) args=("$url$catalogue_path") ;;
    check) args=(-s "$work/check.lua" "$url/bookreader/check-uncript") ;;
  esac
  results=()
  for _ in $(seq "$runs"); do results+=("$(measure "${args[@]}")"); done
  rps[$name]=$(printf '%s\n' "${results[@]}" | cut -d' ' -f1 | median)
  p50[$name]=$(printf '%s\n' "${results[@]}" | cut -d' ' -f2 | median)
  p99[$name]=$(printf '%s\n' "${results[@]}" | cut -d' ' -f3 | median)
done

echo "medians of $runs runs of $duration, $connections connections, wrk -t$threads, $(nproc) cores"
printf '%-28s %10s %9s %9s %14s\n' request req/s p50_ms p99_ms "req/s vs cover"
for name in cover catalogue check; do
  label=$name
  [ "$name" = catalogue ] && label="catalogue (20 collections)"
  [ "$name" = check ] && label="account check (500 results)"
  ratio=$(python3 -c "print(f'{${rps[$name]} / ${rps[cover]}:.2f}')")
  printf '%-28s %10s %9s %9s %14s\n' "$label" "${rps[$name]}" "${p50[$name]}" "${p99[$name]}" "$ratio"
done
