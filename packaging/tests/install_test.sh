#!/usr/bin/env bash
# `cmake --install` into a scratch prefix gives the programs in bin/, their manual pages in
# share/man/man6/ and the licence in share/doc/algorithm-screens/, and nothing else; with the prefix's bin/ on PATH the programs run from anywhere and
# man finds their pages beside it, as for a user who installed into ~/.local.
#
# install_test.sh BUILD_DIR SCRATCH_DIR PROGRAM...
set -uo pipefail
. "$(dirname "$0")/common.sh"
build=$1
scratch=$2
shift 2
skip_without cmake gzip

rm -rf "$scratch"
mkdir -p "$scratch"
prefix=$scratch/prefix
if ! cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1; then
    cat "$scratch/install.log"
    fail "cmake --install failed"
    finish
fi

expected=(share/doc/algorithm-screens/copyright)
for program in "$@"; do
    expected+=("bin/$program" "share/man/man6/$program.6.gz")
done
expect_files "$prefix" "the prefix (the programs, their pages and the licence)" "${expected[@]}"

for program in "$@"; do
    # By name through PATH, as a user who put the prefix's bin/ on it would start it.
    resolved=$(PATH="$prefix/bin:$PATH" command -v "$program")
    if [ "$resolved" != "$prefix/bin/$program" ]; then
        fail "$program: PATH finds '$resolved', not the installed program"
        continue
    fi
    check_program "$resolved" "$build/bin/$program"
    check_manual_page "$prefix/share/man/man6/$program.6.gz" "$program"
    if have man; then
        located=$(env -u MANPATH PATH="$prefix/bin:$PATH" man -w 6 "$program" 2>/dev/null)
        if [ "$located" != "$prefix/share/man/man6/$program.6.gz" ]; then
            fail "$program: with the prefix on PATH, man -w 6 $program finds '$located'"
        fi
    fi
done
finish
