#!/usr/bin/env bash
# lupdate over the sources, into a copy of the English texts: every text the
# program shows must have its English. Lists the ones that have none.
# Also lists the Japanese texts of the interface's code that are not looked
# up for translation at all (neither translate() nor QT_TRANSLATE_NOOP).
#   translations_check.sh SOURCE_DIR LUPDATE TS_FILE LUPDATE_ARGS...
set -euo pipefail
src="$1" lupdate="$2" ts="$3"
shift 3
# A Japanese text in quotes before any // on its line, looked up neither on
# its line nor on the line before (where a long call starts).
loose="$(cd "$src" && find ui shell view editing sidewindows -name '*.cpp' -o -name '*.h' | sort |
  LC_ALL=C xargs awk '
    FNR == 1 { prev = "" }
    {
      line = $0
      marked = (line ~ /not translated/)
      sub(/\/\/.*/, "", line)
      if (line ~ /"[^"]*[\200-\377]/ && !marked && (prev line) !~ /translate\(|QT_TRANSLATE_NOOP/)
        print FILENAME ":" FNR ": " $0
      prev = line
    }')"
if [ -n "$loose" ]; then
  echo "translations_check: Japanese texts not looked up for translation (wrap them in" >&2
  echo "QCoreApplication::translate, or mark them '// not translated: why'):" >&2
  echo "$loose" >&2
  exit 1
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$ts" "$work/check.ts"
"$lupdate" "$@" -ts "$work/check.ts" >"$work/log" 2>&1 || { cat "$work/log" >&2; exit 1; }
# lupdate's warnings (a text it could not read, a missing context) count too.
if grep -i 'warning\|error' "$work/log" >&2; then
  exit 1
fi
# The source (and the id of a string-table text) of each text without English.
awk '
  /<name>/ { ctx = $0; gsub(/ *<\/?name>/, "", ctx) }
  /<source>/ { src = $0; sub(/ *<source>/, "", src); sub(/<\/source>/, "", src) }
  /<comment>/ { key = $0; gsub(/ *<\/?comment>/, "", key) }
  /<\/message>/ { key = "" }
  /type="unfinished"/ { print "  " ctx " " key " " src; n++ }
  END { if (n) { print "translations_check: " n " text(s) without English" > "/dev/stderr"; exit 1 } }
' "$work/check.ts" >&2
echo "translations_check: every text has its English"
