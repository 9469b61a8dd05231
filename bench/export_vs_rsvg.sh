#!/usr/bin/env bash
# Times `tesmor --export out.png MAP --width 1920 --height 1080` side by side
# with rsvg-convert drawing the SVG that `tesmor --export` writes for the same
# map, both as whole processes, runs interleaved so that both see the same
# load. Prints the median wall time of each and their ratio.
#
# usage: bench/export_vs_rsvg.sh [BUILD_DIR] [OBJECTS...]
#   BUILD_DIR  an optimised build with tesmor and tesmor-mkmap (build/rel)
#   OBJECTS    synthetic map sizes (default 10000)
# RUNS=N sets the runs per program (default 7); PACKED=1 exports from a
# packed document instead of a plain one; KEEP=DIR keeps maps and pictures.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/rel}
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(10000)
runs=${RUNS:-7}
tesmor=$build/src/app/tesmor
mkmap=$build/bench/tesmor-mkmap
for tool in "$tesmor" "$mkmap"; do
    [ -x "$tool" ] || { echo "missing $tool (build it first)" >&2; exit 2; }
done
command -v rsvg-convert >/dev/null || { echo "rsvg-convert missing (librsvg2-bin)" >&2; exit 2; }
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

work=${KEEP:-$(mktemp -d)}
mkdir -p "$work"
[ -n "${KEEP:-}" ] || trap 'rm -rf "$work"' EXIT
# Settings of this run only, so that a user's options do not change the picture.
export XDG_CONFIG_HOME=$work/config

now_ms() { date +%s%N | awk '{printf "%.1f", $1 / 1e6}'; }
median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

printf '%-8s %12s %12s %8s\n' objects tesmor_ms rsvg_ms ratio
for n in "${sizes[@]}"; do
    map=$work/map$n.q_v
    if [ "${PACKED:-0}" = 1 ]; then
        "$mkmap" --objects "$n" --seed 1 "$map"
    else
        "$mkmap" --objects "$n" --seed 1 --plain "$map"
    fi
    "$tesmor" --export "$work/map$n.svg" "$map" --width 1920 --height 1080
    : >"$work/t$n" && : >"$work/r$n"
    for ((i = 0; i < runs; ++i)); do
        t0=$(now_ms)
        "$tesmor" --export "$work/map$n.png" "$map" --width 1920 --height 1080
        t1=$(now_ms)
        rsvg-convert -w 1920 -h 1080 -o "$work/rsvg$n.png" "$work/map$n.svg"
        t2=$(now_ms)
        awk -v a="$t0" -v b="$t1" 'BEGIN {print b - a}' >>"$work/t$n"
        awk -v a="$t1" -v b="$t2" 'BEGIN {print b - a}' >>"$work/r$n"
    done
    tm=$(median <"$work/t$n")
    rm=$(median <"$work/r$n")
    printf '%-8s %12.1f %12.1f %8.2f\n' "$n" "$tm" "$rm" "$(awk -v a="$rm" -v b="$tm" 'BEGIN {print a / b}')"
done
