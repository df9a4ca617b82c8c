# What the scripts share. Source it from the project's root.

# The CMake preset to build: default, debug, asan or tsan.
preset=${PELLORA_PRESET:-default}
build=build
[ "$preset" = default ] || build=build/$preset

install_packages() {
  local package missing=() sudo=()
  while read -r package; do
    dpkg-query -W -f '${Status}' "$package" 2>/dev/null | grep -q 'ok installed' || missing+=("$package")
  done < <(grep -v -e '^#' -e '^$' packages.txt)
  [ ${#missing[@]} -gt 0 ] || return 0

  echo "Installing ${missing[*]}"
  [ "$(id -u)" = 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Builds the given targets, or everything.
build_targets() {
  [ -f "$build/build.ninja" ] || cmake --preset "$preset"
  cmake --build --preset "$preset" ${1:+--target} "$@"
}

# A loopback port that nothing listens on.
free_port() {
  local port
  while :; do
    port=$((20000 + RANDOM % 30000))
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null || { echo "$port"; return; }
  done
}

# Starts a throw-away PostgreSQL on a free loopback port, and exports PELLORA_TEST_POSTGRES for the tests.
# It is stopped and removed when the script ends. As root, it runs as the postgres user, since it refuses root.
start_test_postgres() {
  local bin port as=()
  bin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)
  postgres_dir=$(mktemp -d "${TMPDIR:-/tmp}/pellora-postgres.XXXXXX")
  if [ "$(id -u)" = 0 ]; then
    chown postgres: "$postgres_dir"
    as=(runuser -u postgres --)
  fi
  port=$(free_port)
  "${as[@]}" "$bin/initdb" -D "$postgres_dir/data" -U pellora --auth=trust -E UTF8 --locale=C.UTF-8 >"$postgres_dir/initdb.log" 2>&1 ||
    { cat "$postgres_dir/initdb.log"; return 1; }
  "${as[@]}" "$bin/pg_ctl" -D "$postgres_dir/data" -l "$postgres_dir/server.log" -w -s \
    -o "-c listen_addresses=127.0.0.1 -p $port -k $postgres_dir -c max_connections=300 -c fsync=on" start ||
    { cat "$postgres_dir/server.log"; return 1; }
  trap stop_test_postgres EXIT
  export PELLORA_TEST_POSTGRES="postgresql://pellora@127.0.0.1:$port/postgres"
}

stop_test_postgres() {
  local bin as=()
  bin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)
  [ "$(id -u)" = 0 ] && as=(runuser -u postgres --)
  "${as[@]}" "$bin/pg_ctl" -D "$postgres_dir/data" -m immediate -s stop >/dev/null 2>&1 || true
  rm -rf "$postgres_dir"
}
