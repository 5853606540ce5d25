#!/usr/bin/env bash
# Every program has a manual page in section 6 that formats without a single warning (groff -ww, man -l,
# and mandoc's lint where it is installed), whose NAME line whatis can read, and which has the sections
# a user looks for: the keys, the exit statuses 0, 255, 202 and 203, and the failure message.
#
# manual_pages_test.sh MAN_DIR PROGRAM...
set -uo pipefail
. "$(dirname "$0")/common.sh"
man_dir=$1
shift
skip_without groff

for program in "$@"; do
    page=$man_dir/$program.6
    if [ ! -f "$page" ]; then
        fail "$program: no manual page $page"
        continue
    fi
    title=$(grep -m1 '^\.TH ' "$page")
    [[ "$title" == ".TH ${program^^} 6 "* ]] || fail "$program: title line is '$title'"

    warnings=$(groff -ww -man -Tutf8 -z "$page" 2>&1)
    [ -z "$warnings" ] || fail "$program: groff -ww warns: $warnings"
    if command -v mandoc >/dev/null 2>&1; then
        lint=$(mandoc -Tlint "$page" 2>&1)
        [ -z "$lint" ] || fail "$program: mandoc -Tlint: $lint"
    fi
    if have man; then
        warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
        [ -z "$warnings" ] || fail "$program: man --warnings -l warns: $warnings"
    fi
    if have lexgrog; then
        summary=$(lexgrog "$page" 2>&1)
        [[ "$summary" == "$page: \"$program - "* ]] || fail "$program: whatis reads the NAME line as: $summary"
    fi

    text=$(groff -man -Tutf8 -P-cbou "$page" 2>/dev/null)
    for heading in NAME SYNOPSIS DESCRIPTION KEYS 'EXIT STATUS' DIAGNOSTICS 'SEE ALSO'; do
        grep -qx "$heading" <<<"$text" || fail "$program: no section $heading"
    done
    statuses=$(sed -n '/^EXIT STATUS$/,/^[A-Z]/p' <<<"$text")
    for status in 0 255 202 203; do
        grep -Eq "^ +$status( |$)" <<<"$statuses" || fail "$program: EXIT STATUS does not list $status"
    done
    grep -q 'Runtime error NNN at FILE:LINE\.' <<<"$text" || fail "$program: the failure message is not shown"
    grep -q 'Ctrl+C' <<<"$text" || fail "$program: Ctrl+C is not among the keys"
    if grep -Eq '^ +Enter( |$)' <<<"$text"; then
        grep -Eq '^ +Ctrl\+J( |$)' <<<"$text" || fail "$program: waits for a line, but Ctrl+J is not among the keys"
    fi
done
finish
