#!/bin/sh
# The reminder as a whole process, standard output not a terminal (so it draws, writes its
# screen and ends without waiting), with windows of 7 and 28 days on tables of 1,000,
# 1,000,000 and 10,000,000 people, beside `cat Kalendic.dbf` in the same run and, at 1,000
# people, beside the floor of any start: /bin/true and a static-PIE program that writes one
# line, built here. A second program (an older build) can be measured side by side in the same
# run. hyperfine times the commands in interleaved rounds (the wall time's median, and the
# processor time), GNU time gives the peak memory, perf stat the page faults where it is there.
# The summary gives each command against cat, /bin/true and the one-line program, and what one
# person costs each command between the smallest and the largest table (beside what cat costs
# a person's 45 bytes). The tables are made once in the work directory (the largest is 450 MB).
#
# Usage: bench/reminder_process.sh [KALENDIC] [WORK_DIRECTORY] [OTHER_KALENDIC]
# Environment: KALENDICI_BENCH_SIZES="1000 ..." the table sizes (default all three);
#              KALENDICI_BENCH_LOAD=N keeps N busy processes running while it measures, to see
#              the start on a loaded machine (the load average is printed either way).
# Needs: hyperfine, time (apt-get install -y hyperfine time), python3, cc; perf for the faults.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
kalendic=$(realpath "${1:-$here/../build/release/src/app/kalendic}")
work=${2:-${TMPDIR:-/tmp}/kalendici-reminder-bench}
other=${3:+$(realpath "$3")}
sizes=${KALENDICI_BENCH_SIZES:-1000 1000000 10000000}
load=${KALENDICI_BENCH_LOAD:-0}
load_processes=$load

command -v hyperfine >/dev/null || { echo "hyperfine is missing: apt-get install -y hyperfine" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "GNU time is missing: apt-get install -y time" >&2; exit 1; }
for program in "$kalendic" ${other:+"$other"}; do
    [ -x "$program" ] || { echo "no program at $program" >&2; exit 1; }
done
mkdir -p "$work"
work=$(cd "$work" && pwd)

# The floor: what any static program pays to start, write a line and end.
one_line=$work/one-line
cat >"$one_line.c" <<'PROGRAM'
#include <unistd.h>
int main(void) {
    static const char line[] = "Kalendici\n";
    return write(STDOUT_FILENO, line, sizeof line - 1) == sizeof line - 1 ? 0 : 1;
}
PROGRAM
cc -O2 -static-pie -o "$one_line.built" "$one_line.c"

# Every program is measured as a copy written in one sequential pass, as a package installs it:
# the file a linker writes, seeking about, sits in the page cache in smaller pieces, and the
# same program then starts measurably slower from it.
mkdir -p "$work/programs"
cp "$one_line.built" "$one_line"
cp "$kalendic" "$work/programs/kalendic"
kalendic_given=$kalendic
kalendic=$work/programs/kalendic
if [ -n "$other" ]; then
    cp "$other" "$work/programs/other"
    other_given=$other
    other=$work/programs/other
fi

busy=""
stop_load() {
    for pid in $busy; do kill "$pid" 2>/dev/null || :; done
}
trap stop_load EXIT INT TERM
while [ "$load" -gt 0 ]; do
    sh -c 'while :; do :; done' &
    busy="$busy $!"
    load=$((load - 1))
done
[ -z "$busy" ] || sleep 2
echo "$load_processes" >"$work/busy"

cut -d' ' -f1-3 /proc/loadavg >"$work/load"
for people in $sizes; do
    directory=$work/$people
    [ -f "$directory/Kalendic.dbf" ] || python3 "$here/make_birthday_table.py" "$people" "$directory"
    (
        cd "$directory"
        set -- "$kalendic" "$kalendic 28"
        [ -z "$other" ] || set -- "$@" "$other" "$other 28"
        set -- "$@" "cat Kalendic.dbf"
        if [ "$people" = 1000 ]; then
            # 64 rounds of 8 runs of every command, one command after the other: a change in the
            # machine's load, which on a shared machine comes and goes within a second, falls on
            # all of them alike. The summary pools the rounds.
            set -- "$@" /bin/true "$one_line"
            for round in 1 2 3 4 5 6; do set -- "$@" "$@"; done
            hyperfine -N --style none --warmup 2 --runs 8 --export-json "$work/$people.json" "$@" >/dev/null
        else
            # Likewise 8 rounds of 4 runs.
            for round in 1 2 3; do set -- "$@" "$@"; done
            hyperfine -N --style none --warmup 1 --runs 4 --export-json "$work/$people.json" "$@" >/dev/null
        fi
        : >"$work/$people.memory"
        : >"$work/$people.faults"
        for program in "$kalendic" ${other:+"$other"}; do
            for days in 7 28; do
                /usr/bin/time -f "$program $days %M" "$program" "$days" 2>>"$work/$people.memory" >/dev/null
                faults=""
                if command -v perf >/dev/null; then
                    faults=$(perf stat -x, -e page-faults "$program" "$days" 2>&1 >/dev/null | cut -d, -f1)
                fi
                echo "$program $days $faults" >>"$work/$people.faults"
            done
        done
    )
