#!/usr/bin/env bash
# Loopback benchmark of brinzola-service with wrk: requests per second and latency percentiles of
#   - the catalogue request of an account with 20 collections,
#   - the account check of an account with 500 task results (the request carries all 500),
#   - and, as the peer measured in the same run, a cover picture download (the HTTP stack alone),
# on four set-ups in one run: the SQLite store, a PostgreSQL store (a throwaway cluster on a Unix
# socket, tests/service/postgresql-cluster), two more service processes on that PostgreSQL store with
# wrk's threads split between them (each with half the turns of one process alone), and the front as operators run it (scripts/front: nginx with TLS
# before two processes on a PostgreSQL store of its own; nginx serves the cover itself).
# Each is run RUNS times (default 3) for DURATION (default 5s) at 64 connections, under two loads; the
# medians are printed with the ratio against the peer of the same set-up and load.
#   - saturated: each connection sends its next request as soon as the answer is in. The machine is
#     then always busy, and by Little's law the mean time in flight is 64 / (requests a second): the
#     p99 tells the set-up's throughput on these cores (shared with wrk) more than its latency.
#   - paced: each connection waits PAUSE_MS (default 20) before each request, as a device does
#     between two; 64 connections then offer at most 3,200 requests a second (the sizing's capacity
#     of a whole population's daily pattern is below that), so the p99 is the latency a device sees.
# The goals (catalogue p99 <= 10 ms, account check p99 <= 20 ms) are judged on the paced load, and
# the last lines say which set-ups meet them. The saturated load stays the measure of throughput: at
# 64 connections its mean time in flight cannot fall below 64 / throughput, so through the front
# (nginx and TLS on the same 2 cores as wrk) even the cover, a static file, has a p99 above 10 ms.
# Usage: bench/service/run.sh [path/to/brinzola-service]   (default build/release/service/brinzola-service)
# The p90 is also given: the host's slices (below) reach about 1-5% of the requests, so they move the
# p99 but seldom the p90.
# Beside wrk's percentiles, "server p99" is the 99th percentile of the times the servers' request
# logs give for the same requests: from the request's arrival at the server's socket until its answer
# is ready to send, with the waits for a worker and a turn, without the client's own waits for a core.
# BENCH_LOG=FILE keeps the servers' request logs (one line per request with its time on the server).
# Before each set-up, bench/host_preemption.py measures how much CPU time the host takes from this
# machine; a tail measured while the host takes whole slices of 100 ms shows the host, not the service.
# Each run is counted by bench/service/cpu_share.py: the CPU time of wrk, of the set-up's service
# processes, PostgreSQL and nginx, and of other programs on the machine. A run during which other
# programs took more than OTHERS_PERCENT (default 5) of the machine is run again after a pause, up to
# ATTEMPTS (default 4) times, the least disturbed one kept; the table gives the share others took and
# each part's CPU time per request.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
service=${1:-$root/build/release/service/brinzola-service}
runs=${RUNS:-3}
duration=${DURATION:-5s}
connections=${CONNECTIONS:-64}
threads=${WRK_THREADS:-2}
attempts=${ATTEMPTS:-4}
others_percent=${OTHERS_PERCENT:-5}
pause=${PAUSE_MS:-20}
[ -x "$service" ] || { echo "run.sh: no service binary at $service (scripts/build release brinzola-service)" >&2; exit 1; }

