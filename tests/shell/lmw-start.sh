#!/bin/sh
# The real program started as a user or a scheduler starts it: the version
# without a display, a database copy job, a data folder under a temporary
# folder refused with every store file unchanged, and two starts at once on a
# new data folder. Usage: lmw-start.sh <path of lmw>
set -u
LMW=$1
W=$(mktemp -d)
trap 'rm -rf "$W"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# A program folder with its path file pointing at a data folder.
setup() { # folder-name data-folder
  mkdir -p "$W/$1/EXE" "$2/dat" "$2/COMMON" "$W/$1/TMP"
  cp "$LMW" "$W/$1/EXE/lmw"
  : > "$2/dat/baza.dat"
  : > "$2/dat/blockf.dat"  # the store lock's file
  : > "$2/dat/binfo.dat"
  : > "$2/COMMON/klient.dat"
  printf 'RDIR=%s#\r\nTDIR=%s#\r\n' "$2" "$W/$1/TMP" > "$W/$1/EXE/lmw.cnf"
  # Several workstations: the store lock is taken.
  printf '[System]\r\nNetWork=1\r\n' > "$2/COMMON/Global.ini"
}

out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 60 "$LMW" --version) || fail "--version"
case "$out" in "lmw "*) ;; *) fail "--version printed '$out'" ;; esac

export QT_QPA_PLATFORM=offscreen
setup one "$W/one/BASE"
timeout 60 "$W/one/EXE/lmw" not_tit DBCOPY "$W/one/COPY" 2>/dev/null || fail "DBCOPY exit $?"
[ -f "$W/one/COPY/date.txt" ] && [ -f "$W/one/COPY/_DAT_/baza.dat" ] || fail "DBCOPY made no copy"
iconv -f cp1251 -t utf-8 "$W/one/BASE/COMMON/infolog.txt" | grep -q "DBCOPY: выполнено" || fail "DBCOPY not logged"

setup two "$W/two/Temp/BASE"
before=$(cd "$W/two/Temp/BASE/dat" && find . -type f | sort | xargs md5sum)
timeout 60 "$W/two/EXE/lmw" not_tit DBCOPY "$W/two/COPY" 2>"$W/two/err" && fail "a Temp folder was not refused"
grep -q "Программа запущена из временной папки." "$W/two/err" || fail "no Temp message"
after=$(cd "$W/two/Temp/BASE/dat" && find . -type f | sort | xargs md5sum)
[ "$before" = "$after" ] || fail "the store changed under a refused start"
[ -e "$W/two/COPY" ] && fail "a refused start copied"

setup three "$W/three/BASE"
cp -r "$W/three/EXE" "$W/three/EXE2"
timeout 60 "$W/three/EXE/lmw" not_tit DBCOPY "$W/three/C1" 2>/dev/null &
p1=$!
timeout 60 "$W/three/EXE2/lmw" not_tit DBCOPY "$W/three/C2" 2>/dev/null &
p2=$!
wait $p1 || fail "first of two starts exit $?"
wait $p2 || fail "second of two starts exit $?"
[ "$(od -An -tx1 "$W/three/BASE/dat/numwp.dat" | tr -d ' \n')" = "01000000" ] || fail "numwp.dat is not one record of 1"
[ -f "$W/three/BASE/COMMON/daydat.txt" ] || fail "no daily reset"
echo OK
