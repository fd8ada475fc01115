# Configure and build into build/ (sourced by scripts/test and scripts/run).
kivora_build() {
    local root=$1
    local build="$root/build"
    local werror=OFF
    [ -n "${CI:-}" ] && werror=ON
    local launcher=()
    command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DKIVORA_WERROR=$werror "${launcher[@]}" >/dev/null
    cmake --build "$build" -- -j"$(nproc)"
}
