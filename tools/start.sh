#!/bin/sh
# Installs what is missing, builds, and starts Panelsmith.
set -e
cd "$(dirname "$0")/.."
sh tools/install-deps.sh
sh tools/build.sh
if [ -x build/app/panelsmith ]; then
    exec build/app/panelsmith "$@"
fi
echo "Built. The application itself is not there yet: build/app/panelsmith is missing."
