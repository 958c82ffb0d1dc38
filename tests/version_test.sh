#!/usr/bin/env bash
# The project's version (CMakeLists.txt) is the one the pages' package, its lock file, the newest
# changelog entry and both manual pages carry.
# Usage: version_test.sh VERSION SOURCE_DIR
set -u
version=$1
cd "$2"
failures=0
check() {
  local what=$1 found=$2
  if [ "$found" = "$version" ]; then
    echo "ok: $what"
  else
    echo "FAIL: $what says '$found', the project $version (CMakeLists.txt)"
    failures=$((failures + 1))
  fi
}
json_version() { sed -n "$2"'s/^ *"version": "\([^"]*\)".*/\1/p' "$1" | head -n 1; }

check ui/package.json "$(json_version ui/package.json '1,5')"
check "ui/package-lock.json (its top)" "$(json_version ui/package-lock.json '1,4')"
check "ui/package-lock.json (the root package)" \
  "$(sed -n '/^    "": {/,/^    }/p' ui/package-lock.json | json_version /dev/stdin '')"
check "packaging/changelog (newest entry)" \
  "$(sed -n '1s/^tidewell (\([^)]*\)) .*/\1/p' packaging/changelog)"
for page in packaging/tidewell.1 packaging/twl-invoke.1; do
  name=$(basename "$page" .1)
  check "$page" "$(sed -n "1s/^\.TH .* \"${name//-/\\\\-} \([^\"]*\)\".*/\1/p" "$page")"
done
[ "$failures" = 0 ]
