#!/usr/bin/env bash
# scripts/node.sh: which Node.js versions the pages' range accepts (a wrong answer means either
# a Node.js the tools fail on, or a needless download), and the range read from ui/package.json.
# Usage: node_range_test.sh SOURCE_DIR
set -u
cd "$1"
source scripts/node.sh
failures=0
# version ; range ; 0 accepted, 1 refused
while IFS=';' read -r version range want; do
  twl_version_satisfies "$version" "$range"
  got=$?
  if [ "$got" != "$want" ]; then
    echo "FAIL: '$version' in '$range' gave $got, wanted $want"
    failures=$((failures + 1))
  fi
done <<'CASES'
18.20.4;^20.19.0 || ^22.12.0;1
20.18.3;^20.19.0 || ^22.12.0;1
v20.19.0;^20.19.0 || ^22.12.0;0
20.20.2;^20.19.0 || ^22.12.0;0
21.7.3;^20.19.0 || ^22.12.0;1
22.11.0;^20.19.0 || ^22.12.0;1
22.24.0;^20.19.0 || ^22.12.0;0
24.0.0;^20.19.0 || ^22.12.0;1
20.10.0;>=20.9.0 <21;0
21.0.0;>=20.9.0 <21;1
22.12.1;>22.12.0;0
22.12.0;>22.12.0;1
22.12.0;<=22.12.0;0
1.2.9;~1.2.3;0
1.3.0;~1.2.3;1
0.2.5;^0.2.3;0
0.3.0;^0.2.3;1
22.1.0-nightly2025;^22.0.0;0
1.2.3;1.2.3;0
;^20.19.0;1
20.1.0;latest;1
CASES
range=$(twl_node_range)
if [ -z "$range" ]; then
  echo "FAIL: no \"engines\".\"node\" in ui/package.json"
  failures=$((failures + 1))
else
  echo "ok: the pages accept Node.js $range"
fi
[ "$failures" = 0 ]
