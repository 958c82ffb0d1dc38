#!/usr/bin/env bash
# The program as a user gets it: `cmake --install` of the build tree into a scratch folder, then
# the Debian package CPack makes of it, checked with dpkg-deb. Nothing is installed on this
# machine. Usage: package_test.sh BUILD_DIR SOURCE_DIR (CMAKE, CPACK, TWL_VERSION from ctest).
set -u
build=${1:?build folder}
source_dir=${2:?source folder}
cmake=${CMAKE:-cmake}
cpack=${CPACK:-cpack}
version=${TWL_VERSION:?project version}
source "$source_dir/tests/gui/checks.sh"

scratch=$(mktemp -d /tmp/twl-package-XXXXXX)
trap 'rm -rf "$scratch"' EXIT

# Exactly these files, nothing from tests, benchmarks or fuzzers.
expected_files="usr/bin/tidewell
usr/bin/twl-invoke
usr/share/applications/app.tidewell.island.desktop
usr/share/doc/tidewell/changelog.gz
usr/share/doc/tidewell/copyright
usr/share/icons/hicolor/64x64/apps/tidewell.png
usr/share/icons/hicolor/scalable/apps/tidewell.svg
usr/share/man/man1/tidewell.1.gz
usr/share/man/man1/twl-invoke.1.gz"

root=$scratch/root
if ! DESTDIR=$root "$cmake" --install "$build" --prefix /usr >"$scratch/install.log" 2>&1; then
  cat "$scratch/install.log"
  echo "FAIL cmake --install"
  exit 1
fi
installed=$(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
check "install: exactly the programs, manual pages, menu entry, icons, licence and changelog" \
  test "$installed" = "$expected_files"
[ "$installed" = "$expected_files" ] || diff <(echo "$expected_files") <(echo "$installed")
check "install: the program is executable" test -x "$root/usr/bin/tidewell"

desktop=$root/usr/share/applications/app.tidewell.island.desktop
entry() { sed -n "s/^$1=//p" "$desktop"; }
if command -v desktop-file-validate >/dev/null; then
  check "install: desktop-file-validate accepts the menu entry" desktop-file-validate "$desktop"
else
  echo "skip desktop-file-validate (desktop-file-utils missing: run scripts/setup.sh test)"
fi
check "install: the menu entry starts the installed program" test "$(entry Exec)" = tidewell
check "install: the menu entry's icon is in the hicolor theme" \
  test -f "$root/usr/share/icons/hicolor/64x64/apps/$(entry Icon).png"
check "install: the menu entry is in Utility" test "$(entry Categories)" = "Utility;"
check "install: 64x64 icon" bash -c "file '$root/usr/share/icons/hicolor/64x64/apps/tidewell.png' \
  | grep -q '64 x 64'"
check "install: MIT licence" grep -q '^MIT License' "$root/usr/share/doc/tidewell/copyright"
# The changelog's newest entry is this version; gzip without name or time stamp (-n).
changelog=$root/usr/share/doc/tidewell/changelog.gz
check "install: the changelog's newest entry is $version" \
  bash -c "gzip -dc '$changelog' | head -n 1 | grep -qxF 'tidewell ($version) unstable; urgency=medium'"
check "install: the changelog is compressed without a time stamp" \
  test "$(od -An -tx1 -j4 -N4 "$changelog" | tr -d ' ')" = 00000000
for page in tidewell twl-invoke; do
  check "install: the manual page of $page reads without warnings" bash -c "
    out=\$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l '$root/usr/share/man/man1/$page.1.gz' 2>&1 >/dev/null)
    [ -z \"\$out\" ] || { echo \"\$out\"; false; }"
done

# The page bundle built before configuring is the one inside the installed program: its
# index.html (embedded as is) names the hashed script of that build.
if [ -f "$source_dir/ui/dist/index.html" ]; then
  script=$(grep -o 'assets/[^"]*\.js' "$source_dir/ui/dist/index.html" | head -n 1)
  check "install: the program embeds the built pages ($script)" \
    grep -aqF "$script" "$root/usr/bin/tidewell"
else
  echo "skip bundle check (ui/dist not built)"
fi

if ! "$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/cpack" \
  >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log"
  echo "FAIL cpack"
  exit 1
fi
deb=$(ls "$scratch"/cpack/tidewell_*.deb 2>/dev/null | head -n 1)
check "cpack: made tidewell_${version}_<arch>.deb" \
  test "$(basename "$deb")" = "tidewell_${version}_$(dpkg --print-architecture).deb"
[ -n "$deb" ] || finish
field() { dpkg-deb -f "$deb" "$1"; }
check "deb: package tidewell" test "$(field Package)" = tidewell
check "deb: version $version" test "$(field Version)" = "$version"
check "deb: section utils" test "$(field Section)" = utils
check "deb: a maintainer with an address ($(field Maintainer))" \
  grep -qE '^[^<>]+ <[^@<> ]+@[^@<> ]+>$' <<<"$(field Maintainer)"
check "deb: a description" test -n "$(field Description)"
check "deb: recommends the CJK and emoji fonts" \
  test "$(field Recommends)" = "fonts-noto-cjk, fonts-noto-color-emoji"

# Depends as dpkg-shlibdeps wrote it: the runtime libraries, never a -dev package.
depends=$(field Depends)
echo "Depends: $depends"
names=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//' | LC_ALL=C sort -u)
for lib in libwebkit2gtk-4.1-0 libjavascriptcoregtk-4.1-0 libgtk-3-0 libgdk-pixbuf-2.0-0 \
  libpulse0 libcurl4 libfftw3-single3 libglib2.0-0 libx11-6 libxrandr2 libc6 libstdc++6; do
  check "deb: depends on $lib" grep -qx "$lib" <<<"$names"
done
check "deb: no development package in Depends" not grep -q -- '-dev$' <<<"$names"

listing=$(dpkg-deb -c "$deb")
packaged=$(awk '$1 !~ /^d/ {print $6}' <<<"$listing" | sed 's|^\./||' | LC_ALL=C sort)
check "deb: the same files as the install" test "$packaged" = "$expected_files"
[ "$packaged" = "$expected_files" ] || diff <(echo "$expected_files") <(echo "$packaged")
for program in tidewell twl-invoke; do
  check "deb: $program is root-owned and executable" \
    grep -qE "^-rwxr-xr-x root/root .* \./usr/bin/$program\$" <<<"$listing"
done
check "deb: the packaged program is stripped" \
  bash -c "dpkg-deb --fsys-tarfile '$deb' | tar -xO ./usr/bin/tidewell >'$scratch/packaged' \
    && file '$scratch/packaged' | grep -q ', stripped'"

# Debian's own checks: no error and no warning, with no tag overridden (a tag that had to stay
# would be overridden inside the package, usr/share/lintian/overrides/tidewell, with its reason).
if command -v lintian >/dev/null; then
  lintian --fail-on error,warning --tag-display-limit 0 --display-level '>=warning' "$deb" \
    >"$scratch/lintian.log" 2>&1
  status=$?
  cat "$scratch/lintian.log"
  check "lintian: no error and no warning (status $status)" \
    test "$status" = 0 -a -z "$(grep -E '^[EW]: ' "$scratch/lintian.log")"
else
  echo "skip lintian (not installed: run scripts/setup.sh test)"
fi
finish
