#!/usr/bin/env bash
# CPack makes a .deb of the suite whose control fields are sound, which holds the programs, their
# manual pages (English and Russian) and the copyright file that names the licence under /usr and
# nothing else, which apt would install on this machine (one of its architecture), and which dpkg
# installs into a scratch root (its own package database, no container) as working programs.
#
# debian_package_test.sh BUILD_DIR SCRATCH_DIR PROGRAM...
set -uo pipefail
. "$(dirname "$0")/common.sh"
build=$1
scratch=$2
shift 2
# dpkg runs ldconfig and start-stop-daemon, which live in the system's folders: a user's PATH on Debian
# leaves those out.
export PATH=$PATH:/usr/local/sbin:/usr/sbin:/sbin
skip_without cpack dpkg dpkg-deb dpkg-query gzip readelf

rm -rf "$scratch"
mkdir -p "$scratch"
make_package DEB "$build" "$scratch/out" deb
deb=$package

# ---- Control fields
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
# The architecture is the one the programs are built for, which a cross build's is not this machine's.
architecture=$(debian_architecture "$build/bin/$1")
host_architecture=$(dpkg --print-architecture)
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = algorithm-screens ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', the project's is '$version'"
[ "$(field Architecture)" = "$architecture" ] ||
    fail "Architecture is '$(field Architecture)', the programs are built for $architecture"
[ "$(basename "$deb")" = "algorithm-screens_${version}_${architecture}.deb" ] ||
    fail "the package file is named $(basename "$deb")"
# The programs are linked statically: the package needs no other.
[ -z "$(field Depends)" ] || fail "Depends is '$(field Depends)'; statically linked programs need nothing"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
description=$(field Description)
[[ "$description" == *$'\n'* ]] || fail "the Description has no long part"
if [ "$(printf '%s\n' "$description" | awk 'length > 80' | wc -l)" -ne 0 ]; then
    fail "the Description has lines over 80 columns"
fi

# ---- Contents: the programs (executable), the pages and the copyright file (readable), owned by root,
# nothing more
expected=("-rw-r--r-- root/root ./usr/share/doc/algorithm-screens/copyright")
for program in "$@"; do
    expected+=("-rwxr-xr-x root/root ./usr/bin/$program" "-rw-r--r-- root/root ./usr/share/man/man6/$program.6.gz"
        "-rw-r--r-- root/root ./usr/share/man/ru/man6/$program.6.gz")
done
wanted=$(printf '%s\n' "${expected[@]}" | sort -k3)
found=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $1, $2, $6 }' | sort -k3)
if [ "$found" != "$wanted" ]; then
    fail "the package holds other than the programs, their pages and the copyright file:"
    diff <(echo "$wanted") <(echo "$found")
fi

# ---- The copyright file in Debian's machine-readable form, naming the licence and its holders
copyright=$(dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/doc/algorithm-screens/copyright 2>/dev/null)
[[ $copyright == "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"$'\n'* ]] ||
    fail "the copyright file does not start with the machine-readable Format line"
grep -qx 'License: MIT' <<<"$copyright" || fail "the copyright file names no MIT licence"
grep -qx 'Copyright: 2026 the Algorithm Screens developers' <<<"$copyright" ||
    fail "the copyright file names no holder"
grep -qx ' Permission is hereby granted, free of charge, to any person obtaining a copy' <<<"$copyright" ||
    fail "the copyright file does not hold the licence's terms"

# ---- apt on this machine would take it: its dependencies are met here (a simulation changes nothing)
# (apt takes a package of another architecture only once it is told of that architecture.)
if command -v apt-get >/dev/null 2>&1 && [ "$architecture" = "$host_architecture" ]; then
    if ! apt-get --simulate install "$deb" >"$scratch/apt.log" 2>&1; then
        cat "$scratch/apt.log"
        fail "apt-get --simulate install refuses the package"
    fi
fi

# ---- Installed by dpkg into a scratch root. Its database knows the host's C library, so dpkg checks
# the package's Depends against it instead of being told to ignore them.
root=$scratch/root
admin=$root/var/lib/dpkg
mkdir -p "$admin/info" "$admin/updates"
: >"$admin/status"
depends_option=--force-depends
if dpkg-query --status libc6 >>"$admin/status" 2>/dev/null; then
    depends_option=
    echo >>"$admin/status"
fi
# A package of another architecture: the scratch root's dpkg is told of it, as a Raspberry Pi's knows
# its own, rather than told to install whatever the architecture.
if [ "$architecture" != "$host_architecture" ] &&
    ! dpkg --root="$root" --force-not-root --add-architecture "$architecture" >>"$scratch/dpkg.log" 2>&1; then
    cat "$scratch/dpkg.log"
    fail "dpkg --add-architecture $architecture in the scratch root failed"
fi
if ! dpkg --root="$root" --force-not-root $depends_option --log=/dev/null --install "$deb" \
    >"$scratch/dpkg.log" 2>&1; then
    cat "$scratch/dpkg.log"
    fail "dpkg --install into the scratch root failed"
    finish
fi
status=$(dpkg-query --admindir="$admin" --show --showformat='${Status}' algorithm-screens)
[ "$status" = "install ok installed" ] || fail "the scratch database says '$status'"
for program in "$@"; do
    check_program "$root/usr/bin/$program" "$build/bin/$program"
    check_manual_page "$root/usr/share/man/man6/$program.6.gz" "$program"
    # A Russian page shows its words only under a UTF-8 locale.
    LC_ALL=C.UTF-8 check_manual_page "$root/usr/share/man/ru/man6/$program.6.gz" "$program"
done
finish
