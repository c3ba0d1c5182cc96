/*
 * Runs register tasks through an HTTP web server: a task is wrapped with a new GUID, posted, given
 * a fixed time to run, and its state is then read once to decide whether it is confirmed. SelGUID
 * links the posting to the reading, so GetResult asks about the latest task. A receipt left
 * unconfirmed is remembered by its GUID, and ResultButton can complete it later. FormCreate sets
 * the folder of the exchange log, so it comes before the first task. Network and file errors of an
 * exchange become log lines instead of reaching the caller.
 */
#include "kkm/Kkm2019AtolWeb.h"

#include <QDir>
#include <QFile>
#include <QUrl>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/SmallProcs.h"
#include "common/FileCopy.h"
#include "platform/fs/Path.h"
#include "platform/ini/IniFile.h"
#include "platform/net/HttpClient.h"
#include "platform/sys/Clock.h"

namespace lmw::kkm {

namespace {
const QString kKKM = QStringLiteral("KKM");
// Zero or a negative value selects the default port. The variable belongs to the process, so it
// applies to all windows at once.
int g_port = 0;

// A short write counts as a failure just like a failed open, so a caller does not go on with half
// a file. The message is UTF-8, which is how errorText decodes it.
void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw std::runtime_error(QStringLiteral("Не удается создать файл %1").arg(path).toStdString());
  if (f.write(bytes) != bytes.size())
    throw std::runtime_error(QStringLiteral("Ошибка записи в файл %1").arg(path).toStdString());
}

QString errorText(const std::exception& e) {
  if (auto* h = dynamic_cast<const net::HttpError*>(&e)) return h->text();
  return QString::fromUtf8(e.what());
}

// An HTTP error status counts as an error of the call, as the client library reports it.
void checkStatus(const net::Response& r) {
  if (r.status >= 400)
    throw net::HttpError(QStringLiteral("HTTP/1.1 %1 %2").arg(r.status).arg(QString::fromLatin1(r.reason)));
}
}  // namespace

int AtolWebPort() { return g_port > 0 ? g_port : 16732; }
void setAtolWebPort(int port) { g_port = port; }

// Each client has its own job: req1_ reads the state of a task, req2_ posts tasks and req3_
// fetches the device list.
TKkm2019AtolWeb::TKkm2019AtolWeb()
    : req1_(std::make_unique<net::HttpClient>()),
      req2_(std::make_unique<net::HttpClient>()),
      req3_(std::make_unique<net::HttpClient>()) {
  for (net::HttpClient* c : {req1_.get(), req2_.get(), req3_.get()}) c->setHeader("Accept", "*/*");
  // The post names its type with its body.
  req1_->setHeader("Content-Type", "application/json");
  req3_->setHeader("Content-Type", "application/json");
}

TKkm2019AtolWeb::~TKkm2019AtolWeb() = default;

void TKkm2019AtolWeb::FormCreate() {
  ResetState();
  LogDir = fs::joinPath(globals().DirBase, QStringLiteral("LogKKM"));
  if (!globals().DirBase.isEmpty()) {
    QDir().mkpath(LogDir);
    DelOldFilesInFolder(LogDir, 30);
  }
}

void TKkm2019AtolWeb::ReadShowSettings() {
  const ini::IniFile& w = KkmWorkstationIni();
  EdFIO = w.readString(kKKM, QStringLiteral("FIO"), QString());
  CBoxINN = w.readBool(kKKM, QStringLiteral("PrintKlientINN"), true);
  CBoxNotVat = w.readBool(kKKM, QStringLiteral("FlagNotVat"), false);
  ComBoxID = w.readString(kKKM, QStringLiteral("DeviceID"), QString());
  CBoxNot2108 = w.readBool(kKKM, QStringLiteral("FlagNot2108"), false);
}

// The keys must stay the same as in ReadShowSettings, or a setting is written under one name and
// read under another.
void TKkm2019AtolWeb::WriteHideSettings() {
  auto b = [](bool v) { return v ? QStringLiteral("1") : QStringLiteral("0"); };
  KkmWorkstationIni().writeStrings({{kKKM, QStringLiteral("FIO"), EdFIO},
                                    {kKKM, QStringLiteral("PrintKlientINN"), b(CBoxINN)},
                                    {kKKM, QStringLiteral("FlagNotVat"), b(CBoxNotVat)},
                                    {kKKM, QStringLiteral("DeviceID"), ComBoxID.trimmed()},
                                    {kKKM, QStringLiteral("FlagNot2108"), b(CBoxNot2108)}});
}

