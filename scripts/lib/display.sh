# A virtual display for what draws windows without a desktop.
# shellcheck shell=bash

# on_virtual_display "$0" "$@": runs the calling script again on a virtual display of its own,
# unless it already is on one.
on_virtual_display() {
    if [ -z "${ZORVAK_VIRTUAL_DISPLAY:-}" ]; then
        export ZORVAK_VIRTUAL_DISPLAY=1
        exec xvfb-run -a -s "-screen 0 1024x768x24" "$@"
    fi
}
