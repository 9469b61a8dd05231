#!/usr/bin/env bash
# Packs voklsav.q_v of this folder with jlha in each of the twelve forms the
# archive tests read: stored (z), -lh5- (o5), -lh6- (o6) and -lh7- (o7) under
# header levels 0, 1 and 2, as l<level><option>.lzh. The document itself was
# written by `tesmor-mkmap --objects 6 --seed 3 --plain voklsav.q_v`.
set -euo pipefail
cd "$(dirname "$0")"
for level in 0 1 2; do
  for option in z o5 o6 o7; do
    rm -f "l$level$option.lzh"
    # The quiet flag goes last: a digit after it would be read as its level.
    jlha "c$level${option}q" "l$level$option.lzh" voklsav.q_v
  done
done
