#!/usr/bin/env bash
# Every program has a manual page in section 6, in English and in Russian, that formats without a single
# warning (groff -ww, man -l, and mandoc's lint where it is installed), whose NAME line whatis can read,
# and which has the sections a user looks for: the keys, the exit statuses 0, 255, 202 and 203, the
# failure message, the files. The Russian page of a program has the English page's sections in the same
# order, the same keys and the same exit statuses; it calls the algorithm by the name a Russian course of
# algorithms gives it, and every text it quotes from the screens in «» is one the program writes.
#
# manual_pages_test.sh MAN_DIR BIN_DIR PROGRAM...
#   MAN_DIR holds the English pages, PROGRAM.6, and the Russian ones, ru/PROGRAM.6; BIN_DIR the programs,
#   run by the command TEST_PROGRAM_RUNNER names where they are built for another processor.
set -uo pipefail
. "$(dirname "$0")/common.sh"
man_dir=$1
bin_dir=$2
shift 2
skip_without groff

# The Russian heading of each English one.
declare -A russian_heading=(
    [NAME]=ИМЯ [SYNOPSIS]=ОБЗОР [DESCRIPTION]=ОПИСАНИЕ [KEYS]=КЛАВИШИ ['EXIT STATUS']='КОД ЗАВЕРШЕНИЯ'
    [DIAGNOSTICS]=ДИАГНОСТИКА [FILES]=ФАЙЛЫ [EXAMPLES]=ПРИМЕРЫ ['SEE ALSO']='СМОТРИТЕ ТАКЖЕ')

# The course's names of each algorithm, as its Russian NAME line must give them (the hash table spelt
# as the screens spell it).
declare -A course_terms=(
    [hashprobe]='хэш-таблиц|квадратичных проб' [listmerge]='сортировка слиянием'
    [sortsearch]='быстрая сортировка|двоичный поиск' [selectsort]='сортировка простым выбором'
    [shakersort]='шейкерная сортировка' [shellsort]='сортировка Шелла' [heapsort]='пирамидальная сортировка')

# The keys that take a program through every screen whose words its page quotes.
declare -A screen_keys=([hashprobe]=12)

runner=()
[ -z "${TEST_PROGRAM_RUNNER:-}" ] || runner=("$TEST_PROGRAM_RUNNER")

# check_page PAGE PROGRAM: PAGE formats without warnings, whatis reads its NAME line, and its title,
# failure message and keys are there. The Russian pages need a UTF-8 locale to be shown at all.
check_page() {
    local page=$1 program=$2 title warnings lint summary text
    title=$(grep -m1 '^\.TH ' "$page")
    [[ "$title" == ".TH ${program^^} 6 "* ]] || fail "$page: title line is '$title'"

    warnings=$(groff -k -ww -man -Tutf8 -z "$page" 2>&1)
    [ -z "$warnings" ] || fail "$page: groff -ww warns: $warnings"
    if command -v mandoc >/dev/null 2>&1; then
        lint=$(mandoc -Tlint "$page" 2>&1)
        [ -z "$lint" ] || fail "$page: mandoc -Tlint: $lint"
    fi
    if have man; then
        warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
        [ -z "$warnings" ] || fail "$page: man --warnings -l warns: $warnings"
    fi
    if have lexgrog; then
        summary=$(lexgrog "$page" 2>&1)
        [[ "$summary" == "$page: \"$program - "* ]] || fail "$page: whatis reads the NAME line as: $summary"
    fi

    text=$(groff -k -man -Tutf8 -P-cbou "$page" 2>/dev/null)
    grep -q 'Runtime error NNN at FILE:LINE\.' <<<"$text" || fail "$page: the failure message is not shown"
    grep -q 'Ctrl+C' <<<"$text" || fail "$page: Ctrl+C is not among the keys"
    if grep -Eq '^ +Enter( |$)' <<<"$text"; then
        grep -Eq '^ +Ctrl\+J( |$)' <<<"$text" || fail "$page: waits for a line, but Ctrl+J is not among the keys"
    fi
}

# headings PAGE: the page's section headings, one a line, in order.
headings() {
    sed -n 's/^\.SH *//p' "$1" | tr -d '"'
}

