#!/usr/bin/env python3
"""The stereo edition against the mono plug-in and the packaged stereo gate, as a table.

Reads the JSON of one plugin_bench run (the fastest of the repetitions when there are
several, as the machine's load only ever adds time):
  build/bench/plugin_bench --benchmark_filter='Gatewright(Stereo)?/.*/(steady|moving)|Packaged' \\
      --benchmark_repetitions=10 --benchmark_min_time=0.1 \\
      --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \\
      --benchmark_out=plugin.json --benchmark_out_format=json
  python3 bench/stereo_table.py plugin.json
Times are ns per sample frame (one sample of every channel).
"""
import json
import sys


def per_frame(results):
    """Benchmark name (without an aggregate suffix) -> ns per frame, the fastest run first."""
    plain, fastest = {}, {}
    for b in results["benchmarks"]:
        value = b.get("ns_per_sample")  # already in ns per frame
        if value is None:
            continue
        name = b.get("run_name", b["name"])
        if b.get("run_type") == "aggregate":
            if b.get("aggregate_name") == "min":
                fastest[name] = value
        else:
            plain[name] = min(value, plain.get(name, value))
    plain.update(fastest)
    return plain


def main(path):
    with open(path) as f:
        times = per_frame(json.load(f))
    rows = ["| type | pattern | block | mono | stereo | stereo / mono | LSP stereo gate "
            "| stereo / LSP |", "|---|---|---|---|---|---|---|---|"]
    worst = 0.0
    beaten = True
    for kind in ["LP1", "HP1", "LP2", "HP2", "band"]:
        for pattern in ["steady", "moving"]:
            for block in [32, 512, 4096]:
                mono = times.get(f"Gatewright/{kind}/{pattern}/{block}")
                stereo = times.get(f"GatewrightStereo/{kind}/{pattern}/{block}")
                lsp = times.get(f"PackagedStereoGate/{block}")
                if mono is None or stereo is None:
                    continue
                worst = max(worst, stereo / mono)
                against = f"{stereo / lsp:.2f}" if lsp else "-"
                if lsp and stereo >= lsp:
                    beaten = False
                rows.append(f"| {kind} | {pattern} | {block} | {mono:.2f} | {stereo:.2f} "
                            f"| {stereo / mono:.2f} | {lsp:.2f} | {against} |" if lsp else
                            f"| {kind} | {pattern} | {block} | {mono:.2f} | {stereo:.2f} "
                            f"| {stereo / mono:.2f} | - | - |")
    print("\n".join(rows))
    for block in [32, 512, 4096]:
        mono_lsp = times.get(f"PackagedMonoGate/{block}")
        if mono_lsp:
            print(f"\nLSP mono gate, block {block}: {mono_lsp:.2f} ns per frame", end="")
    print(f"\n\nlargest stereo / mono: {worst:.2f}; "
          f"stereo below the LSP stereo gate everywhere: {'yes' if beaten else 'no'}")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "plugin.json")
