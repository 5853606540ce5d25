#!/usr/bin/env bash
# `cmake --install` into a scratch prefix gives the programs in bin/, their manual pages in
# share/man/man6/ and in Russian in share/man/ru/man6/, and the licence in share/doc/algorithm-screens/,
# and nothing else; with the prefix's bin/ on PATH the programs run from anywhere and man finds their
# pages beside it, as for a user who installed into ~/.local: the English page under LANG=C, the Russian
# one under LANG=ru_RU.UTF-8. That locale is made in the scratch folder (localedef, LOCPATH) from the
# sources Debian's package locales holds, so that no locale need be generated on the machine.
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
    expected+=("bin/$program" "share/man/man6/$program.6.gz" "share/man/ru/man6/$program.6.gz")
done
expect_files "$prefix" "the prefix (the programs, their pages and the licence)" "${expected[@]}"

# man_as LANG ARGUMENT...: man as a user whose locale is LANG and whose PATH starts with the prefix's
# bin/ runs it, with nothing else of this environment (LC_ALL, LANGUAGE, MANPATH) to choose for it.
man_as() {
    local lang=$1
    shift
    env -i PATH="$prefix/bin:$PATH" LOCPATH="$locales" LANG="$lang" MANWIDTH=80 man "$@" 2>/dev/null
}
locales=$scratch/locales
russian_locale=false
if have man && have localedef; then
    mkdir -p "$locales"
    if localedef -i ru_RU -f UTF-8 "$locales/ru_RU.UTF-8" >"$scratch/localedef.log" 2>&1; then
        russian_locale=true
    else
        left_out locales "ru_RU.UTF-8 cannot be made, for the Russian pages by the locale (its sources are in the package locales): $(head -c 300 "$scratch/localedef.log")"
    fi
fi

for program in "$@"; do
    # By name through PATH, as a user who put the prefix's bin/ on it would start it.
    resolved=$(PATH="$prefix/bin:$PATH" command -v "$program")
    if [ "$resolved" != "$prefix/bin/$program" ]; then
        fail "$program: PATH finds '$resolved', not the installed program"
        continue
    fi
    check_program "$resolved" "$build/bin/$program"
    check_manual_page "$prefix/share/man/man6/$program.6.gz" "$program"
    # A Russian page shows its words only under a UTF-8 locale.
    LC_ALL=C.UTF-8 check_manual_page "$prefix/share/man/ru/man6/$program.6.gz" "$program"
    if have man; then
        located=$(man_as C -w 6 "$program")
        if [ "$located" != "$prefix/share/man/man6/$program.6.gz" ]; then
            fail "$program: with the prefix on PATH, LANG=C man -w 6 $program finds '$located'"
        fi
        man_as C 6 "$program" | grep -qx NAME || fail "$program: LANG=C man 6 $program shows no NAME section"
    fi
    if $russian_locale; then
        located=$(man_as ru_RU.UTF-8 -w 6 "$program")
        if [ "$located" != "$prefix/share/man/ru/man6/$program.6.gz" ]; then
            fail "$program: with the prefix on PATH, LANG=ru_RU.UTF-8 man -w 6 $program finds '$located'"
        fi
        shown=$(man_as ru_RU.UTF-8 6 "$program")
        grep -qx ИМЯ <<<"$shown" || fail "$program: LANG=ru_RU.UTF-8 man 6 $program shows no section ИМЯ"
        grep -q "^ *$program  *- " <<<"$shown" || fail "$program: LANG=ru_RU.UTF-8 man 6 $program shows no NAME line"
    fi
done
finish
