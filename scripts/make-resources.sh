#!/usr/bin/env bash
# Redraws the client's own images into resources/ (see make-resources.cpp). The PNGs are
# committed; run this only after changing the drawings.
set -euo pipefail
cd "$(dirname "$0")/.."
tool=$(mktemp -d)
trap 'rm -rf "$tool"' EXIT
c++ -std=c++20 -O1 -o "$tool/make-resources" scripts/make-resources.cpp \
  $(pkg-config --cflags --libs pangocairo)
mkdir -p resources
"$tool/make-resources" resources
echo "resources: $(ls resources/*.png | wc -l) images"
