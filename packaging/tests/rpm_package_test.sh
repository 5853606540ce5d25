#!/usr/bin/env bash
# The RPM package as a user of Fedora, openSUSE or a RHEL-like system gets it: it holds exactly the files
# of the Debian package of the same build, byte for byte and with the same modes, owned by root, the
# licence marked as one; rpm installs it into a scratch root (a database of its own; --nodeps, as that
# root has no other package to meet a dependency, and the package names none; --ignorearch for a
# package of another processor, whose programs qemu-user runs), where rpm -V finds every
# file as packed, the programs print what the release's programs print and man shows their pages; rpm -e
# then takes every file away again.
#
# rpm_package_test.sh RPM DEB REFERENCE_BIN_DIR SCRATCH_DIR
# Programs for another processor are run by TEST_PROGRAM_RUNNER (qemu-aarch64-static); their output is
# compared with that of the programs in REFERENCE_BIN_DIR, run natively.
set -uo pipefail
. "$(dirname "$0")/common.sh"
rpm_file=$1
deb=$2
reference=$3
scratch=$4
skip_without rpm dpkg-deb gzip
as_root

"${as_root[@]}" rm -rf "$scratch"
mkdir -p "$scratch"
rpm_query() { rpm -qp --nosignature "$@" "$rpm_file" 2>/dev/null; }

# ---- What it holds: the .deb's files and modes, owned by root, and the licence marked as one
wanted=$(debian_contents "$deb" "$scratch/deb")
found=$(rpm_query --queryformat '[%{FILEMODES:perms} %{FILEUSERNAME}/%{FILEGROUPNAME} %{FILENAMES}\n]' |
    awk '$1 !~ /^d/ { sub(/^\//, "", $3); print $1, $3 }' | sort -k2)
if [ "$found" != "$wanted" ]; then
    fail "the RPM holds other files than the Debian package:"
    diff <(echo "$wanted") <(echo "$found")
fi
owners=$(rpm_query --queryformat '[%{FILEUSERNAME}/%{FILEGROUPNAME}\n]' | sort -u)
[ "$owners" = root/root ] || fail "the RPM's files are owned by $owners, not root/root"
rpm_query --licensefiles | grep -qx /usr/share/doc/algorithm-screens/copyright ||
    fail "the RPM marks no licence file"
[ "$(rpm_query --queryformat '%{LICENSE}')" = MIT ] || fail "the RPM's License is '$(rpm_query --queryformat '%{LICENSE}')'"
[ -z "$(rpm_query --requires | grep -v '^rpmlib(')" ] ||
    fail "the RPM requires other packages: $(rpm_query --requires | grep -v '^rpmlib(' | tr '\n' ' ')"

# ---- Installed into the scratch root, checked, taken away
root=$scratch/root
mkdir -p "$root"
in_root() { "${as_root[@]}" rpm --root "$root" --dbpath /var/lib/rpm "$@"; }
# A package for another processor: rpm is told to take it, as the emulator runs its programs here.
architecture_option=()
[ "$(rpm_query --queryformat '%{ARCH}')" = "$(uname -m)" ] || architecture_option=(--ignorearch)
if ! in_root -i --nodeps "${architecture_option[@]}" "$rpm_file" >"$scratch/install.log" 2>&1; then
    cat "$scratch/install.log"
    fail "rpm -i into the scratch root failed"
    finish
fi
in_root -q algorithm-screens >/dev/null 2>&1 || fail "the scratch root's database has no algorithm-screens"
if ! in_root -V algorithm-screens >"$scratch/verify.log" 2>&1; then
    cat "$scratch/verify.log"
    fail "rpm -V finds the installed files other than packed"
fi
while read -r _ path; do
    cmp -s "$scratch/deb/$path" "$root/$path" || fail "/$path is not the Debian package's file"
done <<<"$wanted"
runner=()
[ -z "${TEST_PROGRAM_RUNNER:-}" ] || runner=("$TEST_PROGRAM_RUNNER")
for program in "$root"/usr/bin/*; do
    check_trace "$reference/$(basename "$program")" "${runner[@]}" "$program"
done
for page in "$root"/usr/share/man/man6/*.6.gz; do
    check_manual_page "$page" "$(basename "$page" .6.gz)"
done
if ! in_root -e algorithm-screens >"$scratch/remove.log" 2>&1; then
    cat "$scratch/remove.log"
    fail "rpm -e failed"
fi
left=$(cd "$root" && find usr ! -type d 2>/dev/null)
[ -z "$left" ] || fail "rpm -e left files behind: $left"
"${as_root[@]}" rm -rf "$root"
finish
