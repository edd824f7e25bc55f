#!/usr/bin/env bash
# Starts or stops the JACK server that the MIDI integration tests run on:
#   jackd_fixture.sh start|stop SERVER_NAME STATE_DIR
# The dummy driver needs no sound card. When jackd is not installed, start succeeds without a
# server and the tests skip with a message saying so.
set -u
action="$1"
name="$2"
dir="$3"
pidfile="$dir/jackd.pid"
log="$dir/jackd.log"

stop_server() {
    [ -f "$pidfile" ] || return 0
    local pid
    pid="$(cat "$pidfile")"
    if kill -0 "$pid" 2>/dev/null; then
        kill "$pid" 2>/dev/null
        for _ in $(seq 100); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -9 "$pid" 2>/dev/null
    fi
    rm -f "$pidfile"
}

case "$action" in
start)
    if ! command -v jackd >/dev/null 2>&1; then
        echo "jackd is not installed: the MIDI integration tests will be skipped"
        exit 0
    fi
    mkdir -p "$dir"
    stop_server # one left behind by an interrupted run
    # Detached, with its output in a file, so that CTest does not wait on it as on a child.
    JACK_NO_AUDIO_RESERVATION=1 setsid jackd -n "$name" -d dummy -r 48000 -p 256 \
        </dev/null >"$log" 2>&1 &
    echo $! >"$pidfile"
    if jack_wait -s "$name" -w -t 30 >/dev/null 2>&1; then
        echo "jackd \"$name\" is running (pid $(cat "$pidfile"))"
        exit 0
    fi
    echo "jackd \"$name\" did not start:"
    cat "$log"
    stop_server
    exit 1
    ;;
stop)
    stop_server
    echo "jackd \"$name\" stopped"
    ;;
*)
    echo "usage: $0 start|stop SERVER_NAME STATE_DIR" >&2
    exit 2
    ;;
esac
