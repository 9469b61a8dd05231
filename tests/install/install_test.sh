#!/usr/bin/env bash
# install_test.sh BUILD_DIR SOURCE_DIR VERSION [MKMAP]
#
# Installs BUILD_DIR into a temporary prefix, checks the installed layout,
# moves the prefix elsewhere and runs the installed tesmor from there with a
# clean environment: --version, and --export of every sample map that ships
# (and of a synthetic map made by MKMAP). The program runs under strace, and no
# file of the build or source tree may be touched.
set -euo pipefail
build=$1 source=$2 version=$3 mkmap=${4:-}

tmp=$(mktemp -d /tmp/tesmor-install.XXXXXX)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$tmp/stage" >/dev/null

# The layout desktops and man look for.
for f in bin/tesmor \
         share/applications/tesmor.desktop \
         share/mime/packages/tesmor.xml \
         share/icons/hicolor/scalable/apps/tesmor.svg \
         share/man/man1/tesmor.1.gz; do
  [ -s "$tmp/stage/$f" ] || fail "$f is not installed"
done
for size in 16 22 24 32 48 64 128 256; do
  png=$tmp/stage/share/icons/hicolor/${size}x${size}/apps/tesmor.png
  [ -s "$png" ] || fail "no ${size}x${size} icon"
  file "$png" | grep -q "PNG image data, $size x $size," || fail "the ${size}x${size} icon is $(file -b "$png")"
done
[ -n "$(find "$tmp/stage/share/tesmor/parts" -name '*.vgp' -print -quit)" ] || fail "no starter parts installed"
desktop-file-validate "$tmp/stage/share/applications/tesmor.desktop" || fail "the desktop entry is not valid"
grep -q '^MimeType=.*application/x-qv-document;' "$tmp/stage/share/applications/tesmor.desktop" ||
  fail "the desktop entry does not open documents"
# The document types must compile into the MIME database with their globs.
cp -r "$tmp/stage/share/mime" "$tmp/mime"
update-mime-database "$tmp/mime" 2>"$tmp/mime.log" || { cat "$tmp/mime.log" >&2; fail "update-mime-database rejected the document types"; }
grep -q 'application/x-qv-document:\*\.q_v' "$tmp/mime/globs2" || fail "no *.q_v glob in the MIME database"
grep -q 'application/x-qv-part:\*\.vgp' "$tmp/mime/globs2" || fail "no *.vgp glob in the MIME database"
# The manual page renders and names every option of --help.
man_text=$(MANWIDTH=100 man -l "$tmp/stage/share/man/man1/tesmor.1.gz" 2>&1) || fail "man cannot read the page"

# The prefix is relocatable: move it before running anything from it.
mv "$tmp/stage" "$tmp/moved"
prefix=$tmp/moved

mkdir -p "$tmp/work" "$tmp/home"
maps=()
while IFS= read -r -d '' map; do
  maps+=("$map")
done < <(find "$prefix/share/tesmor" -name '*.q_v' -print0)
if [ -n "$mkmap" ]; then
  "$mkmap" --objects 300 --seed 7 "$tmp/work/synthetic.q_v" >/dev/null
  maps+=("$tmp/work/synthetic.q_v")
fi
[ ${#maps[@]} -gt 0 ] || fail "no map to export"

# strace needs ptrace, which some containers forbid: without it the program
# still runs from the moved prefix, only the file-access check is skipped.
traced=1
if ! strace -f -qq -o /dev/null true 2>/dev/null; then
  echo "note: strace cannot trace here; the build-tree access check is skipped" >&2
  traced=0
fi
# A clean environment: only the installed bin folder and the system's on PATH.
run() {
  local trace
  trace=$(mktemp "$tmp/trace.XXXXXX")
  local cmd=(env -i PATH="$prefix/bin:/usr/bin:/bin" HOME="$tmp/home" LANG=C.UTF-8
             XDG_CONFIG_HOME="$tmp/home/config" XDG_DATA_HOME="$tmp/home/data" XDG_RUNTIME_DIR="$tmp/home"
             QT_QPA_PLATFORM=offscreen ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
             UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" "$@")
  if [ "$traced" = 1 ]; then
    (cd "$tmp/work" && strace -f -qq -e trace=%file -o "$trace" "${cmd[@]}")
  else
    (cd "$tmp/work" && "${cmd[@]}")
  fi
}
[ "$(cd "$tmp/work" && env -i PATH="$prefix/bin:/usr/bin:/bin" sh -c 'command -v tesmor')" = "$prefix/bin/tesmor" ] ||
  fail "tesmor on PATH is not the installed one"

out=$(run tesmor --version) || fail "tesmor --version failed"
[ "$out" = "Tesmor $version" ] || fail "tesmor --version printed '$out', not 'Tesmor $version'"

help=$(run tesmor --help) || fail "tesmor --help failed"
for opt in $(grep -o -- '--[a-z]\+' <<<"$help" | sort -u); do
  grep -q -- "$opt" <<<"$man_text" || fail "the manual page does not mention $opt"
done

n=0
for map in "${maps[@]}"; do
  n=$((n + 1))
  run tesmor --export "$tmp/work/out$n.png" "$map" || fail "tesmor --export failed on $map"
  file "$tmp/work/out$n.png" | grep -q 'PNG image data' || fail "the export of $map is not a PNG"
  [ "$(stat -c %s "$tmp/work/out$n.png")" -gt 1000 ] || fail "the export of $map is nearly empty"
done

# Nothing of the build or source tree may be read, or even looked for.
if grep -h -F -e "$build" -e "$source" "$tmp"/trace.* >"$tmp/leaks"; then
  head -5 "$tmp/leaks" >&2
  fail "the installed program touched the build or source tree"
fi
echo "installed, moved and ran: tesmor --version, --help and --export of ${#maps[@]} map(s)"
