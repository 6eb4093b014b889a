#!/usr/bin/env bash
# The fault test of the front in full: nginx before three service processes (scripts/front), eight
# devices doing their daily pattern for a minute while one process is killed with SIGKILL and
# another is restarted with SIGTERM. Prints the requests' p50 and p99 over the minute; fails when a
# request fails or an acknowledged mark is lost. scripts/test runs the same test for 15 s.
# Usage: bench/service/front-faults.sh [SECONDS]   (default 60; release build: scripts/build release service_front_tests)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
binary=${FRONT_TEST:-$root/build/release/tests/service/service_front_tests}
[ -x "$binary" ] || { echo "front-faults.sh: no test binary at $binary (scripts/build release service_front_tests)" >&2; exit 1; }
BRINZOLA_FRONT_SECONDS=${1:-60} FRONT_SERVICE_OPTIONS=${FRONT_SERVICE_OPTIONS:-} "$binary"
