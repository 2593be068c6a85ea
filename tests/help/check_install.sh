#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what the desktop sees: every file in
# its place, the desktop entry and the AppStream file valid, the installed program finding its
# helpers and guide, and a database made by the installed helper recognised as an Arcavo
# database by the shared MIME database.
#   check_install.sh BUILD-DIR OLDER-DATABASE.mdb
set -euo pipefail
build=$1
mdb=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
fail() { echo "FAILED: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" > "$work/install.log" || { cat "$work/install.log"; fail "cmake --install"; }

app=com.quarrydell.Arcavo
expected=(
  bin/arcavo
  libexec/arcavo/arcavo-mdb-import
  libexec/arcavo/arcavo-metafile
  share/arcavo/help/arcavo.qch
  share/arcavo/help/arcavo.qhc
  share/applications/$app.desktop
  share/metainfo/$app.metainfo.xml
  share/mime/packages/$app.xml
  share/icons/hicolor/scalable/apps/$app.svg
)
for size in 16 22 24 32 48 64 128 256; do expected+=(share/icons/hicolor/${size}x${size}/apps/$app.png); done
for file in "${expected[@]}"; do
  [ -f "$prefix/$file" ] || fail "not installed: $file"
done
[ -x "$prefix/bin/arcavo" ] || fail "the program is not executable"
# Each PNG is the size its folder says.
for size in 16 48 256; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/$app.png
  read -r width height < <(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print(*struct.unpack(">II", d[16:24]))' "$png")
  [ "$width" = "$size" ] && [ "$height" = "$size" ] || fail "$png is ${width}x${height}"
done

desktop-file-validate "$prefix/share/applications/$app.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$prefix/share/metainfo/$app.metainfo.xml" || fail "appstreamcli validate"

# The installed program finds what it needs relative to itself, not in the build tree.
"$prefix/bin/arcavo" --check-installation > "$work/check.txt" || { cat "$work/check.txt"; fail "the installed program misses files"; }
grep -q "$prefix/libexec/arcavo/arcavo-mdb-import" "$work/check.txt" || { cat "$work/check.txt"; fail "helper not found under the prefix"; }
grep -q "$prefix/share/arcavo/help/arcavo.qhc" "$work/check.txt" || { cat "$work/check.txt"; fail "guide not found under the prefix"; }

# A database made by the installed import helper from an older file.
database=$work/Coins.avdb
"$prefix/libexec/arcavo/arcavo-mdb-import" "$mdb" "$database" > /dev/null || fail "the installed helper made no database"
[ "$(head -c 15 "$database")" = "SQLite format 3" ] || fail "the made file is no SQLite database"
cp "$database" "$work/unnamed"

update-mime-database "$prefix/share/mime" || fail "update-mime-database"
export XDG_DATA_DIRS="$prefix/share:/usr/share" XDG_DATA_HOME="$work/home-data"
gio_type() { gio info -a standard::content-type "$1" | sed -n 's/^ *standard::content-type: //p'; }
[ "$(gio_type "$database")" = "application/x-arcavo-database" ] || fail "gio sees $(gio_type "$database") for $database"
# xdg-mime asks gio on a GNOME-like desktop.
type=$(XDG_CURRENT_DESKTOP=GNOME xdg-mime query filetype "$database")
[ "$type" = "application/x-arcavo-database" ] || fail "xdg-mime sees $type for $database"
# Another program's SQLite file without our name is not taken for ours.
other=$(gio_type "$work/unnamed")
[ "$other" != "application/x-arcavo-database" ] || fail "an unnamed SQLite file was taken for an Arcavo database"
# The desktop entry is the one that opens the type.
grep -q '^MimeType=application/x-arcavo-database;$' "$prefix/share/applications/$app.desktop" || fail "desktop entry lacks the MIME type"
echo "install: all checks passed under $prefix"
