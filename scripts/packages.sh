# Installs the Debian packages a step needs, when any is missing. Sourced by the other scripts.
vexal_install_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        dpkg -s "$pkg" >/dev/null 2>&1 || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    echo "Installing: ${missing[*]}"
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

VEXAL_BUILD_PACKAGES=(build-essential lld cmake ninja-build ccache pkg-config qt6-base-dev qt6-base-dev-tools
    libgl-dev librtmidi-dev libjack-jackd2-dev libsqlite3-dev libgtest-dev libgmock-dev libbenchmark-dev
    librtaudio-dev libsndfile1-dev libebur128-dev libfftw3-dev)
VEXAL_TEST_PACKAGES=(jackd2 clang libclang-rt-14-dev poppler-utils fonts-dejavu-core xvfb xauth xdotool)
VEXAL_PACKAGE_PACKAGES=(dpkg-dev file fakeroot lintian desktop-file-utils appstream)
