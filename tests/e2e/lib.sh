# Shared steps of the end-to-end tests: an Xvfb display, the real game in it, real key
# presses through XTEST and colour counts of the window's picture.
# The caller sets: game (the binary) and counter (the xwd colour counter).

work="$(mktemp -d)"
game_pid=""
xvfb_pid=""
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

start_display() {
    local display=":$((90 + RANDOM % 400))"
    Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    # The game keeps its settings in a scratch folder, not in the tester's home.
    export DISPLAY="$display" SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$work/config"
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && return 0; sleep 0.1; done
    echo "Xvfb did not start"
    exit 1
}

# Starts the game with the given arguments and waits for its window; sets wid.
start_game() {
    "$game" "$@" &
    game_pid=$!
    wid="$(timeout 20 xdotool search --sync --name '^tarvo ver0\.2$' | head -n 1)"
    [ -n "$wid" ] || { echo "no window titled 'tarvo ver0.2'"; exit 1; }
    xdotool mousemove --window "$wid" 100 100
    xdotool windowfocus --sync "$wid" 2>/dev/null
}

# press KEY: a real key press held long enough for the next frames' polls to see it.
press() {
    xdotool keydown "$1"
    sleep 0.15
    xdotool keyup "$1"
    sleep 0.25
}

# colour_count R G B: pixels of the window close to that colour.
colour_count() {
    xwd -silent -id "$wid" >"$work/shot.xwd" 2>/dev/null || { echo 0; return; }
    "$counter" "$work/shot.xwd" "$@" || echo 0
}

# wait_for_colour R G B MIN TRIES: polls about ten times a second (short-lived effects such
# as flames last well under a second) until more than MIN such pixels are shown.
wait_for_colour() {
    local n=0
    for _ in $(seq "$5"); do
        n="$(colour_count "$1" "$2" "$3")"
        [ "${n:-0}" -gt "$4" ] && return 0
        sleep 0.05
    done
    echo "colour ($1, $2, $3) not drawn (pixels: ${n:-none})"
    return 1
}

# wait_for_no_colour R G B MAX TRIES: polls until at most MAX such pixels are left.
wait_for_no_colour() {
    local n=0
    for _ in $(seq "$5"); do
        n="$(colour_count "$1" "$2" "$3")"
        [ "${n:-0}" -le "$4" ] && return 0
        sleep 0.05
    done
    echo "colour ($1, $2, $3) still drawn (pixels: ${n:-none})"
    return 1
}

# The game ends within five seconds with status 0; else the message and a failure.
expect_exit() {
    for _ in $(seq 50); do
        kill -0 "$game_pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$game_pid" 2>/dev/null; then echo "$1"; exit 1; fi
    wait "$game_pid"
    local status=$?
    game_pid=""
    [ "$status" = 0 ] || { echo "the game ended with status $status"; exit 1; }
}

# Escape ends the game with status 0 (on the title and in the menus).
quit_with_escape() {
    press Escape
    expect_exit "Escape did not end the game"
}

# During play Escape asks first: the game goes on until "yes" is chosen, then ends with
# status 0.
quit_from_play() {
    press Escape
    sleep 1
    kill -0 "$game_pid" 2>/dev/null || { echo "Escape alone ended play"; exit 1; }
    press Right
    press z
    expect_exit "choosing yes did not end the game"
}
