#!/usr/bin/env bash
# Makes data/break.wav, the default break chime: two soft bell strokes, E5 then C5, each a
# fundamental with two quieter overtones dying away. Needs sox; no dither, so the same sox
# makes the same file byte for byte. Usage: tools/make-break-wav.sh [OUTPUT]
set -euo pipefail
out=${1:-"$(dirname "$0")/../data/break.wav"}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

rate=22050
# stroke NAME FREQUENCY DELAY LENGTH
stroke() {
    local name=$1 f=$2 delay=$3 length=$4
    local partials=()
    local i=0
    for partial in "1 0.60" "2 0.18" "3 0.07"; do
        read -r multiple level <<<"$partial"
        sox -D -n -r "$rate" -b 16 -c 1 "$work/$name-$i.wav" \
            synth "$length" sine "$(awk -v f="$f" -v m="$multiple" 'BEGIN { print f * m }')" \
            fade q 0.008 fade l 0 "$length" "$(awk -v l="$length" 'BEGIN { print l - 0.008 }')" \
            vol "$level"
        partials+=("$work/$name-$i.wav")
        i=$((i + 1))
    done
    sox -D -m "${partials[@]}" "$work/$name-mix.wav"
    sox -D "$work/$name-mix.wav" "$work/$name.wav" pad "$delay" 0
}

stroke high 659.255 0 1.1
stroke low 523.251 0.32 1.3
sox -D -m "$work/high.wav" "$work/low.wav" -b 16 "$out" gain -n -4 fade t 0 0 0.05
