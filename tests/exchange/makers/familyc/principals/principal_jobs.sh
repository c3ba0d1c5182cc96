#!/bin/sh
# The principals' keys run by the real program without a display, on a data
# folder the program makes itself (file mode): QPX and YARVEN write their
# print text alone (their files come from the database), ZQX builds its 27
# text files and sends nothing; each logs one line and ends with 0, no
# password in the log. Usage: principal_jobs.sh <path of lmw>
set -u
LMW=$1
W=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$W"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

mkdir -p "$W/EXE" "$W/TMP" "$W/BASE"
ln "$LMW" "$W/EXE/lmw" 2>/dev/null || cp "$LMW" "$W/EXE/lmw"
printf 'RDIR=%s#\r\nTDIR=%s#\r\n' "$W/BASE" "$W/TMP" > "$W/EXE/lmw.cnf"
export QT_QPA_PLATFORM=offscreen
log() { iconv -f cp1251 -t utf-8 "$W/BASE/COMMON/infolog.txt"; }

# The first start makes the data folder; with no settings the run is refused.
timeout 120 "$W/EXE/lmw" not_tit ZQX 2>"$W/err0" && fail "a run without a folder ended well"
log | grep -q "Не указана папка для экспорта." || fail "the refusal is not logged"

printf '[QPX]\r\nDir=%s\r\nDayCount=abc\r\nID=D1\r\n' "$W/QPX" > "$W/BASE/COMMON/QPX.ini"
printf '[Yarven]\r\nDir=%s\r\nDayCount=5\r\n' "$W/YARVEN" > "$W/BASE/COMMON/Yarven.ini"
# A server nobody listens on: the unattended build must not try it.
printf '[ZQX]\r\nDir=%s\r\nServer=127.0.0.1:1\r\nUser=u\r\nPass=ftp-secret\r\n' "$W/ZQX" > "$W/BASE/COMMON/ZQX.ini"

for key in QPX YARVEN ZQX; do
  timeout 120 "$W/EXE/lmw" not_tit "$key" 2>"$W/err" || fail "$key exit $?: $(cat "$W/err")"
  log | grep -qi "$key: выполнено" || fail "$key is not logged: $(log | tail -3)"
done
[ -d "$W/QPX" ] && [ -z "$(ls "$W/QPX")" ] || fail "QPX wrote files in file mode"
[ "$(ls "$W/ZQX" | grep -c '^DMT_.*\.txt$')" = 27 ] || fail "ZQX wrote $(ls "$W/ZQX" | wc -l) files"
[ -f "$W/ZQX/DMT_Set_DocTypes.txt" ] || fail "ZQX wrote no document types"
log | grep -q "ftp-secret" && fail "a password went into the log"
log | grep -qi "соединени" && fail "the unattended build tried the server"
echo ok
