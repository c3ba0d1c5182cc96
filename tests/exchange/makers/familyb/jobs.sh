#!/bin/sh
# The family B reports' keys run by the real program without a display, as a
# scheduler starts it, on a data folder the program makes itself: each key
# writes its set into the saved folder, logs one line and ends with 0; the
# Vodalis key in file mode ends otherwise and logs why, its password in no
# log. Usage: jobs.sh <path of lmw>
set -u
LMW=$1
W=$(mktemp -d)
trap 'rm -rf "$W"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

mkdir -p "$W/EXE" "$W/TMP" "$W/BASE"
# A link where the file system allows it: the program is large.
ln "$LMW" "$W/EXE/lmw" 2>/dev/null || cp "$LMW" "$W/EXE/lmw"
printf 'RDIR=%s#\r\nTDIR=%s#\r\n' "$W/BASE" "$W/TMP" > "$W/EXE/lmw.cnf"
export QT_QPA_PLATFORM=offscreen
log() { iconv -f cp1251 -t utf-8 "$W/BASE/COMMON/infolog.txt"; }

# The first start makes the data folder; with no settings the run is refused.
timeout 120 "$W/EXE/lmw" not_tit DENVARGROUP 2>"$W/err0" && fail "a run without a folder ended well"
log | grep -q "Не указана папка для экспорта." || fail "the refusal is not logged"

ini() { # file section
  printf '[%s]\r\nDir=%s\r\nLocalBaseName=T1\r\nPass=site-secret\r\n' "$2" "$W/OUT" > "$W/BASE/COMMON/$1"
}
ini Denvaring.ini Denvaring
ini QJV.ini QJV
ini NorvNew.ini Norvel
ini Kvarnel.ini Kvarnel
ini Halbrin2015.ini Hbn2015
ini Vodalis.ini VQD

for job in "denvargroup dv" "BREVIK qjv" "NORVEL nv" "KVARNEL kv" "HALBRIN hb"; do
  key=${job% *}
  stem=${job#* }
  timeout 120 "$W/EXE/lmw" not_tit "$key" 2>"$W/err" || fail "$key exit $?: $(cat "$W/err")"
  for part in catal client sr rest sales wh; do
    [ -f "$W/OUT/$stem$part.txt" ] || fail "$key wrote no $stem$part.txt"
  done
  head -1 "$W/OUT/${stem}wh.txt" | grep -q "^whcode	whname	whaddress	manfind" || fail "$key: the warehouse file's header"
  grep -q "Вопрос\|Ошибка" "$W/err" && fail "$key showed a box: $(cat "$W/err")"
  log | grep -qi "$key: выполнено" || fail "$key is not logged"
done

timeout 120 "$W/EXE/lmw" not_tit VQD 2>"$W/err" && fail "VQD ended well in file mode"
log | grep -q "Отчет о продажах (Vodalis): В данной версии программы операция не поддерживается !" ||
  fail "the Vodalis refusal is not logged"
log | grep -q "site-secret" && fail "a password went into the log"
[ -f "$W/OUT/sku.csv" ] && fail "Vodalis wrote in file mode"

# The travelling reports in file mode: Ловерья's three files; Dadez's two
# files uploaded to a report server started here (it answers 200 and keeps
# the paths it was sent); the database-only reports refused and logged.
mkfifo "$W/port"
printf '[Neon]\r\nDir=%s\r\nNom=W7\r\n' "$W/NEON" > "$W/BASE/COMMON/Neon.ini"
timeout 120 "$W/EXE/lmw" not_tit NEON 2>"$W/err" || fail "NEON exit $?: $(cat "$W/err")"
for f in "Главная.csv" "Товар - остатки товара.csv" "Товар - движение по складу.csv"; do
  [ -f "$W/NEON/$f" ] || fail "NEON wrote no $f"
done
python3 -c '
import http.server, sys
class H(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        self.rfile.read(int(self.headers.get("Content-Length", 0)))
        open(sys.argv[1], "a").write(self.path + "\n")
        self.send_response(200); self.end_headers(); self.wfile.write(b"ok")
    def log_message(self, *a): pass
s = http.server.HTTPServer(("127.0.0.1", 0), H)
with open(sys.argv[2], "w") as f:
    f.write(str(s.server_port))
s.serve_forever()' "$W/paths" "$W/port" &
SRV=$!
trap 'kill $SRV 2>/dev/null; rm -rf "$W"' EXIT
# The port comes through a pipe: reading it waits until the server listens.
PORT=$(cat "$W/port")
printf '[Dadez]\r\nDir=%s\r\nServer=http://127.0.0.1:%s\r\nKey=k-secret\r\nNameTM=Чай\r\n' "$W/DADEZ" "$PORT" |
  iconv -f utf-8 -t cp1251 > "$W/BASE/COMMON/Dadez.ini"
timeout 120 "$W/EXE/lmw" not_tit DADEZ7 2>"$W/err" || fail "DADEZ7 exit $?: $(cat "$W/err")"
[ -f "$W/DADEZ/rest.csv" ] && [ -f "$W/DADEZ/sale.csv" ] || fail "DADEZ7 wrote no files"
[ "$(cat "$W/paths")" = "$(printf '/rests/day/upload\n/sales/day/upload')" ] || fail "DADEZ7 uploads: $(cat "$W/paths")"
log | grep -q "Файл продаж отправлен на сервер." || fail "the Dadez upload is not logged"
log | grep -q "k-secret" && fail "the access key went into the log"
for key in FLN2 ZORVIN ORBINAR; do
  timeout 120 "$W/EXE/lmw" not_tit "$key" 2>"$W/err" && fail "$key ended well in file mode"
done
[ "$(log | grep -c "В данной версии программы операция не поддерживается")" -ge 4 ] ||
  fail "the database-only refusals are not logged"

# The ЩВК key: the day's CSV and XML in the saved folder.
printf '[Scv]\r\nDir=%s\r\nCodeF=F1\r\n' "$W/SCV" > "$W/BASE/COMMON/Scv.ini"
timeout 120 "$W/EXE/lmw" not_tit NAKLNET 2>"$W/err" || fail "NAKLNET exit $?: $(cat "$W/err")"
ls "$W/SCV"/lm_00_*.csv >/dev/null 2>&1 || fail "NAKLNET wrote no CSV"
ls "$W/SCV"/????-??-??.xml >/dev/null 2>&1 || fail "NAKLNET wrote no XML"
xmllint --noout "$W/SCV"/????-??-??.xml || fail "NAKLNET's XML is not well formed"
grep -q 'Code="F1"' "$W/SCV"/????-??-??.xml || fail "NAKLNET's branch code"
echo OK
