# needs.sh: what each command of the project needs from the machine, and its installation where missing.
# Sourced by scripts/run, scripts/test and bench/run, not run. The one place that names packages: a new
# kind of build adds its tools to a list below.
#
#   need_build_tools             the compiler, CMake and Ninja: all that building the programs takes
#   need_workflow_tools NAME     what the test workflow NAME (a preset of CMakePresets.json) needs
#   need_bench_tools             what bench/run measures with
#   need_release_tools [--quick] what scripts/release needs beyond its editions' workflows
#   install_needed               installs what the calls above found missing, saying which, or says what
#                                to install and ends with status 1 where it cannot
#
# Packages are Debian's (Debian 12, Ubuntu 22.04 and later): installed with apt-get, through sudo when not
# root, without recommended packages and without a question (standard input may be closed, as in CI).

needed_packages=()

# need COMMAND PACKAGE: PACKAGE is needed unless COMMAND is found (on PATH, or in the system's folders,
# which a user's PATH may leave out).
need() {
    PATH=$PATH:/usr/local/sbin:/usr/sbin:/sbin command -v "$1" >/dev/null 2>&1 || need_package_of "$2"
}

# need_installed PACKAGE: PACKAGE is needed unless dpkg has it installed (for libraries and sources,
# which no command stands for).
need_installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed' || need_package_of "$1"
}

need_package_of() {
    local package
    for package in "${needed_packages[@]}"; do
        [ "$package" = "$1" ] && return 0
    done
    needed_packages+=("$1")
}

# The other editions' compilers, each needed by its own workflow and by ci's lint, which configures
# their presets: emscripten with node (whose modules its optimiser parses with) and npm (for the page's
# packages); mingw-w64's g++; clang++ with libFuzzer.
need_emscripten() {
    need emcc emscripten
    need node nodejs
    need npm npm
}

need_mingw() {
    need x86_64-w64-mingw32-g++ g++-mingw-w64-x86-64
}

need_libfuzzer() {
    need clang++ clang
    need_installed libclang-rt-dev
}

need_build_tools() {
    need g++ g++
    need cmake cmake
    need ninja ninja-build
}

need_workflow_tools() {
    need_build_tools
    case "$1" in
    ci | debug | release)
        # GoogleTest; tmux for the end-to-end and fault tests; valgrind for memcheck; groff and man for
        # the manual pages, and the sources of the locale ru_RU.UTF-8 (locales), which the install test
        # makes in its scratch folder to see the Russian pages as man shows them there; dpkg and cpack
        # for the Debian package, rpmbuild (Debian's rpm) for the RPM package; git and diffoscope for the
        # test that makes the release twice (ci), which names what differs; clang-format and clang-tidy
        # (driven by run-clang-tidy, a Python script) for the lint check, which the release build leaves
        # to ci.
        need_installed libgtest-dev
        need tmux tmux
        need valgrind valgrind
        need groff groff-base
        need man man-db
        need_installed locales
        need dpkg-deb dpkg
        need rpmbuild rpm
        [ "$1" = release ] && return 0
        need git git
        need diffoscope diffoscope-minimal
        need clang-format clang-format
        need run-clang-tidy clang-tidy
        need python3 python3
        # lint takes the other editions' compile commands from a configure of their presets (web,
        # windows, fuzz), which looks for their compilers.
        need_emscripten
        need_mingw
        need_libfuzzer
        ;;
    sanitize)
        need_installed libgtest-dev
        ;;
    libcxx)
        # clang++ with libc++, and GoogleTest's sources to build it with them.
        need clang++ clang
        need_installed libc++-dev
        need_installed libc++abi-dev
        need_installed googletest
        ;;
    fuzz)
        need_libfuzzer
        ;;
    web)
        # emscripten, then Chromium, Firefox and WebKit for the page's tests: WebKitGTK's WebDriver,
        # whose libraries bring MiniBrowser, and Xvfb for the display MiniBrowser needs. The host's g++
        # above builds the printer of the expected screens.
        need_emscripten
        need chromium chromium
        command -v firefox >/dev/null 2>&1 || need firefox-esr firefox-esr
        need WebKitWebDriver webkit2gtk-driver
        need Xvfb xvfb
        ;;
    windows)
        # mingw-w64 cross-compiles the programs; the end-to-end tests, built by the host's g++ with
        # GoogleTest, run them under wine (its 64-bit loader is a package of its own) in tmux.
        need_mingw
        need wine wine
        [ -x /usr/lib/wine/wine64 ] || need_package_of wine64
        need_installed libgtest-dev
        need tmux tmux
        ;;
    arm64 | armhf)
        # The ARM editions: the target's g++ (with its C library) cross-compiles the programs, qemu-user
        # runs them here (without binfmt: the tests call qemu-aarch64 or qemu-arm by name); the tests,
        # built by the host's g++ with GoogleTest, drive them in tmux; dpkg, groff and man for the .deb,
        # its manual pages and its tests (with locales, as for ci), readelf (binutils) for the
        # architecture the programs are for.
        # qemu-user-static's programs do as well.
        if [ "$1" = arm64 ]; then
            need aarch64-linux-gnu-g++ g++-aarch64-linux-gnu
            command -v qemu-aarch64-static >/dev/null 2>&1 || need qemu-aarch64 qemu-user
        else
            need arm-linux-gnueabihf-g++ g++-arm-linux-gnueabihf
            command -v qemu-arm-static >/dev/null 2>&1 || need qemu-arm qemu-user
        fi
        need_installed libgtest-dev
        need tmux tmux
        need readelf binutils
        need dpkg-deb dpkg
        need groff groff-base
        need man man-db
        need_installed locales
        ;;
    package)
        need dpkg-deb dpkg
        need groff groff-base
        need man man-db
        need_installed locales
        ;;
    esac
}

need_release_tools() {
    # rpm for the RPM packages' test, which installs them into a scratch root; git for the clean clone.
    need rpm rpm
    need git git
    # qemu-user's static programs run the ARM tarballs' programs in a root holding nothing else.
    # zip and unzip pack the Windows ZIP again in a fixed order, without owners, at the commit's time.
    if [ "${1:-}" != --quick ]; then
        need qemu-aarch64-static qemu-user-static
        need qemu-arm-static qemu-user-static
        need zip zip
        need unzip unzip
    fi
}

need_bench_tools() {
    need_build_tools
    need hyperfine hyperfine
    need valgrind valgrind
    need strace strace
    [ -x /usr/bin/time ] || need_package_of time
}

install_needed() {
    [ ${#needed_packages[@]} -gt 0 ] || return 0
    local as_root=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null 2>&1; then
            echo "needed and not installed: ${needed_packages[*]}; install them as root:" >&2
            echo "    apt-get install -y --no-install-recommends ${needed_packages[*]}" >&2
            return 1
        fi
        as_root=(sudo)
    fi
    if ! command -v apt-get >/dev/null 2>&1; then
        echo "needed and not installed: ${needed_packages[*]} (Debian's names); this machine has no apt-get:" \
            "install them with its own package manager" >&2
        return 1
    fi
    echo "installing: ${needed_packages[*]}" >&2
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q >&2 &&
        "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
            apt-get install -y -q --no-install-recommends "${needed_packages[@]}" >&2 || {
        echo "could not install: ${needed_packages[*]}" >&2
        return 1
    }
    needed_packages=()
}
