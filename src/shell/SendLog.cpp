#include "shell/SendLog.h"

#include <QFileInfo>

#include "base/text/CodePage.h"
#include "base/NumberText.h"
#include "platform/fs/LockFile.h"
#include "platform/net/HttpClient.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/TypedFile.h"

namespace lmw::shell {

namespace {
QByteArray sendLogNum(qint64 v) { return QByteArray::number(v); }
QByteArray sendLogMoney(double v) { return FmtNumPoint(0, 2, v).trimmed().toLatin1(); }
QByteArray stamp(TDateTime t, const char* fmt) { return toQDateTime(t).toString(QLatin1String(fmt)).toLatin1(); }
}  // namespace

net::Form NklLogForm(const TNklLog& r, const QByteArray& sendType) {
  net::Form f;
  f.add("action", "insert_log")
      .add("workcode", sendLogNum(r.WorkCode()))
      .add("dat", stamp(r.Dat(), "yyyy-MM-dd"))
      .add("docnom", sendLogNum(r.DocNom()))
      .add("klcode", sendLogNum(r.KlCode()))
      .addText("klname", r.KlName())
      .add("cardnom", sendLogNum(r.CardNom()))
      .add("cardtype", sendLogNum(r.CardType()))
      .add("cardproc", sendLogNum(r.CardProc()))
      .addText("codett", r.CodeTT())
      .addText("prim", r.Prim())
      .add("datwork", stamp(r.DatWork(), "yyyy-MM-dd HH:mm:ss"))
      .addText("code1", r.Code1())
      .addText("code2", r.Code2())
      .addText("namet", r.NameT())
      .add("count", sendLogNum(static_cast<qint64>(r.Count())))
      .add("rcen", sendLogMoney(r.RCen()))
      .add("ucen", sendLogMoney(r.UCen()))
      .add("scen", sendLogMoney(r.SCen()))
      .add("zcen", sendLogMoney(r.ZCen()))
      .add("uid", cp::toCp1251(r.UID()))
      .add("send_type", sendType);
  return f;
}

SendLogResult SendLogToServer(net::HttpClient& http, const QString& server, const QByteArray& sendType) {
  SendLogResult res;
  const StoreFile& sf = fileTable().nkl_log;
  if (sf.path.isEmpty() || !QFileInfo::exists(sf.path)) return res;
  const QString url = net::serverUrl(server, QStringLiteral("/save-nkl.php"));
  // Other workstations wait for the write lock while a request runs.
  http.setConnectTimeoutMs(kSendLogConnectMs);
  http.setTimeoutMs(kSendLogRequestMs);
  try {
    FlatStoreLocker lock(FlatLockWrite);
    TypedFile<TNklLog> f(sf);
    f.open();
    const qint64 n = f.count();
    for (qint64 i = 0; i < n; ++i) {
      TNklLog r = f.read(i);
      if (r.FlagLoad()) continue;
      net::Response answer;
      try {
        answer = http.post(url, NklLogForm(r, sendType));
      } catch (const net::HttpError&) {
        answer.status = 0;  // kept as a failed request: the walk stops below
      }
      if (answer.status != 200) {
        res.stopped = true;
        break;
      }
      if (answer.body == "1") {
        r.setFlagLoad(true);
        // The invoices append to the file under its own lock: the mark is
        // written under it too, so no append meets a half-written record.
        fs::LockFile guard;
        guard.acquireWait(sf.path, fs::LockFile::Exclusive);
        f.write(i, r);
        ++res.sent;
      }
    }
    f.close();
  } catch (...) {
    // Silent by design: the records wait for the next tick.
  }
  return res;
}

}  // namespace lmw::shell
