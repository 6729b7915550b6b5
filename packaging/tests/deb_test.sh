#!/usr/bin/env bash
# The Debian package as a user gets it: its control fields, the files it
# holds and where, and the programs unpacked from it at work.
#
#   deb_test.sh DEB VERSION SOURCE_ROOT
#
# The package is unpacked with dpkg -x into a temporary folder. It must hold
# exactly the files listed below; dpkg-shlibdeps' dependencies; a man page
# for qarvel-split that names every option of its --help; the copyright file
# with LICENSE's text; a desktop entry whose program and icon are in the
# package. The unpacked qarvel-split splits a fixture feed of tests/e2e.
set -euo pipefail
source "$(dirname "$0")/../../tools/script_lib.sh"
deb=$1
version=$2
root=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/qarvel-deb-test.XXXXXX")
trap 'rm -rf "$work"' EXIT

[[ $(basename "$deb") == "qarvel_${version}_amd64.deb" ]] || fail "package file name $(basename "$deb")"
field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == qarvel ]] || fail "Package: $(field Package)"
[[ $(field Version) == "$version" ]] || fail "Version: $(field Version)"
[[ $(field Architecture) == amd64 ]] || fail "Architecture: $(field Architecture)"
# Computed from the programs' libraries: the C and C++ runtimes, FLTK,
# libjpeg and Xlib, each with the version dpkg-shlibdeps found.
depends=$(field Depends)
echo "Depends: $depends"
depended=$(echo "$depends" | tr ',' '\n' | awk '{print $1}')
for library in libc6 libstdc++6 libfltk1.3 libjpeg62-turbo libx11-6; do
  grep -qxF "$library" <<<"$depended" || fail "Depends lacks $library"
done
[[ $depends == *"libc6 (>= "* ]] || fail "Depends gives no version of libc6"
# The window's texts are Chinese: the package brings a font that draws them.
cjk_fonts="fonts-wqy-microhei | fonts-noto-cjk"
[[ ", $depends, " == *", $cjk_fonts, "* ]] || fail "Depends lacks '$cjk_fonts'"

# Each alternative that this machine has draws "拆" (U+62C6) in a family that
# the window asks for; a font set without it has none that does.
window_families=$(sed -n 's/.*"\([^"]*WenQuanYi[^"]*\)".*/\1/p' "$root/gui/fltk/internal.h" |
  tr ',' '\n' | grep -v -e '^sans-serif$' -e '^$' || true)
[[ $window_families == *"WenQuanYi Micro Hei"* ]] || fail "the window's font list was not found"
families_drawing_chinese() {
  mkdir -p "$work/fonts"
  {
    echo '<?xml version="1.0"?><!DOCTYPE fontconfig SYSTEM "fonts.dtd"><fontconfig>'
    for dir in "$@"; do echo "<dir>$dir</dir>"; done
    echo "<cachedir>$work/fonts/cache</cachedir></fontconfig>"
  } >"$work/fonts/fonts.conf"
  FONTCONFIG_FILE=$work/fonts/fonts.conf fc-list ':charset=62c6' family | tr ',' '\n'
}
[[ -z $(families_drawing_chinese /usr/share/fonts/truetype/dejavu) ]] ||
  fail "the font set without CJK fonts draws Chinese"
for alternative in fonts-wqy-microhei fonts-noto-cjk; do
  # A removed package whose configuration files are kept is known to dpkg
  # but has no fonts.
  [[ $(dpkg-query -W -f='${db:Status-Status}' "$alternative" 2>/dev/null) == installed ]] ||
    { echo "($alternative is not installed here)"; continue; }
  mapfile -t dirs < <(dpkg -L "$alternative" | grep -E '\.(ttf|ttc|otf)$' | xargs -r -n 1 dirname |
    sort -u)
  drawn=$(families_drawing_chinese "${dirs[@]}")
  grep -qxF -f <(echo "$window_families") <<<"$drawn" ||
    fail "$alternative draws Chinese only in families the window does not ask for: $drawn"
