#!/usr/bin/env bash
# CPack makes the Windows edition's ZIP: one folder named as the ZIP, holding the .exe, README.txt
# and LICENSE.txt and nothing else. Both texts have Windows's line ends (CRLF, no bare LF or CR), which
# older editors of Windows need to show them as lines; LICENSE.txt is the licence word for word;
# README.txt names the folder the ZIP unpacks into and gives its commands in the forms of Command Prompt
# and PowerShell, each Command Prompt line followed by its PowerShell twin.
#
# windows_zip_test.sh BUILD_DIR SCRATCH_DIR LICENSE PROGRAM...
set -uo pipefail
. "$(dirname "$0")/common.sh"
build=$1
scratch=$2
license=$3
shift 3
skip_without cpack cmake

rm -rf "$scratch"
mkdir -p "$scratch/unpacked"
make_package ZIP "$build" "$scratch/out" zip
folder=$(basename "$package" .zip)
(cd "$scratch/unpacked" && cmake -E tar xf "$package") || fail "the ZIP does not unpack"

# ---- Contents
expected=("$folder/LICENSE.txt" "$folder/README.txt")
for program in "$@"; do
    expected+=("$folder/$program.exe")
done
expect_files "$scratch/unpacked" "the ZIP (the programs, README.txt and LICENSE.txt)" "${expected[@]}"

# crlf_fault FILE: what is wrong with FILE's line ends, or nothing (perl is part of every Debian system).
crlf_fault() {
    perl -0777 -ne 'print "a line ends in a bare LF; " if /(?<!\r)\n/;
        print "a CR stands without its LF; " if /\r(?!\n)/;
        print "the file does not end with a line end" unless /\r\n\z/' "$1"
}
for text in LICENSE.txt README.txt; do
    fault=$(crlf_fault "$scratch/unpacked/$folder/$text")
    [ -z "$fault" ] || fail "$text: $fault"
done

# ---- LICENSE.txt: the licence, only the line ends changed
if ! cmp -s <(sed 's/$/\r/' "$license") "$scratch/unpacked/$folder/LICENSE.txt"; then
    fail "LICENSE.txt is not the licence with CRLF line ends"
fi

# ---- README.txt: the folder it says to go to, and every command in both forms
readme=$(tr -d '\r' <"$scratch/unpacked/$folder/README.txt")
grep -qF "cd %USERPROFILE%\\Downloads\\$folder" <<<"$readme" || fail "README.txt does not name the folder $folder"
grep -qF "LICENSE.txt" <<<"$readme" || fail "README.txt does not say where the licence is"
for form in 'PowerShell:      .\heapsort' 'PowerShell:      cmd /c "heapsort < NUL > trace.txt"' \
    'PowerShell:      Get-Content -Encoding UTF8 trace.txt' 'Command Prompt:  chcp 65001'; do
    grep -qxF "  $form" <<<"$readme" || fail "README.txt lacks the line '$form'"
done
# Each Command Prompt form is followed, after its own continuation lines, by its PowerShell twin.
awk '
    /^  Command Prompt:/ { if (open) { print "line " NR ": " open " has no PowerShell form"; bad = 1 } open = $0; next }
    /^  PowerShell:/ { if (!open) { print "line " NR ": a PowerShell form of no Command Prompt form"; bad = 1 } open = ""; next }
    /^                   / { next }
    { if (open) { print "line " NR ": " open " has no PowerShell form"; bad = 1 } open = "" }
    END { exit bad }
' <<<"$readme" || fail "README.txt gives a command in one form only"
finish
