#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks what a desktop sees: every
# file in its place, the menu entry and the AppStream metadata valid, the
# file types known by name and by content, the installed program on its
# installed help pages, and the manual pages saying what --help says. Then
# builds the Debian package with CPack, as the README tells, and checks it:
# its fields, and lintian's verdict where lintian is installed.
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
  share/man/man1/mobra.1.gz share/man/man1/albumtool.1.gz share/man/man1/mkvelkon.1.gz
  share/doc/mobra/copyright share/doc/mobra/changelog.gz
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
# Outside a known desktop xdg-mime asks File::MimeInfo (the package depends on it).
if command -v mimetype >/dev/null; then
  generic="$(env -u XDG_CURRENT_DESKTOP XDG_DATA_DIRS="$prefix/share:/usr/share" \
    XDG_DATA_HOME="$prefix/none" xdg-mime query filetype "$work/a.alb")"
  [ "$generic" = application/x-mobra-album ] || fail "a.alb is $generic outside a desktop"
fi
[ "$(query "$work/disc/velkon/overview.vkd")" = application/x-mobra-disc-overview ] ||
  fail "overview.vkd is $(query "$work/disc/velkon/overview.vkd")"

# The installed program: its version, and the installed help pages rather
# than the tree it was built from.
[ "$("$prefix/bin/mobra" --version)" = "mobra $version" ] || fail "mobra --version"
help_line="$("$prefix/bin/mobra" --help | grep '^Help pages: ')"
[ "$help_line" = "Help pages: $(realpath "$prefix/share/mobra/help")" ] || fail "$help_line"
# The manual pages name the options --help names, and no others.
options_of() { grep -o -- '--[a-z][a-z-]*' | grep -vx -- '--help' | sort -u; }
for f in mobra albumtool mkvelkon; do
  from_help="$("$prefix/bin/$f" --help 2>&1 | options_of)"
  from_page="$(zcat "$prefix/share/man/man1/$f.1.gz" | sed 's/\\-/-/g' | options_of)"
  [ "$from_help" = "$from_page" ] ||
    fail "$f: --help and the manual page differ: $(diff <(echo "$from_help") <(echo "$from_page") | grep '^[<>]' | tr '\n' ' ')"
  if command -v man >/dev/null; then
    warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/$f.1.gz" 2>&1 >/dev/null)"
    [ -z "$warnings" ] || fail "$f.1: $warnings"
  fi
done

# The Debian package, as the README makes it.
command -v dpkg-deb >/dev/null || { echo "install_check: no dpkg-deb, the package is not checked"; exit 0; }
pkg="$prefix/pkg"
(cd "$build" && cpack -G DEB -B "$pkg" >"$prefix/cpack.log" 2>&1) || { cat "$prefix/cpack.log" >&2; fail "cpack"; }
deb="$(ls "$pkg"/mobra_"$version"_*.deb)"
depends="$(dpkg-deb -f "$deb" Depends)"
for need in libfile-mimeinfo-perl shared-mime-info qt6-qpa-plugins; do
  grep -qw -- "$need" <<<"$depends" || fail "Depends lacks $need: $depends"
done
twice="$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//' | sort | uniq -d)"
[ -z "$twice" ] || fail "Depends names twice: $twice"
dpkg-deb -f "$deb" Description | awk 'length > 80 { bad = 1 } END { exit bad }' ||
  fail "a Description line is longer than 80 characters"
contents="$(dpkg-deb -c "$deb")"
for f in usr/share/doc/mobra/copyright usr/share/doc/mobra/changelog.gz usr/share/man/man1/mobra.1.gz; do
  grep -q -- " ./$f\$" <<<"$contents" || fail "the package lacks $f"
done
if command -v lintian >/dev/null; then
  # Errors and warnings fail the check; what it says is shown either way.
  verdict="$(lintian --fail-on error,warning "$deb" 2>&1)" && clean=1 || clean=0
  grep -v 'running with root privileges' <<<"$verdict" || true
  [ "$clean" = 1 ] || fail "lintian finds errors or warnings"
fi
echo "install_check: ${#expected[@]} files in place under the prefix, $(basename "$deb") checked, all checks passed"
