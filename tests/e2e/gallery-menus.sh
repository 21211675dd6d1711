#!/usr/bin/env bash
# End to end: the gallery's menus page in a real X window (Xvfb), driven by real pointer and key events. Items
# chosen from the popup menu opened by the right button, and from the keyboard in the popup a button opens,
# must each print their "clicked:" line, and so must a shortcut of the page's main menu. (The main menu is
# the gallery frame's: its items are chosen from a menu bar here again once the skinned frame has one.)
#
# usage: gallery-menus.sh KIVGALLERY
# Run it under xvfb-run (the test registration does).
set -euo pipefail

gallery=$1
. "$(dirname "$0")/gallery-lines.sh"
start_gallery menus

# Waits up to 20 s for the gallery's next line and checks it is $1.
expect_line() {
  local line=
  IFS= read -r -t 20 -u 5 line || fail "no line from the gallery, expected '$1'"
  [ "$line" = "$1" ] || fail "the gallery said '$line', expected '$1'"
}

# The window has no frame of the desktop's under Xvfb; the skinned frame's title bar is its top 33 rows.
xdotool mousemove --window "$gallery_window" 500 400 click 3     # the page's popup menu at the pointer
xdotool mousemove --window "$gallery_window" 540 410 click 1     # its first item
expect_line "clicked: Open"

xdotool mousemove --window "$gallery_window" 250 109 click 1     # the "Show popup menu" button
xdotool key Down Down Return                                     # the popup's second item
expect_line "clicked: Cut"

# The main menu's shortcuts work through the frame that holds the menu.
xdotool key ctrl+n                                               # "New" in "File"
expect_line "clicked: New"
