#!/usr/bin/env bash
# Checks a built Debian package: it holds exactly the installed files under
# /usr, it depends on the package of every library its programs link and on
# the packages given (those loaded at run time), apt accepts it here, and
# installed into a scratch root it gives a runnable tintshow, which finds
# the programs it runs, and removes without leftovers.
# Usage: check_package.sh FILE.deb SOURCE_DIR [RUNTIME_PACKAGE...]
set -euo pipefail
deb=$1
source_dir=$2
shift 2
source "$source_dir/tests/package/installed_files.sh"

fail() { echo "package check: $*" >&2; exit 1; }

echo "== dpkg-deb -I"
dpkg-deb -I "$deb"
echo "== dpkg-deb -c"
dpkg-deb -c "$deb"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/info"
touch "$root/var/lib/dpkg/status"

# tar stops at the archive's end marker, so it reads from a file, not a pipe.
dpkg-deb --fsys-tarfile "$deb" >"$root/contents.tar"
contents=$(tar -tf "$root/contents.tar" | grep -v '/$' | sed 's|^\./usr/||' | LC_ALL=C sort)
[ "$contents" = "$(expected_files "$source_dir")" ] ||
  fail "files differ: $(diff <(expected_files "$source_dir") <(echo "$contents") || true)"
# The scratch root has no libraries: its dependencies are this machine's.
scratch_dpkg() { dpkg --root="$root" --log=/dev/null --force-depends --force-not-root "$@" 2>&1; }
out=$(scratch_dpkg -i "$deb") || fail "dpkg -i: $out"

depends=$(dpkg-deb -f "$deb" Depends)
needed=$(for program in "$root/usr/bin/tintshow" "$root"/usr/libexec/tintshow/*; do
  readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'
done | sort -u)
for library in $needed; do
  path=$(ldconfig -p | awk -v l="$library" '$1 == l && !found { print $NF; found = 1 }')
  [ -n "$path" ] || fail "library $library not found"
  owner=""
  # dpkg knows a library by the path it installed, with or without /usr.
  for candidate in "$path" "$(readlink -f "$path")"; do
    owner=$(dpkg -S "$candidate" 2>/dev/null | awk -F: 'NR == 1 { print $1 }') && [ -n "$owner" ] && break
  done
  [ -n "$owner" ] || fail "no package owns $path"
  [[ ", $depends," == *", $owner "* || ", $depends," == *", $owner,"* ]] ||
    fail "$library comes from $owner, which Depends ($depends) lacks"
done
for package in "$@"; do
  [[ ", $depends," == *", $package "* || ", $depends," == *", $package,"* ]] ||
    fail "Depends ($depends) lacks $package"
done
apt-get install --simulate -qq "$(realpath "$deb")" >/dev/null || fail "apt does not accept the package"

version=$("$root/usr/bin/tintshow" --version) || fail "the installed tintshow does not run"
[[ $version == "TINTSHOW version "* ]] || fail "the installed tintshow says: $version"
fonts=$("$root/usr/bin/tintshow" --list-fonts) || fail "the installed tintshow --list-fonts (tintshow-export) does not run"
[[ $fonts == "IBM VGA "* ]] || fail "the installed tintshow --list-fonts says: $fonts"

out=$(scratch_dpkg -r tintshow) || fail "dpkg -r: $out"
left=$(cd "$root" && find usr -mindepth 1 2>/dev/null || true)
[ -z "$left" ] || fail "left behind after removal: $left"
echo "package check passed: $(basename "$deb")"
