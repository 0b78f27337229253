#!/usr/bin/env bash
# Builds the Debian package with CPack into the build folder and checks its control fields,
# its dependencies (computed from the binary), its exact file list and its content, and
# that lintian finds no error in it.
# Usage: deb-test.sh BUILD_DIR APP_ID VERSION
set -euo pipefail
build=$1 id=$2 version=$3
work=$build/packaging-test/deb
rm -rf "$work"
mkdir -p "$work"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" ||
  fail "cpack (see $work/cpack.log)"
deb=$work/tessark_${version}-1_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $deb"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = tessark ] || fail "Package is $(field Package)"
[ "$(field Version)" = "$version-1" ] || fail "Version is $(field Version)"
[ "$(field Section)" = games ] || fail "Section is $(field Section)"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer is $(field Maintainer)"
[ "$(field Description | wc -l)" -gt 2 ] || fail "the description has no long part"
depends=$(field Depends)
for library in libc6 libstdc++6 libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 \
  libsdl2-ttf-2.0-0; do
  [[ ", $depends," == *", $library "* ]] || fail "Depends lacks $library: $depends"
done

expected_files() {
  local size
  echo ./usr/games/tessark
  echo "./usr/share/applications/$id.desktop"
  echo "./usr/share/metainfo/$id.metainfo.xml"
  for size in 16 24 32 48 64 128 256; do
    echo "./usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
  done
  echo "./usr/share/icons/hicolor/scalable/apps/$id.svg"
  echo ./usr/share/man/man6/tessark.6.gz
  echo ./usr/share/doc/tessark/copyright
  echo ./usr/share/doc/tessark/changelog.Debian.gz
  echo ./usr/share/lintian/overrides/tessark
}
diff <(expected_files | sort) <(dpkg-deb -c "$deb" | grep -v '^d' | awk '{print $6}' | sort) ||
  fail "the package's files differ from the expected list (< expected, > packaged)"

tree=$work/tree
dpkg-deb -x "$deb" "$tree"
appstreamcli validate-tree --no-net "$tree" || fail "appstreamcli validate-tree on the package"
mandoc -T lint -W warning "$tree/usr/share/man/man6/tessark.6.gz" || fail "mandoc -T lint on the package"
grep -q 'Go font' "$tree/usr/share/doc/tessark/copyright" || fail "the copyright file omits the font"

lintian --fail-on error "$deb" >"$work/lintian.txt" 2>&1 || {
  cat "$work/lintian.txt"
  fail "lintian reports errors"
}
cat "$work/lintian.txt"
echo "package test passed"
