#!/usr/bin/env python3
"""The LV2 plug-ins against the VST 2 plug-ins of their edition, as a table.

Reads the JSON of one plugin_bench run (the fastest of the repetitions, as the machine's load
only ever adds time):
  build/bench/plugin_bench --benchmark_filter='^(Lv2)?Gatewright(Stereo)?/[^/]+/(steady|moving)/' \\
      --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true \\
      --benchmark_report_aggregates_only=true --benchmark_out=lv2.json --benchmark_out_format=json
  python3 bench/lv2_table.py lv2.json
Times are ns per sample frame; the ratio is LV2 over VST 2, and the last line the largest.
"""
import json
import sys


def per_frame(results):
    """Benchmark name (without an aggregate suffix) -> ns per frame, the fastest run."""
    times = {}
    for b in results["benchmarks"]:
        value = b.get("ns_per_sample")
        if value is None:
            continue
        name = b.get("run_name", b["name"])
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "min":
            continue
        times[name] = min(value, times.get(name, value))
    return times


def main():
    with open(sys.argv[1]) as f:
        times = per_frame(json.load(f))
    print("| edition | filter | pattern | block | VST 2 ns | LV2 ns | LV2 / VST 2 |")
    print("|---|---|---|---|---|---|---|")
    worst = 0.0
    for name in sorted(times):
        if name.startswith("Lv2"):
            continue
        lv2 = times.get("Lv2" + name)
        if lv2 is None:
            continue
        edition, filter_type, pattern, block = name.split("/")
        ratio = lv2 / times[name]
        worst = max(worst, ratio)
        print(f"| {edition} | {filter_type} | {pattern} | {block} | {times[name]:.2f} | "
              f"{lv2:.2f} | {ratio:.3f} |")
    print(f"\nlargest ratio: {worst:.3f}")


if __name__ == "__main__":
    main()
