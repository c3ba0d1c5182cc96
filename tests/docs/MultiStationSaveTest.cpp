// Four workstations saving new documents at once through one Firebird
// server of the test's own: sales invoices, transfers, receipts and
// revaluation acts, each taking the next number it sees, so numbers clash
// all the time. Every save must end stored (and, when it went under another
// number, say so) or told to the operator; the database holds exactly what
// the workstations were told was stored. The workers are this test program
// again, run with the disabled case DISABLED_SaveWorker.SavesDocuments.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <iostream>
#include <map>
#include <set>
#include <string>

#include "NaklTestData.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "common/StGCollect.h"
#include "db/DataMod.h"
#include "docs/DocDialogs.h"
#include "docs/invoices/Nakl.h"
#include "docs/transfers/VNkl.h"
#include "docs/receipts/Prh.h"
#include "docs/repr/RePr.h"
#include "model/docs/NkElem.h"
#include "platform/fb/Connection.h"
#include "platform/fb/Query.h"
#include "platform/fb/Transaction.h"
#include "platform/sys/Clock.h"
#include "store/records/RecordsGoods.h"
#include "support/FbServer.h"
#include "support/FbTempDb.h"
#include "support/SchemaTemplate.h"
#include "support/SqlWorkers.h"

namespace lmw::test {

namespace {

constexpr int kWorkers = 4;
constexpr int kPerKind = 60;  // each worker: 60 of each kind, 240 of a kind in all
const char* const kKinds[] = {"nkl", "vnk", "prh", "repr"};

// A workstation of operator 3 on the server, without video control.
void workOn(const fb::ConnectParams& p) {
  useServer(p);
  Globals& g = globals();
  g.FlagVideoS = false;
  g.CurOperCode = 3;
}

Prihod_2 markedLine(const QString& mark) {
  Prihod_2 t;
  t.setNn(1001);
  t.setName(mark);
  t.setKol(1);
  t.setCz(5);
  t.setCen(10);
  t.setCzg(6);
  t.setSum(12);
  return t;
}

struct Outcome {
  bool stored = false;
  int32_t asked = 0;
  int32_t n = 0;
  QStringList messages;
};

// One new document of a kind with one line named `mark`, numbered as a new
// document is (the highest stored + 1) and saved with the operator's
// choice of the next number when the number is taken.
Outcome saveOne(const QString& kind, const QString& mark, RecordingPresenter& rec) {
  rec.journal.clear();
  Outcome o;
  auto line = [&](auto& doc) { doc.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(markedLine(mark)))); };
  if (kind == QLatin1String("nkl")) {
    TNakl d(QStringLiteral("FormNakl"));
    d.chooseSaveMode = [](bool) { return 21; };
    d.zn = newInvoiceHeader(d.MaxNom());
    line(d);
    o.asked = d.zn.n();
    d.Save();
    o.stored = d.zn.f2();
    o.n = d.zn.n();
  } else if (kind == QLatin1String("vnk")) {
    TVNkl d(QStringLiteral("FormVNkl"));
    d.saveDialog = [](bool) { return SaveDlgResult(TSaveChoice::NextNumber); };
    Vdok_1 z;
    z.setN(d.MaxNom());
    z.setD(15);
    z.setM(3);
    z.setG(24);
    z.setHi(0);
    z.setHp(1);
    d.zv = z;
    line(d);
    o.asked = d.zv.n();
    d.Save();
    o.stored = d.zv.f2();
    o.n = d.zv.n();
  } else {
    const bool act = kind == QLatin1String("repr");
    Prihod_1 z;
    z.setD(15);
    z.setM(3);
    z.setG(24);
    z.setK_p(1002);
    z.setH(0);
    if (act) {
      TRePr d(QStringLiteral("FormRePr"));
      d.saveDialog = [](bool) { return SaveDlgResult(TSaveChoice::NextNumber); };
      z.setN(d.MaxNom());
      d.za = z;
      line(d);
      o.asked = d.za.n();
      d.Save();
      o.stored = d.za.f2();
      o.n = d.za.n();
    } else {
      TPrh d(QStringLiteral("FormPrh"));
      d.chooseSave = [](bool) { return 21; };
      z.setN(d.MaxNom());
      d.zp = z;
      line(d);
      o.asked = d.zp.n();
      d.Save();
      o.stored = d.zp.f2();
      o.n = d.zp.n();
    }
  }
  for (const MsgRequest& r : rec.journal) o.messages << r.text;
  return o;
}

