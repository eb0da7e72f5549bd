# Sourced by scripts/test and scripts/stress: the surroundings the tests
# need. test_env_start starts them and exports what the tests read;
# test_env_stop ends them (call it from the EXIT trap); test_env_skip_reasons
# says why the tests of the last ctest run that were skipped could not run.
#
# The end-to-end tests need a tmux server and, for the clock's window, an X
# display; both are started here so a bare CI machine has them. The server
# is one of our own: inside a tmux session plain tmux commands would reach
# (and kill) that session's server.

test_env_xvfb_pid=""

test_env_start() {
  export LANG=C.UTF-8 LC_ALL=C.UTF-8
  unset TMUX TMUX_PANE
  TMUX_TMPDIR="$(mktemp -d)"
  export TMUX_TMPDIR
  tmux -L deskutils-tests -f /dev/null new-session -d -s keepalive -x 80 -y 25 "sleep 100000"
  command -v Xvfb >/dev/null || return 0
  # Xvfb picks a free display and writes its number once it takes clients.
  Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$TMUX_TMPDIR/display" >/dev/null 2>&1 &
  test_env_xvfb_pid=$!
  local _
  for _ in $(seq 300); do
    [ -s "$TMUX_TMPDIR/display" ] && break
    kill -0 "$test_env_xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ -s "$TMUX_TMPDIR/display" ]; then
    export DISPLAY_FOR_TESTS=":$(head -n1 "$TMUX_TMPDIR/display")"
  else
    echo "Xvfb did not start: the tests of the clock's window are skipped" >&2
  fi
}

test_env_stop() {
  [ -n "${TMUX_TMPDIR:-}" ] || return 0
  tmux -L deskutils-tests kill-server 2>/dev/null || true
  [ -z "$test_env_xvfb_pid" ] || kill "$test_env_xvfb_pid" 2>/dev/null || true
  rm -rf "$TMUX_TMPDIR"
}

# ctest lists skipped tests without their reasons; GoogleTest wrote each
# reason on the line after "Skipped" in the run's log.
test_env_skip_reasons() {
  local log="$1/Testing/Temporary/LastTest.log"
  [ -f "$log" ] || return 0
  awk '/^\[ RUN      \] / { name = $4 }
       reason { print "  " name " skipped: " $0; reason = 0 }
       /: Skipped$/ { reason = 1 }' "$log" | sort -u
}
