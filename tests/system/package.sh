#!/usr/bin/env bash
# The Debian package of the build folder of $1: named by its version, its
# dependencies read off the libraries the program links and those it loads
# when it needs them, the same tree as an install, and its program run
# headless once from a scratch root.
set -euo pipefail
build="$(cd "$(dirname "$1")" && pwd)"
here="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() {
  echo "package: FAILED: $*" >&2
  exit 1
}
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
[ -n "$version" ] || fail "no version in $build/CMakeCache.txt"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.txt" 2>&1 ||
  fail "cpack: $(tail -n 5 "$work/cpack.txt")"
deb="$work/out/orvande_${version}_amd64.deb"
[ -f "$deb" ] || fail "no $(basename "$deb"): $(ls "$work/out")"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"

# Each library the program links, by the package that holds it.
depends="$(dpkg-deb -f "$deb" Depends)"
for needed in $(readelf -d "$build/orvande" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
  lib="$(ldd "$build/orvande" | awk -v n="$needed" '$1 == n {print $3}')"
  owner="$(dpkg -S "$lib" 2>/dev/null || dpkg -S "$(readlink -f "$lib")")"
  owner="${owner%%:*}"
  case ", $depends," in *", $owner "*) ;; *) fail "Depends ($depends) lacks $owner for $needed" ;; esac
done
# Each library it loads at run time (the window's, the PNG encoder's), which
# no link records: the sonames the platform layer loads.
loaded="$(grep -ohE '"lib[^"]+\.so\.[0-9]+"' "$here"/platform/*.cpp | tr -d '"' | sort -u)"
[ -n "$loaded" ] || fail "no library opened at run time found in platform/"
for soname in $loaded; do
  # Read whole: awk leaving at the first match would end ldconfig by SIGPIPE,
  # which pipefail takes for a failure.
  lib="$(awk -v n="$soname" '$1 == n && /x86-64/ {print $NF; exit}' < <(/sbin/ldconfig -p))"
  [ -n "$lib" ] || fail "$soname, which the program loads, is not installed here"
  owner="$(dpkg -S "$lib" 2>/dev/null || dpkg -S "$(readlink -f "$lib")")"
  owner="${owner%%:*}"
  case ", $depends," in *", $owner "*) ;; *) fail "Depends ($depends) lacks $owner for $soname" ;; esac
done

# The package holds what an install puts in /usr, and nothing else.
cmake --install "$build" --prefix "$work/usr" >/dev/null
dpkg -x "$deb" "$work/root"
diff <(cd "$work" && find usr -type f | sort) <(cd "$work/root" && find usr -type f | sort) >"$work/diff.txt" ||
  fail "package and install differ: $(cat "$work/diff.txt")"

# Its program, started from the scratch root, takes its own folder there.
printf 'wait 300\nkey Enter\nwait 200\nkey Enter\nwait 3000\nkey F8\ntext paquet\nkey Enter\nwait 300\n' \
  >"$work/save.script"
mkdir "$work/elsewhere"
(cd "$work/elsewhere" && env -u ORVANDE_FOLDER XDG_DATA_HOME="$work/data" HOME="$work/home" \
  "$work/root/usr/bin/orvande" --headless --script "$work/save.script" >/dev/null) ||
  fail "the packaged program did not run"
[ -f "$work/data/orvande/paquet.orv" ] || fail "the packaged program did not save in its folder"
[ -f "$work/data/orvande/exerc1.dat" ] || fail "the packaged program's folder has no exercises"
[ -z "$(ls -A "$work/elsewhere")" ] || fail "the packaged program wrote in the current folder"
echo "package: ok ($(basename "$deb"), Depends: $depends)"
