#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-qpa-plugins libgl-dev libxkbcommon-dev libpulse-dev
  fonts-wine
  libgtest-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xauth x11-apps x11-utils xdotool bc imagemagick openbox
  desktop-file-utils appstream
  util-linux
  pulseaudio pulseaudio-utils qt6-wayland weston x11-xkb-utils xkb-data
  bindfs fuse3
  orca at-spi2-core dbus-x11
  speech-dispatcher speech-dispatcher-espeak-ng espeak-ng libspeechd-dev python3-speechd
  dpkg-dev file lintian debootstrap libx11-dev
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = "installed" ] || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
