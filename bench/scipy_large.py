#!/usr/bin/python3
"""Times scipy.optimize.linear_sum_assignment on a matrix that large_bench dumped.

    scipy_large.py NAME FILE BATCHES

FILE holds the words rows, columns, 1 when maximising, 1 when some cell is forbidden
(int32 each), the entries row by row (int32) and, with forbidden cells, one byte per cell
(1 = forbidden). The matrix goes to scipy as float64 with +inf at forbidden cells (-inf
when maximising): its way of leaving a cell out; the conversion is made before the clock
starts. Timed as large_bench times its side: BATCHES batches of equally many calls (as
many as fill BATCH_SECONDS, at least one). Prints one JSON object {NAME: {"median_cpu_ms",
"median_ms", "cpu_ms", "first_cpu_ms", "total"}}: the medians over the batches of the
processor and wall-clock time of one call, the processor time of the first call of the
process (as a user's one call meets it), and the total of the entries at the assignment
found.
Run with Debian's /usr/bin/python3 (python3-scipy).
"""
import json
import statistics
import sys
import time

import numpy as np
from scipy.optimize import linear_sum_assignment

BATCH_SECONDS = 0.05


def load(path):
    with open(path, "rb") as f:
        rows, columns, maximize, forbidden = np.frombuffer(f.read(16), dtype=np.int32)
        entries = np.frombuffer(f.read(4 * rows * columns), dtype=np.int32).reshape(rows, columns)
        mask = np.frombuffer(f.read(rows * columns), dtype=np.uint8).reshape(rows, columns) if forbidden else None
    costs = entries.astype(np.float64)
    if mask is not None:
        costs[mask != 0] = -np.inf if maximize else np.inf
    return entries, costs, bool(maximize)


def main():
    name, path, repeats = sys.argv[1], sys.argv[2], int(sys.argv[3])
    entries, costs, maximize = load(path)
    cpu_start = time.process_time()
    rows, cols = linear_sum_assignment(costs, maximize=maximize)
    first = max(time.process_time() - cpu_start, 1e-7)
    first_ms = first * 1000.0
    calls = max(1, int(BATCH_SECONDS / first))
    cpu, wall = [], []
    for _ in range(repeats):
        wall_start, cpu_start = time.perf_counter(), time.process_time()
        for _ in range(calls):
            linear_sum_assignment(costs, maximize=maximize)
        cpu.append((time.process_time() - cpu_start) * 1000.0 / calls)
        wall.append((time.perf_counter() - wall_start) * 1000.0 / calls)
    total = int(entries[rows, cols].astype(np.int64).sum())
    json.dump({name: {"median_cpu_ms": statistics.median(cpu), "median_ms": statistics.median(wall), "cpu_ms": cpu,
                      "first_cpu_ms": first_ms, "total": total}}, sys.stdout)
    print()


if __name__ == "__main__":
    main()
