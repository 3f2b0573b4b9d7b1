#!/usr/bin/env bash
# scripts/demo builds korva-host (and the library it loads), not the tests and benchmarks:
# a stand-in cmake records the build command and stops the script there.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/bin"
cat > "$tmp/bin/cmake" <<'STUB'
#!/usr/bin/env bash
echo "$*" >> "$KORVA_CMAKE_LOG"
[ "$1" = "--build" ] && exit 3
exit 0
STUB
chmod +x "$tmp/bin/cmake"
export KORVA_CMAKE_LOG=$tmp/cmake.log
status=0
DISPLAY=${DISPLAY:-:99} PATH="$tmp/bin:$PATH" BUILD_DIR="$tmp/build" "$root/scripts/demo" >/dev/null 2>&1 || status=$?
build=$(grep -- '^--build' "$tmp/cmake.log" || true)
if [ "$status" -ne 3 ] || [ -z "$build" ]; then
  echo "scripts/demo did not reach its build step (status $status)"; cat "$tmp/cmake.log"; exit 1
fi
if [[ " $build " != *" --target korva-host "* ]]; then
  echo "scripts/demo builds more than korva-host: cmake $build"; exit 1
fi
echo "demo build: cmake $build"
