# Shared by scripts/test and scripts/play: install the Debian packages the build
# needs (only those missing), then configure and build one preset.
set -euo pipefail

CARGAME_PACKAGES=(
  cmake ninja-build g++ pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev sqlite3 libbullet-dev libsodium-dev libcli11-dev libfmt-dev
)

install_missing_packages() {
  local missing=()
  local pkg
  for pkg in "${CARGAME_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

configure_and_build() {
  local preset=$1
  # CI sets CARGAME_WERROR=ON; every other build warns without failing.
  cmake --preset "$preset" -DCARGAME_WERROR="${CARGAME_WERROR:-OFF}" >/dev/null
  cmake --build --preset "$preset" -j "$(nproc)"
}
