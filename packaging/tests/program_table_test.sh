#!/usr/bin/env bash
# The texts that count or list the programs agree with the table of programs (cmake/programs.cmake):
# the scripts' reader of the table (scripts/program-names) gives the rows CMake read (the build's
# generated/program_shows.txt), and scripts/run lists them within 80 columns; every number word that counts programs or .exe in the project's files
# is the table's count, and "the other N" one less; and a file that names all the programs but one
# names that one too, so that a list written once by hand is not left behind when a row is added.
#
# program_table_test.sh SOURCE_DIR BUILD_DIR
set -uo pipefail
. "$(dirname "$0")/common.sh"
source=$1
build=$2

# ---- One table, read alike by the scripts and by CMake
if ! diff <("$source/scripts/program-names" --shows) "$build/generated/program_shows.txt" >/dev/null; then
    fail "scripts/program-names reads the table otherwise than CMake:"
    diff <("$source/scripts/program-names" --shows) "$build/generated/program_shows.txt"
fi
mapfile -t programs < <("$source/scripts/program-names")
# scripts/run alone lists every program, within 80 columns.
listing=$("$source/scripts/run") || fail "scripts/run alone ended with status $?"
for program in "${programs[@]}"; do
    grep -q "^  $program " <<<"$listing" || fail "scripts/run alone does not list $program"
done
wide=$(awk 'length > 80' <<<"$listing")
[ -z "$wide" ] || fail "scripts/run alone lists lines over 80 columns: $wide"
count=${#programs[@]}
words=(none one two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen)
[ "$count" -lt ${#words[@]} ] || fail "more programs than this test has words for: $count"
all=${words[$count]}
others=${words[$((count - 1))]}

# The files a count or a list may be in: the project's own texts, but for CHANGELOG.md, whose entries
# say what a release had, and the table of the programs that read a line (e2e/line_program_runs.hpp),
# which names those alone and whose test checks it against the table.
cd "$source" || exit 1
if [ -e .git ] && command -v git >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files)
else
    mapfile -t files < <(find . -path ./build -prune -o -path ./dist -prune -o -name node_modules -prune \
        -o -type f ! -path './.git/*' -printf '%P\n')
fi
names=$(IFS='|'; echo "(${programs[*]})")
# The words that may stand between the number and "programs".
kind='(small|terminal|console|native|windows|sorting|built|installed|static|statically|linked|cross-compiled)'
number='(one|two|three|four|five|six|seven|eight|nine|ten|eleven|twelve|thirteen|fourteen|fifteen)'
for file in "${files[@]}"; do
    case $file in
    CHANGELOG.md | e2e/line_program_runs.hpp | */expected_screens* | *.json.lock | web/package-lock.json) continue ;;
    esac
    [ -f "$file" ] && grep -Iq . "$file" 2>/dev/null || continue
    # "NUMBER programs", "the NUMBER small programs", "NUMBER console programs", "the NUMBER .exe"; not
    # "two programs'" (something of two of them).
    while read -r found; do
        word=$(tr 'A-Z' 'a-z' <<<"${found%% *}")
        [ "$word" = "$all" ] || fail "$file says \"$found\": the table has $all programs"
    done < <(grep -oiE "\\b$number( $kind)* (programs|\\.exe)\\b[^']" "$file" | sed 's/.$//')
    while read -r found; do
        word=$(tr 'A-Z' 'a-z' <<<"${found##* }")
        [ "$word" = "$others" ] || fail "$file says \"$found\": but one of the programs are $others"
    done < <(grep -oiE "\\bthe other $number\\b" "$file")
    named=$(grep -owE "$names" "$file" | sort -u | wc -l)
    if [ "$named" -eq $((count - 1)) ]; then
        fail "$file names every program but $(comm -23 <(printf '%s\n' "${programs[@]}" | sort) \
            <(grep -owE "$names" "$file" | sort -u))"
    fi
done
finish
