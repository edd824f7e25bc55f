# shellcheck shell=bash
# The build folders the scripts share and how each is configured. Sourced by the other scripts,
# from the root of the clone.

# Every build folder goes through ccache, whose cache lives in the user's cache folder; paths are
# taken relative to the clone, so a fresh clone elsewhere on the same machine still hits it.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true

# Line tables are all that the test runs and the sanitizers' reports need; full debug
# information made every compile a fifth slower and every link several times larger.
vexal_optimised_flags="-O2 -g1 -DNDEBUG"
# The sanitizer builds compile at -O1, as the sanitizers' own documentation recommends.
vexal_sanitizer_flags="-O1 -g1 -DNDEBUG"
# Debian's usual hardening of what it ships, on every build, so that the tests run the very
# objects the package is made of.
vexal_hardening_flags="-fstack-protector-strong"
vexal_hardening_link_flags="-Wl,-z,relro,-z,now"
# LLVM's linker: it linked the suite's 48 programs in half the time of the default one.
vexal_linker_flags="-fuse-ld=lld"
# Checked library calls stay out of the sanitizer and fuzz builds: glibc's checked copies abort
# on an overflow before AddressSanitizer sees it, so its report (which access, which
# allocation) would be lost, and the sanitizers do not intercept the checked variants.
vexal_fortify_flags="-D_FORTIFY_SOURCE=2"

# Each target's sources compile in batches of 16, one translation unit a batch: the Qt and test
# framework headers are parsed once a batch instead of once a source. With an empty cache this
# took about 40% less time than a source at a time, and batches of 8 took more than 16.
# vexal_configure FOLDER FLAGS [CMAKE ARGUMENT...]
vexal_configure() {
    local dir="$1" flags="$2"
    shift 2
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
        -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$flags $vexal_hardening_flags" \
        -DCMAKE_EXE_LINKER_FLAGS="$vexal_hardening_link_flags $vexal_linker_flags" -DCMAKE_UNITY_BUILD=ON \
        -DCMAKE_UNITY_BUILD_BATCH_SIZE=16 -DVEXAL_WERROR=ON "$@" >/dev/null
}

# The suite's build folder, build-tests; the package is made from the same objects.
vexal_configure_tests() {
    vexal_configure build-tests "$vexal_optimised_flags $vexal_fortify_flags"
}

# vexal_configure_sanitized FOLDER [CMAKE ARGUMENT...]
vexal_configure_sanitized() {
    local dir="$1"
    shift
    vexal_configure "$dir" "$vexal_sanitizer_flags" "$@"
}
