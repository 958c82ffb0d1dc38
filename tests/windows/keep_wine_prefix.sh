#!/usr/bin/env bash
# Keeps the fresh prefix run_under_wine.sh just made in DIR, for the other tests of the run to
# start from a copy of it (TWL_WINE_PREFIX_COPY). Every Wine process has ended by now, so the
# registry on disk is whole.
#   run_under_wine.sh keep_wine_prefix.sh DIR
set -euo pipefail
dir=$1
rm -rf "$dir"
mkdir -p "$dir"
cp -a "${WINEPREFIX:?run this under run_under_wine.sh}" "$dir/prefix"
# Written last: a copy is only taken from a whole prefix.
printf '%s' "$HOME" >"$dir/home-path"
echo "wine: fresh prefix kept in $dir"
