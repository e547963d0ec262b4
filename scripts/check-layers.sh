#!/usr/bin/env bash
# Fails when a source folder includes a folder above it (the layers drawn in src/CMakeLists.txt).
set -euo pipefail
cd "$(dirname "$0")/../src"

declare -A below=(
  [platform]=""
  [report]="platform"
  [audit]="report platform"
  [demo]="audit report platform"
  [cleanup]="audit report platform"
  [tools]="cleanup audit demo report platform"
  [updater]="platform"
  [model]="tools cleanup audit demo updater report platform"
  [widgets]=""
  [sheets]="model tools cleanup audit demo updater report platform widgets"
  [cleanup_ui]="model tools cleanup audit demo updater report platform widgets"
  [pages]="cleanup_ui sheets model tools cleanup audit demo updater report platform widgets"
  [window]="pages cleanup_ui sheets model tools cleanup audit demo updater report platform widgets"
  [video]="window pages cleanup_ui sheets model tools cleanup audit demo updater report platform widgets"
  [app]="video window pages cleanup_ui sheets model tools cleanup audit demo updater report platform widgets"
)

status=0
for folder in */; do
  folder=${folder%/}
  if [[ ! -v below[$folder] ]]; then
    echo "$folder: a folder the layers do not name"; status=1; continue
  fi
  allowed=" $folder ${below[$folder]} "
  while IFS=: read -r file line include; do
    target=${include#*\"}; target=${target%%/*}
    if [[ "$allowed" != *" $target "* ]]; then
      echo "$file:$line: $folder includes $target, which is not below it"; status=1
    fi
  done < <(grep -rn '^#include "[a-z_]*/' "$folder" || true)
done
exit $status
