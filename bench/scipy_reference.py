#!/usr/bin/python3
"""Times scipy.optimize.linear_sum_assignment on the matrices that solver_bench solves.

The kinds of matrix come from the same 64-bit linear congruential generator as
bench/bench_matrices.h, with the same seed, so both programs see identical numbers; the
crafted cases are the files of bench/cases/, as they stand and embedded into larger
orders as bench/crafted_cases.h does.

    scipy_reference.py [SECONDS [BATCHES]]
        every benchmark matrix, about SECONDS of processor time on each (default 1)
    scipy_reference.py --only SECONDS BATCHES NAME...
        only the benchmark matrices of those names (as solver_bench lists them)
    scipy_reference.py --files SECONDS FILE...
        the matrices in FILEs (rows of cells split by spaces), least total

Each matrix is timed in BATCHES batches (default 9) of equally many calls, as Google
Benchmark times repetitions; printed is one JSON object: {"<name>": {"median_ms": ...,
"median_cpu_ms": ..., "total": ...}, ...}: the medians over the batches of the wall-clock
and the processor time of one call, and the total of the assignment found.
Run with Debian's /usr/bin/python3 (python3-scipy).
"""
import json
import math
import pathlib
import statistics
import sys
import time

import numpy as np
from scipy.optimize import linear_sum_assignment

ORDER = 200
SEED = 20240601
MASK64 = (1 << 64) - 1
INT32_MAX = 2147483647
CASES = pathlib.Path(__file__).resolve().parent / "cases"
# The orders the crafted cases are embedded into (bench/crafted_cases.h: EmbeddingOrders).
EMBEDDING_ORDERS = [20, 73, 200]


def numbers(seed):
    """The generator's 32-bit outputs: the high half of a 64-bit LCG (Knuth's MMIX constants)."""
    state = seed
    while True:
        state = (state * 6364136223846793005 + 1442695040888963407) & MASK64
        yield state >> 32


def distances(gen, order):
    """Points of the unit square in steps of 10^-6, rows' first; distance x 10^9 rounded down."""
    points = [[(next(gen) % 1000000, next(gen) % 1000000) for _ in range(order)] for _side in range(2)]
    out = np.empty((order, order), dtype=np.int64)
    for r, (xr, yr) in enumerate(points[0]):
        for c, (xc, yc) in enumerate(points[1]):
            out[r, c] = math.isqrt(((xr - xc) ** 2 + (yr - yc) ** 2) * 1000000)
    return out


def matrix(kind, order=ORDER, seed=SEED):
    """The matrix as the grid shows it: element [row][column], 1-based indices in the formulas."""
    gen = numbers(seed)
    if kind == "distances x 10^9":
        return distances(gen, order)
    out = np.empty((order, order), dtype=np.int64)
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
            elif kind == "all 2147483647":
                v = INT32_MAX
            elif kind == "random 1..3":
                v = 1 + next(gen) % 3
            elif kind == "random 0..1":
                v = next(gen) % 2
            elif kind == "c = i*j mod 7":
                v = c * r % 7
            else:
                raise ValueError(kind)
            out[r - 1, c - 1] = v
    return out


KINDS = ["random 0..9", "random 0..99", "random 0..1000000", "random int32", "all equal", "c = i*j",
         "all 2147483647", "random 1..3", "random 0..1", "c = i*j mod 7", "distances x 10^9"]
TYPES = ["Minimum", "Maximum"]


def read_rows(path):
    """A matrix written as rows of cells split by spaces."""
    rows = [[int(cell) for cell in line.split()] for line in open(path, encoding="utf-8") if line.strip()]
    return np.array(rows, dtype=np.int64)


def embed(corner, order):
    """The corner in the top-left of an order x order matrix whose other rows and columns are a
    chain of zeros (bench/crafted_cases.h: Embed): chain row i (1..n, n = order - k) holds zeros
    in chain columns n - i and n - i + 1; every other cell outside the corner is 2147483647."""
    k = corner.shape[0]
    n = order - k
    out = np.full((order, order), INT32_MAX, dtype=np.int64)
    out[:k, :k] = corner
    for i in range(1, n + 1):
        for j in (n - i, n - i + 1):
            if j >= 1:
                out[k + i - 1, k + j - 1] = 0
    return out


def crafted():
    """The crafted cases: name -> matrix, each case as it stands and embedded."""
    out = {}
    for path in sorted(CASES.glob("*.txt")):
        corner = read_rows(path)
        out[f"crafted {path.stem}"] = corner
        for order in EMBEDDING_ORDERS:
            if order > corner.shape[0]:
                out[f"crafted {path.stem} in {order}"] = embed(corner, order)
    return out


def time_one(costs, maximize, seconds, batches):
    """Medians over `batches` batches of the wall-clock and the processor time of one call, in
    milliseconds, and the total; each batch makes as many calls as fill seconds / batches."""
    cpu_start = time.process_time()
    rows, cols = linear_sum_assignment(costs, maximize=maximize)
    first = max(time.process_time() - cpu_start, 1e-6)
    calls = max(1, math.ceil(seconds / batches / first))
    wall, cpu = [], []
    for _ in range(batches):
        wall_start, cpu_start = time.perf_counter(), time.process_time()
        for _ in range(calls):
            linear_sum_assignment(costs, maximize=maximize)
        cpu.append((time.process_time() - cpu_start) / calls)
        wall.append((time.perf_counter() - wall_start) / calls)
    total = int(costs[rows, cols].sum())
    return {"median_ms": statistics.median(wall) * 1000.0, "median_cpu_ms": statistics.median(cpu) * 1000.0,
            "total": total}


def benchmarks():
    """Every benchmark matrix by its name, as a function that builds it, and whether it is
    a maximisation."""
    out = {}
    for kind in KINDS:
        for type_name in TYPES:
            out[f"{kind}/{type_name}"] = (lambda kind=kind: matrix(kind), type_name == "Maximum")
    for name, costs in crafted().items():
        out[f"{name}/Minimum"] = (lambda costs=costs: costs, False)
    return out


def main():
    args = sys.argv[1:]
    result = {}
    if args and args[0] == "--files":
        seconds = float(args[1])
        for name in args[2:]:
            result[name] = time_one(read_rows(name), False, seconds, 9)
    else:
        names = None
        if args and args[0] == "--only":
            names = args[3:]
            args = args[1:3]
        seconds = float(args[0]) if args else 1.0
        batches = int(args[1]) if len(args) > 1 else 9
        every = benchmarks()
        for name in names if names is not None else every:
            costs, maximize = every[name]
            result[name] = time_one(costs(), maximize, seconds, batches)
    json.dump(result, sys.stdout, indent=1)
    print()


if __name__ == "__main__":
    main()