work=$(mktemp -d)
# A folder of its own: under root the cluster runs as "nobody", who cannot enter $work.
pg_folder=$(mktemp -d /tmp/brinzola-bench-postgresql.XXXXXX)
front_folder=$(mktemp -d /tmp/bbf.XXXXXX)
cluster="$root/tests/service/postgresql-cluster"
server_pids=()
cleanup() {
  [ -n "${BENCH_LOG:-}" ] && cat "$work"/*.log >"$BENCH_LOG" 2>/dev/null
  for pid in "${server_pids[@]}"; do kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true; done
  [ -n "${BENCH_LOG:-}" ] && cat "$front_folder"/service-*.log >>"$BENCH_LOG" 2>/dev/null
  "$root/scripts/front" stop "$front_folder" >/dev/null 2>&1 || true
  "$cluster" stop "$pg_folder" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

export BRINZOLA_DEMO_PASSWORD=bench-password
login=demo@brinzola.local
mkdir -p "$work/none"

. "$root/bench/service/start_service.sh"

# 17 more collections beside the 3 built-in ones, all granted to the demo account: 20 in its catalogue.
# populate DATA_DIR [STORE OPTIONS...]
populate() {
  local data=$1
  shift
  if [ ! -d "$work/more" ]; then
    mkdir -p "$work/more"
    cp "$data/demo-content/9001.zip" "$work/more/package.zip"
    for i in $(seq 1 17); do
      code=$((500 + i))
      cat >"$work/more/$code.json" <<JSON
{"code": $code, "NAME": "Збірник $i. Частина $i", "PREDMET_ID": "$((i % 5 + 1))", "YEAR": [$((i % 4 + 1))],
 "VERSION": 1.$i, "HACK": $((i * 10)), "package": "package.zip",
 "TOPICS": {"1": "Тема один", "2": "Тема два", "3": "Тема три", "4": "Тема чотири"}}
JSON
    done
  fi
  "$service" admin --data "$data" "$@" import-dir "$work/more" >/dev/null
  for i in $(seq 1 17); do "$service" admin --data "$data" "$@" grant "$login" $((500 + i)) >/dev/null; done
}

"$cluster" start "$pg_folder"
database="postgresql:///postgres?host=$pg_folder&user=brinzola"
# Two processes on these cores share them: each takes half the turns one process takes alone (eight
# a core on PostgreSQL), so that as many threads are ready to run as with one process, and the
# client's threads are not crowded out of the cores.
half_turns=$((8 * $(nproc) / 2))

start_service sqlite --demo --data "$work/data-sqlite" --demo-content "$work/none"
url_sqlite=$started_url
pid_sqlite=${server_pids[-1]}
populate "$work/data-sqlite"
start_service postgresql --demo --data "$work/data-pg" --demo-content "$work/none" --database "$database"
url_postgresql=$started_url
pid_postgresql=${server_pids[-1]}
populate "$work/data-pg" --database "$database"
start_service pair-a --data "$work/data-pg" --database "$database" --turns "$half_turns"
url_pair_a=$started_url
start_service pair-b --data "$work/data-pg" --database "$database" --turns "$half_turns"
url_pair_b=$started_url
pids_pair="${server_pids[-2]},${server_pids[-1]}"
BRINZOLA_SERVICE=$service FRONT_SERVICE_OPTIONS="--demo-content $work/none" "$root/scripts/front" start "$front_folder" 2 >/dev/null
url_front=$("$root/scripts/front" url "$front_folder")
populate "$front_folder/data" --database "$(cat "$front_folder/database")"
postmaster() { head -n 1 "$1/data/postmaster.pid"; }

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
# wrk's threads take the two processes in turn.
cat >"$work/split.lua" <<LUA
local ports = {"${url_pair_a##*:}", "${url_pair_b##*:}"}
local started = 0
function setup(thread)
  started = started + 1
  thread.addr = wrk.lookup("127.0.0.1", ports[(started - 1) % #ports + 1])[1]
end
LUA
# The paced runs: each connection waits $pause ms before each request, as a device does between two.
echo "function delay() return $pause end" >"$work/pace.lua"
: >"$work/none.lua"

catalogue_path="/bookreader/get-books/?login=$login&pass=$BRINZOLA_DEMO_PASSWORD&imei=bench-device&os=windows-10"
for url in "$url_sqlite" "$url_postgresql" "$url_pair_a" "$url_pair_b" "$url_front"; do
  count=$(curl -sfk "$url$catalogue_path" | python3 -c 'import json,sys; print(sum(k.isdigit() for k in json.load(sys.stdin)))')
  answered=$(curl -sfk -X POST -H 'Content-Type: application/x-www-form-urlencoded' --data-binary @"$work/check.body" \
    "$url/bookreader/check-uncript" | python3 -c 'import json,sys; print(sum(len(b["task"]) for b in json.load(sys.stdin)["books"]))')
  echo "$url: catalogue holds $count collections; account check answers $answered task results"
done

# measure WRK_ARGS...: prints "req/s p50_ms p90_ms p99_ms server_p99_ms others_% cpu_us..." of one run,
# the least disturbed of up to $attempts; the servers' logs are those named in $logs, the processes
# whose CPU is counted those of $groups (cpu_share.py's --group options), and cpu_us is each group's
# and wrk's CPU time per request.
measure() {
  local attempt best="" best_others=""
  for attempt in $(seq "$attempts"); do
    local offsets=() log i=0
    for log in "${logs[@]}"; do offsets+=("$(stat -c %s "$log")"); done
    local client
    client=$("$root/bench/service/cpu_share.py" "${groups[@]}" -- wrk -t"$threads" -c"$connections" -d"$duration" --latency "$@" |
      python3 -c '
import re, sys
text = sys.stdin.read()
def ms(v, unit): return float(v) * {"us": 0.001, "ms": 1.0, "s": 1000.0}[unit]
rps = float(re.search(r"Requests/sec:\s+([\d.]+)", text).group(1))
requests = int(re.search(r"(\d+) requests in", text).group(1))
p = {k: ms(v, u) for k, v, u in re.findall(r"^\s+(50|90|99)%\s+([\d.]+)(us|ms|s)\s*$", text, re.M)}
errors = re.search(r"Non-2xx or 3xx responses: (\d+)", text)
if errors: sys.exit("non-2xx answers: " + errors.group(1))
cpu = dict(item.split("=") for item in re.search(r"^cpu (.*)$", text, re.M).group(1).split())
others = 100 * float(cpu.pop("others")) / (float(cpu.pop("seconds")) * __import__("os").cpu_count())
cpu.pop("steal")
cpu["wrk"] = cpu.pop("command")
parts = ",".join("%s:%.0f" % (name, 1e6 * float(v) / requests) for name, v in cpu.items())
print("%.0f %.2f %.2f %.2f %.1f %s" % (rps, p["50"], p["90"], p["99"], others, parts))')
    sleep 0.5  # the logs are written by a thread of their own
    local server
    server=$(for log in "${logs[@]}"; do tail -c +"$((offsets[i] + 1))" "$log"; i=$((i + 1)); done | python3 -c '
import sys
times = sorted(float(line.split()[-1][:-2]) for line in sys.stdin if line.rstrip().endswith("ms"))
print("%.2f" % times[min(len(times) - 1, int(len(times) * 0.99))] if times else "-")')
    read -r rps p50 p90 p99 others parts <<<"$client"
    if [ -z "$best" ] || python3 -c "import sys; sys.exit(not $others < $best_others)"; then
      best="$rps $p50 $p90 $p99 $server $others $parts"
      best_others=$others
    fi
    python3 -c "import sys; sys.exit(not $best_others <= $others_percent)" && break
    sleep 10
  done
  echo "$best"
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
# median_field N: the median of field N of the runs in $results.
median_field() { printf '%s\n' "${results[@]}" | cut -d' ' -f"$1" | median; }

declare -A rps p50 p90 p99 server_p99 others cpu preemption
# SETUPS="front" (say) measures only those set-ups.
read -r -a setups <<<"${SETUPS:-sqlite postgresql two-processes front}"
paces=(saturated paced)
for setup in "${setups[@]}"; do
  preemption[$setup]=$("$root/bench/host_preemption.py" 2)
  url=$url_sqlite
  logs=("$work/sqlite.log")
  groups=(--group "service=$pid_sqlite")
  database_group=(--group "postgresql=$(postmaster "$pg_folder")")
  [ "$setup" != sqlite ] && url=$url_postgresql && logs=("$work/postgresql.log") &&
    groups=(--group "service=$pid_postgresql" "${database_group[@]}")
  [ "$setup" = two-processes ] && url=$url_pair_a && logs=("$work/pair-a.log" "$work/pair-b.log") &&
    groups=(--group "service=$pids_pair" "${database_group[@]}")
  [ "$setup" = front ] && url=$url_front && logs=("$front_folder"/service-*.log) &&
    groups=(--group "service=$(cat "$front_folder"/service-*.pid | paste -sd,)"
      --group "postgresql=$(postmaster "$front_folder/postgresql")" --group "nginx=$(cat "$front_folder/nginx/nginx.pid")")
  for pace in "${paces[@]}"; do
    for name in cover catalogue check; do
      # wrk takes one script: the check's form, the two processes' split and the pause, as they apply.
      script=$work/$setup-$name-$pace.lua
      cat "$work/$([ "$name" = check ] && echo check || echo none).lua" \
        "$work/$([ "$setup" = two-processes ] && echo split || echo none).lua" \
        "$work/$([ "$pace" = paced ] && echo pace || echo none).lua" >"$script"
      case $name in
        cover) target=$url/covers/9001.png ;;
        catalogue) target=$url$catalogue_path ;;
        check) target=$url/bookreader/check-uncript ;;
      esac
      results=()
      for _ in $(seq "$runs"); do results+=("$(measure -s "$script" "$target")"); done
      key=$setup/$name/$pace
      rps[$key]=$(median_field 1)
      p50[$key]=$(median_field 2)
      p90[$key]=$(median_field 3)
      p99[$key]=$(median_field 4)
      server_p99[$key]=$(median_field 5)
      others[$key]=$(median_field 6)
      # Each part's CPU time per request in the run of the median p99.
      cpu[$key]=$(printf '%s\n' "${results[@]}" | sort -n -k4 | sed -n "$(((runs + 1) / 2))p" | cut -d' ' -f7)
    done
  done
done

echo "medians of $runs runs of $duration, $connections connections, wrk -t$threads, $(nproc) cores;" \
  "saturated: each connection sends its next request at once; paced: after a pause of $pause ms"
printf '%-15s %-10s %-28s %10s %9s %9s %9s %12s %14s %9s\n' store load request req/s p50_ms p90_ms p99_ms "server p99" \
  "req/s vs cover" "others %"
for setup in "${setups[@]}"; do
  for pace in "${paces[@]}"; do
    for name in cover catalogue check; do
      key=$setup/$name/$pace
      label=$name
      [ "$name" = catalogue ] && label="catalogue (20 collections)"
      [ "$name" = check ] && label="account check (500 results)"
      ratio=$(python3 -c "print(f'{${rps[$key]} / ${rps[$setup/cover/$pace]}:.2f}')")
      printf '%-15s %-10s %-28s %10s %9s %9s %9s %12s %14s %9s\n' "$setup" "$pace" "$label" "${rps[$key]}" "${p50[$key]}" \
        "${p90[$key]}" "${p99[$key]}" "${server_p99[$key]}" "$ratio" "${others[$key]}"
    done
  done
done
echo "CPU time per request (microseconds; the run of the median p99):"
for setup in "${setups[@]}"; do
  for pace in "${paces[@]}"; do
    for name in cover catalogue check; do
      printf '  %-15s %-10s %-10s %s\n' "$setup" "$pace" "$name" "${cpu[$setup/$name/$pace]//,/ }"
    done
  done
done
for setup in "${setups[@]}"; do echo "before $setup: ${preemption[$setup]}"; done
echo "goals on the paced load (catalogue p99 <= 10 ms, account check p99 <= 20 ms):"
missed=0
for setup in "${setups[@]}"; do
  catalogue=${p99[$setup/catalogue/paced]}
  check=${p99[$setup/check/paced]}
  if python3 -c "import sys; sys.exit(not ($catalogue <= 10 and $check <= 20))"; then verdict=met; else verdict=missed; missed=1; fi
  printf '  %-15s catalogue %6s ms, account check %6s ms: %s\n' "$setup" "$catalogue" "$check" "$verdict"
done
[ "$missed" = 0 ] && echo "every set-up within the goals" || echo "some set-up missed the goals"