// The stored documents of a kind: number -> the name of its line.
std::map<int32_t, QString> storedOf(const fb::ConnectParams& p, const QString& kind) {
  static const std::map<QString, QString> sql = {
      {"nkl", "SELECT z.NZ_N AS N, t.NAME FROM NZ z JOIN NT t ON t.ID = z.NZ_ID"},
      {"vnk", "SELECT z.VZ_N AS N, t.NAME FROM VZ z JOIN VT t ON t.ID = z.VZ_ID"},
      {"prh", "SELECT z.PZ_N AS N, t.NAME FROM PZ z JOIN PT t ON t.ID = z.PZ_ID"},
      {"repr", "SELECT z.PZ_N AS N, t.NAME FROM AZ z JOIN ATL t ON t.ID = z.PZ_ID"}};
  std::map<int32_t, QString> got;
  fb::Connection c;
  c.open(p);
  fb::Transaction t(c, fb::TransOptions::read());
  fb::Query q(c, &t);
  q.setSql(sql.at(kind));
  for (q.open(); !q.eof(); q.next()) got[q.asInt("N")] = q.asText("NAME").trimmed();
  q.close(true);
  return got;
}

bool multiStationSaveSaid(const QStringList& messages, const QString& text) {
  for (const QString& m : messages)
    if (m.contains(text)) return true;
  return false;
}

}  // namespace

