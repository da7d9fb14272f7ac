# Installs the Debian packages the build, the tests and the client need, when any is missing.
# Sourced by scripts/test and scripts/run.
CAMPUSCARD_PACKAGES=(
  build-essential cmake ninja-build pkg-config clang clang-format libclang-rt-14-dev
  libcurl4-openssl-dev nlohmann-json3-dev libsqlite3-dev libsqlitecpp-dev nettle-dev
  libcpp-httplib-dev libgtest-dev libgmock-dev libbenchmark-dev
  libcairo2-dev libpango1.0-dev libsdl2-dev libstb-dev liblitehtml-dev libnotify-dev zlib1g-dev fonts-wqy-microhei xvfb xauth xdotool openssl
)

campuscard_install_deps() {
  local missing=()
  for p in "${CAMPUSCARD_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}
