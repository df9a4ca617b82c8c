# What the scripts share. Source it from the project's root.

# The CMake preset to build: default, debug or asan.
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
