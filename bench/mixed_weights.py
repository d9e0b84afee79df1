#!/usr/bin/env python3
# Random weighted formulas whose soft weights mix 1..20 with weights near
# 2^40 (4-12 variables), solved through tv_algorun under the algorithms and
# pseudo-Boolean encodings given, each answer compared with brute force.
# Prints per argument list: runs, right, wrong, refused (the cost step's
# "ERROR: weights too large ..." line), other errors (any other "ERROR: "
# line, out of memory included), other failures (time limit, crash) and the
# total wall time.
#
# usage: bench/mixed_weights.py [-n FORMULAS] [-s SEED] [-t SECONDS] [-m MB]
#            TV_ALGORUN "ARGS" ["ARGS" ...]
#   e.g. bench/mixed_weights.py build/bench/algodriver/tv_algorun "-a msu3 -p bdd"
import argparse
import os
import random
import resource
import shlex
import subprocess
import tempfile
import time

BIG = 1 << 40


def formula(rng):
    nv = rng.randint(4, 12)
    def clause():
        vs = rng.sample(range(1, nv + 1), rng.randint(1, min(3, nv)))
        return [v if rng.random() < 0.5 else -v for v in vs]
    hard = [clause() for _ in range(rng.randint(0, nv))]
    soft = []
    for _ in range(rng.randint(nv, 2 * nv)):
        w = BIG + rng.randint(-1000, 1000) if rng.random() < 0.25 else rng.randint(1, 20)
        soft.append((w, clause()))
    return nv, hard, soft


def optimum(nv, hard, soft):
    best = None
    for mask in range(1 << nv):
        val = lambda l: ((mask >> (abs(l) - 1)) & 1) == (l > 0)
        if not all(any(val(l) for l in c) for c in hard):
            continue
        cost = sum(w for w, c in soft if not any(val(l) for l in c))
        if best is None or cost < best:
            best = cost
    return best


def write(path, nv, hard, soft):
    top = sum(w for w, _ in soft) + 1
    with open(path, "w") as f:
        f.write(f"p wcnf {nv} {len(hard) + len(soft)} {top}\n")
        for c in hard:
            f.write(f"{top} {' '.join(map(str, c))} 0\n")
        for w, c in soft:
            f.write(f"{w} {' '.join(map(str, c))} 0\n")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("-n", type=int, default=50)
    ap.add_argument("-s", type=int, default=1)
    ap.add_argument("-t", type=float, default=20.0)
    ap.add_argument("-m", type=int, default=2048, help="address-space limit per run, MB")
    ap.add_argument("bin")
    ap.add_argument("arglists", nargs="+")
    a = ap.parse_args()
    rng = random.Random(a.s)
    tmp = tempfile.mkdtemp(prefix="mixedw")
    cases = []
    for i in range(a.n):
        nv, hard, soft = formula(rng)
        path = os.path.join(tmp, f"f{i}.wcnf")
        write(path, nv, hard, soft)
        cases.append((path, optimum(nv, hard, soft)))

    def limit():
        lim = a.m * 1024 * 1024
        resource.setrlimit(resource.RLIMIT_AS, (lim, lim))

    print(f"{a.n} formulas, seed {a.s}, limit {a.t} s and {a.m} MB per run")
    print(f"{'arguments':28} {'runs':>5} {'right':>6} {'wrong':>6} {'refused':>8} {'error':>6} {'other':>6} {'time s':>8}")
    for args in a.arglists:
        right = wrong = refused = errors = other = 0
        start = time.monotonic()
        for path, opt in cases:
            cmd = [a.bin] + shlex.split(args) + [path]
            try:
                p = subprocess.run(cmd, capture_output=True, text=True, timeout=a.t, preexec_fn=limit)
            except subprocess.TimeoutExpired:
                other += 1
                continue
            lines = p.stdout.splitlines()
            if any(l.startswith("ERROR: weights too large") for l in lines):
                refused += 1
                continue
            if any(l.startswith("ERROR: ") for l in lines):
                errors += 1
                continue
            s = [l for l in lines if l.startswith("s ")]
            o = [l for l in lines if l.startswith("o ")]
            if p.returncode not in (0, 10, 20, 30) and not s:
                other += 1
            elif opt is None:
                right += s == ["s UNSATISFIABLE"]
                wrong += s != ["s UNSATISFIABLE"]
            elif s == ["s OPTIMUM FOUND"] and o and int(o[-1].split()[1]) == opt:
                right += 1
            else:
                wrong += 1
        took = time.monotonic() - start
        print(f"{args:28} {len(cases):5} {right:6} {wrong:6} {refused:8} {errors:6} {other:6} {took:8.1f}")


if __name__ == "__main__":
    main()
