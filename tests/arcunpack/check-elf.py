#!/usr/bin/env python3
"""libArcUnpack.so needs only the C and C++ runtimes, exports only its four
entry points, and lies beside lmw, where the program looks for it.

  check-elf.py LIBRARY PROGRAM"""
import os
import subprocess
import sys

lib, program = sys.argv[1], sys.argv[2]
problems = []
dyn = subprocess.run(["readelf", "-d", lib], capture_output=True, text=True, check=True).stdout
needed = sorted(line.split("[", 1)[1].split("]", 1)[0] for line in dyn.splitlines() if "(NEEDED)" in line)
allowed = {"libc.so.6", "libstdc++.so.6", "libm.so.6", "libgcc_s.so.1"}
for n in needed:
    if n not in allowed:
        problems.append("needs " + n)
syms = subprocess.run(["nm", "-D", "--defined-only", lib], capture_output=True, text=True, check=True).stdout
names = sorted(line.split()[-1] for line in syms.splitlines() if line.strip())
if names != ["ArcUnpackLastResult", "ArcUnpackSetHooks", "ArcUnpackSetLimit", "UnZip"]:
    problems.append("exports " + " ".join(names))
if os.path.dirname(os.path.abspath(lib)) != os.path.dirname(os.path.abspath(program)):
    problems.append("lies in %s, not beside %s" % (os.path.dirname(lib), program))
print("needed:", " ".join(needed))
print("exports:", " ".join(names))
for p in problems:
    print("arcunpack:", p)
sys.exit(1 if problems else 0)
