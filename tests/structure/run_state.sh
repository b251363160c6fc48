#!/usr/bin/env bash
# The product's libraries hold no writable state of a run: every object in
# a writable data section (.data, .bss and their thread-local kin, not the
# read-only-after-relocation .data.rel.ro) is one of those listed below,
# each with why it may be there. A run's state belongs to its session; a
# new entry here needs a reason of the same kind.
#   run_state.sh BUILD_DIR
set -euo pipefail
build=$1

# library  symbol (demangled)  -- why
allowed=$(cat <<'LIST'
libtintshow_host.a (anonymous namespace)::interruptSignal
libtintshow_host.a (anonymous namespace)::resizeSeen
libtintshow_host.a (anonymous namespace)::suspendSeen
libtintshow_host.a (anonymous namespace)::suspendHandler
libtintshow_host.a (anonymous namespace)::wakeRead
libtintshow_host.a (anonymous namespace)::wakeWrite
libtintshow_terminal.a (anonymous namespace)::inputSeen
libtintshow_terminal.a (anonymous namespace)::previousAction
libtintshow_terminal.a (anonymous namespace)::suspension
libtintshow_app.a (anonymous namespace)::rows
libtintshow_check.a check::(anonymous namespace)::rules
libtintshow_codes.a codes::variableTable
libtintshow_codes.a codes::(anonymous namespace)::codeIndex
libtintshow_screen.a (anonymous namespace)::utf8Table()::table
LIST
)
# The signal flags and the wake pipe their handlers write to (host), and the
# terminal's own signal handling (one terminal a process) above; below them
# constant tables built once, before any run, and never written again.

found=$(
  find "$build" -name 'libtintshow_*.a' ! -name 'libtintshow_test_*' | sort | while read -r library; do
    objdump -t "$library" | awk -v lib="$(basename "$library")" '
      { section = ""; for (i = 1; i <= NF; i++) if ($i ~ /^\.(bss|data|tbss|tdata)/) section = $i }
      section == "" || section ~ /^\.data\.rel\.ro/ || $NF ~ /^\./ { next }
      { print lib " " $NF }'
  done | c++filt | grep -v -e ' DW\.ref\.' -e ' std::__ioinit$' -e ' guard variable for ' | sort -u
)
unexpected=$(comm -23 <(echo "$found") <(echo "$allowed" | sort -u))
if [ -n "$unexpected" ]; then
  echo "writable objects outside a session (library, symbol):"
  echo "$unexpected"
  exit 1
fi
echo "no writable state of a run outside the sessions"
