#!/usr/bin/env python3
"""Runs a load generator and tells where the machine's CPU time went while it ran.

On a machine shared with other work, a benchmark's tail may show the neighbours rather than the
program: a compiler that takes a core for a second delays every request in flight. This counts,
over the command's run, the CPU time of the command itself (its children's usage), of each named
group of process trees (a service process, PostgreSQL, nginx: each root and all its descendants),
the time the host took away (steal), and what is left of the machine's busy time: the CPU that
other programs took.

Usage: cpu_share.py [--group NAME=PID[,PID...]]... -- COMMAND [ARGS...]
Prints the command's output, then one line:
  cpu seconds=S command=C NAME=G... others=O steal=T
(S is the wall time, the others CPU seconds over it).
"""
import os
import resource
import subprocess
import sys

TICK = os.sysconf("SC_CLK_TCK")


def machine_busy_and_steal():
    fields = [int(v) for v in open("/proc/stat").readline().split()[1:]]
    user, nice, system, _idle, _iowait, irq, softirq, steal = fields[:8]
    return (user + nice + system + irq + softirq) / TICK, steal / TICK


def parents():
    out = {}
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            text = open(f"/proc/{pid}/stat").read()
        except OSError:
            continue
        out[int(pid)] = int(text[text.rindex(")") + 2:].split()[1])
    return out


def trees(roots):
    """The roots and every process under them."""
    children = {}
    for pid, parent in parents().items():
        children.setdefault(parent, []).append(pid)
    found, todo = set(), list(roots)
    while todo:
        pid = todo.pop()
        if pid in found:
            continue
        found.add(pid)
        todo.extend(children.get(pid, []))
    return found


def cpu_of(pids):
    """CPU seconds used so far by each process, its threads included."""
    out = {}
    for pid in pids:
        try:
            text = open(f"/proc/{pid}/stat").read()
        except OSError:
            continue
        fields = text[text.rindex(")") + 2:].split()
        out[pid] = (int(fields[11]) + int(fields[12])) / TICK
    return out


def main(argv):
    groups = {}
    while argv and argv[0] == "--group":
        name, _, pids = argv[1].partition("=")
        groups[name] = [int(p) for p in pids.split(",") if p]
        argv = argv[2:]
    if not argv or argv[0] != "--" or len(argv) < 2:
        sys.exit(__doc__)
    command = argv[1:]
    members = {name: trees(roots) for name, roots in groups.items()}
    before = {name: cpu_of(pids) for name, pids in members.items()}
    busy0, steal0 = machine_busy_and_steal()
    wall0 = os.times().elapsed
    result = subprocess.run(command, stdout=subprocess.PIPE, text=True)
    wall = os.times().elapsed - wall0
    busy1, steal1 = machine_busy_and_steal()
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    spent = {"command": usage.ru_utime + usage.ru_stime}
    for name, pids in members.items():
        after = cpu_of(pids)
        spent[name] = sum(after[p] - before[name][p] for p in after if p in before[name])
    others = max(0.0, busy1 - busy0 - sum(spent.values()))
    sys.stdout.write(result.stdout)
    print("cpu seconds=%.2f %s others=%.2f steal=%.2f" % (
        wall, " ".join("%s=%.2f" % item for item in spent.items()), others, steal1 - steal0))
    return result.returncode


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
