#!/usr/bin/python3
"""Sets the adversary search's slowest matrices beside scipy's times on the same files.

    adversary_table.py OURS THEIRS
OURS is the search's ours.json, THEIRS what scipy_reference.py --files printed for its files.
Prints one line per order: both processor times, their ratio, the adjustments made one by one,
whether the totals agree, and where the input came from; the worst ratio last.
"""
import json
import sys

ours = json.load(open(sys.argv[1]))
theirs = json.load(open(sys.argv[2]))
print("processor time, medians in ms; least total")
print(f"{'order':>5} {'solver':>10} {'scipy':>9} {'ratio':>7} {'adjust':>6}  totals  input")
worst = None
for name, our in sorted(ours.items(), key=lambda item: item[1]["order"]):
    ref = theirs[name]
    ratio = our["median_cpu_ms"] / ref["median_cpu_ms"]
    same = "agree " if our["total"] == ref["total"] else "DIFFER"
    print(f"{our['order']:5} {our['median_cpu_ms']:10.4f} {ref['median_cpu_ms']:9.4f} {ratio:7.1f} {our['adjustments']:>6}  {same}  {our['source']}")
    if worst is None or ratio > worst[0]:
        worst = (ratio, our["order"], name)
print(f"worst ratio {worst[0]:.1f} at order {worst[1]}: {worst[2]}")
