#!/usr/bin/env bash
# The Debian package from start to end, as a player on a fresh Debian 12
# would meet it:
#   - cpack builds quonder_*.deb; lintian finds no error and no warning but
#     the one kept below;
#   - in a debootstrap'ed Debian 12, `apt-get install ./quonder_*.deb` pulls
#     every package it needs (recommends left out, so Depends alone must do);
#   - an ordinary user starts the game through the menu entry's command under
#     Xvfb; it runs from the read-only /usr/lib/quonder with its card library,
#     and a close through the close box keeps the settings in the user's data
#     folder;
#   - `apt-get remove` and `purge` leave no file of the package behind.
# Usage: deb_install_test.sh BUILD-DIR CLOSE-WINDOW-TOOL WORK-DIR
# Needs root (chroot, mounts); exits 77 (skipped) otherwise. The bootstrapped
# base system and the downloaded packages are kept in WORK-DIR/cache.
set -euo pipefail
export LC_ALL=C

build=$(realpath "$1")
close_window=$(realpath "$2")
work=$3

if [ "$(id -u)" -ne 0 ]; then
  echo "needs root for the chroot and its mounts: skipped"
  exit 77
fi

mkdir -p "$work"
work=$(realpath "$work")
cache=$work/cache
root=$work/root
pkg=$work/pkg

say() { printf '[%4ds] %s\n' "$SECONDS" "$*"; }
fail() {
  printf 'FAIL: %s\n' "$*" >&2
  exit 1
}

