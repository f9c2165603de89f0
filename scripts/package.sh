#!/usr/bin/env bash
# Builds Tarvelo's Debian package from debian/ and checks it with lintian; with --test, then
# installs it, tries the installed programs and removes it again
# (tests/package/installed_test.sh). Installs what is missing first.
#   scripts/package.sh [--test]
# The build runs on a clean copy of the sources (the tracked files and the untracked ones that
# git does not ignore) inside build-deb/, so the working tree gets nothing but build-deb/:
# tarvelo_VERSION_amd64.deb, its debug symbols, .changes and .buildinfo, build.log and
# lintian.log.
set -euo pipefail
cd "$(dirname "$0")/.."

test_installed=0
case "${1:-}" in
  "") ;;
  --test) test_installed=1 ;;
  *) echo "usage: scripts/package.sh [--test]" >&2; exit 2 ;;
esac

bash scripts/install-deps.sh

out=$PWD/build-deb
mkdir -p "$out"
work=$(mktemp -d "$out/work.XXXXXX")
trap 'rm -rf "$work"' EXIT
# Whatever the tools put in a temporary folder stays in there too.
export TMPDIR=$work

version=$(dpkg-parsechangelog -l debian/changelog -S Version)
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
src=$work/tarvelo-$version
mkdir "$src"
# Files that git lists but that are gone from the working tree (deleted, not yet committed)
# are left out.
git ls-files -z -co --exclude-standard |
  while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
  tar -c --null -T - | tar -x -C "$src"

rm -f "$out"/tarvelo*_*_*
start=$SECONDS
if ! (cd "$src" && DEB_BUILD_OPTIONS="parallel=$(nproc) ${DEB_BUILD_OPTIONS:-}" \
  dpkg-buildpackage -us -uc -b) >"$out/build.log" 2>&1; then
  tail -n 40 "$out/build.log"
  echo "package: dpkg-buildpackage failed (the end of build-deb/build.log above)" >&2
  exit 1
fi
# The package, its debug symbols (tarvelo-dbgsym), the .changes and the .buildinfo.
mv "$work"/tarvelo*_"$version"_* "$out/"
echo "package: built build-deb/tarvelo_${version}_$arch.deb in $((SECONDS - start)) s"

# Every tag, info and pedantic ones included, goes to the log and the output; errors and
# warnings fail. The installed package is tested all the same.
changes=$out/tarvelo_${version}_$arch.changes
lintian_status=0
lintian -I --pedantic --fail-on error,warning "$changes" >"$out/lintian.log" 2>&1 ||
  lintian_status=$?
cat "$out/lintian.log"
if [ "$lintian_status" -eq 0 ]; then
  echo "package: lintian found no errors or warnings"
else
  echo "package: lintian found errors or warnings (above; also in build-deb/lintian.log)" >&2
fi

test_status=0
if [ "$test_installed" -eq 1 ]; then
  bash tests/package/installed_test.sh "$out/tarvelo_${version}_$arch.deb" || test_status=1
fi
[ "$lintian_status" -eq 0 ] && [ "$test_status" -eq 0 ]
