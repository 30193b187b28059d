#!/usr/bin/env bash
# kill -9 at any moment of a Save, of an autosave copy and of `albumtool pdf`,
# N times each, and what is left after the next start: no damaged file (the
# album reads, every copy listed reads back whole, a PDF there is whole) and
# no litter (no temporary file, nothing half written). Every other kill waits
# until the temporary file of the write exists, so that many land inside it.
#   kill_check.sh FAULT_DRIVER ALBUMTOOL MKVELKON N
set -euo pipefail
driver="$1" albumtool="$2" mkvelkon="$3" rounds="$4"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
# The discs mkvelkon makes here are remembered here, not among the user's.
export XDG_DATA_HOME="$work/data" XDG_STATE_HOME="$work/state-home"
fail() { echo "kill_check: $*" >&2; exit 1; }

# What a killed writer may leave: its temporary file (".NAME.tmp-..."), and
# in the state folder anything but whole copies and their locks.
litter() {
  local n
  n=$(find "$1" -maxdepth 1 -name '.*.tmp-*' | wc -l)
  if [ -n "${2:-}" ]; then
    n=$((n + $(find "$1" -maxdepth 1 -type f ! -name '*.autosave' ! -name '*.lock' ! -name '.*.tmp-*' | wc -l)))
  fi
  echo "$n"
}
# Sleeps a random time up to $1 milliseconds.
nap() { sleep "$(awk -v max="$1" -v r="$RANDOM" 'BEGIN { printf "%.3f", r / 32768 * max / 1000 }')"; }
# Waits, without sleeping, until a file matching the pattern exists in the
# folder or the process $pid has ended.
await_temp() {
  while kill -0 "$pid" 2>/dev/null; do
    compgen -G "$1/$2" >/dev/null && return 0
  done
}
# Starts "$@" in the background.
start() {
  "$@" >"$work/out" 2>"$work/err" &
  pid=$!
}
# The same, and waits for the "ready" line of the fault driver.
run_until_ready() {
  start "$@"
  for _ in $(seq 2000); do
    grep -q ready "$work/out" 2>/dev/null && return 0
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.005
  done
}
kill_it() {
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

report() { # scenario rounds kills-with-litter damaged litter-after
  printf '%-9s kills %4d  left a temporary file %4d  damaged %d  litter after the next start %d\n' "$@"
}

"$albumtool" sample "$work/sample.alb" >/dev/null 2>&1

# ---- Save
mkdir -p "$work/save"
cp "$work/sample.alb" "$work/save/album.alb"
hit=0 damaged=0 left=0
for i in $(seq "$rounds"); do
  run_until_ready "$driver" save "$work/save/album.alb"
  if [ $((i % 2)) -eq 0 ]; then await_temp "$work/save" '.album.alb.tmp-*'; else nap 150; fi
  kill_it
  [ "$(litter "$work/save")" -gt 0 ] && hit=$((hit + 1))
  "$albumtool" dump "$work/save/album.alb" >/dev/null 2>&1 || damaged=$((damaged + 1))
  mkdir -p "$work/save-state"
  "$driver" start "$work/save/album.alb" "$work/save-state" >/dev/null 2>&1 || damaged=$((damaged + 1))
  left=$((left + $(litter "$work/save")))
done
report save "$rounds" "$hit" "$damaged" "$left"
save_bad=$((damaged + left))

# ---- autosave
mkdir -p "$work/auto" "$work/state"
cp "$work/sample.alb" "$work/auto/album.alb"
hit=0 damaged=0 left=0
for i in $(seq "$rounds"); do
  run_until_ready "$driver" autosave "$work/auto/album.alb" "$work/state"
  if [ $((i % 2)) -eq 0 ]; then await_temp "$work/state" '.*.autosave.tmp-*'; else nap 150; fi
  kill_it
  [ "$(litter "$work/state" all)" -gt 0 ] && hit=$((hit + 1))
  # The next start: every copy listed reads back whole (then goes), the rest is swept.
  "$driver" start "$work/auto/album.alb" "$work/state" >/dev/null 2>&1 || damaged=$((damaged + 1))
  left=$((left + $(litter "$work/state" all) + $(litter "$work/auto")))
done
report autosave "$rounds" "$hit" "$damaged" "$left"
auto_bad=$((damaged + left))

# ---- albumtool pdf of the demo album over its disc
mkdir -p "$work/photos" "$work/pdf"
for n in 1 2 3; do # the sample's pages stand in for photos
  "$albumtool" render --allow-missing "$work/sample.alb" "$n" "$work/photos/$n.png" >/dev/null 2>&1 ||
    fail "albumtool render"
done
"$mkvelkon" "$work/photos" "$work/disc" >/dev/null 2>&1 || fail "mkvelkon"
"$albumtool" demo "$work/disc" "$work/demo.alb" >/dev/null 2>&1 || fail "albumtool demo"
pages_of() { pdfinfo "$1" 2>/dev/null | awk '/^Pages:/ { print $2 }'; }
hit=0 damaged=0 left=0
for i in $(seq "$rounds"); do
  rm -f "$work/pdf/out.pdf"
  start "$albumtool" pdf --disc "$work/disc" "$work/demo.alb" "$work/pdf/out.pdf"
  if [ $((i % 2)) -eq 0 ]; then await_temp "$work/pdf" '.out.pdf.tmp-*'; else nap 400; fi
  kill_it
  [ "$(litter "$work/pdf")" -gt 0 ] && hit=$((hit + 1))
  # A PDF that is there is whole: every page of the album.
  if [ -e "$work/pdf/out.pdf" ] && [ "$(pages_of "$work/pdf/out.pdf")" != 7 ]; then
    damaged=$((damaged + 1))
  fi
  # The next start: another export into the folder.
  "$albumtool" pdf --allow-missing "$work/sample.alb" "$work/pdf/next.pdf" >/dev/null 2>&1 ||
    damaged=$((damaged + 1))
  left=$((left + $(litter "$work/pdf")))
done
report pdf "$rounds" "$hit" "$damaged" "$left"
pdf_bad=$((damaged + left))

[ $((save_bad + auto_bad + pdf_bad)) -eq 0 ] || fail "damaged files or litter left"
echo "kill_check: nothing damaged, nothing left behind"
