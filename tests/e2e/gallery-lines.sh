# Sourced by the gallery's end-to-end scripts: start_gallery PAGE starts KIVGALLERY ($gallery) on that page in
# a real X window, its standard output coming through a FIFO on descriptor 5, read line by line as it is
# written; the gallery is ended when the script exits unless the script waited for it (and cleared $pid).

work=$(mktemp -d)
pid=
trap '[ -z "$pid" ] || { kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; } || true; rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

start_gallery() {
  mkfifo "$work/out"
  QT_QPA_PLATFORM=xcb "$gallery" --page "$1" >"$work/out" &
  pid=$!
  exec 5<"$work/out"
  gallery_window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Kivrona gallery$' | head -1) ||
    fail "no gallery window"
}
