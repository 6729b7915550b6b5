# The window font of the Windows build's tests under Wine; sourced by the
# scripts that make or use a Wine prefix.
# shellcheck shell=bash
#
# Gives: pin_window_font, which makes Wine draw "Tahoma" (the window's font,
# and Wine's message and caption font) with WenQuanYi Micro Hei in
# $WINEPREFIX, so that a window's size does not depend on the CJK fonts this
# machine happens to have. Wine's own Tahoma has no GB2312 characters: under
# code page 936 Wine takes another face for it, whichever fontconfig puts
# first for Chinese (Noto Sans CJK SC, where installed, is taller and makes
# the main window 602 x 164 instead of 489 x 133). The replacement names the
# face that the package's font dependency brings and that the tests' sizes
# were measured with. pin_installer_font pins SimSun (宋体) as well, the face
# of the installer's Chinese pages: every edition of Windows has it, but Wine
# gives it a face that can draw Chinese only under a Chinese locale, and the
# installer is to draw its pages under code page 1252 as Windows does.

pin_window_font() { pin_faces Tahoma; }

# The installer's own face too.
pin_installer_font() { pin_faces Tahoma SimSun 宋体; }

pin_faces() {
  local face
  for face in "$@"; do
    timeout 60 wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" /t REG_SZ \
      /d 'WenQuanYi Micro Hei' /f >/dev/null 2>&1 || return 1
  done
}
