#!/usr/bin/env bash
# End to end: a skinned window in a real X window (Xvfb, no window manager), driven by real pointer and key
# events. The gallery's frame page opens its second window ("Skinned window"), which prints a line whenever
# its place or state settles ("frame: normal WxH at X,Y", "frame: maximized ...", "frame: minimized",
# "frame: closed", "frame: window menu"). Dragged by its title bar it moves with the pointer; a double click
# on the bar maximises it to the work area (grown by 4 pixels left, top and right, shrunk by 1 at the bottom)
# and another restores it; its minimise button minimises it and the page's "Restore" button brings it back;
# Alt+Space opens its window menu; its close button closes it; the gallery's own close button ends the
# program with exit code 0.
#
# usage: skinned-frame.sh KIVGALLERY
# Run it under xvfb-run with a 1024x768 screen (the test registration does).
set -euo pipefail

gallery=$1
. "$(dirname "$0")/gallery-lines.sh"
start_gallery frame

# Reads the gallery's lines until one matches the pattern $1 (lines of the moves on the way are passed
# over), waiting up to 20 s for each; the line is left in $line.
line=
wait_for() {
  while IFS= read -r -t 20 -u 5 line; do
    [[ $line =~ $1 ]] && return 0
  done
  fail "no line from the gallery like '$1' (the last one was '$line')"
}

# The place of the skinned window from its last line: $x, $y.
place_from_line() {
  [[ $line =~ at\ (-?[0-9]+),(-?[0-9]+)$ ]] || fail "no place in '$line'"
  x=${BASH_REMATCH[1]}
  y=${BASH_REMATCH[2]}
}

# The skinned window's size, as the page makes it.
size=360x150

# In the default look (DeepBlue) the page's buttons are a row 370 pixels down the gallery window.
xdotool mousemove --window "$gallery_window" 220 370 click 1      # "Open window"
wait_for '^clicked: Open window$'
wait_for "^frame: normal $size at "
place_from_line
timeout 20 xdotool search --sync --onlyvisible --name '^Skinned window$' >/dev/null || fail "no skinned window"

# Its title bar is its top 30 rows; minimise, maximise and close are the buttons 55, 35 and 15 pixels from
# its right edge.
title_y=$((y + 12))

# A drag of the title bar by (60, 40).
xdotool mousemove $((x + 150)) "$title_y" mousedown 1
xdotool mousemove $((x + 170)) $((title_y + 10))
xdotool mousemove $((x + 210)) $((title_y + 40)) mouseup 1
x=$((x + 60))
y=$((y + 40))
title_y=$((y + 12))
wait_for "^frame: normal $size at $x,$y\$"
window=$(xdotool search --onlyvisible --name '^Skinned window$' | head -1)
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$X,$Y" = "$x,$y" ] || fail "the X window is at $X,$Y, the window says $x,$y"

# A double click on the title bar maximises, another one restores.
xdotool mousemove $((x + 150)) "$title_y" click --repeat 2 --delay 100 1
wait_for '^frame: maximized '
[ "$line" = "frame: maximized 1032x771 at -4,-4" ] || fail "maximised to '$line', not the work area 1024x768 grown"
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$X,$Y,$WIDTH,$HEIGHT" = "-4,-4,1032,771" ] || fail "the maximised X window is $WIDTH x $HEIGHT at $X,$Y"
xdotool mousemove 500 8 click --repeat 2 --delay 100 1
wait_for "^frame: normal $size at $x,$y\$"

# Minimise by its button; the page's "Restore" button brings it back.
xdotool mousemove $((x + 360 - 55)) "$title_y" click 1
wait_for '^frame: minimized$'
xdotool mousemove --window "$gallery_window" 454 370 click 1      # "Restore"
wait_for '^clicked: Restore$'
wait_for "^frame: normal $size at $x,$y\$"

# Alt+Space in the skinned window opens its window menu.
xdotool mousemove $((x + 100)) $((y + 100)) click 1
xdotool key alt+space
wait_for '^frame: window menu$'
xdotool key Escape

# Its close button closes it.
xdotool mousemove $((x + 360 - 15)) "$title_y" click 1
wait_for '^frame: closed$'
if xdotool search --onlyvisible --name '^Skinned window$' >/dev/null; then
  fail "the skinned window is still shown"
fi

# The gallery's own close button ends the program.
xdotool mousemove --window "$gallery_window" $((820 - 15)) 12 click 1
status=0
wait "$pid" || status=$?
pid=
[ "$status" = 0 ] || fail "the gallery ended with exit code $status"
