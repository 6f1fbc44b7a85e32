#!/usr/bin/env bash
# The launcher reaches the machine only through src/dos: no host calls and no
# virtual-PC headers in its other folders.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
pattern='#include *[<"](platform/|fstream|filesystem|unistd\.h|chrono|thread|iostream)|\b(fopen|freopen|fread|fwrite|printf|puts|fputs|getenv|popen|system)\s*\(|std::(exit|cout|cerr)\b'
hits=$(grep -nE "$pattern" "$root"/src/{core,script,video,font}/*.{h,cpp} 2>/dev/null)
if [ -n "$hits" ]; then
  echo "Host calls outside src/dos in the launcher:"
  echo "$hits"
  exit 1
fi
echo "launcher boundary: clean"
