#!/usr/bin/env bash
# Packs the browser build into a folder to serve: our page, the program and its assets, each with
# a gzip copy beside it for servers that send those, and files.json with every size for the
# page's progress bar.
set -euo pipefail

from=${1:?build folder}
to=${2:?folder to serve}
root=$(cd "$(dirname "$0")/.." && pwd)

mkdir -p "$to"
cp "$root/web/index.html" "$root/web/page.js" "$to/"
cp "$from/tumbledown.js" "$from/tumbledown.wasm" "$from/tumbledown.data" "$to/"

entries=()
for file in index.html page.js tumbledown.js tumbledown.wasm tumbledown.data; do
  gzip -9 -n -k -f "$to/$file"
  entries+=("\"$file\": {\"bytes\": $(stat -c %s "$to/$file"), \"gzip\": $(stat -c %s "$to/$file.gz")}")
done
(IFS=,; echo "{${entries[*]}}") > "$to/files.json"
echo "package-web: $to ($(cat "$to"/*.gz | wc -c) bytes gzipped)"
