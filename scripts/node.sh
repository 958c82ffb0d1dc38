# The Node.js the pages' tools run on. Sourced by the scripts (bash), from the checkout's root.
#   twl_node_range            the versions the pages accept: "engines"."node" of ui/package.json
#   twl_version_satisfies V R whether version V is in range R (the ||, ^, ~, >=, >, <=, <, =
#                             forms the range uses)
#   twl_use_node              puts a suitable Node.js first in PATH: the system's when it is
#                             one, else the one scripts/setup.sh fetched into build/node/; fails
#                             when there is neither

twl_node_dir=$PWD/build/node
twl_node_bin=$twl_node_dir/node_modules/.bin

twl_node_range() {
  sed -n '/"engines"/,/}/s/^ *"node": *"\([^"]*\)".*/\1/p' ui/package.json
}

# Compares two x.y.z versions: prints -1, 0 or 1.
twl_version_compare() {
  local -a a b
  local i
  IFS=. read -r -a a <<<"$1"
  IFS=. read -r -a b <<<"$2"
  for i in 0 1 2; do
    if ((${a[i]:-0} < ${b[i]:-0})); then echo -1; return; fi
    if ((${a[i]:-0} > ${b[i]:-0})); then echo 1; return; fi
  done
  echo 0
}

twl_version_satisfies() {
  local version=${1#v} range=$2 set comparator op want c upper ok
  local -a fields
  version=${version%%[-+]*}
  [[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || return 1
  local -a sets
  # One comparator set per "||"; a version satisfies the range when it satisfies every
  # comparator of one set.
  mapfile -t sets < <(sed 's/ *|| */\n/g' <<<"$range")
  for set in "${sets[@]}"; do
    ok=1
    for comparator in $set; do
      op=${comparator%%[0-9]*}
      want=${comparator#"$op"}
      [[ $want =~ ^[0-9]+(\.[0-9]+){0,2}$ ]] || return 1
      c=$(twl_version_compare "$version" "$want")
      case $op in
        '^' | '~')
          IFS=. read -r -a fields <<<"$want"
          if [ "$op" = '~' ] && [ ${#fields[@]} -gt 1 ]; then
            upper=${fields[0]}.$((fields[1] + 1)).0
          elif [ "${fields[0]}" != 0 ] || [ ${#fields[@]} -eq 1 ] || [ "$op" = '~' ]; then
            upper=$((fields[0] + 1)).0.0
          else
            upper=0.$((${fields[1]:-0} + 1)).0
          fi
          [ "$c" != -1 ] && [ "$(twl_version_compare "$version" "$upper")" = -1 ] || ok=0
          ;;
        '>=') [ "$c" != -1 ] || ok=0 ;;
        '>') [ "$c" = 1 ] || ok=0 ;;
        '<=') [ "$c" != 1 ] || ok=0 ;;
        '<') [ "$c" = -1 ] || ok=0 ;;
        '' | '=') [ "$c" = 0 ] || ok=0 ;;
        *) return 1 ;;
      esac
    done
    [ "$ok" = 1 ] && return 0
  done
  return 1
}

# The version of the node first in PATH, without its "v"; empty when there is none.
twl_node_version() {
  local v
  v=$(node --version 2>/dev/null) || return 0
  echo "${v#v}"
}

twl_use_node() {
  local range
  range=$(twl_node_range)
  twl_version_satisfies "$(twl_node_version)" "$range" && return 0
  if [ -x "$twl_node_bin/node" ]; then
    PATH=$twl_node_bin:$PATH
    export PATH
    hash -r
    twl_version_satisfies "$(twl_node_version)" "$range" && return 0
  fi
  return 1
}
