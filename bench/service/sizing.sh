#!/usr/bin/env bash
# How many devices the front of scripts/front serves on this machine with 1, 2 and 4 service
# processes, at a p99 of at most 50 ms. A population of 10,000 devices (guests, each with results of
# its own) does the daily pattern of the demo data, compressed in time: per device and day 4
# catalogues, 4 account checks and 30 uploads of one mark each (packages and covers come from
# nginx's static folder and are left out). wrk keeps 4 to 64 requests in flight; the most requests a
# second whose p99 stays within 50 ms is the capacity. Devices are counted with the busiest hour
# carrying a fifth of a day's requests: devices = capacity * 3600 / (38 / 5).
# Each point tells the share of the machine that other programs took meanwhile (cpu_share.py).
# Usage: bench/service/sizing.sh [path/to/brinzola-service]   (default build/release/service/brinzola-service)
# DURATION (default 5s) per point; PROCESSES (default "1 2 4"); LEVELS (default "4 8 16 32 64").
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
service=${1:-$root/build/release/service/brinzola-service}
duration=${DURATION:-5s}
[ -x "$service" ] || { echo "sizing.sh: no service binary at $service (scripts/build release brinzola-service)" >&2; exit 1; }
work=$(mktemp -d)
front=$(mktemp -d /tmp/bsz.XXXXXX)
trap '"$root/scripts/front" stop "$front" >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
mkdir -p "$work/none"

cat >"$work/day.lua" <<'LUA'
-- One request of a random device's day: 4 catalogues, 4 checks and 30 uploads in 38.
local form = "application/x-www-form-urlencoded"
local function escape(s) return (s:gsub("[^%w%-_.~]", function(c) return string.format("%%%02X", c:byte()) end)) end
function request()
  local device = "sizing-" .. math.random(10000)
  local pick = math.random(38)
  if pick <= 4 then
    return wrk.format("GET", "/bookreader/get-books/?login=&pass=&imei=" .. device .. "&os=android-14")
  end
  local marks = '{"books":[{"book_ID":"9001","task":[{"task_ID":"' .. math.random(200) .. '","mark":"' ..
                math.random(2, 4) .. '"}]}]}'
  local body = "login=&pass=&imei=" .. device .. "&text=" .. escape(marks)
  if pick <= 8 then
    return wrk.format("POST", "/bookreader/check-uncript", {["Content-Type"] = form}, body .. "&logout=false")
  end
  return wrk.format("POST", "/bookreader/update-uncript", {["Content-Type"] = form}, body)
end
LUA

printf '%-10s %-12s %10s %9s %9s %12s %16s\n' processes "in flight" req/s p50_ms p99_ms devices "devices per core"
for processes in ${PROCESSES:-1 2 4}; do
  preemption=$("$root/bench/host_preemption.py" 2)
  BRINZOLA_SERVICE=$service FRONT_SERVICE_OPTIONS="--demo-content $work/none" \
    "$root/scripts/front" start "$front" "$processes" >/dev/null
  url=$("$root/scripts/front" url "$front")
  wrk -t2 -c8 -d2s -s "$work/day.lua" "$url" >/dev/null  # the devices' first records
  best="- - - -"
  for level in ${LEVELS:-4 8 16 32 64}; do
    point=$("$root/bench/service/cpu_share.py" --group "service=$(cat "$front"/service-*.pid | paste -sd,)" \
      --group "postgresql=$(head -n 1 "$front/postgresql/data/postmaster.pid")" --group "nginx=$(cat "$front/nginx/nginx.pid")" \
      -- wrk -t2 -c"$level" -d"$duration" --latency -s "$work/day.lua" "$url" | python3 -c '
import re, sys
text = sys.stdin.read()
def ms(v, unit): return float(v) * {"us": 0.001, "ms": 1.0, "s": 1000.0}[unit]
rps = float(re.search(r"Requests/sec:\s+([\d.]+)", text).group(1))
p = {k: ms(v, u) for k, v, u in re.findall(r"^\s+(50|99)%\s+([\d.]+)(us|ms|s)\s*$", text, re.M)}
if re.search(r"Non-2xx or 3xx responses", text): sys.exit("sizing.sh: answers other than 200: " + text)
cpu = dict(item.split("=") for item in re.search(r"^cpu (.*)$", text, re.M).group(1).split())
others = 100 * float(cpu["others"]) / (float(cpu["seconds"]) * __import__("os").cpu_count())
print("%.0f %.2f %.2f %.0f" % (rps, p["50"], p["99"], others))')
    read -r rps p50 p99 others <<<"$point"
    echo "  $processes processes, $level in flight: $rps req/s, p50 $p50 ms, p99 $p99 ms; others took $others % of the machine" >&2
    if python3 -c "import sys; sys.exit(not ($p99 <= 50 and ('$best' == '- - - -' or $rps > float('$best'.split()[1]))))"; then
      best="$level $rps $p50 $p99"
    fi
  done
  read -r level rps p50 p99 <<<"$best"
  devices=$([ "$rps" = - ] && echo - || python3 -c "print(round($rps * 3600 / (38 / 5)))")
  per_core=$([ "$rps" = - ] && echo - || python3 -c "print(round($devices / $(nproc)))")
  printf '%-10s %-12s %10s %9s %9s %12s %16s\n' "$processes" "$level" "$rps" "$p50" "$p99" "$devices" "$per_core"
  echo "  before $processes: $preemption" >&2
  "$root/scripts/front" stop "$front" >/dev/null
done
