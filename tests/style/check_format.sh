#!/bin/sh
# Fails when a C++ file of the project differs from the style in .clang-format,
# naming each such file and the command that mends it.
# Usage: check_format.sh <source root> [clang-format]
root=$1
tool=${2:-clang-format}
cd "$root" || exit 2
if ! command -v "$tool" >/dev/null 2>&1; then
  echo "$tool is not installed (make deps installs it)"
  exit 1
fi
files=$(find app bench credits data design effects hud platform records run sound story tests tools \
          \( -name '*.cpp' -o -name '*.h' \) -type f | sort)
# One run over every file; each difference is reported as "<file>:<line>:<col>: error: ...".
bad=$("$tool" --dry-run -Werror --style=file $files 2>&1 >/dev/null |
      sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error:.*/\1/p' | sort -u | tr '\n' ' ')
if [ -n "$bad" ]; then
  echo "These files do not follow .clang-format:"
  for f in $bad; do echo "  $f"; done
  echo "Mend them with: $tool -i $bad"
  exit 1
fi
echo "Every C++ file follows .clang-format."
