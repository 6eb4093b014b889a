#!/usr/bin/env bash
# Server time of the parent's progress page (/personal/progress.php) for an account with 5,000 marks
# and 10,000 rows of their history spread over the last 60 days, on the SQLite store and on a
# PostgreSQL store (a throwaway cluster on a Unix socket). Ten collections of 500 tasks in 10 topics
# each are imported and granted; 5,000 marks come from one device, 2,500 of them improved from a
# second one and again from a third. The page is asked REQUESTS times (default 300) one after
# another as a parent reloading it, then REQUESTS / 3 times each after a new mark (so the account's
# results and history are read anew); the times are the servers' own from their request logs
# (arrival to answer ready), and the median, 90th percentile and largest are printed per store and
# kind. Goal: a median under 50 ms.
# Usage: bench/service/progress-page.sh [path/to/brinzola-service]   (default build/release/service/brinzola-service)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
service=${1:-$root/build/release/service/brinzola-service}
requests=${REQUESTS:-300}
[ -x "$service" ] || { echo "progress-page.sh: no service binary at $service (scripts/build release brinzola-service)" >&2; exit 1; }

work=$(mktemp -d)
pg_folder=$(mktemp -d /tmp/brinzola-bench-progress-pg.XXXXXX)
cluster="$root/tests/service/postgresql-cluster"
server_pids=()
cleanup() {
  for pid in "${server_pids[@]}"; do kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true; done
  "$cluster" stop "$pg_folder" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

export BRINZOLA_DEMO_PASSWORD=bench-password
login=demo@brinzola.local
mkdir -p "$work/none" "$work/collections"

# Ten collections of 500 tasks: packages with a description of 10 topics of 50 tasks, and metadata.
/usr/bin/python3 - "$work/collections" <<'PY'
import json, sys, zipfile
folder = sys.argv[1]
for c in range(10):
    code = 700 + c
    topics = [{"name": f"tema_{t + 1}", "title": f"Тема {t + 1}",
               "tasks": [{"id": code * 1000 + t * 50 + n, "number": n + 1} for n in range(50)]} for t in range(10)]
    with zipfile.ZipFile(f"{folder}/{code}.zip", "w") as z:
        z.writestr("materials/tutorialu.json", json.dumps({"topics": topics}))
    json.dump({"code": code, "NAME": f"Збірник {code}", "PREDMET_ID": "1", "YEAR": [1 + c % 4], "HACK": code},
              open(f"{folder}/{code}.json", "w"))
PY

. "$root/bench/service/start_service.sh"

# measure NAME URL SQL-RUNNER...: seeds the marks, spreads the history over 60 days with the SQL
# runner (a command reading SQL on standard input), asks the page and prints the figures: as a parent
# reloading it (nothing changed since the last view) and as one opening it after each new mark.
measure() {
  local name=$1 url=$2
  shift 2
  local now
  now=$(date +%s)
  /usr/bin/python3 - "$url" "$login" "$BRINZOLA_DEMO_PASSWORD" seed <<<"$measure_py"
  "$@" <<SQL >/dev/null
UPDATE results_history SET stored_at = $now - (SELECT max(id) FROM results_history) * 600 + id * 600;
SQL
  /usr/bin/python3 - "$url" "$login" "$BRINZOLA_DEMO_PASSWORD" measure "$name" "$work/$name.log" "$requests" <<<"$measure_py"
}

measure_py=$(cat <<'PY'
import hashlib, http.client, json, statistics, sys, time, urllib.parse, urllib.request
url, login, password, action = sys.argv[1:5]
host = urllib.parse.urlparse(url)

def send(device, marks):
    books = {}
    for task, mark in marks:
        books.setdefault(task // 1000, []).append({"task_ID": str(task), "mark": str(mark)})
    text = json.dumps({"books": [{"book_ID": str(c), "task": t} for c, t in books.items()]})
    body = urllib.parse.urlencode({"login": login, "pass": password, "imei": device, "text": text}).encode()
    assert json.load(urllib.request.urlopen(f"{url}/bookreader/update-uncript", data=body))["status"] == "ok"

tasks = [(700 + c) * 1000 + n for c in range(10) for n in range(500)]
if action == "seed":
    send("bench-1", [(t, 2) for t in tasks])
    send("bench-2", [(t, 3) for t in tasks[::2]])
    send("bench-3", [(t, 4) for t in tasks[::2]])
    sys.exit(0)

name, log, requests = sys.argv[5], sys.argv[6], int(sys.argv[7])
catalogue = json.load(urllib.request.urlopen(
    f"{url}/bookreader/get-books?" + urllib.parse.urlencode({"login": login, "pass": password, "imei": "b", "os": "linux"})))
query = urllib.parse.urlencode({"login": login, "pass_hash": hashlib.md5((catalogue["SALT"] + password).encode()).hexdigest()})
connection = http.client.HTTPConnection(host.hostname, host.port)

def view():
    connection.request("GET", "/personal/progress.php?" + query)
    answer = connection.getresponse()
    page = answer.read()
    assert answer.status == 200 and b'data-code="709"' in page
    return len(page)

def server_times(after):
    time.sleep(0.5)
    with open(log) as f:
        lines = f.readlines()[after:]
    return sorted(float(l.split()[-1].rstrip("ms")) for l in lines if " GET /personal/progress.php 200 " in l)

def log_lines():
    time.sleep(0.5)  # the log line of the last answer is written after it is sent
    with open(log) as f:
        return len(f.readlines())

def report(kind, times, size):
    p90 = times[int(len(times) * 0.9) - 1]
    print(f"{name:<11} {kind:<14} requests {len(times):4}  median {statistics.median(times):6.2f} ms  "
          f"p90 {p90:6.2f} ms  max {times[-1]:6.2f} ms  page {size // 1024} KiB")

size = view()
start = log_lines()
for _ in range(requests):
    view()
report("reloaded", server_times(start), size)
# Each view after a new mark: the account's results and history are read anew.
start = log_lines()
for task in tasks[1::2][:requests // 3]:
    send("bench-4", [(task, 3)])
    view()
report("after a mark", server_times(start), size)
PY
)

setup_store() {
  local data=$1
  shift
  "$service" admin --data "$data" "$@" import-dir "$work/collections" >/dev/null
  for c in $(seq 700 709); do "$service" admin --data "$data" "$@" grant "$login" "$c" >/dev/null; done
}

echo "progress page of an account with 5,000 marks (server time, $requests requests one after another)"
start_service sqlite --demo --data "$work/data-sqlite" --demo-content "$work/none"
setup_store "$work/data-sqlite"
measure sqlite "$started_url" sqlite3 "$work/data-sqlite/brinzola.sqlite3"

"$cluster" start "$pg_folder"
database="postgresql:///postgres?host=$pg_folder&user=brinzola"
start_service postgresql --demo --data "$work/data-pg" --demo-content "$work/none" --database "$database"
setup_store "$work/data-pg" --database "$database"
measure postgresql "$started_url" psql -q "$database"
