#!/bin/sh
# The Marvik, Zovuved 2023 and Irvel keys run by the real program without a
# display, as a scheduler starts it, on data folders the program makes
# itself (Irvel's in SQL mode on the embedded engine, with the database it
# builds): each writes its files into the saved folder, logs one line and
# ends with 0; a mail server that is down ends the run otherwise, logged,
# with no box. Usage: marvik_jobs.sh <path of lmw>
set -u
LMW=$1
W=$(mktemp -d)
trap 'rm -rf "$W"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

export QT_QPA_PLATFORM=offscreen
# A port nobody listens on.
DOWN=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()')

station() { # folder: the program and its data folder
  mkdir -p "$1/EXE" "$1/TMP" "$1/BASE/COMMON"
  ln "$LMW" "$1/EXE/lmw" 2>/dev/null || cp "$LMW" "$1/EXE/lmw"
  printf 'RDIR=%s#\r\nTDIR=%s#\r\n' "$1/BASE" "$1/TMP" > "$1/EXE/lmw.cnf"
  printf '[Mail]\r\nMailSMTP=127.0.0.1\r\nMailPort=%s\r\nMailAdres=shop@firm.ru\r\n' "$DOWN" > "$1/BASE/COMMON/Global.ini"
}
log() { iconv -f cp1251 -t utf-8 "$1/BASE/COMMON/infolog.txt"; }

# ---- file mode ----
F=$W/file
station "$F"
timeout 120 "$F/EXE/lmw" not_tit MARVIK 2>"$F/err0" && fail "MARVIK without a folder ended well"
log "$F" | grep -q "Не указана папка для экспорта." || fail "the refusal is not logged"

printf '[Marvik]\r\nDir=%s\r\nSekretSh=5\r\nCBoxNotF=1\r\n' "$F/OUT" > "$F/BASE/COMMON/Marvik.ini"
timeout 120 "$F/EXE/lmw" not_tit MARVIK 2>"$F/err" || fail "MARVIK exit $?: $(cat "$F/err")"
for f in rcatalog rclients rsalrepr rrest rsales; do
  [ -f "$F/OUT/$f.txt" ] || fail "MARVIK wrote no $f.txt"
done
head -1 "$F/OUT/rsalrepr.txt" | grep -q "^tpcode	tpname	tptypeid	manfind" || fail "the representatives' header"
iconv -f cp1251 -t utf-8 "$F/OUT/rsalrepr.txt" | sed -n 2p | grep -q "^0-	(нет)	2	4130" ||
  fail "representative 0 is not the first line"
grep -q "Вопрос\|Ошибка" "$F/err" && fail "MARVIK showed a box: $(cat "$F/err")"
log "$F" | grep -q "MARVIK: выполнено" || fail "MARVIK is not logged"

printf '[Ya]\r\nDir=%s\r\n' "$F/YA" > "$F/BASE/COMMON/YaIni2023.ini"
timeout 120 "$F/EXE/lmw" not_tit YA2023 2>"$F/err" || fail "YA2023 exit $?: $(cat "$F/err")"
for part in catal client sr rest sales wh; do
  [ -f "$F/YA/ya$part.txt" ] || fail "YA2023 wrote no ya$part.txt"
done
log "$F" | grep -q "YA2023: выполнено" || fail "YA2023 is not logged"
# The mail server is down: the files stay, the run ends badly, no box.
printf '[Ya]\r\nDir=%s\r\nSendMail=chain@zovuved.ru\r\n' "$F/YA2" > "$F/BASE/COMMON/YaIni2023.ini"
timeout 120 "$F/EXE/lmw" not_tit YA2023 2>"$F/err" && fail "YA2023 ended well with the mail server down"
[ -f "$F/YA2/yasales.txt" ] || fail "YA2023 wrote no files before mailing"
log "$F" | grep -q "Ошибка соединения с почтовым сервером." || fail "the mail failure is not logged"
grep -q "Вопрос" "$F/err" && fail "YA2023 showed a box: $(cat "$F/err")"

# Irvel reads the database only: refused in file mode, logged.
printf '[IrvelJV]\r\nDir=%s\r\n' "$F/IRVEL" > "$F/BASE/COMMON/Irvel.ini"
timeout 120 "$F/EXE/lmw" not_tit IRVEL 2>"$F/err" && fail "IRVEL ended well in file mode"
[ -f "$F/IRVEL/2.csv" ] && fail "IRVEL wrote in file mode"

# ---- SQL mode on the embedded engine ----
S=$W/sql
station "$S"
printf '[Main]\r\nUseSQL=1\r\nSQLServerName=\r\nSQLDBName=%s\r\n' "$S/BASE/lmw.fdb" > "$S/BASE/COMMON/sql.ini"
printf '[IrvelJV]\r\nDir=%s\r\nFlagNotOrg=1\r\nNom=W7\r\n' "$S/IRVEL" > "$S/BASE/COMMON/Irvel.ini"
timeout 180 "$S/EXE/lmw" not_tit IRVEL 2>"$S/err" || fail "IRVEL exit $?: $(cat "$S/err")"
for f in 1 2 3; do
  [ -f "$S/IRVEL/$f.csv" ] || fail "IRVEL wrote no $f.csv"
done
[ -f "$S/IRVEL/4.csv" ] && fail "IRVEL wrote a fourth file"
iconv -f cp1251 -t utf-8 "$S/IRVEL/1.csv" | sed -n 2p | grep -q "	\[W7\]	" || fail "the distributor line"
log "$S" | grep -q "IRVEL: выполнено" || fail "IRVEL is not logged"
printf '[IrvelJV]\r\nDir=%s\r\nSendMail=sales@irvel.ru\r\n' "$S/IRVEL2" > "$S/BASE/COMMON/Irvel.ini"
timeout 180 "$S/EXE/lmw" not_tit IRVEL 2>"$S/err" && fail "IRVEL ended well with the mail server down"
[ -f "$S/IRVEL2/3.csv" ] || fail "IRVEL wrote no files before mailing"
log "$S" | grep -q "Ошибка соединения с почтовым сервером." || fail "the Irvel mail failure is not logged"
MARVIK_SQL=$S/MARVIK
printf '[Marvik]\r\nDir=%s\r\n' "$MARVIK_SQL" > "$S/BASE/COMMON/Marvik.ini"
timeout 120 "$S/EXE/lmw" not_tit MARVIK 2>"$S/err" || fail "MARVIK (SQL) exit $?: $(cat "$S/err")"
[ -f "$MARVIK_SQL/rsales.txt" ] || fail "MARVIK (SQL) wrote no rsales.txt"
echo OK
