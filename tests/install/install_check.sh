#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks what a desktop sees: every
# file in its place, the menu entry and the AppStream metadata valid, the
# file types known by name and by content, and the installed program on its
# installed help pages.
#   install_check.sh BUILD_DIR VERSION
set -euo pipefail
build="$1" version="$2"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
fail() { echo "install_check: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

id=org.mobra.Mobra
expected=(
  bin/mobra bin/albumtool bin/mkvelkon
  share/mobra/help/index.html share/mobra/help/keywords.html share/mobra/help/style.css
  share/mobra/help/en/index.html
  share/applications/$id.desktop share/metainfo/$id.metainfo.xml share/mime/packages/$id.xml
)
for size in 16 22 24 32 48 64 128 256 512; do
  expected+=(share/icons/hicolor/${size}x${size}/apps/$id.png
             share/icons/hicolor/${size}x${size}/mimetypes/application-x-mobra-album.png)
done
for f in "${expected[@]}"; do
  [ -f "$prefix/$f" ] || fail "not installed: $f"
done
for f in mobra albumtool mkvelkon; do
  [ -x "$prefix/bin/$f" ] || fail "not executable: bin/$f"
done
# Every help page of the tree is installed, the English ones in their folder.
src_help="$(dirname "$0")/../../docs/help"
while IFS= read -r f; do
  cmp -s "$src_help/$f" "$prefix/share/mobra/help/$f" || fail "help page differs: $f"
done < <(cd "$src_help" && find . -type f | sed 's|^\./||')

desktop-file-validate "$prefix/share/applications/$id.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" >/dev/null ||
  appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml"
grep -q "<release version=\"$version\"" "$prefix/share/metainfo/$id.metainfo.xml" ||
  fail "metainfo does not name version $version"

# The file types, by name and, for a file without its name, by content.
update-mime-database "$prefix/share/mime" 2>/dev/null
work="$prefix/work"
mkdir -p "$work/disc/velkon"
"$prefix/bin/albumtool" sample "$work/a.alb" >/dev/null
cp "$work/a.alb" "$work/A.ALB"
cp "$work/a.alb" "$work/no-name"
printf 'VKDOVERV' >"$work/disc/velkon/overview.vkd"
query() {
  XDG_CURRENT_DESKTOP=GNOME XDG_DATA_DIRS="$prefix/share:/usr/share" XDG_DATA_HOME="$prefix/none" \
    xdg-mime query filetype "$1"
}
for f in a.alb A.ALB no-name; do
  [ "$(query "$work/$f")" = application/x-mobra-album ] || fail "$f is $(query "$work/$f")"
done
[ "$(query "$work/disc/velkon/overview.vkd")" = application/x-mobra-disc-overview ] ||
  fail "overview.vkd is $(query "$work/disc/velkon/overview.vkd")"

# The installed program: its version, and the installed help pages rather
# than the tree it was built from.
[ "$("$prefix/bin/mobra" --version)" = "mobra $version" ] || fail "mobra --version"
help_line="$("$prefix/bin/mobra" --help | grep '^Help pages: ')"
[ "$help_line" = "Help pages: $(realpath "$prefix/share/mobra/help")" ] || fail "$help_line"
echo "install_check: ${#expected[@]} files in place under the prefix, all checks passed"
