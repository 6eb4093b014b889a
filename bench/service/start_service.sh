# Sourced by the service benchmarks, which set $service, $work and the array server_pids.
# start_service NAME OPTIONS...: a service on a free port; its URL is left in $started_url.
start_service() {
  local name=$1
  shift
  "$service" "$@" --listen 127.0.0.1:0 >"$work/$name.out" 2>"$work/$name.log" &
  server_pids+=($!)
  for _ in $(seq 100); do grep -q listening "$work/$name.out" 2>/dev/null && break; sleep 0.1; done
  started_url=$(sed -n 's/.*listening on \(http:[^ ]*\).*/\1/p' "$work/$name.out")
  [ -n "$started_url" ] || { cat "$work/$name.log" >&2; exit 1; }
}
