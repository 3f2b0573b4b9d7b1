#!/usr/bin/env bash
# scripts/demo without a display says so in one line, with the xvfb-run form, and stops at
# once; a fake's port set in the environment that is already taken is reported in one line
# before anything is installed or built.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
listener=
trap '[ -n "$listener" ] && kill "$listener" 2>/dev/null; rm -rf "$tmp"' EXIT
# A cmake that would show a build was started.
mkdir "$tmp/bin"
printf '#!/usr/bin/env bash\necho "$*" >> "%s/cmake.log"\nexit 3\n' "$tmp" > "$tmp/bin/cmake"
chmod +x "$tmp/bin/cmake"

status=0
start=$SECONDS
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM PATH="$tmp/bin:$PATH" BUILD_DIR="$tmp/build" \
  timeout 60 "$root/scripts/demo" > "$tmp/out" 2>&1 || status=$?
if [ "$status" -eq 0 ] || [ "$status" -eq 124 ] || [ "$status" -eq 3 ]; then
  echo "without a display: exit status $status"; cat "$tmp/out"; exit 1
fi
if [ "$(wc -l < "$tmp/out")" -ne 1 ] || ! grep -q 'xvfb-run -s "-screen 0 1600x1000x24" scripts/demo' "$tmp/out"; then
  echo "without a display, not the one-line hint:"; cat "$tmp/out"; exit 1
fi
[ $((SECONDS - start)) -le 5 ] || { echo "the hint took $((SECONDS - start)) s"; exit 1; }
[ ! -e "$tmp/cmake.log" ] || { echo "built without a display"; exit 1; }
echo "no display: $(cat "$tmp/out")"

# A port taken by another program.
perl -MIO::Socket::INET -e '
  my $s = IO::Socket::INET->new(LocalAddr => "127.0.0.1", LocalPort => 0, Listen => 5, ReuseAddr => 1) or die;
  open(my $f, ">", $ARGV[0]) or die; print $f $s->sockport; close $f;
  sleep 120;' "$tmp/port" &
listener=$!
for _ in $(seq 1 50); do [ -s "$tmp/port" ] && break; sleep 0.1; done
busy=$(cat "$tmp/port")
status=0
DISPLAY=:99 KORVA_DEMO_MONITORING_PORT=$busy PATH="$tmp/bin:$PATH" BUILD_DIR="$tmp/build" \
  timeout 60 "$root/scripts/demo" > "$tmp/out" 2>&1 || status=$?
if [ "$status" -ne 1 ] || [ "$(wc -l < "$tmp/out")" -ne 1 ] ||
   ! grep -q "port $busy (KORVA_DEMO_MONITORING_PORT) is already in use" "$tmp/out"; then
  echo "a busy port: exit status $status"; cat "$tmp/out"; exit 1
fi
[ ! -e "$tmp/cmake.log" ] || { echo "built although the port was taken"; exit 1; }
echo "busy port: $(cat "$tmp/out")"
