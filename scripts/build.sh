# Configure and build (sourced by scripts/test and scripts/run).
# kivora_build ROOT [BUILD_DIR [CMAKE_ARGS...]]: BUILD_DIR defaults to ROOT/build.
kivora_build() {
    local root=$1
    local build=${2:-$root/build}
    shift $(($# < 2 ? $# : 2))
    local werror=OFF
    [ -n "${CI:-}" ] && werror=ON
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DKIVORA_WERROR=$werror "$@" >/dev/null
    cmake --build "$build" -- -j"$(nproc)"
}
