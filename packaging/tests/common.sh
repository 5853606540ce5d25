# common.sh: what the packaging tests share. Sourced, not run.
#
# A test prints what is wrong and ends with status 1, or, when a tool it needs is missing, prints
# "MISSING: ..." and ends with status 77: CTest's skip, or a failure under CI=true
# (cmake/missing_tools.cmake). Nothing here depends on the caller's locale or working folder.
export LC_ALL=C

failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# skip_without TOOL...: ends the test (status 77) unless every TOOL is installed.
skip_without() {
    local tool
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "MISSING: $tool is not installed"
            exit 77
        fi
    done
}

# have TOOL: whether TOOL is installed, for checks that are left out without it; a missing TOOL is said
# once, and makes finish end the test with status 77 when nothing failed.
missing_tools=" "
have() {
    command -v "$1" >/dev/null 2>&1 && return 0
    left_out "$1" "$1 is not installed"
    return 1
}

# left_out NAME WHY: the checks that need NAME are left out, for WHY; said once a NAME, and, like a
# missing tool of have, makes finish end the test with status 77 when nothing failed.
left_out() {
    if [[ $missing_tools != *" $1 "* ]]; then
        echo "MISSING: $2: the checks that need it are left out"
        missing_tools+="$1 "
    fi
}

finish() {
    if [ "$failures" -gt 0 ]; then
        echo "$failures check(s) failed"
        exit 1
    fi
    if [ "$missing_tools" != " " ]; then
        echo "the other checks passed; missing:$missing_tools"
        exit 77
    fi
    echo "all checks passed"
}

# check_program INSTALLED BUILT: the installed program, run from another folder with standard input at
# its end, ends with status 0, writes nothing on standard error, and prints exactly what the program of
# the build tree prints (whose screens the end-to-end tests check). Programs built for another
# processor are run by the command TEST_PROGRAM_RUNNER names (qemu-aarch64, qemu-arm).
check_program() {
    local installed=$1 built=$2 runner=()
    [ -z "${TEST_PROGRAM_RUNNER:-}" ] || runner=("$TEST_PROGRAM_RUNNER")
    if [ ! -x "$installed" ]; then
        fail "$(basename "$installed"): $installed is missing or not executable"
        return
    fi
    check_same_run "the built program" "${runner[@]}" "$built" -- "${runner[@]}" "$installed"
}

# check_same_run WHAT REFERENCE... -- COMMAND...: COMMAND, run from a scratch folder with standard input
# at its end, ends with status 0, writes nothing on standard error and prints byte for byte what the
# command REFERENCE prints (WHAT, for the failure's message), which must print something.
check_same_run() {
    local what=$1 reference=() name scratch status
    shift
    while [ "$1" != -- ]; do
        reference+=("$1")
        shift
    done
    shift
    name=$(basename "${reference[-1]}")
    scratch=$(mktemp -d)
    status=0
    (cd "$scratch" && "$@" </dev/null >"$scratch/out" 2>"$scratch/err") || status=$?
    "${reference[@]}" </dev/null >"$scratch/expected" 2>/dev/null || true
    if [ "$status" -ne 0 ]; then
        fail "$name: exit status $status, expected 0: $(head -c 200 "$scratch/err")"
    elif [ -s "$scratch/err" ]; then
        fail "$name: wrote on standard error: $(head -c 200 "$scratch/err")"
    elif [ ! -s "$scratch/expected" ]; then
        fail "$name: $what ${reference[*]} printed nothing"
    elif ! cmp -s "$scratch/out" "$scratch/expected"; then
        fail "$name: prints other than $what:"
        diff "$scratch/expected" "$scratch/out" | head -20
    fi
    rm -rf "$scratch"
}