# key_count PAGE HEADING: how many keys the section HEADING lists (one .TP each).
key_count() {
    awk -v heading="$2" '/^\.SH/ { gsub(/"/, ""); inside = (substr($0, 5) == heading); next }
        inside && /^\.TP/ { count++ } END { print count + 0 }' "$1"
}

# statuses PAGE HEADING: the exit statuses the section HEADING lists, one a line (the tags in bold).
statuses() {
    awk -v heading="$2" '/^\.SH/ { gsub(/"/, ""); inside = (substr($0, 5) == heading); next }
        inside && tag && /^\.B [0-9]+$/ { print $2 } { tag = /^\.TP/ }' "$1"
}

# screen_quotes PAGE: the texts the page quotes from the screens, in «», one a line, as they are shown.
screen_quotes() {
    grep -o '«[^»]*»' "$1" | sed 's/^«//; s/»$//; s/\\ / /g; s/\\-/-/g; s/\\e/\\/g'
}

for program in "$@"; do
    page=$man_dir/$program.6
    russian=$man_dir/ru/$program.6
    for file in "$page" "$russian"; do
        [ -f "$file" ] || fail "$program: no manual page $file"
    done
    [ -f "$page" ] && [ -f "$russian" ] || continue
    check_page "$page" "$program"
    check_page "$russian" "$program"

    # ---- The English page's sections
    text=$(groff -man -Tutf8 -P-cbou "$page" 2>/dev/null)
    for heading in NAME SYNOPSIS DESCRIPTION KEYS 'EXIT STATUS' DIAGNOSTICS FILES 'SEE ALSO'; do
        grep -qx "$heading" <<<"$text" || fail "$program: no section $heading"
    done
    english_statuses=$(statuses "$page" 'EXIT STATUS')
    for status in 0 255 202 203; do
        grep -qx "$status" <<<"$english_statuses" || fail "$program: EXIT STATUS does not list $status"
    done

    # ---- The Russian page: the same sections in the same order, the same keys and exit statuses
    expected=""
    while IFS= read -r heading; do
        expected+="${russian_heading[$heading]:-(no Russian heading for $heading)}"$'\n'
    done < <(headings "$page")
    if [ "$expected" != "$(headings "$russian")"$'\n' ]; then
        fail "$program: the Russian page's sections are not the English page's:"
        diff <(printf '%s' "$expected") <(headings "$russian")
    fi
    [ "$(key_count "$russian" КЛАВИШИ)" = "$(key_count "$page" KEYS)" ] ||
        fail "$program: the Russian page lists $(key_count "$russian" КЛАВИШИ) keys, the English one $(key_count "$page" KEYS)"
    [ "$(statuses "$russian" 'КОД ЗАВЕРШЕНИЯ')" = "$english_statuses" ] ||
        fail "$program: the Russian page lists the exit statuses $(statuses "$russian" 'КОД ЗАВЕРШЕНИЯ' | tr '\n' ' '), the English one $(tr '\n' ' ' <<<"$english_statuses")"

    # ---- The Russian page's words: the course's terms, and the screens' own texts
    name_line=$(sed -n '/^\.SH ИМЯ/{n;p;q}' "$russian")
    IFS='|' read -ra terms <<<"${course_terms[$program]:-}"
    [ ${#terms[@]} -gt 0 ] || fail "$program: no course terms are known for it"
    for term in "${terms[@]}"; do
        [[ "$name_line" == *"$term"* ]] || fail "$program: the Russian NAME line '$name_line' lacks '$term'"
    done
    if grep -n 'хеш\|Хеш\|ХЕШ' "$russian"; then
        fail "$program: the Russian page spells хэш as the screens do not"
    fi
    screens=$(printf '%s' "${screen_keys[$program]:-}" | "${runner[@]}" "$bin_dir/$program" 2>/dev/null)
    [ -n "$screens" ] || fail "$program: $bin_dir/$program printed nothing"
    while IFS= read -r quote; do
        grep -qF -- "$quote" <<<"$screens" || fail "$program: the Russian page quotes «$quote», which no screen shows"
    done < <(screen_quotes "$russian")
done
finish
