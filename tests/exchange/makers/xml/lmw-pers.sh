#!/bin/sh
# The real program started by a scheduler with the Pers key in file mode: it
# writes its exchange document (the header row, the blocks empty), mails it
# to a loopback server and archives it, logs the run and ends well.
# Usage: lmw-pers.sh <path of lmw>
set -u
LMW=$1
W=$(mktemp -d)
SRV=
cleanup() { [ -n "$SRV" ] && kill "$SRV" 2>/dev/null; rm -rf "$W"; }
trap cleanup EXIT
fail() { echo "FAIL: $*"; [ -f "$W/BASE/COMMON/infolog.txt" ] && iconv -f cp1251 -t utf-8 "$W/BASE/COMMON/infolog.txt"; exit 1; }

mkdir -p "$W/EXE" "$W/BASE/dat" "$W/BASE/COMMON" "$W/TMP" "$W/mail"
cp "$LMW" "$W/EXE/lmw"
: > "$W/BASE/dat/baza.dat"
: > "$W/BASE/dat/blockf.dat"
: > "$W/BASE/dat/binfo.dat"
: > "$W/BASE/COMMON/klient.dat"
printf 'RDIR=%s#\r\nTDIR=%s#\r\n' "$W/BASE" "$W/TMP" > "$W/EXE/lmw.cnf"

# A mail server that keeps each message's attachment names; its port comes
# through a pipe once it listens.
mkfifo "$W/port"
/usr/bin/python3 - "$W/mail" "$W/port" <<'PY' &
import sys, os, email, socket, asyncio
from aiosmtpd.controller import Controller
out = sys.argv[1]
class H:
    async def handle_DATA(self, server, session, envelope):
        m = email.message_from_bytes(envelope.content)
        names = [p.get_filename() for p in m.walk() if p.get_filename()]
        with open(os.path.join(out, "names.txt"), "a") as f:
            f.write(" ".join(names) + "\n")
        return "250 OK"
s = socket.socket(); s.bind(("127.0.0.1", 0)); port = s.getsockname()[1]; s.close()
c = Controller(H(), hostname="127.0.0.1", port=port); c.start()
open(sys.argv[2], "w").write(str(port) + "\n")
asyncio.get_event_loop().run_until_complete(asyncio.sleep(120))
PY
SRV=$!
read -r PORT < "$W/port" || fail "no mail server"
printf '[Mail]\r\nMailSMTP=127.0.0.1\r\nMailPort=%s\r\nMailAdres=shop@firm.ru\r\n' "$PORT" > "$W/BASE/COMMON/Global.ini"
printf '[Pers]\r\nDir=%s\r\nDayCount=20\r\nID=D1\r\nMail=boss@pers.ru\r\n' "$W/out" > "$W/BASE/COMMON/Pers.ini"

export QT_QPA_PLATFORM=offscreen
timeout 120 "$W/EXE/lmw" not_tit PERS 2>"$W/err" || fail "PERS exit $?: $(cat "$W/err")"
DAY=$(date +%Y%m%d)
DOC=$(ls "$W"/out/Arhiv/*/D1_"$DAY".xml 2>/dev/null | head -1)
[ -n "$DOC" ] || fail "no archived D1_$DAY.xml"
xmllint --noout "$DOC" || fail "not well-formed"
grep -q '<СтрокаДанные IDДистрибъютора="D1"' "$DOC" || fail "no header row"
grep -q '<БлокНоменклатура />' "$DOC" || fail "the catalogue block is not empty"
grep -q "D1_$DAY.xml" "$W/mail/names.txt" || fail "not mailed"
echo OK
