#!/bin/sh
# Installs the Debian packages that building Panelsmith needs, and with
# --tests what its tests need, with --bench what its start-up benchmark
# needs. Packages already present are left alone.
set -e

packages="cmake g++ make qtbase5-dev qttools5-dev qttools5-dev-tools libquazip1-qt5-dev zlib1g-dev"
case "$1" in
--tests)
    # kritarunner needs PyQt5 for its scripting API, which krita only recommends.
    # The Krita check also runs from a virtual environment of the system's Python.
    packages="$packages krita python3-pyqt5 python3-venv"
    ;;
--bench)
    packages="$packages xvfb xauth xdotool"
    ;;
esac

missing=""
for package in $packages; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $package"
    fi
done
[ -z "$missing" ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing:$missing"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
