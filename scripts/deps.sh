# Installs the Debian packages the build, the tests and the client need, when any is missing.
# Sourced by scripts/test and scripts/run.
# What the installed client needs to run (the libraries it links and its font): the Debian
# package that `cpack -G DEB` makes depends on these (packaging/CMakeLists.txt reads them here).
CAMPUSCARD_RUNTIME_PACKAGES=(
  libc6 libstdc++6 libgcc-s1 libcurl4 libsqlite3-0 libnettle8 libcairo2 libpango-1.0-0
  libpangocairo-1.0-0 libharfbuzz0b libsdl2-2.0-0 liblitehtml0 libgumbo1 libnotify4
  libjpeg62-turbo libpng16-16 libgdk-pixbuf-2.0-0 libglib2.0-0 libx11-6 zlib1g fonts-wqy-microhei
)
CAMPUSCARD_PACKAGES=(
  build-essential cmake ninja-build pkg-config clang clang-format libclang-rt-14-dev
  libcurl4-openssl-dev nlohmann-json3-dev libsqlite3-dev libsqlitecpp-dev nettle-dev
  libcpp-httplib-dev libgtest-dev libgmock-dev libbenchmark-dev
  libcairo2-dev libpango1.0-dev libharfbuzz-dev libsdl2-dev libstb-dev libjpeg62-turbo-dev libpng-dev liblitehtml-dev libgumbo-dev libnotify-dev zlib1g-dev fonts-wqy-microhei libx11-dev xvfb xauth xdotool x11-utils openssl
)

campuscard_install_deps() {
  local missing=()
  for p in "${CAMPUSCARD_PACKAGES[@]}" "${CAMPUSCARD_RUNTIME_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    # Another install may hold the package locks: wait for it (apt-get's lock time-out for the
    # package front end, a bounded retry for the package lists) instead of failing.
    local wait=(-o DPkg::Lock::Timeout=600)
    local tries=0 log
    log=$(mktemp)
    until $sudo apt-get "${wait[@]}" update -qq 2>"$log"; do
      if ! grep -q "Could not get lock" "$log" || [ $((tries += 1)) -ge 60 ]; then
        cat "$log" >&2
        rm -f "$log"
        return 1
      fi
      sleep 10
    done
    rm -f "$log"
    DEBIAN_FRONTEND=noninteractive $sudo apt-get "${wait[@]}" install -y -qq \
      --no-install-recommends "${missing[@]}"
  fi
}