# --- clean-up: whatever happens, no process stays in the chroot, nothing
# stays mounted, and the chroot is removed only when nothing is mounted in it.
mounts=()
xvfb_pid=
cleanup() {
  set +e
  local p m
  for p in /proc/[0-9]*; do
    [ "$(readlink "$p/root" 2>/dev/null)" = "$root" ] && kill -9 "${p#/proc/}" 2>/dev/null
  done
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
    m=${mounts[i]}
    umount "$m" 2>/dev/null || umount -l "$m"
  done
  if grep -q " $root[/ ]" /proc/self/mountinfo; then
    echo "still mounted under $root: left in place" >&2
  else
    rm -rf --one-file-system "$root"
  fi
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# A run killed by a timeout could not unmount: do it now.
if [ -d "$root" ]; then
  awk -v r="$root" '$5 == r || index($5, r "/") == 1 { print $5 }' /proc/self/mountinfo |
    sort -r | while read -r m; do umount -l "$m"; done
fi

mount_in_root() {  # mount_in_root TARGET MOUNT-ARGS...
  local target=$root/$1
  shift
  mkdir -p "$target"
  mount "$@" "$target"
  mounts+=("$target")
}

in_root() {
  chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin \
    DEBIAN_FRONTEND=noninteractive LANG=C.UTF-8 "$@"
}

# --- the Debian archive this machine installs from: "URI SUITE" for each
# bookworm suite in its apt sources (one-line and deb822 formats).
debian_sources() {
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -e 's/#.*//' -e 's/\[[^]]*\]//' "$f" | awk '$1 == "deb" { print $2, $3 }'
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk 'BEGIN { RS = ""; FS = "\n" }
      {
        types = ""; uris = ""; suites = ""; enabled = "yes"
        for (i = 1; i <= NF; i++) {
          line = $i
          if (line ~ /^#/) continue
          key = tolower(line); sub(/:.*/, "", key)
          value = line; sub(/^[^:]*:[ \t]*/, "", value)
          if (key == "types") types = value
          else if (key == "uris") uris = value
          else if (key == "suites") suites = value
          else if (key == "enabled") enabled = tolower(value)
        }
        if (enabled == "no" || (" " types " ") !~ / deb /) next
        nu = split(uris, u, /[ \t]+/); ns = split(suites, s, /[ \t]+/)
        for (a = 1; a <= nu; a++) for (b = 1; b <= ns; b++) print u[a], s[b]
      }' "$f"
  done
}
sources=$(debian_sources | awk '$2 ~ /^bookworm(-updates|-security)?$/' | sort -u)
mirror=$(awk '$2 == "bookworm" { print $1; exit }' <<<"$sources")
if [ -z "$mirror" ]; then
  mirror=http://deb.debian.org/debian
  sources="$mirror bookworm"
fi
say "Debian archive: $mirror"

# --- the package, and lintian on it.
rm -rf "$pkg"
say "cpack -G DEB"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$pkg" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack"; }
debs=("$pkg"/quonder_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one quonder_*.deb in $pkg"
deb=${debs[0]}

# Kept warning: maintscript-calls-ldconfig. CPack adds an ldconfig call to
# postinst and postrm whenever a shared object lies below /usr/lib, and has
# no switch for it. libcards32.so is private to /usr/lib/quonder, where the
# game loads it by path, so the call is needless but harmless; writing our
# own empty maintainer scripts to stop it would only trade it for
# maintainer-script-empty.
say "lintian"
lint_status=0
lint=$(lintian --fail-on error,warning --suppress-tags maintscript-calls-ldconfig "$deb" 2>&1) ||
  lint_status=$?
grep -v '^running with root privileges' <<<"$lint" || true
[ "$lint_status" -eq 0 ] || fail "lintian reports errors or warnings"

# The package's files as the package lists them.
dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -e 's|^\./|/|' -e 's|/$||' | grep -v '^/\?$' |
  sort >"$work/package-files"
grep -qx /usr/lib/quonder/quonder "$work/package-files" || fail "no /usr/lib/quonder/quonder"

# --- a fresh Debian 12: bootstrapped once, then unpacked from the cache.
mkdir -p "$cache/archives/partial"
if [ ! -f "$cache/base.tar" ] || [ "$(cat "$cache/base.mirror" 2>/dev/null)" != "$mirror" ]; then
  say "debootstrap --variant=minbase bookworm (kept in $cache for the next run)"
  rm -rf --one-file-system "$cache/base" "$cache/base.tar"
  # In two stages, so that dpkg in the second one may skip syncing every file
  # it unpacks (a throwaway system): less than half the time.
  { debootstrap --foreign --variant=minbase bookworm "$cache/base" "$mirror" &&
    echo force-unsafe-io >"$cache/base/etc/dpkg/dpkg.cfg.d/unsafe-io" &&
    chroot "$cache/base" /debootstrap/debootstrap --second-stage; } >"$work/debootstrap.log" 2>&1 ||
    { tail -30 "$work/debootstrap.log"; fail "debootstrap"; }
  rm -f "$cache/base"/var/cache/apt/archives/*.deb
  tar -C "$cache/base" --numeric-owner -cf "$cache/base.tar.new" .
  rm -rf --one-file-system "$cache/base"
  mv "$cache/base.tar.new" "$cache/base.tar"
  echo "$mirror" >"$cache/base.mirror"
fi
[ -e "$root" ] && { grep -q " $root[/ ]" /proc/self/mountinfo && fail "$root is still mounted"; rm -rf --one-file-system "$root"; }
mkdir -p "$root"
tar -C "$root" --numeric-owner -xpf "$cache/base.tar"

mount_in_root proc -t proc proc
mount_in_root dev/shm -t tmpfs -o mode=1777,size=64m tmpfs
mount_in_root tmp -t tmpfs -o mode=1777 tmpfs
mount_in_root var/cache/apt/archives --bind "$cache/archives"

awk '{ print "deb", $1, $2, "main" }' <<<"$sources" >"$root/etc/apt/sources.list"
cp "$deb" "$root/tmp/"

say "apt-get update"
in_root apt-get -qq update || fail "apt-get update"
say "apt-get install ./$(basename "$deb")"
in_root sh -c "cd /tmp && apt-get install -y -q --no-install-recommends ./$(basename "$deb")" \
  >"$work/install.log" 2>&1 || { tail -40 "$work/install.log"; fail "apt-get install"; }
grep -E '^[0-9]+ upgraded' "$work/install.log" || true
in_root dpkg-query -W -f '${db:Status-Status}\n' quonder | grep -qx installed || fail "quonder is not installed"
while read -r f; do
  [ -e "$root$f" ] || fail "not installed: $f"
done <"$work/package-files"
# The table's font, where the game looks for it.
[ -f "$root/usr/share/wine/fonts/tahoma.ttf" ] || fail "no Tahoma from fonts-wine"

# --- the game, as an ordinary user, started the way the menu entry starts it.
in_root useradd --create-home --shell /bin/bash player
uid=$(in_root id -u player)
gid=$(in_root id -g player)
home=/home/player
data=$home/.local/share/Quonder
# The user's own settings: a name and the Serbian texts. The game must read
# them from here and keep them here.
in_root install -d -o player -g player "$home/.local" "$home/.local/share" "$data"
printf '"50000"\r\n"3"\r\n"Milica"\r\n"Srpski"\r\n' >"$root$data/Quonder.ini"
chown "$uid:$gid" "$root$data/Quonder.ini"
in_root install -d -m 700 -o player -g player /tmp/runtime-player

exec_line=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/io.github.quonder.Quonder.desktop")
[ -n "$exec_line" ] || fail "no Exec line in the desktop entry"

# Xvfb picks a free display number itself and tells it through fd 3.
rm -f "$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 150); do
  [ -s "$work/display" ] && break
  sleep 0.2
done
[ -s "$work/display" ] || { cat "$work/xvfb.log"; fail "Xvfb did not start"; }
export DISPLAY=:$(head -1 "$work/display")
say "Xvfb on $DISPLAY; starting '$exec_line' as player"

# Debian's PATH for users (login.defs); the game's command lives in /usr/games.
chroot --userspec="$uid:$gid" --groups="$gid" "$root" /usr/bin/env -i \
  HOME=$home USER=player LOGNAME=player SHELL=/bin/bash LANG=C.UTF-8 \
  PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games \
  DISPLAY="$DISPLAY" XDG_RUNTIME_DIR=/tmp/runtime-player \
  $exec_line >"$work/game.log" 2>&1 &
game_pid=$!

windows=$(timeout 60 xdotool search --sync --onlyvisible --name 'Kvip for one') ||
  { cat "$work/game.log"; fail "the main window did not appear"; }
window=${windows%%$'\n'*}
kill -0 "$game_pid" 2>/dev/null || fail "the game is not running"
[ "$(readlink "/proc/$game_pid/exe")" = "$root/usr/lib/quonder/quonder" ] ||
  fail "the game runs from $(readlink "/proc/$game_pid/exe"), not /usr/lib/quonder"
grep -q "$root/usr/lib/quonder/libcards32.so" "/proc/$game_pid/maps" ||
  fail "the game did not load its card library"
sleep 1
import -display "$DISPLAY" -window root "$work/installed-game.png" 2>/dev/null || true
started=$(stat -c %y "$root$data/Quonder.ini")

say "closing the window through its close box"
"$close_window" "$window"
for _ in $(seq 100); do
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.2
done
kill -0 "$game_pid" 2>/dev/null && fail "the game did not close"
status=0
wait "$game_pid" || status=$?
[ "$status" -eq 0 ] || { cat "$work/game.log"; fail "the game ended with status $status"; }

ini=$root$data/Quonder.ini
[ -f "$ini" ] || fail "no settings in $data"
[ "$(stat -c %u "$ini")" = "$uid" ] || fail "the settings file does not belong to the player"
[ "$(stat -c %y "$ini")" != "$started" ] || fail "closing the window did not write the settings"
grep -q '"Milica"' "$ini" && grep -q '"Srpski"' "$ini" ||
  fail "the player's own settings were not kept: $(cat -v "$ini")"
verify=$(in_root dpkg --verify quonder) || true
[ -z "$verify" ] || fail "the game changed its installed files: $verify"
extra=$(comm -13 "$work/package-files" <(find "$root/usr/lib/quonder" | sed "s|^$root||" | sort))
[ -z "$extra" ] || fail "the game wrote into its program folder: $extra"
kill "$xvfb_pid" && wait "$xvfb_pid" 2>/dev/null || true
xvfb_pid=

# --- remove, then purge: nothing of the package may stay. A folder that
# stays must belong to another installed package.
leftovers() {
  local f owner
  while read -r f; do
    [ -e "$root$f" ] || [ -L "$root$f" ] || continue
    if [ -d "$root$f" ] && [ ! -L "$root$f" ]; then
      owner=$(in_root dpkg-query -S "$f" 2>/dev/null) && [ -n "$owner" ] && continue
    fi
    echo "$f"
  done <"$work/package-files"
}
say "apt-get remove quonder"
in_root apt-get remove -y -q quonder >"$work/remove.log" 2>&1 || { cat "$work/remove.log"; fail "apt-get remove"; }
left=$(leftovers)
[ -z "$left" ] || fail "left behind by apt-get remove: $left"
say "apt-get purge quonder"
in_root apt-get purge -y -q quonder >>"$work/remove.log" 2>&1 || { cat "$work/remove.log"; fail "apt-get purge"; }
in_root dpkg-query -W -f '${db:Status-Status}\n' quonder 2>/dev/null | grep -qvx not-installed &&
  fail "dpkg still knows quonder after purge"
left=$(leftovers)
[ -z "$left" ] || fail "left behind by apt-get purge: $left"
# Nothing named after the game outside the player's home and dpkg's records.
stray=$(find "$root" -xdev -iname '*quonder*' \
  -not -path "$root/home/*" -not -path "$root/tmp/*" -not -path "$root/var/lib/dpkg/*" \
  -not -path "$root/var/log/*" -not -path "$root/var/cache/apt/*" -not -path "$root/proc/*" | sed "s|^$root||")
[ -z "$stray" ] || fail "left behind: $stray"

say "passed"
