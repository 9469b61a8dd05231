#!/usr/bin/env bash
# Times the exports of `tesmor --export` (PNG, PDF and SVG of the paper) and
# the 600-dpi print picture of `tesmor-drawshot --print` on synthetic maps of
# several sizes, runs interleaved so that all see the same load. Prints, per
# size and kind, the median CPU time (user + system), the median wall time,
# the largest peak memory and the output's size, then each kind's growth
# against the smallest map, which stays near the ratio of the map sizes
# when the work grows linearly.
#
# usage: bench/export_sizes.sh [BUILD_DIR] [OBJECTS...]
#   BUILD_DIR  an optimised build with tesmor, tesmor-mkmap and tesmor-drawshot
#              (build/bench)
#   OBJECTS    synthetic map sizes (default 1000 10000 50000)
# RUNS=N sets the runs per program (default 3); KINDS="png pdf svg print"
# picks the kinds; KEEP=DIR keeps maps and outputs.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/bench}
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1000 10000 50000)
runs=${RUNS:-3}
read -r -a kinds <<<"${KINDS:-png pdf svg print}"
tesmor=$build/src/app/tesmor
mkmap=$build/bench/tesmor-mkmap
drawshot=$build/bench/tesmor-drawshot
for tool in "$tesmor" "$mkmap" "$drawshot"; do
    [ -x "$tool" ] || { echo "missing $tool (build it first)" >&2; exit 2; }
done
[ -x /usr/bin/time ] || { echo "/usr/bin/time missing (the time package)" >&2; exit 2; }
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

work=${KEEP:-$(mktemp -d)}
mkdir -p "$work"
[ -n "${KEEP:-}" ] || trap 'rm -rf "$work"' EXIT
# Settings of this run only, so that a user's options do not change the picture.
export XDG_CONFIG_HOME=$work/config

median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

for n in "${sizes[@]}"; do
    [ -f "$work/map$n.q_v" ] || "$mkmap" --objects "$n" --seed 1 --plain "$work/map$n.q_v"
done
for ((i = 0; i < runs; ++i)); do
    for n in "${sizes[@]}"; do
        for k in "${kinds[@]}"; do
            if [ "$k" = print ]; then
                out=$work/print$n.png
                cmd=("$drawshot" --objects "$n" --seed 1 --print "$out")
            else
                out=$work/map$n.$k
                cmd=("$tesmor" --export "$out" "$work/map$n.q_v")
            fi
            /usr/bin/time -f '%U %S %e %M' -o "$work/time" "${cmd[@]}" 2>/dev/null
            read -r u s e m <"$work/time"
            awk -v u="$u" -v s="$s" 'BEGIN {print (u + s) * 1000}' >>"$work/cpu.$k.$n"
            awk -v e="$e" 'BEGIN {print e * 1000}' >>"$work/wall.$k.$n"
            echo "$m" >>"$work/mem.$k.$n"
            stat -c %s "$out" >"$work/bytes.$k.$n"
        done
    done
done

printf '%-6s %-8s %10s %10s %10s %12s\n' kind objects cpu_ms wall_ms peak_MB file_MB
for k in "${kinds[@]}"; do
    for n in "${sizes[@]}"; do
        printf '%-6s %-8s %10.0f %10.0f %10.1f %12.2f\n' "$k" "$n" "$(median <"$work/cpu.$k.$n")" \
            "$(median <"$work/wall.$k.$n")" "$(sort -g "$work/mem.$k.$n" | tail -1 | awk '{print $1 / 1024}')" \
            "$(awk '{print $1 / 1048576}' "$work/bytes.$k.$n")"
    done
done
echo
echo "growth of the CPU time against ${sizes[0]} objects (linear: the ratio of the sizes)"
for k in "${kinds[@]}"; do
    base=$(median <"$work/cpu.$k.${sizes[0]}")
    line=$(printf '%-6s' "$k")
    for n in "${sizes[@]}"; do
        line+=$(printf ' %8s:%6.1fx' "$n" "$(median <"$work/cpu.$k.$n" | awk -v b="$base" '{print $1 / b}')")
    done
    echo "$line"
done