TEST(MultiStationSave, FourWorkstationsSavingAtOnceLoseNoDocument) {
  ASSERT_TRUE(QFile::exists("/usr/sbin/firebird")) << "the Firebird server is not installed";
  ScopedGlobals keep;
  LoopbackServer srv;
  ASSERT_TRUE(srv.start()) << srv.error.toStdString();
  const QString file = srv.root.filePath("main.fdb");
  ASSERT_NO_FATAL_FAILURE(newServerDatabase(file));
  const fb::ConnectParams p = srv.params(file);
  workOn(p);
  {
    TDataMod dm;
    dm.TestFormatSQL();  // what the start-up does
  }

  QProcess workers[kWorkers];
  for (int w = 0; w < kWorkers; ++w) {
    QProcessEnvironment env = workerEnvironment(p, w);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // The engine's clashes are logged by the thousand: not read here.
    env.insert("QT_LOGGING_RULES", "lmw.db=false");
    workers[w].setProcessEnvironment(env);
    // Only the report is read; the error output goes where the test's goes.
    workers[w].setProcessChannelMode(QProcess::ForwardedErrorChannel);
    workers[w].start(QCoreApplication::applicationFilePath(),
                     {"--gtest_also_run_disabled_tests", "--gtest_filter=DISABLED_SaveWorker.SavesDocuments"});
  }
  // All start at one word, once each has connected.
  ASSERT_NO_FATAL_FAILURE(startTogether(workers));

  // What the workstations were told: kind -> number -> mark.
  std::map<QString, std::map<int32_t, QString>> told;
  int lost = 0, refused = 0, silentRenumber = 0, doubleNumber = 0, renumbered = 0;
  const QRegularExpression row("^SAVE (\\w+) (\\S+) (\\w+) (-?\\d+) (-?\\d+)$");
  for (QProcess& w : workers) {
    ASSERT_TRUE(w.waitForFinished(300000));
    const QString out = QString::fromUtf8(w.readAll());
    EXPECT_EQ(w.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
    for (const QString& l : out.split('\n')) {
      if (l.startsWith(QLatin1String("  said: "))) std::printf("%s\n", qPrintable(l));
      const auto m = row.match(l.trimmed());
      if (!m.hasMatch()) continue;
      const QString kind = m.captured(1), mark = m.captured(2), status = m.captured(3);
      const int32_t asked = m.captured(4).toInt(), n = m.captured(5).toInt();
      if (status == "lost") ++lost;
      if (status == "refused") ++refused;
      if (status == "silent") ++silentRenumber;
      if (status == "stored" || status == "silent") {
        if (n != asked) ++renumbered;
        if (!told[kind].emplace(n, mark).second) ++doubleNumber;
      }
    }
  }
  std::printf("renumbered and said so: %d\n", renumbered);
  EXPECT_EQ(lost, 0) << "saves that stored nothing and said nothing";
  EXPECT_EQ(silentRenumber, 0) << "saves stored under another number without a word";
  EXPECT_EQ(doubleNumber, 0) << "two saves told the same number";
  // A clash of numbers is no reason to refuse: the retries under the next
  // number get every document in.
  EXPECT_EQ(refused, 0);
  EXPECT_GT(renumbered, 0) << "the workstations never met: the test shows nothing";
  for (const char* k : kKinds) {
    const QString kind = QLatin1String(k);
    EXPECT_EQ(told[kind].size(), static_cast<size_t>(kWorkers * kPerKind)) << k;
    // The database holds what the workstations were told, no more, no less.
    const std::map<int32_t, QString> stored = storedOf(p, kind);
    QStringList differ;
    for (const auto& [n, mark] : stored)
      if (!told[kind].count(n) || told[kind].at(n) != mark) differ << QStringLiteral("%1 stored as %2").arg(n).arg(mark);
    for (const auto& [n, mark] : told[kind])
      if (!stored.count(n)) differ << QStringLiteral("%1 told, not stored (%2)").arg(n).arg(mark);
    EXPECT_TRUE(differ.isEmpty()) << k << ": " << differ.size() << " " << differ.mid(0, 5).join("; ").toStdString();
  }

  // A refusal is told: with a wrong password nothing is stored, and every
  // kind says so.
  workOn(p);
  globals().SQLPassWord = QStringLiteral("wrong");
  DataMod().DisConnectDB();
  ScopedRecordingPresenter boxes;
  for (const char* k : kKinds) {
    const Outcome o = saveOne(QLatin1String(k), QStringLiteral("refused-%1").arg(k), boxes.rec);
    EXPECT_FALSE(o.stored) << k;
    EXPECT_FALSE(o.messages.isEmpty()) << k << ": refused without a word";
  }
  DataMod().DisConnectDB();
}

// Two workstations on one server: the editor of one holds an invoice while
// the other stores a picking stage, a print mark and a car on it. Posting
// from the editor keeps all three.
TEST(MultiStationSave, PostingKeepsWhatAnotherWorkstationStoredMeanwhile) {
  ASSERT_TRUE(QFile::exists("/usr/sbin/firebird")) << "the Firebird server is not installed";
  ScopedGlobals keep;
  sys::ScopedManualTime time{QDateTime(QDate(2024, 3, 15), QTime(10, 0))};
  ScopedRecordingPresenter boxes;
  LoopbackServer srv;
  ASSERT_TRUE(srv.start()) << srv.error.toStdString();
  const QString file = srv.root.filePath("main.fdb");
  ASSERT_NO_FATAL_FAILURE(newServerDatabase(file));
  const fb::ConnectParams p = srv.params(file);
  workOn(p);
  TDataMod().TestFormatSQL();  // what the start-up does
  globals().ControlKol = true;
  globals().AutoBl = globals().AutoBQ = globals().AutoBlAsFlag = false;
  DataMod().DisConnectDB();

  TDataMod other;  // the second workstation's attachment
  Baz b;
  b.setModel(501);
  b.setName(QStringLiteral("Товар 501"));
  b.setP_c(10);
  b.setZ_c(6);
  b.setPs(1002);
  const int id = other.InsertBaza(b, true);
  ASSERT_GT(id, 0) << other.lastError().toStdString();
  Kcc k;
  k.setKol(10);
  other.UpdateOrInsertKcc(id, 0, k, true);

  TNakl nk(QStringLiteral("FormNakl"));
  nk.zn = newInvoiceHeader(1);
  nk.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create01(b, 3, b.p_c(), 0, 0, 0, QString())));
  nk.Save();
  ASSERT_TRUE(nk.zn.f2());

  other.UpdateNklLong(QStringLiteral("StatusR"), 1, 3);
  other.UpdateNklLong(QStringLiteral("fprint"), 1, 1);
  other.UpdateNklLong(QStringLiteral("car_code"), 1, 77);
  other.UpdateNklLong(QStringLiteral("ICar1"), 1, 78);
  ASSERT_TRUE(other.lastError().isEmpty()) << other.lastError().toStdString();

  nk.WorkClick();
  EXPECT_TRUE(nk.zn.f1());
  EXPECT_TRUE(multiStationSaveSaid([&] {
    QStringList l;
    for (const MsgRequest& r : boxes.rec.journal) l << r.text;
    return l;
  }(), QString::fromUtf16(FindMessage(21)->text)));
  other.DisConnectDB();
  DataMod().DisConnectDB();
  fb::Connection c;
  c.open(p);
  fb::Transaction t(c, fb::TransOptions::read());
  fb::Query q(c, &t);
  q.setSql("SELECT NZ_F1 || '|' || NZ_LASTWORK || '|' || NZ_STATUSR || '|' || NZ_FPRINT || '|' || NZ_CAR_CODE || '|' || "
           "NZ_ICAR1 AS V FROM NZ WHERE NZ_N = 1");
  q.open();
  ASSERT_FALSE(q.eof());
  EXPECT_EQ(q.asText("V").toStdString(), "1|1|3|1|77|78") << "posted, and the other workstation's fields kept";
  q.close(true);
  q.setSql("SELECT CAST(SUM(KCC_KOL) AS INTEGER) AS V FROM KCC WHERE KCC_H = 0");
  q.open();
  EXPECT_EQ(q.asInt("V"), 7);
  q.close(true);
}

