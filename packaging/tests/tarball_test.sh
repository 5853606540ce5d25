#!/usr/bin/env bash
# A tarball of the static programs as a user of any Linux system gets it: one folder named as the
# tarball, whose entries are owned by root and carry one time; in it LICENSE, README.txt and exactly
# the files of the Debian package of the same build (below /usr there), byte for byte and with the same
# modes. Unpacked into a root that holds nothing else, every program, started there (chroot), prints
# byte for byte what the release's native program prints, and man shows every page.
#
# tarball_test.sh TARBALL DEB REFERENCE_BIN_DIR SCRATCH_DIR
# Programs for another processor run under TEST_PROGRAM_RUNNER, a static program of qemu-user
# (qemu-aarch64-static), which is then the one file in the root beside the tarball's.
set -uo pipefail
. "$(dirname "$0")/common.sh"
tarball=$1
deb=$2
reference=$3
scratch=$4
# chroot lives in the system's folders, which a user's PATH on Debian leaves out.
export PATH=$PATH:/usr/local/sbin:/usr/sbin:/sbin
skip_without tar gzip chroot dpkg-deb ${TEST_PROGRAM_RUNNER:-}
as_root

rm -rf "$scratch"
mkdir -p "$scratch/root"
folder=$(basename "$tarball" .tar.gz)

# ---- The archive's entries: one folder, owned by root, one time
listing=$(tar -tvzf "$tarball") || fail "the tarball does not list"
owners=$(awk '{ print $2 }' <<<"$listing" | sort -u)
[ "$owners" = 0/0 ] || [ "$owners" = root/root ] || fail "the tarball's entries are owned by: $owners"
[ "$(awk '{ print $4, $5 }' <<<"$listing" | sort -u | wc -l)" -eq 1 ] || fail "the tarball's entries carry more than one time"
outside=$(awk '{ print $6 }' <<<"$listing" | grep -v "^$folder/" || true)
[ -z "$outside" ] || fail "entries outside the folder $folder/: $outside"

# ---- Its files: the .deb's, LICENSE and README.txt
root=$scratch/root
tar -C "$root" -xzf "$tarball" || fail "the tarball does not unpack"
top=$root/$folder
wanted=$( (debian_contents "$deb" "$scratch/deb" | sed 's| usr/| |'
    echo "-rw-r--r-- LICENSE"
    echo "-rw-r--r-- README.txt") | sort -k2)
found=$(cd "$top" && find . ! -type d -printf '%M %P\n' | sort -k2)
if [ "$found" != "$wanted" ]; then
    fail "the tarball holds other files than the Debian package, LICENSE and README.txt:"
    diff <(echo "$wanted") <(echo "$found")
fi
while read -r _ path; do
    case $path in
    LICENSE | README.txt) [ -s "$top/$path" ] || fail "$path is empty" ;;
    *) cmp -s "$scratch/deb/usr/$path" "$top/$path" || fail "$path is not the Debian package's file" ;;
    esac
done <<<"$wanted"
grep -q '^MIT License' "$top/LICENSE" || fail "LICENSE is not the MIT licence"
! grep -q @ "$top/README.txt" || fail "README.txt has a word left to fill in: $(grep @ "$top/README.txt")"

# ---- Each program in a root of the tarball's files alone
runner=()
if [ -n "${TEST_PROGRAM_RUNNER:-}" ]; then
    cp "$(command -v "$TEST_PROGRAM_RUNNER")" "$root/emulator"
    runner=(/emulator)
fi
for program in "$top"/bin/*; do
    check_trace "$reference/$(basename "$program")" \
        "${as_root[@]}" chroot "$root" "${runner[@]}" "/$folder/bin/$(basename "$program")"
done
for page in "$top"/share/man/man6/*.6.gz; do
    check_manual_page "$page" "$(basename "$page" .6.gz)"
done
finish
