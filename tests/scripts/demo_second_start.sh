#!/usr/bin/env bash
# A second scripts/demo while one runs says so in one line, at once (before installing or
# building anything), and leaves the running demo's lock and log alone. The script runs from
# a copy of the repository's scripts so that the lock and log are this test's own.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
running=
trap '[ -n "$running" ] && kill "$running" 2>/dev/null; rm -rf "$tmp"' EXIT
mkdir -p "$tmp/repo/scripts" "$tmp/repo/.local"
cp "$root/scripts/demo" "$root/scripts/cluster.sh" "$tmp/repo/scripts/"
# Stand-ins that would show that something was installed or built.
printf '#!/usr/bin/env bash\necho deps >> "%s/started.log"\n' "$tmp" > "$tmp/repo/scripts/deps"
printf '#!/usr/bin/env bash\necho build >> "%s/started.log"\nexit 3\n' "$tmp" > "$tmp/repo/scripts/build"
chmod +x "$tmp/repo/scripts/deps" "$tmp/repo/scripts/build"

# The first demo: a live process holding the lock, with its log.
sleep 120 &
running=$!
echo "$running" > "$tmp/repo/.local/demo.pid"
echo "the first demo's log" > "$tmp/repo/.local/demo-fakes.log"

status=0
start=$SECONDS
DISPLAY=:99 BUILD_DIR="$tmp/build" \
  timeout 60 "$tmp/repo/scripts/demo" > "$tmp/out" 2>&1 || status=$?
if [ "$status" -ne 1 ] || [ "$(wc -l < "$tmp/out")" -ne 1 ] ||
   ! grep -q "a demo is already running (process $running)" "$tmp/out"; then
  echo "second start: exit status $status"; cat "$tmp/out"; exit 1
fi
[ $((SECONDS - start)) -le 5 ] || { echo "the message took $((SECONDS - start)) s"; exit 1; }
[ ! -e "$tmp/started.log" ] || { echo "installed or built although a demo runs:"; cat "$tmp/started.log"; exit 1; }
[ "$(cat "$tmp/repo/.local/demo.pid")" = "$running" ] || { echo "the running demo's lock was changed"; exit 1; }
[ "$(cat "$tmp/repo/.local/demo-fakes.log")" = "the first demo's log" ] || { echo "the running demo's log was changed"; exit 1; }
echo "second start: $(cat "$tmp/out")"

# Once the first demo is gone, its stale lock does not stop a start: this one goes on to
# install and build (the stand-in build stops it there) and leaves no lock behind.
kill "$running"; wait "$running" 2>/dev/null || true; running=
status=0
DISPLAY=:99 BUILD_DIR="$tmp/build" \
  timeout 60 "$tmp/repo/scripts/demo" > "$tmp/out" 2>&1 || status=$?
if [ "$status" -ne 3 ] || [ "$(cat "$tmp/started.log")" != $'deps\nbuild' ]; then
  echo "start after a stale lock: exit status $status"; cat "$tmp/out"; exit 1
fi
[ ! -e "$tmp/repo/.local/demo.pid" ] || { echo "the lock stayed after the start failed"; exit 1; }
echo "stale lock: the start went on to the build"
