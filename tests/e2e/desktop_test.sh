#!/usr/bin/env bash
# Black-box test of the built program on a real X server: started under a window manager and
# driven as a user would, with clicks at the controls' places and a typed file-dialog answer;
# the files on disk tell whether it worked. Usage: desktop_test.sh ONDRIX DESKTOP-ENTRY (on an
# X server of its own, such as scripts/with-x-server.sh gives).
set -euo pipefail
ondrix="$1"
entry="$2"

work="$(mktemp -d)"
export HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# Without any address the bus library tries to launch a session bus for the X display, which
# fails here and leaks a buffer on the way; an address that leads nowhere means no bus at once.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus"
# The desktop the test runs on must not choose the program's theme, style, input method or scale.
unset QT_QPA_PLATFORMTHEME XDG_CURRENT_DESKTOP XDG_SESSION_DESKTOP DESKTOP_SESSION \
    KDE_FULL_SESSION KDE_SESSION_VERSION GNOME_DESKTOP_SESSION_ID QT_STYLE_OVERRIDE QT_IM_MODULE \
    QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR QT_ENABLE_HIGHDPI_SCALING \
    QT_SCALE_FACTOR_ROUNDING_POLICY QT_USE_PHYSICAL_DPI QT_FONT_DPI
openbox >"$work/openbox.log" 2>&1 &
wm=$!
pids=()
cleanup() {
    # Only children still running: the number of one that ended may be another's by now. The
    # program the desktop started ends with the X server.
    kill $(jobs -p) 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Every step with its time goes to a trace, kept with the rest of the evidence on failure.
exec {trace}>"$work/trace.log"
BASH_XTRACEFD=$trace
PS4='+ $EPOCHREALTIME ${LINENO}: '
set -x
fail() {  # also shows the windows on the screen and what the program wrote to its error output
    set +x
    echo "FAIL: $*" >&2
    for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
        echo "window on the screen: $(xdotool getwindowname "$id" 2>/dev/null)" >&2
    done
    echo "active: $(xdotool getactivewindow getwindowname 2>/dev/null)" >&2
    cat "$work/ondrix.log" >&2 2>/dev/null || true
    keep_evidence
    exit 1
}
# The screen, every window's place and state, and the logs, in a folder beside the test's run that
# outlives it.
keep_evidence() {
    local kept
    kept="$(mktemp -d "$PWD/desktop_test-failure.XXXXXX")" || return 0
    xwd -root -silent -out "$kept/screen.xwd" 2>/dev/null || true
    xwininfo -root -tree >"$kept/windows.txt" 2>&1 || true
    for id in $(xdotool search --name '.' 2>/dev/null); do
        echo "== $id $(xdotool getwindowname "$id" 2>/dev/null)"
        xwininfo -id "$id" -stats 2>&1 | grep -E 'Map State|Absolute|Width|Height'
        xprop -id "$id" _NET_WM_STATE WM_STATE WM_TRANSIENT_FOR 2>&1
    done >"$kept/search.txt"
    xprop -root _NET_ACTIVE_WINDOW _NET_CLIENT_LIST_STACKING >"$kept/root.txt" 2>&1 || true
    cp "$work"/*.log "$kept/" 2>/dev/null || true
    echo "evidence kept in $kept" >&2
}
wait_for() {  # wait_for SECONDS COMMAND...: polls COMMAND every 0.1 s
    local tries=$(($1 * 10))
    shift
    until "$@"; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || return 1
        sleep 0.1
    done
}
main_window() { xdotool search --onlyvisible --name '^Ondrix$' 2>/dev/null | head -n 1; }
window_count() { xdotool search --onlyvisible --name '^Ondrix$' 2>/dev/null | wc -l; }
has_window() { [ -n "$(main_window)" ]; }
no_window() { ! has_window; }
encoder_window() { xdotool search --onlyvisible --name '^LAME$' 2>/dev/null | head -n 1; }
has_encoder_window() { [ -n "$(encoder_window)" ]; }
no_encoder_window() { ! has_encoder_window; }
# The icon's width, height and pixels, as numbers.
icon_of() { xprop -id "$1" -f _NET_WM_ICON 32c '=$0+' _NET_WM_ICON | sed 's/^[^=]*=//'; }
click() {  # click X Y: a left click at client coordinates of the main window
    xdotool windowactivate --sync "$window" mousemove --window "$window" "$1" "$2" click 1
    sleep 0.3
}
file_dialog() { xdotool search --onlyvisible --name '^choose (input file|lame location)$' 2>/dev/null | head -n 1; }
active_is() { [ -n "$1" ] && [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
dialog_active() { active_is "$(file_dialog)"; }
has_keyboard() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
# Gone from the screen, hidden or destroyed, with the window active again: what a user waits for
# before the next click, which the window must then take.
dialog_gone() {
    [[ "$(xwininfo -id "$1" 2>/dev/null)" != *"Map State: IsViewable"* ]] && active_is "$window"
}
choose_file() {  # choose_file PATH: answers the open dialog by typing the path
    # Keys go to the active window, so they are typed once the dialog is active; the next click
    # waits until it is gone and the window active again, as a window under a modal dialog
    # refuses input.
    wait_for 30 dialog_active || fail "no file dialog"
    local dialog
    dialog="$(file_dialog)"
    # The keyboard follows the active window a moment later; a key typed before is lost.
    wait_for 30 has_keyboard "$dialog" || fail "the keyboard did not reach the file dialog"
    xdotool type --delay 5 "$1"
    xdotool key Return
    wait_for 30 dialog_gone "$dialog" || fail "file dialog stayed open"
}
make_wav() {  # make_wav PATH: 300 ms of silence, 44.1 kHz stereo
    python3 - "$1" <<'PY'
import struct, sys
data = bytes(44100 * 4 * 3 // 10)
header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVEfmt " + struct.pack(
    "<IHHIIHH", 16, 1, 2, 44100, 176400, 4, 16) + b"data" + struct.pack("<I", len(data))
open(sys.argv[1], "wb").write(header + data)
PY
}

# The first encoder run waits until the test has looked at its window; the rest run at once.
mkdir "$work/bin"
mkfifo "$work/hold"
cat >"$work/bin/lame" <<EOF
#!/bin/sh
[ -p "$work/hold" ] && read -r _ <"$work/hold"
exec "$(command -v lame)" "\$@"
EOF
chmod +x "$work/bin/lame"
export PATH="$work/bin:$PATH"

# A window mapped while the window manager is still starting may never be managed. Under a
# full machine, starting the X server alone was seen to take 11 s, hence the wide bounds here.
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wait_for 60 wm_ready ||
    fail "window manager did not start on $DISPLAY ($(kill -0 "$wm" 2>/dev/null && echo running || echo ended)): $(cat "$work/openbox.log")"

"$ondrix" 2>"$work/ondrix.log" &
pids+=($!)
wait_for 60 has_window ||
    fail "no window titled Ondrix ($(kill -0 "${pids[0]}" 2>/dev/null && echo running || echo ended))"
window="$(main_window)"

echo "one file converted"
mkdir "$work/single"
make_wav "$work/single/SONG.WAV"
click 342 44            # "..." beside the input
choose_file "$work/single/SONG.WAV"
click 160 115           # "start"
wait_for 30 has_encoder_window || fail "no window titled LAME"
echo "the encoder's window shows the program's icon"
main_icon="$(icon_of "$window")"
encoder_icon="$(icon_of "$(encoder_window)")"
[[ "$main_icon" =~ ^[0-9]+,\ [0-9]+, ]] || fail "main window without icon: $main_icon"
[ "$encoder_icon" = "$main_icon" ] || fail "LAME window's icon differs: ${encoder_icon:0:40}"
echo go >"$work/hold"
rm "$work/hold"
wait_for 30 test -s "$work/single/SONG.mp3" || fail "SONG.mp3 not written"
wait_for 10 no_encoder_window || fail "encoder window stayed"
[ -f "$work/single/SONG.WAV" ] || fail "source deleted without replace original"

echo "a folder batch replacing the originals"
mkdir "$work/folder"
for name in a b c; do make_wav "$work/folder/$name.wav"; done
click 30 220            # "replace original"
click 342 44
choose_file "$work/folder/a.wav"
click 60 115            # "make batch"
click 160 115           # "start"
all_converted() {
    for name in a b c; do
        [ -s "$work/folder/$name.mp3" ] && [ ! -e "$work/folder/$name.wav" ] || return 1
    done
}
wait_for 60 all_converted || fail "folder batch incomplete: $(ls "$work/folder" | tr '\n' ' ')"
wait_for 10 no_encoder_window || fail "encoder window stayed"

echo "a second start exits without a second window and without opening the session bus"
# A stand-in session bus that notes every connection: "marker" for the test's own, which
# comes last, "other" for any before it.
python3 - "$work/bus" "$work/bus.log" <<'PY' &
import socket, sys
server = socket.socket(socket.AF_UNIX)
server.bind(sys.argv[1])
server.listen(16)
while True:
    peer, _ = server.accept()
    with open(sys.argv[2], "a") as log:
        log.write("marker\n" if peer.recv(1) == b"m" else "other\n")
    peer.close()
PY
pids+=($!)
wait_for 10 test -S "$work/bus" || fail "stand-in bus did not start"
DBUS_SESSION_BUS_ADDRESS="unix:path=$work/bus" "$ondrix" || fail "second start exited with $?"
[ "$(window_count)" -eq 1 ] || fail "$(window_count) windows titled Ondrix"
[ ! -e "$XDG_CONFIG_HOME/ondrix/ondrix.ini" ] || fail "second start wrote the profile"
# Connections are taken in the order they came, so once the marker is noted any earlier one is.
python3 -c 'import socket, sys; s = socket.socket(socket.AF_UNIX); s.connect(sys.argv[1]); s.send(b"m")' \
    "$work/bus"
wait_for 10 grep -q marker "$work/bus.log" || fail "stand-in bus took no connection"
! grep -q other "$work/bus.log" || fail "second start opened the session bus"

echo "closing the window writes the profile"
xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
wait "${pids[0]}" || fail "program exited with $?"
grep -qx 'Path=lame' "$XDG_CONFIG_HOME/ondrix/ondrix.ini" || fail "profile not written"

echo "the desktop entry offers the program for a WAV file and starts it with the file"
export XDG_DATA_HOME="$work/data"
mkdir -p "$XDG_DATA_HOME/applications" "$work/path" "$work/open"
cp "$entry" "$XDG_DATA_HOME/applications/"
# The desktop only offers an entry whose program it finds on PATH.
ln -s "$ondrix" "$work/path/ondrix"
export PATH="$work/path:$PATH"
# What installing the package does for every desktop entry.
update-desktop-database "$XDG_DATA_HOME/applications"
make_wav "$work/open/FIRST.WAV"
type="$(gio info -a standard::content-type "$work/open/FIRST.WAV" |
    sed -n 's/^ *standard::content-type: //p')"
offered="$(gio mime "$type")"
[[ "$offered" == *"$(basename "$entry")"* ]] || fail "not offered for $type: $offered"
gio launch "$XDG_DATA_HOME/applications/$(basename "$entry")" \
    "$work/open/FIRST.WAV" || fail "launch through the desktop entry failed"
wait_for 60 has_window || fail "no window after the launch"
window="$(main_window)"
click 160 115           # "start", with the file as the input
wait_for 30 test -s "$work/open/FIRST.mp3" || fail "the opened file was not converted"
wait_for 10 no_encoder_window || fail "encoder window stayed"

echo "a second start with a file hands it to the running window"
make_wav "$work/open/SECOND.WAV"
# Its bare name, from its folder: the running window stands elsewhere.
(cd "$work/open" && "$ondrix" SECOND.WAV) || fail "second start with a file exited with $?"
[ "$(window_count)" -eq 1 ] || fail "$(window_count) windows titled Ondrix"
click 160 115           # "start"
wait_for 30 test -s "$work/open/SECOND.mp3" || fail "the handed-over file was not converted"
wait_for 10 no_encoder_window || fail "encoder window stayed"
xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
wait_for 10 no_window || fail "window stayed open"
