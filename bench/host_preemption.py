#!/usr/bin/env python3
"""Measures how much of each CPU the host takes away from this virtual machine.

One busy process per CPU, pinned to it, reads the clock in a loop for SECONDS (default 2); any
gap longer than 1 ms is time the process did not run. On an idle machine that is time the
hypervisor gave to someone else, which no program here can win back: when the host takes a CPU
for 100 ms, every request in flight on it waits 100 ms, and a benchmark's tail shows the host,
not the program. Run it while nothing else runs.

Prints one line: the share of time lost on each CPU and the longest gap.
Usage: bench/host_preemption.py [SECONDS]
"""
import os
import sys
import time

GAP_NS = 1_000_000


def probe(cpu, seconds, out):
    os.sched_setaffinity(0, {cpu})
    clock = time.perf_counter_ns
    start = last = clock()
    end = start + int(seconds * 1e9)
    lost = longest = 0
    while last < end:
        now = clock()
        gap = now - last
        if gap > GAP_NS:
            lost += gap
            longest = max(longest, gap)
        last = now
    os.write(out, f"{cpu} {lost / (last - start):.4f} {longest / 1e6:.1f}\n".encode())


def main():
    seconds = float(sys.argv[1]) if len(sys.argv) > 1 else 2.0
    cpus = sorted(os.sched_getaffinity(0))
    read_end, write_end = os.pipe()
    children = []
    for cpu in cpus:
        pid = os.fork()
        if pid == 0:
            os.close(read_end)
            probe(cpu, seconds, write_end)
            os._exit(0)
        children.append(pid)
    os.close(write_end)
    for pid in children:
        os.waitpid(pid, 0)
    with os.fdopen(read_end) as results:
        rows = sorted(line.split() for line in results)
    shares = ", ".join(f"cpu{cpu} {float(share) * 100:.1f}%" for cpu, share, _ in rows)
    longest = max(float(gap) for _, _, gap in rows)
    print(f"host preemption over {seconds:g} s: {shares} of the time lost; longest gap {longest:.1f} ms")


if __name__ == "__main__":
    main()