done

# Every file in the package, and nothing else.
expected_files='./usr/bin/qarvel
./usr/bin/qarvel-split
./usr/share/applications/qarvel.desktop
./usr/share/bash-completion/completions/qarvel-split
./usr/share/doc/qarvel/README.md
./usr/share/doc/qarvel/changelog.gz
./usr/share/doc/qarvel/copyright
./usr/share/icons/hicolor/128x128/apps/qarvel.png
./usr/share/icons/hicolor/16x16/apps/qarvel.png
./usr/share/icons/hicolor/24x24/apps/qarvel.png
./usr/share/icons/hicolor/256x256/apps/qarvel.png
./usr/share/icons/hicolor/32x32/apps/qarvel.png
./usr/share/icons/hicolor/48x48/apps/qarvel.png
./usr/share/icons/hicolor/64x64/apps/qarvel.png
./usr/share/man/man1/qarvel-split.1.gz
./usr/share/man/man1/qarvel.1.gz'
listed=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort)
[[ $listed == "$expected_files" ]] ||
  fail "the package holds: $(diff <(echo "$expected_files") <(echo "$listed") | grep '^[<>]' | tr '\n' ' ')"

dpkg -x "$deb" "$work/root"
usr=$work/root/usr
for path in $listed; do
  [[ -f "$work/root/$path" ]] || fail "$path is listed but not unpacked"
done
for program in qarvel qarvel-split; do
  [[ -x $usr/bin/$program ]] || { fail "usr/bin/$program is not executable"; continue; }
  missing=$(ldd "$usr/bin/$program" | grep 'not found' || true)
  [[ -z $missing ]] || fail "$program's libraries are missing: $missing"
done

# The unpacked qarvel-split splits a fixture feed as the build's does.
"$root/tests/e2e/run_case.sh" "$usr/bin/qarvel-split" "$root/tests/e2e/cases/typical-lf" ||
  fail "the unpacked qarvel-split failed the case typical-lf"
[[ $("$usr/bin/qarvel-split" --version) == "qarvel-split $version" ]] ||
  fail "qarvel-split --version: $("$usr/bin/qarvel-split" --version)"

# The man pages read without warnings; qarvel-split's names every option.
man_page() { MANWIDTH=200 LC_ALL=C.UTF-8 man --warnings -l "$1" 2>"$work/man-warnings" | col -b; }
for page in qarvel qarvel-split; do
  text=$(man_page "$usr/share/man/man1/$page.1.gz")
  [[ ! -s $work/man-warnings ]] || fail "man warns on $page.1: $(cat "$work/man-warnings")"
  [[ $text == *NAME*"$page - "* ]] || fail "$page.1 has no NAME line for $page"
done
split_page=$(man_page "$usr/share/man/man1/qarvel-split.1.gz")
options=$("$usr/bin/qarvel-split" --help | grep -o -- '--[a-z][a-z-]*' | sort -u)
[[ -n $options ]] || fail "qarvel-split --help lists no options"
for option in $options; do
  [[ $split_page == *"$option"* ]] || fail "the man page lacks $option"
done
# Each page's EXIT STATUS section lists every status of its program's --help.
for page in qarvel qarvel-split; do
  statuses=$("$usr/bin/$page" --help | sed -n '/^Exit status:$/,$ s/^  \([0-9][0-9 +N]*\)  .*/\1/p' |
    sed 's/ *$//')
  [[ -n $statuses ]] || fail "$page --help lists no exit status"
  section=$(man_page "$usr/share/man/man1/$page.1.gz" | sed -n '/^EXIT STATUS$/,/^[A-Z]/p')
  while read -r status; do
    grep -q -x -- " *$status  *.*\| *$status" <<<"$section" ||
      fail "$page.1's EXIT STATUS lacks $status"
  done <<<"$statuses"
