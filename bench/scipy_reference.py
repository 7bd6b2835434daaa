#!/usr/bin/python3
"""Times scipy.optimize.linear_sum_assignment on the matrices that solver_bench solves.

The six kinds of matrix come from the same 64-bit linear congruential generator as
bench/bench_matrices.h, with the same seed, so both programs see identical numbers.
Prints one JSON object: {"<kind>/<type>": {"median_ms": ..., "median_cpu_ms": ...,
"total": ...}, ...}: the medians of the wall-clock and the processor time of one call.
Run with Debian's /usr/bin/python3 (python3-scipy).
"""
import json
import statistics
import sys
import time

import numpy as np
from scipy.optimize import linear_sum_assignment

ORDER = 200
SEED = 20240601
MASK64 = (1 << 64) - 1


def numbers(seed):
    """The generator's 32-bit outputs: the high half of a 64-bit LCG (Knuth's MMIX constants)."""
    state = seed
    while True:
        state = (state * 6364136223846793005 + 1442695040888963407) & MASK64
        yield state >> 32


def matrix(kind, order=ORDER, seed=SEED):
    """The matrix as the grid shows it: element [row][column], 1-based indices in the formulas."""
    out = np.empty((order, order), dtype=np.int64)
    gen = numbers(seed)
    for r in range(1, order + 1):
        for c in range(1, order + 1):
            if kind == "random 0..9":
                v = next(gen) % 10
            elif kind == "random 0..99":
                v = next(gen) % 100
            elif kind == "random 0..1000000":
                v = next(gen) % 1000001
            elif kind == "random int32":
                x = next(gen)
                v = x - (1 << 32) if x >= (1 << 31) else x
            elif kind == "all equal":
                v = 7
            elif kind == "c = i*j":
                v = c * r
            else:
                raise ValueError(kind)
            out[r - 1, c - 1] = v
    return out


KINDS = ["random 0..9", "random 0..99", "random 0..1000000", "random int32", "all equal", "c = i*j"]
TYPES = ["Minimum", "Maximum"]


def time_one(costs, maximize, repeats):
    """Medians of the wall-clock and the processor time of one call, in milliseconds."""
    wall, cpu = [], []
    for _ in range(repeats):
        wall_start, cpu_start = time.perf_counter(), time.process_time()
        rows, cols = linear_sum_assignment(costs, maximize=maximize)
        cpu.append(time.process_time() - cpu_start)
        wall.append(time.perf_counter() - wall_start)
    total = int(costs[rows, cols].sum())
    return statistics.median(wall) * 1000.0, statistics.median(cpu) * 1000.0, total


def main():
    repeats = int(sys.argv[1]) if len(sys.argv) > 1 else 101
    result = {}
    for kind in KINDS:
        costs = matrix(kind)
        for type_name in TYPES:
            wall_ms, cpu_ms, total = time_one(costs, type_name == "Maximum", repeats)
            result[f"{kind}/{type_name}"] = {"median_ms": wall_ms, "median_cpu_ms": cpu_ms, "total": total}
    json.dump(result, sys.stdout, indent=1)
    print()


if __name__ == "__main__":
    main()
