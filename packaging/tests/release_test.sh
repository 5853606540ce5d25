#!/usr/bin/env bash
# scripts/release is reproducible: made twice from two clones of the same commit, at folders of
# different names and lengths, with different umasks, time zones and temporary folders, and at
# different times, it leaves the same files in dist/, byte for byte (diffoscope says how two differ).
# It refuses a version that CHANGELOG.md has no entry for, before building anything.
#
# release_test.sh [--quick] SOURCE_DIR SCRATCH_DIR
# SOURCE_DIR is a clone of the project; its commit (HEAD) is released. --quick is passed on to
# scripts/release (this machine's editions alone).
set -uo pipefail
. "$(dirname "$0")/common.sh"
quick=()
if [ "${1:-}" = --quick ]; then
    quick=(--quick)
    shift
fi
source=$1
scratch=$2
skip_without git tar gzip

rm -rf "$scratch"
mkdir -p "$scratch"
commit=$(git -C "$source" rev-parse HEAD) || {
    fail "$source is not a git clone"
    finish
}

clone() {
    git clone --quiet --no-local "$source" "$1" && git -C "$1" checkout --quiet --detach "$commit"
}

# ---- A version with no entry in CHANGELOG.md is refused at once
refused=$scratch/no-entry
clone "$refused"
version=$(sed -n 's/^project([a-z_]* VERSION \([0-9.]*\)[ )].*/\1/p' "$refused/CMakeLists.txt")
sed -i "/^## \[$version\]/d" "$refused/CHANGELOG.md"
git -C "$refused" -c user.name=test -c user.email=test@invalid commit --quiet -am "Drop the entry"
status=0
(cd "$refused" && scripts/release "${quick[@]}") >"$scratch/refused.log" 2>&1 || status=$?
if [ "$status" -ne 1 ] || ! grep -q "CHANGELOG.md has no entry '## \[$version\]" "$scratch/refused.log"; then
    cat "$scratch/refused.log"
    fail "a release of $version without its changelog entry ended with status $status"
fi
[ ! -e "$refused/dist" ] || fail "the refused release made dist/"

# ---- Twice, as differently as one machine allows
first=$scratch/first/a-clone-in-a-folder-of-a-longer-name
second=$scratch/2/b
mkdir -p "$scratch/first/tmp" "$scratch/2/t"
clone "$first"
clone "$second"
release() {
    local clone=$1 umask=$2 zone=$3 temporary=$4
    (cd "$clone" && umask "$umask" && TZ=$zone TMPDIR=$temporary scripts/release "${quick[@]}") \
        >"$clone.log" 2>&1 || {
        tail -n 80 "$clone.log"
        fail "scripts/release ${quick[*]} in $clone failed"
        finish
    }
}
release "$first" 022 UTC "$scratch/first/tmp"
sleep 1  # so that no second of the two runs is the same
release "$second" 077 Pacific/Kiritimati "$scratch/2/t"

files=$(cd "$first/dist" && ls)
[ -n "$files" ] || fail "the release left nothing in dist/"
[ "$files" = "$(cd "$second/dist" && ls)" ] || fail "the two releases made other files:
$(diff <(echo "$files") <(cd "$second/dist" && ls))"
while read -r file; do
    [ -f "$second/dist/$file" ] || continue
    if ! cmp -s "$first/dist/$file" "$second/dist/$file"; then
        fail "$file differs between the two releases"
        if have diffoscope; then
            diffoscope --text - "$first/dist/$file" "$second/dist/$file" 2>&1 | head -n 200
        fi
    fi
done <<<"$files"
(cd "$first/dist" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not match dist/"
finish