# check_manual_page FILE NAME: a gzipped manual page that man renders with NAME's one-line summary.
check_manual_page() {
    local page=$1 name=$2
    if [ ! -f "$page" ]; then
        fail "$name: no manual page $page"
        return
    fi
    if ! gzip -t "$page" 2>/dev/null; then
        fail "$name: $page is not a sound gzip file"
        return
    fi
    if have man; then
        if ! MANWIDTH=80 man -l "$page" 2>/dev/null | grep -q "^ *$name - "; then
            fail "$name: man -l $page does not show the NAME line"
        fi
    fi
}

# debian_architecture PROGRAM: Debian's name of the architecture an ELF program is built for, from its
# header (readelf -h): amd64, arm64, armhf (ARM with the hard-float calling convention), armel or i386;
# "unknown" for any other.
debian_architecture() {
    local header
    header=$(readelf -h "$1" 2>/dev/null)
    case "$(sed -n 's/^ *Machine: *//p' <<<"$header")" in
    *X86-64) echo amd64 ;;
    AArch64) echo arm64 ;;
    ARM) if grep -q '^ *Flags:.*hard-float' <<<"$header"; then echo armhf; else echo armel; fi ;;
    "Intel 80386") echo i386 ;;
    *) echo unknown ;;
    esac
}

# make_package GENERATOR BUILD_DIR OUT_DIR EXTENSION: CPack's package of the build by GENERATOR (DEB, ZIP)
# in OUT_DIR; sets `package` to its path, or fails and finishes when CPack fails or makes other than one.
make_package() {
    local generator=$1 build=$2 out=$3 extension=$4 made
    if ! (cd "$build" && cpack -G "$generator" -B "$out") >"$out.log" 2>&1; then
        cat "$out.log"
        fail "cpack -G $generator failed"
        finish
    fi
    made=("$out"/*."$extension")
    if [ ${#made[@]} -ne 1 ] || [ ! -f "${made[0]}" ]; then
        fail "cpack made ${#made[@]} packages: ${made[*]}"
        finish
    fi
    package=${made[0]}
}

# expect_files DIR WHAT FILE...: DIR holds the FILEs (paths below it) and no other file.
expect_files() {
    local directory=$1 what=$2 wanted found
    shift 2
    wanted=$(printf '%s\n' "$@" | sort)
    found=$(cd "$directory" && find . ! -type d | sed 's|^\./||' | sort)
    if [ "$found" != "$wanted" ]; then
        fail "$what holds other files than expected:"
        diff <(echo "$wanted") <(echo "$found")
    fi
}

# as_root: sets `as_root` to what runs a command as root for a scratch root of the test's own (chroot,
# rpm --root): nothing when the test runs as root, else a user namespace in which this user is root
# (unshare -r) where the system lets a user make one, else sudo where it asks no password; the test is
# skipped where none of these is so. Remove what ran so with "${as_root[@]}" rm -rf.
as_root() {
    as_root=()
    [ "$(id -u)" -eq 0 ] && return 0
    if command -v unshare >/dev/null 2>&1 && unshare -r true 2>/dev/null; then
        as_root=(unshare -r)
        return 0
    fi
    if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
        as_root=(sudo -n)
        return 0
    fi
    echo "MISSING: not root, and neither a user namespace nor sudo for a scratch root"
    exit 77
}

# debian_contents DEB DIR: unpacks the files of the package DEB into DIR and prints its entries that
# are not folders, "MODE PATH" a line (PATH below DIR, without its leading ./), sorted by path.
debian_contents() {
    mkdir -p "$2"
    dpkg-deb --extract "$1" "$2"
    dpkg-deb --contents "$1" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $1, $6 }' | sort -k2
}

# check_trace REFERENCE COMMAND...: COMMAND, run from a scratch folder with standard input at its end,
# ends with status 0, writes nothing on standard error and prints byte for byte what the program
# REFERENCE, run natively, prints (the plain trace, whose screens the end-to-end tests check).
check_trace() {
    local reference=$1
    shift
    check_same_run "the reference program" "$reference" -- "$@"
}