QString TKkm2019AtolWeb::base() const {
  return QStringLiteral("http://") + globals().HostFR.trimmed() + QLatin1Char(':') + QString::number(AtolWebPort());
}

// The register's identifier goes into the address as a query value, encoded.
QString TKkm2019AtolWeb::id() const { return QString::fromLatin1(QUrl::toPercentEncoding(ComBoxID.trimmed())); }

// An empty identifier drops the whole query. With the second protocol and the identifier "A 1" the
// path ends as /api/v2/requests?deviceID=A%201; the first protocol carries no identifier at all.
QString TKkm2019AtolWeb::PostUrl() const {
  if (!globals().UseAtol_web_2) return base() + QStringLiteral("/requests");
  const QString i = id();
  return base() + QStringLiteral("/api/v2/requests") + (i.isEmpty() ? QString() : QStringLiteral("?deviceID=") + i);
}

// SelGUID is taken at the moment of the call, so the address follows the last posted task;
// GetResult checks beforehand that it is not empty.
QString TKkm2019AtolWeb::StateUrl() const {
  if (!globals().UseAtol_web_2) return base() + QStringLiteral("/requests/") + SelGUID;
  const QString i = id();
  return base() + QStringLiteral("/api/v2/requests/") + SelGUID +
         (i.isEmpty() ? QString() : QStringLiteral("?deviceID=") + i);
}

QString TKkm2019AtolWeb::DevicesUrl() const { return base() + QStringLiteral("/api/v2/devices"); }

TKkmAtol10::Sent TKkm2019AtolWeb::SendTask(const QStringList& lines, const QString& type) {
  // Set before the post, so that the state read further down concerns this task even when the post
  // fails, and not the task before it.
  SelGUID = NewGuidStr();
  Log(QStringLiteral("Запрос отправлен"));
  QStringList wrapped;
  wrapped << QStringLiteral("{") << QStringLiteral("\"uuid\": \"%1\",").arg(SelGUID) << QStringLiteral("\"request\": [");
  wrapped += lines;
  wrapped << QStringLiteral("]") << QStringLiteral("}");
  const QString stamp = sys::clock().now().toString(QStringLiteral("yyyyMMdd-HHmmsszzz"));
  const QString name = stamp + QLatin1Char('-') + type;
  const QString tmp = globals().DirTemp;
  try {
    QString text;
    for (const QString& l : wrapped) text += l + QStringLiteral("\r\n");
    // The CP1251 copy is for the file, while the UTF-8 body below is what gets posted. If either
    // of these two files cannot be written, the outer handler takes over and the task is not
    // posted.
    writeFile(fs::joinPath(tmp, QStringLiteral("ReqFN-") + type + QStringLiteral(".json")), cp::toCp1251(text));
    const QByteArray body = text.toUtf8();
    writeFile(fs::joinPath(tmp, QStringLiteral("ReqStream-") + type + QStringLiteral(".json")), body);
    try {
      writeFile(fs::joinPath(LogDir, name + QStringLiteral("-req.json")), body);
    } catch (const std::exception&) {
      // The exchange log is a help: the task goes out without it.
    }
    const net::Response r = req2_->postBody(PostUrl(), body, "application/json");
    // Saved before the status check, so the body of an error answer is kept on disk too.
    writeFile(fs::joinPath(tmp, QStringLiteral("RespFN.txt")), r.body);
    checkStatus(r);
    Log(QStringLiteral("Ответ %1 %2").arg(r.status).arg(QString::fromLatin1(r.reason)));
  } catch (const std::exception& e) {
    Log(errorText(e));
  }
  // The wait and the reading follow a failed post as well. Confirmation rests on GetResult alone,
  // so a task that reached the server but whose answer was lost can still be confirmed.
  sys::sleeper().sleepMs(type == QLatin1String("validateMarks") ? 30000 : 5000);
  const State s = GetResult(name);
  Sent out;
  out.confirmed = s.allReady;
  out.why = s.why;
  return out;
}

