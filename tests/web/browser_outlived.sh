#!/bin/sh
# Runs a browser, started as its process group's leader (detached), whose group is ended within a
# second of the end of the process that started it (a test), however that ends: a test killed at
# its time-out, even as its browser starts, leaves no browser behind.
#   browser_outlived.sh COMMAND [ARG...]
#   RETINUE_OUTLIVED=COMMAND browser_outlived.sh [ARG...]   for a driver that runs the browser
#                                                           with arguments of its own
test=$PPID
if [ "$(cut -d ' ' -f 5 /proc/$$/stat)" = $$ ]; then
    (while kill -0 "$test" 2>/dev/null; do sleep 1; done; kill -TERM "-$$") </dev/null >/dev/null 2>&1 &
fi
exec ${RETINUE_OUTLIVED:+"$RETINUE_OUTLIVED"} "$@"
