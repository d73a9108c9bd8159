#!/bin/sh
# Measures the start-up time of Panelsmith: from the start of the process to
# its main window being mapped on an X server (a private Xvfb). Prints every
# run and the median in milliseconds.
#
#     sh tools/bench-startup.sh [runs]
set -e
cd "$(dirname "$0")/.."
runs="${1:-21}"
sh tools/install-deps.sh --bench
sh tools/build.sh >/dev/null

display=":97"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
export DISPLAY="$display"
for _ in 1 2 3 4 5 6 7 8 9 10; do
    xdotool getdisplaygeometry >/dev/null 2>&1 && break
    sleep 0.2
done

times=""
i=0
while [ "$i" -lt "$runs" ]; do
    start=$(date +%s%N)
    build/app/panelsmith &
    program=$!
    # Polled by hand: the --sync option of xdotool sleeps half a second between looks.
    until xdotool search --onlyvisible --pid "$program" >/dev/null 2>&1; do
        sleep 0.005
    done
    end=$(date +%s%N)
    kill "$program"
    wait "$program" 2>/dev/null || true
    ms=$(( (end - start) / 1000000 ))
    echo "run $((i + 1)): $ms ms"
    times="$times $ms"
    i=$((i + 1))
done
echo "$times" | tr ' ' '\n' | sed '/^$/d' | sort -n | awk '{ v[NR] = $1 } END { printf "median of %d runs: %d ms\n", NR, (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
