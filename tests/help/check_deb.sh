#!/usr/bin/env bash
# Builds the .deb with CPack from the build folder and checks its contents and control data.
#   check_deb.sh BUILD-DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" > "$work/cpack.log" || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/arcavo_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || { cat "$work/cpack.log"; fail "no arcavo_*.deb made"; }
dpkg-deb -c "$deb" | awk '{print $6}' > "$work/contents.txt"
app=com.quarrydell.Arcavo
for file in ./usr/bin/arcavo ./usr/libexec/arcavo/arcavo-mdb-import ./usr/libexec/arcavo/arcavo-metafile \
            ./usr/share/arcavo/help/arcavo.qch ./usr/share/arcavo/help/arcavo.qhc \
            ./usr/share/applications/$app.desktop ./usr/share/metainfo/$app.metainfo.xml \
            ./usr/share/mime/packages/$app.xml ./usr/share/icons/hicolor/scalable/apps/$app.svg \
            ./usr/share/icons/hicolor/48x48/apps/$app.png; do
  grep -qxF "$file" "$work/contents.txt" || { cat "$work/contents.txt"; fail "not in the package: $file"; }
done
[ "$(dpkg-deb -f "$deb" Package)" = "arcavo" ] || fail "package name"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libqt6sql6-sqlite libqt6help6 libmdb3 libwmf-0.2-7 libemf2svg1; do
  [[ "$depends" == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done
echo "deb_package: $(basename "$deb") holds $(wc -l < "$work/contents.txt") entries"
