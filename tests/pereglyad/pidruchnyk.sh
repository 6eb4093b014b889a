#!/usr/bin/env bash
# The tutorial as its reader follows it (docs/AUTHORING.md): its collection's files copied into an
# empty folder, then every ```sh block of the text run in order (check, pack, import), the service
# started on the data they made, and the application installing the collection from it as a
# guest and playing a task (pereglyad_test, Pidruchnyk.*).
# Usage: pidruchnyk.sh PEREGLYAD_TEST VALIDATE_PACKAGE SERVICE REPOSITORY
set -euo pipefail
program=$(realpath "$1") validate=$(realpath "$2") service=$(realpath "$3") repository=$(realpath "$4")

. "$repository/tests/support/stend.sh"
stage_begin pidruchnyk
stage_display
stage_sound

mkdir -p bin && ln -s "$validate" bin/validate-package && ln -s "$service" bin/brinzola-service
export PATH=$work/bin:$PATH
cp -r "$repository/docs/authoring/orchard" orchard
awk '/^```sh$/ { kept = 1; next } /^```/ { kept = 0 } kept' "$repository/docs/AUTHORING.md" >tutorial.sh
grep -q 'validate-package --pack' tutorial.sh
bash -euo pipefail -x tutorial.sh

brinzola-service --data service-data --listen 127.0.0.1:0 >service.out 2>service.log &
stage_keep $!
wait_for grep -q "listening on" service.out
port=$(sed -n 's/.*listening on http:\/\/127\.0\.0\.1:\([0-9]*\).*/\1/p' service.out | head -n1)
BRINZOLA_JOURNEY_SERVICE=http://127.0.0.1:$port "$program" --gtest_filter='Pidruchnyk.*' --gtest_brief=0
echo "pidruchnyk: the tutorial's collection was packed, published and played" >&2