done
cut -d' ' -f1-3 /proc/loadavg >>"$work/load"
stop_load

python3 - "$work" "$one_line" "$kalendic" "${other:-}" "$kalendic_given" "${other_given:-}" $sizes <<'SUMMARY'
import json, statistics, sys
from pathlib import Path

work, one_line, kalendic, other, kalendic_given, other_given = Path(sys.argv[1]), *sys.argv[2:7]
sizes = [int(s) for s in sys.argv[7:]]


def shown(command):
    """The command as the summary names it: the programs by their roles, not their paths."""
    if command == one_line:
        return "one-line static-PIE program"
    if other and command.startswith(other):
        return "OTHER" + command[len(other):]
    if command.startswith(kalendic):
        return "KALENDIC" + command[len(kalendic):]
    return command[-44:]


before, after = (work / "load").read_text().splitlines()
busy = (work / "busy").read_text().strip()
print(f"load average (1, 5, 15 minutes): {before} before, {after} after; {busy} busy processes added")


def per_program(path):
    found = {}
    if path.exists():
        for line in path.read_text().splitlines():
            program, days, value = (line.rsplit(" ", 2) + [""])[:3]
            found[program if days == "7" else f"{program} 28"] = value
    return found


# The wall time's median, and the processor time (user and system, the mean of the rounds'
# means): on a machine with more work than processors, a start waits for one, and only the
# second still tells the programs apart.
print(f"KALENDIC is {kalendic_given}" + (f", OTHER is {other_given}" if other else ""))
print(f"{'people':>9}  {'command':<44} {'median ms':>10} {'x cat':>6} {'x true':>7} {'x line':>7} {'cpu ms':>7} "
      f"{'x line':>7} {'peak KB':>9} {'faults':>7}")
medians = {}
for people in sizes:
    times, cpu = {}, {}
    for result in json.loads((work / f"{people}.json").read_text())["results"]:
        times.setdefault(result["command"], []).extend(result["times"])
        cpu.setdefault(result["command"], []).append((result["user"] + result["system"]) * 1000)
    medians[people] = {command: statistics.median(runs) * 1000 for command, runs in times.items()}
    peaks = per_program(work / f"{people}.memory")
    faults = per_program(work / f"{people}.faults")
    (work / f"{people}.faults").unlink(missing_ok=True)
    found = medians[people]
    cat, true, line = found["cat Kalendic.dbf"], found.get("/bin/true"), found.get(one_line)
    line_cpu = statistics.mean(cpu[one_line]) if one_line in cpu else None
    for command, median in found.items():
        ratios = "".join(f"{median / floor:>8.2f}" if floor else f"{'':>8}" for floor in (true, line))
        used = statistics.mean(cpu[command])
        used_ratio = f"{used / line_cpu:>8.2f}" if line_cpu else f"{'':>8}"
        print(f"{people:>9}  {shown(command):<44} {median:>10.3f} {median / cat:>6.2f}{ratios} {used:>7.3f}{used_ratio} "
              f"{peaks.get(command, ''):>9} {faults.get(command, ''):>7}")

# A person's cost: the difference between the largest and the smallest table, over the people
# between them, so that what every start pays drops out.
if len(sizes) > 1:
    small, large = min(sizes), max(sizes)
    people = large - small
    for command in medians[large]:
        if command in medians[small]:
            cost = (medians[large][command] - medians[small][command]) * 1e6 / people
            print(f"per person over {large:,}: {shown(command):<44} {cost:>7.2f} ns")
SUMMARY
