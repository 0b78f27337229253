#!/usr/bin/env bash
# Synthesises click.ogg, bomb.ogg and flag.ogg with sox and encodes them with oggenc; run: assets/make/make-sounds.sh
# Mono, 44100 Hz, 96 kbit/s nominal. `sox -R` seeds the noise generator, and the fixed Ogg
# serial numbers make every run write the same bytes.
set -euo pipefail

out="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

synth() { # file seconds generator...
    local file="$1" seconds="$2"
    shift 2
    sox -R -n -r 44100 -c 1 -b 16 "$work/$file" synth "$seconds" "$@"
}

# finish NAME SERIAL: peak at -3 dBFS, no DC, then Vorbis
finish() {
    sox -R "$work/$1-mix.wav" "$work/$1.wav" highpass 25 gain -n -3
    oggenc -Q -b 96 -s "$2" -o "$out/$1.ogg" "$work/$1.wav"
    echo "$out/$1.ogg: $(stat -c %s "$out/$1.ogg") bytes, $(soxi -D "$out/$1.ogg") s"
}

# click: a short wooden "tok", a falling tone over a tiny noise transient
synth click-tone.wav 0.17 sine 1300:520 gain -6 fade l 0.002 0.17 0.165
synth click-tick.wav 0.17 whitenoise gain -6 fade l 0 0.17 0.165 trim 0 0.008 pad 0 0.162
sox -R -m -v 0.9 "$work/click-tone.wav" -v 0.25 "$work/click-tick.wav" "$work/click-mix.wav" \
    fade p 0 0.17 0.12
finish click 1001

# bomb: a noise burst over a low thump, both dying away fast
synth bomb-noise.wav 0.25 brownnoise gain -6 lowpass 2500 fade l 0.001 0.25 0.24
synth bomb-thump.wav 0.25 sine 120:38 gain -6 fade l 0.002 0.25 0.22
sox -R -m -v 0.8 "$work/bomb-noise.wav" -v 1.0 "$work/bomb-thump.wav" "$work/bomb-mix.wav" \
    fade p 0 0.25 0.2
finish bomb 1002

# flag: a tiny high tap
synth flag-tone.wav 0.03 sine 2200:1500 gain -6 fade l 0.001 0.03 0.028
synth flag-tick.wav 0.03 whitenoise gain -6 highpass 3000 fade l 0 0.03 0.029 trim 0 0.004 pad 0 0.026
sox -R -m -v 0.8 "$work/flag-tone.wav" -v 0.3 "$work/flag-tick.wav" "$work/flag-mix.wav"
finish flag 1003