done

# The copyright file: machine-readable, with LICENSE's text as it stands.
copyright=$usr/share/doc/qarvel/copyright
head -n 1 "$copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in the machine-readable format"
holder=$(sed -n 's/^Copyright (c) //p' "$root/LICENSE")
grep -qx "Copyright: $holder" "$copyright" || fail "the copyright file does not name $holder"
license_text=$(sed -n '/^Permission is hereby granted/,$p' "$root/LICENSE")
# The stand-alone License paragraph: its lines after the first, unindented.
carried=$(awk '/^License: Expat$/ {text = ""; inside = 1; next}
  inside && /^ / {text = text substr($0, 2) "\n"; next}
  {inside = 0} END {printf "%s", text}' "$copyright" | sed 's/^\.$//')
[[ $carried == "$license_text" ]] || fail "the copyright file's license text is not LICENSE's"
cmp -s "$usr/share/doc/qarvel/README.md" "$root/README.md" || fail "README.md differs"
zcat "$usr/share/doc/qarvel/changelog.gz" | head -n 1 | grep -q "^qarvel ($version) " ||
  fail "the changelog's first entry is not version $version"

# The desktop entry starts a program of the package and shows its icon.
desktop=$usr/share/applications/qarvel.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate finds fault with the desktop entry"
grep -qx 'Exec=qarvel %f' "$desktop" || fail "the desktop entry does not hand the program the file"
# It is offered among all the desktop's applications (the file browser's
# "Open with" another application) and becomes no file type's default: a
# desktop makes an application that names a type in MimeType that type's
# default whenever no other names the very same type, so it names none. In
# an XDG environment of its own, installed as dpkg's trigger installs it,
# beside a text editor that takes text/plain, GIO picks the editor for XML
# and RSS files, not the splitter.
! grep -q '^MimeType=' "$desktop" || fail "the desktop entry claims file types"
! grep -q -E '^(NoDisplay|Hidden|OnlyShowIn|NotShowIn)=' "$desktop" ||
  fail "the desktop entry keeps itself out of the desktop's application list"
xdg=$work/xdg
mkdir -p "$xdg/data/applications" "$xdg/home" "$xdg/config" "$xdg/bin"
ln -s /usr/share/mime "$xdg/data/mime"  # the system's types, XML's parent text/plain among them
cp "$desktop" "$xdg/data/applications/"
printf '[Desktop Entry]\nType=Application\nName=Editor\nExec=editor %%f\nMimeType=text/plain;\n' \
  >"$xdg/data/applications/editor.desktop"
update-desktop-database "$xdg/data/applications" || fail "update-desktop-database failed"
printf '#!/bin/sh\n' >"$xdg/bin/editor"
cp "$xdg/bin/editor" "$xdg/bin/$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")"
chmod +x "$xdg/bin/"*
for type in application/xml text/xml application/rss+xml; do
  default=$(PATH=$xdg/bin:$PATH XDG_DATA_HOME=$xdg/home XDG_CONFIG_HOME=$xdg/config \
    XDG_DATA_DIRS=$xdg/data gio mime "$type" 2>&1 | sed -n 1p)
  [[ $default == *'editor.desktop'* ]] || fail "for $type: $default"
done
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
icon_name=$(sed -n 's/^Icon=//p' "$desktop")
[[ -x $usr/bin/$exec_name ]] || fail "the desktop entry starts '$exec_name', not in usr/bin"
for size in 16 24 32 48 64 128 256; do
  icon=$usr/share/icons/hicolor/${size}x$size/apps/$icon_name.png
  [[ $(file -b "$icon") == "PNG image data, $size x $size,"* ]] ||
    fail "the icon $icon_name is not a $size x $size PNG in the ${size}x$size theme folder"
done

finish "PASS: $(basename "$deb"): $(echo "$listed" | wc -l) files, Depends computed"
