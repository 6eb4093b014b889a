#!/usr/bin/env python3
"""Writes a package-like zip of about SIZE MB: compressible scene and description files and
incompressible narration files, a few thousand entries in topic folders.
usage: make_package.py OUT.zip SIZE_MB"""
import json
import random
import sys
import zipfile

out, size_mb = sys.argv[1], int(sys.argv[2])
rng = random.Random(7)
scale = size_mb / 50
topics, tasks = max(1, round(30 * scale)), 25
with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED, compresslevel=6) as z:
    z.writestr("materials/tutorialu.json", json.dumps({"topics": [{"name": f"tema_{t}", "tasks": list(range(tasks))} for t in range(topics)]}))
    for t in range(topics):
        for k in range(tasks):
            folder = f"materials/tema_{t}/zavdannya_{k}"
            shapes = "".join(f'<path id="p{i}" d="M{rng.randint(0, 1366)} {rng.randint(0, 768)} L{rng.randint(0, 1366)} {rng.randint(0, 768)}" fill="#{rng.randrange(1 << 24):06x}"/>' for i in range(400))
            z.writestr(f"{folder}/scena.html_file", f'<html><body><div><svg viewBox="0 0 1366 768">{shapes}</svg></div>')
            z.writestr(f"{folder}/kartynka.svg", f'<svg viewBox="0 0 100 100">{shapes[:8000]}</svg>')
            z.writestr(f"{folder}/ozvuchennya.mp3", rng.randbytes(56 * 1024), compress_type=zipfile.ZIP_STORED)
            z.writestr(f"{folder}/ozvuchennya.srt", "1\n00:00:00,000 --> 00:00:02,000\nТекст\n" * 20)
