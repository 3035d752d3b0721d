#!/usr/bin/env python3
"""Writes deb-src entries for the Debian archives this machine already uses into a folder
(deb-src.sources and, for one-line entries, deb-src.list).

Only entries for the running release (and its -updates/-security suites) are copied, so a
third-party repository without sources cannot break the download.
"""
import glob
import sys

codename, outdir = sys.argv[1], sys.argv[2]


def wanted(suite):
    return suite == codename or suite.startswith(codename + "-") or suite.startswith(codename + "/")


out = []
one_line = []

for path in sorted(glob.glob("/etc/apt/sources.list.d/*.sources")):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    for stanza in text.split("\n\n"):
        lines = [l for l in stanza.splitlines() if not l.startswith("#")]
        fields = {}
        for l in lines:
            if l and not l[0].isspace() and ":" in l:
                key, _, value = l.partition(":")
                fields[key.strip().lower()] = value.strip()
        if "deb" not in fields.get("types", "").split():
            continue
        if fields.get("enabled", "yes").lower() == "no":
            continue
        suites = [s for s in fields.get("suites", "").split() if wanted(s)]
        if not suites:
            continue
        # Keep every other field as written: Signed-By may hold a whole key block.
        kept = []
        for l in lines:
            key = l.partition(":")[0].strip().lower() if l and not l[0].isspace() else None
            if key == "types":
                kept.append("Types: deb-src")
            elif key == "suites":
                kept.append("Suites: " + " ".join(suites))
            elif key == "architectures":
                continue
            else:
                kept.append(l)
        out.append("\n".join(kept))

for path in ["/etc/apt/sources.list"] + sorted(glob.glob("/etc/apt/sources.list.d/*.list")):
    try:
        with open(path, encoding="utf-8") as f:
            raw = f.read().splitlines()
    except FileNotFoundError:
        continue
    entries = []
    for l in raw:
        words = l.split()
        if not words or words[0] != "deb":
            continue
        rest = words[1:]
        opts = []
        if rest and rest[0].startswith("["):
            while rest:
                opts.append(rest.pop(0))
                if opts[-1].endswith("]"):
                    break
        if len(rest) >= 2 and wanted(rest[1]):
            entries.append(" ".join(["deb-src"] + opts + rest))
    one_line.extend(entries)

if not out and not one_line:
    sys.exit("no Debian archive for %s found in /etc/apt" % codename)
with open(outdir + "/deb-src.sources", "w", encoding="utf-8") as f:
    f.write("\n\n".join(out) + "\n" if out else "")
with open(outdir + "/deb-src.list", "w", encoding="utf-8") as f:
    f.write("\n".join(one_line) + "\n" if one_line else "")
