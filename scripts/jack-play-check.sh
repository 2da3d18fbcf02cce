#!/usr/bin/env bash
# Runs the standalone under a private Xvfb with JACK's dummy driver, plays a
# chord of notes on the on-screen keys with xdotool, records the output with
# jack_rec and checks that it is not silent. Screenshots of the window before
# and while the notes sound are left beside the recording.
#
#   scripts/jack-play-check.sh [path/to/Clattermere] [output folder]
#
# Needs jackd2, xvfb, xdotool and imagemagick (scripts/setup.sh installs them).
set -euo pipefail
cd "$(dirname "$0")/.."

app=${1:-build/core/Clattermere_artefacts/RelWithDebInfo/Standalone/Clattermere}
out=${2:-build/jack-play-check}
app=$(realpath "$app")
mkdir -p "$out"
out=$(realpath "$out")

pids=()
scratch=$(mktemp -d)
cleanup() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
    rm -rf "$scratch"
}
trap cleanup EXIT

fail() { echo "jack-play-check: $*" >&2; exit 1; }

# Waits up to $1 tenths of a second for the command after it to succeed.
waitFor() {
    local tries=$1; shift
    for ((t = 0; t < tries; t++)); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

# A display and a JACK server of our own, so parallel runs never meet.
display=
for n in $(seq 140 199); do
    if [[ ! -e /tmp/.X$n-lock && ! -e /tmp/.X11-unix/X$n ]]; then display=:$n; break; fi
done
[[ -n $display ]] || fail "no free X display"
export DISPLAY=$display
export JACK_DEFAULT_SERVER=clattermere-check-$$
export JACK_NO_AUDIO_RESERVATION=1
export HOME=$scratch

Xvfb "$display" -screen 0 1440x930x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
pids+=($!)
waitFor 50 xdpyinfo -display "$display" || waitFor 50 xdotool getmouselocation || fail "Xvfb did not start"

jackd --no-realtime -d dummy -r 48000 -p 512 >"$out/jackd.log" 2>&1 &
pids+=($!)
waitFor 100 jack_lsp || fail "jackd did not start (see $out/jackd.log)"

# The standalone's own settings: JACK output, no input.
mkdir -p "$HOME/.config"
cat >"$HOME/.config/Clattermere.settings" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>

<PROPERTIES>
  <VALUE name="audioSetup"><DEVICESETUP deviceType="JACK" audioOutputDeviceName="system" audioInputDeviceName="system" audioDeviceRate="48000.0" audioDeviceBufferSize="512" audioDeviceInChans="00" audioDeviceOutChans="11"/></VALUE>
</PROPERTIES>
EOF

"$app" >"$out/app.log" 2>&1 &
pids+=($!)
waitFor 200 jack_lsp Clattermere:out_1 || fail "the app's JACK ports did not appear (see $out/app.log)"
waitFor 200 xdotool search --onlyvisible --name Clattermere || fail "no window (see $out/app.log)"
window=$(xdotool search --onlyvisible --name Clattermere | head -1)
sleep 1

eval "$(xdotool getwindowgeometry --shell "$window")"
# The window is the editor in a 4 px frame under a 26 px title bar. The
# content is 1280 × 816 at zoom 1; its keys are the 44 px strip 40 px above
# its bottom, 52 white keys across its width less 16 px margins.
zoom=$(awk -v w="$WIDTH" 'BEGIN { printf "%.4f", (w - 8) / 1280 }')
keyY=$(awk -v y="$Y" -v h="$HEIGHT" -v z="$zoom" 'BEGIN { printf "%d", y + h - 4 - (40 + 22) * z }')
keyX() { # white key index from A0
    awk -v x="$X" -v z="$zoom" -v k="$1" 'BEGIN { printf "%d", x + 4 + (16 + (k + 0.5) * 1248 / 52) * z }'
}
echo "window $WIDTH×$HEIGHT at $X,$Y (zoom $zoom), keys at y $keyY"

import -display "$display" -window root "$out/before.png"

jack_rec -f "$out/output.wav" -d 5 Clattermere:out_1 Clattermere:out_2 >"$out/jack_rec.log" 2>&1 &
recorder=$!
sleep 0.5

# C4 (white key 23), then E4 (25) and G4 (27), each held a while.
for key in 23 25 27; do
    xdotool mousemove "$(keyX $key)" "$keyY" mousedown 1
    sleep 0.8
    [[ $key == 25 ]] && import -display "$display" -window root "$out/during.png"
    xdotool mouseup 1
done
sleep 0.4
import -display "$display" -window root "$out/during-late.png"
wait "$recorder" || fail "jack_rec failed (see $out/jack_rec.log)"

python3 - "$out/output.wav" <<'EOF'
import array, sys, wave
with wave.open(sys.argv[1]) as w:
    width, frames = w.getsampwidth(), w.readframes(w.getnframes())
codes = {2: 'h', 4: 'i'}
if width not in codes:
    sys.exit(f"unexpected sample width {width}")
samples = array.array(codes[width], frames)
full = float(2 ** (8 * width - 1))
peak = max((abs(s) for s in samples), default=0) / full
rms = (sum(s * s for s in samples) / max(1, len(samples))) ** 0.5 / full
print(f"recorded {len(samples)} samples: peak {peak:.4f}, rms {rms:.5f}")
sys.exit(0 if peak > 0.01 else "the recording is silent")
EOF
echo "jack-play-check: ok — $out/{before,during,during-late}.png, $out/output.wav"
