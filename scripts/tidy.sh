#!/usr/bin/env bash
# clang-tidy over the project's own sources, with the checks of .clang-tidy. Exits non-zero on any warning.
#   scripts/tidy.sh              every source
#   scripts/tidy.sh FILE...      just these (.cpp files; their headers come along)
# It reads the compile databases of the builds: build/debug (required), and build/release and build/fuzz
# where they exist, for bench/ and fuzz/, which the debug build leaves out. GCC writes them; the flags
# clang does not know are dropped into a copy under build/tidy.
set -euo pipefail
cd "$(dirname "$0")/.."

JOBS=${JOBS:-$(nproc)}
TIDY=${CLANG_TIDY:-clang-tidy-14}
SOURCES=(engine game app tools tests bench fuzz)

if [ ! -f build/debug/compile_commands.json ]; then
    echo "tidy: no build/debug/compile_commands.json; run 'cmake --preset debug' first" >&2
    exit 2
fi

mkdir -p build/tidy
python3 - "$PWD" "${SOURCES[@]}" <<'PY'
import json, os, shlex, sys

root, folders = sys.argv[1], sys.argv[2:]
# GCC's own options, which clang rejects as unknown arguments.
gcc_only = ("-fno-ipa-sra", "-fno-ipa-cp-clone", "-fipa-pta", "-fno-tree-vrp", "-fstack-clash-protection",
            "-fno-semantic-interposition", "-Wno-maybe-uninitialized", "-Wduplicated-cond", "-Wlogical-op")
own = tuple(os.path.join(root, f) + os.sep for f in folders)
entries = {}
for build in ("debug", "release", "fuzz"):  # the first build that compiles a file gives its flags
    path = os.path.join(root, "build", build, "compile_commands.json")
    if not os.path.exists(path):
        continue
    for e in json.load(open(path)):
        file = os.path.normpath(os.path.join(e["directory"], e["file"]))
        if not file.startswith(own) or file in entries:
            continue
        args = e.get("arguments") or shlex.split(e["command"])
        e = dict(e, file=file, arguments=[a for a in args if a not in gcc_only])
        e.pop("command", None)
        entries[file] = e
json.dump(sorted(entries.values(), key=lambda e: e["file"]), open(os.path.join(root, "build/tidy/compile_commands.json"), "w"), indent=1)
PY

if [ $# -gt 0 ]; then
    files=("$@")
else
    mapfile -t files < <(git ls-files -- "${SOURCES[@]/%//*.cpp}")
fi
# Only files a build compiles: the browser platform's sources have no entry on this machine.
mapfile -t files < <(python3 - "$PWD" "${files[@]}" <<'PY'
import json, os, sys
root, files = sys.argv[1], sys.argv[2:]
known = {e["file"] for e in json.load(open(os.path.join(root, "build/tidy/compile_commands.json")))}
for f in files:
    if os.path.normpath(os.path.join(root, f)) in known:
        print(os.path.normpath(os.path.join(root, f)))
PY
)
[ ${#files[@]} -gt 0 ] || { echo "tidy: no compiled sources to check" >&2; exit 2; }

# One output file per source, so parallel runs do not interleave; a warning does not fail clang-tidy
# itself, so any diagnostic in them fails the run.
out=build/tidy/out
rm -rf "$out"
mkdir -p "$out"
printf '%s\n' "${files[@]}" | OUT="$out" TIDY="$TIDY" xargs -P "$JOBS" -I{} sh -c \
    '"$TIDY" -p build/tidy --quiet "$1" >"$OUT/$(echo "$1" | tr / _).log" 2>&1 || echo "$1" >>"$OUT/failed"' _ {}
log=build/tidy/tidy.log
cat "$out"/*.log >"$log"
pattern='^[^ ]+:[0-9]+:[0-9]+: (warning|error): '
count=$({ grep -E "$pattern" "$log" || true; } | sort -u | wc -l)
if [ -s "$out/failed" ] || [ "$count" -gt 0 ]; then
    grep -E "$pattern" "$log" | sed "s|^$PWD/||" | sort -u
    echo "tidy: $count diagnostics in ${#files[@]} files (whole output: $log)" >&2
    exit 1
fi
echo "tidy: ${#files[@]} files clean"
