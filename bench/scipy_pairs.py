"""scipy's min_weight_full_bipartite_matching on the pairs pairs_bench --write put in BIN:
one JSON line with its processor time (the first call, and the median of five when one takes under 1 s) and total. Usage: scipy_pairs.py BIN"""
import json
import sys
import time

import numpy as np
from scipy.sparse import csr_matrix
from scipy.sparse.csgraph import min_weight_full_bipartite_matching

data = np.fromfile(sys.argv[1], dtype=np.int32)
n, m, count = int(data[0]), int(data[1]), int(data[2])
rows, columns, costs = data[3:3 + count], data[3 + count:3 + 2 * count], data[3 + 2 * count:3 + 3 * count]
graph = csr_matrix((costs.astype(np.float64), (rows, columns)), shape=(n, m))
# A solve under a second is timed again, up to five times in all: the first call and the
# median are given, as pairs_bench --time gives them.
solves = []
while not solves or (solves[0] < 1.0 and len(solves) < 5):
    start = time.process_time()
    matched_rows, matched_columns = min_weight_full_bipartite_matching(graph)
    solves.append(time.process_time() - start)
total = int(np.asarray(graph[matched_rows, matched_columns]).sum())
print(json.dumps({"solve_cpu_s": solves[0], "solve_median_s": sorted(solves)[len(solves) // 2], "total": total}))