TKkm2019AtolWeb::State TKkm2019AtolWeb::GetResult(const QString& name) {
  State st;
  if (SelGUID.isEmpty()) {
    Log(QStringLiteral("Отсутствует ID последней операции."));
    st.why = QStringLiteral("нет запроса");
    return st;
  }
  try {
    const net::Response r = req1_->get(StateUrl());
    try {
      writeFile(fs::joinPath(LogDir, name + QStringLiteral("-resp.json")), r.body);
    } catch (const std::exception&) {
    }
    checkStatus(r);
    const std::vector<WebResult> results = ReadWebResults(r.body);
    st.read = true;
    // An answer without results proves nothing and stays unconfirmed. Otherwise one bad sub-task
    // is enough: "ready" with code 0 followed by "ready" with code 5 gives false.
    st.allReady = !results.empty();
    for (const WebResult& w : results) {
      const QString line = WebStatusLine(w.status);
      if (!line.isEmpty()) Log(line);
      if (w.errorCode != 0) Log(QStringLiteral("Ошибка [%1] %2").arg(w.errorCode).arg(w.errorDescription));
      if (w.status != QLatin1String("ready") || w.errorCode != 0) {
        st.allReady = false;
        // The first failing sub-task sets the reason; later ones appear in the log but do not
        // replace it.
        if (st.why.isEmpty()) st.why = QStringLiteral("состояние задания ") + w.status;
      }
    }
    if (results.empty()) st.why = QStringLiteral("ответ без результатов");
  } catch (const std::exception& e) {
    Log(errorText(e));
    st.why = errorText(e);
  }
  return st;
}

// PrintCheck calls this straight after sending the receipt, while SelGUID still names it. A task
// sent in between would make the wrong GUID pending.
void TKkm2019AtolWeb::Unconfirmed(bool ret) {
  pendingGuid_ = SelGUID;
  pendingRet_ = ret;
}

bool TKkm2019AtolWeb::ResultButton() {
  // The empty name makes the log file "-resp.json", which each press overwrites.
  const State s = GetResult(QString());
  // The GUIDs must match because any later task replaces SelGUID. After an unconfirmed sale and
  // then an X report, the button reads the report's state, which must not complete the sale.
  if (!pendingGuid_.isEmpty() && pendingGuid_ == SelGUID && s.allReady) {
    // The receipt the register had not confirmed is done now.
    pendingGuid_.clear();
    Confirmed(pendingRet_);
    return true;
  }
  return false;
}

void TKkm2019AtolWeb::LoadDeviceList() {
  // Emptied first, so a failed request leaves an empty list and not the previous one.
  DeviceItems.clear();
  try {
    const net::Response r = req3_->get(DevicesUrl());
    checkStatus(r);
    const QString f = fs::joinPath(globals().DirTemp, QStringLiteral("devID.json"));
    writeFile(f, r.body);
    QFile in(f);
    if (!in.open(QIODevice::ReadOnly)) throw std::runtime_error("devID.json");
    DeviceItems = ReadDeviceIds(in.readAll());
  } catch (const std::exception& e) {
    Log(errorText(e));
  }
}

QString TKkm2019AtolWeb::TelFromSelTel() const {
  // Eleven characters are taken as a number with a leading country or trunk digit, which is
  // dropped: 81234567890 gives 1234567890. Any other length passes unchanged.
  if (SelTel.size() == 11) return SelTel.mid(1, 10);
  return SelTel;
}

// Both tasks carry the full list of codes, and the second is sent whatever the first returned. The
// caller is held for at least 35 seconds by the two waits, 30 and 5.
void TKkm2019AtolWeb::MarksCheck() {
  const QStringList imcs = MarkImcs();
  SendTask(MarksTaskLines(QStringLiteral("validateMarks"), 30000, imcs), QStringLiteral("validateMarks"));
  SendTask(MarksTaskLines(QStringLiteral("addMarksToBuffer"), 0, imcs), QStringLiteral("addMarksToBuffer"));
}

}  // namespace lmw::kkm
