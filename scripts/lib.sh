# Shared by the scripts: a display for Wine and clean-up of what we started.
fx_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
fx_started_xvfb=""

fx_start_display() {
  local d=${DISPLAY:-}
  d=${d#*:}
  d=${d%%.*}
  if [ -n "$d" ] && [ -e "/tmp/.X11-unix/X$d" ]; then return 0; fi
  local n
  for n in $(seq 90 140); do
    [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] && continue
    Xvfb :$n -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    fx_started_xvfb=$!
    export DISPLAY=:$n
    for _ in $(seq 50); do
      [ -e /tmp/.X11-unix/X$n ] && return 0
      sleep 0.1
    done
  done
  echo "could not start Xvfb" >&2
  return 1
}

fx_cleanup() {
  if [ -d "$fx_root/build/win32/wineprefix" ]; then
    WINEPREFIX="$fx_root/build/win32/wineprefix" wineserver -k >/dev/null 2>&1 || true
  fi
  if [ -n "$fx_started_xvfb" ]; then kill "$fx_started_xvfb" >/dev/null 2>&1 || true; fi
}