// A workstation whose login the server refuses: each document's save is
// refused after one login attempt (the server slows repeated failed logins
// down, so every further one cost the operator seconds), and the kind's
// message gives the reason in Russian.
TEST(MultiStationSave, ARefusedLoginIsOneAttemptPerSaveToldInRussian) {
  ASSERT_TRUE(QFile::exists("/usr/sbin/firebird")) << "the Firebird server is not installed";
  ScopedGlobals keep;
  LoopbackServer srv;
  ASSERT_TRUE(srv.start()) << srv.error.toStdString();
  const QString file = srv.root.filePath("main.fdb");
  ASSERT_NO_FATAL_FAILURE(newServerDatabase(file));
  workOn(srv.params(file));
  globals().DirCommon = srv.root.path();
  globals().SQLPassWord = QStringLiteral("wrong");
  ScopedRecordingPresenter boxes;
  // Each kind's "… не записана." message.
  const std::map<QString, int> notStored = {{"nkl", 24}, {"vnk", 34}, {"prh", 14}, {"repr", 44}};
  for (const char* k : kKinds) {
    SCOPED_TRACE(k);
    DataMod().DisConnectDB();  // a new attempt
    const int refusedBefore = DataMod().refusedLogins();
    const Outcome o = saveOne(QLatin1String(k), QStringLiteral("refused-%1").arg(k), boxes.rec);
    EXPECT_FALSE(o.stored);
    EXPECT_EQ(DataMod().refusedLogins() - refusedBefore, 1) << "the server was asked again after it refused";
    const QString told = o.messages.join(QStringLiteral(" / "));
    EXPECT_TRUE(told.contains(QString::fromUtf16(FindMessage(notStored.at(QLatin1String(k)))->text)))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("Неверное имя пользователя или пароль базы данных.")))
        << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("Your user name"))) << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("wrong"))) << "the password is never shown";
  }
  DataMod().DisConnectDB();
}

// One workstation's share: its documents of each kind, interleaved.
TEST(DISABLED_SaveWorker, SavesDocuments) {
  ASSERT_FALSE(qEnvironmentVariableIsEmpty("LMW_WORKER_DB"));
  ScopedGlobals keep;
  const fb::ConnectParams p = workerServer();
  workOn(p);
  const int self = qEnvironmentVariableIntValue("LMW_WORKER_INDEX");
  ScopedRecordingPresenter boxes;
  DataMod().ConnectDB();
  std::printf("ready\n");
  std::fflush(stdout);
  std::string word;
  std::getline(std::cin, word);
  const QString renumberText = QStringLiteral("Документ записан под номером ");
  for (int i = 0; i < kPerKind; ++i) {
    for (const char* k : kKinds) {
      const QString kind = QLatin1String(k);
      const QString mark = QStringLiteral("w%1-%2-%3").arg(self).arg(kind).arg(i);
      const Outcome o = saveOne(kind, mark, boxes.rec);
      QString status;
      if (o.stored)
        status = o.n == o.asked || multiStationSaveSaid(o.messages, renumberText + QString::number(o.n)) ? "stored" : "silent";
      else
        status = o.messages.isEmpty() ? "lost" : "refused";
      std::printf("SAVE %s %s %s %d %d\n", k, qPrintable(mark), qPrintable(status), o.asked, o.n);
      if (status != "stored") std::printf("  said: %s\n", qPrintable(o.messages.join(" | ")));
    }
  }
  std::fflush(stdout);
  DataMod().DisConnectDB();
}

}  // namespace lmw::test
