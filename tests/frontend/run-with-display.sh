#!/usr/bin/env bash
# Runs a program that needs an X display under a private Xvfb server. Exits 77 (a skip for
# CTest) when no server can be started here, so machines without Xvfb skip these tests.
set -u
if ! command -v xvfb-run >/dev/null 2>&1 || ! command -v xauth >/dev/null 2>&1; then
  echo "skip: xvfb-run or xauth is not installed"
  exit 77
fi
args=(-a -s '-screen 0 1280x720x24')
if ! xvfb-run "${args[@]}" true >/dev/null 2>&1; then
  echo "skip: no X server can be started here"
  exit 77
fi
# Mesa and libdbus keep allocations for the life of the process; they are not ours.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
# Mesa's software rasteriser runs on its own threads inside a driver ThreadSanitizer cannot see
# into, so it reports that driver's locking as races; rasterising on the calling thread keeps the
# tests about our code (and the pixels the same).
export LP_NUM_THREADS=0
exec xvfb-run "${args[@]}" "$@"
