#!/usr/bin/env bash
# Copies the game's font, Go Regular, and its licence from Debian's fonts-go package; run: assets/make/copy-font.sh
# The face is regular weight; the game asks the font engine for bold itself.
set -euo pipefail

out="$(cd "$(dirname "$0")/.." && pwd)"
cp /usr/share/fonts/fonts-go/Go-Regular.ttf "$out/Go-Regular.ttf"
cp /usr/share/doc/fonts-go/copyright "$out/Go-Regular.LICENSE"
echo "$out/Go-Regular.ttf: $(stat -c %s "$out/Go-Regular.ttf") bytes"
