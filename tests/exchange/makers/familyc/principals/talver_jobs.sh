#!/bin/sh
# The principal exchange's data key run by the real program without a
# display, as a scheduler starts it: in SQL mode on a data folder and an
# embedded database the program makes itself, TALVERDB writes the four data
# files (Python's json reads them), starts the principal's send.cmd as its
# send.sh in the exchange folder, logs one line and ends with 0; in file
# mode it writes nothing, starts nothing, says why and ends otherwise.
# Usage: talver_jobs.sh <path of lmw>
set -u
LMW=$1
W=$(mktemp -d)
trap 'rm -rf "$W"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
export QT_QPA_PLATFORM=offscreen

station() { # folder, SQL (1/0)
  mkdir -p "$1/EXE" "$1/TMP" "$1/BASE/COMMON" "$1/X"
  ln "$LMW" "$1/EXE/lmw" 2>/dev/null || cp "$LMW" "$1/EXE/lmw"
  printf 'RDIR=%s#\r\nTDIR=%s#\r\n' "$1/BASE" "$1/TMP" > "$1/EXE/lmw.cnf"
  [ "$2" = 1 ] && printf '[Main]\r\nUseSQL=1\r\nSQLServerName=\r\nSQLDBName=%s\r\n' "$1/BASE/lmw.fdb" > "$1/BASE/COMMON/sql.ini"
  printf '[Talver]\r\nMobDir=%s\r\nSetGrK=201;\r\n' "$1/X" > "$1/BASE/COMMON/Talver.ini"
  printf '#!/bin/sh\necho "$# $(pwd)" > "%s"\n' "$1/sent" > "$1/X/send.sh"
  chmod +x "$1/X/send.sh"
  [ "$2" = 1 ] && mkfifo "$1/sent"
  return 0
}
log() { iconv -f cp1251 -t utf-8 "$1/BASE/COMMON/infolog.txt"; }

S="$W/sql"
station "$S" 1
timeout 120 "$S/EXE/lmw" not_tit TALVERDB 2>"$W/err" || fail "TALVERDB exit $?: $(cat "$W/err")"
for f in post_remains post_prices post_client post_debit; do
  python3 -c 'import json,sys; json.load(open(sys.argv[1], encoding="utf-8"))' "$S/X/$f.json" || fail "$f.json is no JSON"
done
# send.sh is not waited for by the program: its record comes through a fifo.
got=$(timeout 30 cat "$S/sent")
[ "$got" = "0 $S/X" ] || fail "send.sh: $got"
log "$S" | grep -q "TALVERDB: выполнено" || fail "the job is not logged"

F="$W/file"
station "$F" 0
timeout 120 "$F/EXE/lmw" not_tit TALVERDB 2>"$W/err" && fail "TALVERDB ended well in file mode"
log "$F" | grep -q "Обмен данными с Тальвер: В данной версии программы операция не поддерживается !" ||
  fail "the refusal is not logged"
[ -e "$F/X/post_remains.json" ] && fail "a data file was written in file mode"
[ -e "$F/sent" ] && fail "send.sh ran in file mode"
echo "ok"
