#!/usr/bin/env bash
# Runs a test program on an X server of its own (Xvfb, through xvfb-run), so that it can drive the
# pointer without touching a user's display. Without xvfb-run the program runs without a
# display, where it skips what needs one.
set -euo pipefail
# The platform is named here because the test scripts choose the offscreen one for everything.
if command -v xvfb-run >/dev/null 2>&1; then
    exec env QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$@"
fi
echo "xvfb-run is not installed: no X server for $(basename "$1")" >&2
exec env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen "$@"
