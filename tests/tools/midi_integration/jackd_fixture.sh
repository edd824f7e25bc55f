#!/usr/bin/env bash
# Starts or stops the JACK servers that the MIDI integration tests run on:
#   jackd_fixture.sh start|stop SERVER_PREFIX STATE_DIR [COUNT]
# start runs COUNT servers (1 unless given) named SERVER_PREFIX1, SERVER_PREFIX2, ..., each
# with its pid, log and lock file in STATE_DIR: a test program takes a server for itself by
# locking its file, so that tests run side by side, each on a server of its own. The dummy
# driver needs no sound card. When jackd is not installed, start succeeds without a server and
# the tests skip with a message saying so.
set -u
action="$1"
prefix="$2"
dir="$3"
count="${4:-1}"

stop_servers() {
    local pidfile pid pids=()
    for pidfile in "$dir"/*.pid; do
        [ -f "$pidfile" ] || continue
        pid="$(cat "$pidfile")"
        kill -0 "$pid" 2>/dev/null && kill "$pid" 2>/dev/null && pids+=("$pid")
        rm -f "$pidfile"
    done
    # All of them at once: each takes a second or two to end.
    for _ in $(seq 100); do
        local running=()
        for pid in "${pids[@]}"; do
            kill -0 "$pid" 2>/dev/null && running+=("$pid")
        done
        pids=("${running[@]}")
        [ "${#pids[@]}" -eq 0 ] && break
        sleep 0.1
    done
    for pid in "${pids[@]}"; do
        kill -9 "$pid" 2>/dev/null
    done
    rm -f "$dir"/*.lock
}

case "$action" in
start)
    if ! command -v jackd >/dev/null 2>&1; then
        echo "jackd is not installed: the MIDI integration tests will be skipped"
        exit 0
    fi
    mkdir -p "$dir"
    stop_servers # ones left behind by an interrupted run
    for k in $(seq "$count"); do
        # Detached, with its output in a file, so that CTest does not wait on it as on a child.
        JACK_NO_AUDIO_RESERVATION=1 setsid jackd -n "$prefix$k" -d dummy -r 48000 -p 256 \
            </dev/null >"$dir/$prefix$k.log" 2>&1 &
        echo $! >"$dir/$prefix$k.pid"
    done
    for k in $(seq "$count"); do
        if ! jack_wait -s "$prefix$k" -w -t 30 >/dev/null 2>&1; then
            echo "jackd \"$prefix$k\" did not start:"
            cat "$dir/$prefix$k.log"
            stop_servers
            exit 1
        fi
        : >"$dir/$prefix$k.lock"
        echo "jackd \"$prefix$k\" is running (pid $(cat "$dir/$prefix$k.pid"))"
    done
    ;;
stop)
    # What the servers said of cycles their clients missed, for a test that lost MIDI.
    grep -H -c "XRun" "$dir"/*.log 2>/dev/null | sed 's/^/missed cycles: /'
    stop_servers
    echo "jackd servers \"$prefix*\" stopped"
    ;;
*)
    echo "usage: $0 start|stop SERVER_PREFIX STATE_DIR [COUNT]" >&2
    exit 2
    ;;
esac
