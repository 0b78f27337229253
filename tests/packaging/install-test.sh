#!/usr/bin/env bash
# Installs the build into a scratch DESTDIR, as a system install (/usr) and relocated
# (/opt/tessark), and checks that exactly the expected files land where a desktop looks for
# them, that each passes its validator, and that the installed game runs on its own.
# Usage: install-test.sh BUILD_DIR APP_ID VERSION FONT_LICENCE_NAME
set -euo pipefail
build=$1 id=$2 version=$3 font_licence=$4
work=$build/packaging-test/install
rm -rf "$work"
mkdir -p "$work"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

expected_files() {
  local prefix=$1 size
  echo "$prefix/bin/tessark"
  echo "$prefix/share/applications/$id.desktop"
  echo "$prefix/share/metainfo/$id.metainfo.xml"
  for size in 16 24 32 48 64 128 256; do
    echo "$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
  done
  echo "$prefix/share/icons/hicolor/scalable/apps/$id.svg"
  echo "$prefix/share/man/man6/tessark.6"
  echo "$prefix/share/doc/tessark/LICENSE"
  echo "$prefix/share/doc/tessark/$font_licence"
}

# Installs with the given prefix and compares the installed files with the expected list.
install_at() {
  local prefix=$1 root=$work/root${1//\//-}
  DESTDIR=$root cmake --install "$build" --prefix "$prefix" >"$root.log" ||
    fail "cmake --install --prefix $prefix (see $root.log)"
  diff <(expected_files "$prefix" | sort) <(cd "$root" && find . ! -type d | sed 's/^\.//' | sort) ||
    fail "installed files under $prefix differ from the expected list (< expected, > installed)"
}

install_at /opt/tessark
install_at /usr
root=$work/root-usr
share=$root/usr/share

file -b "$root/usr/bin/tessark" | grep -q '^ELF .* executable' || fail "bin/tessark is no executable"
for size in 16 24 32 48 64 128 256; do
  file -b "$share/icons/hicolor/${size}x${size}/apps/$id.png" | grep -q "^PNG image data, $size x $size," ||
    fail "the ${size}x${size} icon is no PNG of that size"
done
file -b "$share/icons/hicolor/scalable/apps/$id.svg" | grep -q '^SVG' || fail "the scalable icon is no SVG"

desktop=$share/applications/$id.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate $desktop"
for line in "Exec=tessark" "Icon=$id" "Categories=Game;LogicGame;" "Terminal=false"; do
  grep -qxF "$line" "$desktop" || fail "the desktop entry lacks $line"
done

metainfo=$share/metainfo/$id.metainfo.xml
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate $metainfo"
# validate-tree also ties the metainfo to its desktop entry and icons.
appstreamcli validate-tree --no-net "$root" || fail "appstreamcli validate-tree $root"
for fragment in "<id>$id</id>" "<launchable type=\"desktop-id\">$id.desktop</launchable>" \
  "<release version=\"$version\"" "<content_rating type=\"oars-1.1\""; do
  grep -qF "$fragment" "$metainfo" || fail "the metainfo lacks $fragment"
done

page=$share/man/man6/tessark.6
mandoc -T lint -W warning "$page" || fail "mandoc -T lint $page"
lexgrog "$page" | grep -q 'tessark - ' || fail "lexgrog finds no NAME line in $page"
MANWIDTH=80 man --warnings -l "$page" >"$work/tessark.6.txt" 2>"$work/man-warnings.txt"
[ ! -s "$work/man-warnings.txt" ] || fail "man -l warns: $(cat "$work/man-warnings.txt")"
for heading in SYNOPSIS OPTIONS "EXIT STATUS" KEYS "MOUSE AND TOUCH" FILES ENVIRONMENT; do
  grep -qx "$heading" "$work/tessark.6.txt" || fail "the manual page has no $heading section"
done
grep -q 'local/share/olvendor/tessark/settings.ini' "$work/tessark.6.txt" ||
  fail "the manual page does not name the settings file"

# Every asset is embedded: the installed copy passes the self-test tour on its own.
SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy XDG_DATA_HOME=$work/data \
  "$root/usr/bin/tessark" --testmode --demo-speed 100 --log "$work/tour.log" ||
  fail "the installed game failed its self-test tour (see $work/tour.log)"
grep -q 'Test mode: passed' "$work/tour.log" || fail "the tour log has no verdict"

echo "install test passed"
