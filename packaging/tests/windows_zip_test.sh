#!/usr/bin/env bash
# CPack makes the Windows edition's ZIP: one folder named as the ZIP, holding the .exe, README.txt,
# README.ru.txt and LICENSE.txt and nothing else. The texts have Windows's line ends (CRLF, no bare LF or
# CR), which older editors of Windows need to show them as lines; LICENSE.txt is the licence word for
# word; README.txt names the folder the ZIP unpacks into and gives its commands in the forms of Command
# Prompt and PowerShell, each Command Prompt line followed by its PowerShell twin. README.ru.txt, the
# same in Russian, is UTF-8 after a byte order mark and has README.txt's sections, programs and
# commands, in the same order.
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
expected=("$folder/LICENSE.txt" "$folder/README.txt" "$folder/README.ru.txt")
for program in "$@"; do
    expected+=("$folder/$program.exe")
done
expect_files "$scratch/unpacked" "the ZIP (the programs, the readmes and LICENSE.txt)" "${expected[@]}"

# crlf_fault FILE: what is wrong with FILE's line ends, or nothing (perl is part of every Debian system).
crlf_fault() {
    perl -0777 -ne 'print "a line ends in a bare LF; " if /(?<!\r)\n/;
        print "a CR stands without its LF; " if /\r(?!\n)/;
        print "the file does not end with a line end" unless /\r\n\z/' "$1"
}
for text in LICENSE.txt README.txt README.ru.txt; do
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
# paired_forms TEXT COMMAND_PROMPT INDENT: each Command Prompt form (its label COMMAND_PROMPT) of TEXT is
# followed, after its own continuation lines (indented by INDENT blanks), by its PowerShell twin.
paired_forms() {
    awk -v command_prompt="  $2" -v indent="$3" '
        BEGIN { continued = sprintf("%" indent "s", "") }
        index($0, command_prompt) == 1 { if (open) { print "line " NR ": " open " has no PowerShell form"; bad = 1 } open = $0; next }
        /^  PowerShell:/ { if (!open) { print "line " NR ": a PowerShell form of no Command Prompt form"; bad = 1 } open = ""; next }
        index($0, continued) == 1 { next }
        { if (open) { print "line " NR ": " open " has no PowerShell form"; bad = 1 } open = "" }
        END { exit bad }
    ' <<<"$1"
}
paired_forms "$readme" "Command Prompt:" 19 || fail "README.txt gives a command in one form only"

# ---- README.ru.txt: UTF-8 after its byte order mark, with README.txt's sections, programs and commands
russian_file=$scratch/unpacked/$folder/README.ru.txt
[ "$(head -c 3 "$russian_file" | od -An -tx1 | tr -d ' ')" = efbbbf ] ||
    fail "README.ru.txt does not start with UTF-8's byte order mark"
perl -MEncode -0777 -ne 'exit !eval { decode("UTF-8", $_, Encode::FB_CROAK); 1 }' "$russian_file" ||
    fail "README.ru.txt is not UTF-8"
russian=$(tail -c +4 "$russian_file" | tr -d '\r')
[[ "$russian" == *[$'\xd0\xd1']* ]] || fail "README.ru.txt holds no Cyrillic letter"
if grep -n 'хеш\|Хеш\|ХЕШ' <<<"$russian"; then
    fail "README.ru.txt spells хэш as the screens do not"
fi
paired_forms "$russian" "Командная строка:" 21 || fail "README.ru.txt gives a command in one form only"

# outline TEXT: the sections (a line underlined by - or =, as its count of headings), the programs
# listed and the commands, each form's label left out, one a line.
outline() {
    awk '/^(-+|=+)$/ { headings++; command = 0; next }
        /^  [a-z]+\.exe  / { print "program " $1; command = 0; next }
        /^  [^ ][^:]*: +[^ ]/ { line = $0; sub(/^  [^:]*: +/, "", line); print "command " line; command = 1; next }
        command && /^                   +[^ ]/ { line = $0; sub(/^ +/, "", line); print "command " line; next }
        { command = 0 }
        END { print "headings " headings + 0 }' <<<"$1"
}
if [ "$(outline "$readme")" != "$(outline "$russian")" ]; then
    fail "README.ru.txt does not have README.txt's sections, programs and commands:"
    diff <(outline "$readme") <(outline "$russian")
fi
# Both say how to read README.ru.txt in a console (the Russian one by having README.txt's commands).
for command in 'chcp 65001' 'type README.ru.txt' 'Get-Content -Encoding UTF8 README.ru.txt'; do
    grep -qxF "command $command" <<<"$(outline "$readme")" ||
        fail "README.txt does not say how to read README.ru.txt in a console: it lacks '$command'"
done
finish
