// A workstation whose SQL login the server refuses: each document's save is
// refused with the reason in Russian, and one refused login ends the
// attempt instead of a login again for every step of the save (the server
// slows repeated failed logins down).
#include <gtest/gtest.h>

#include <QFile>
#include <memory>

#include "base/Globals.h"
#include "base/MessageBox.h"
#include "base/MessageCatalog.h"
#include "common/StGCollect.h"
#include "db/DataMod.h"
#include "docs/DocDialogs.h"
#include "docs/invoices/Nakl.h"
#include "docs/receipts/Prh.h"
#include "docs/repr/RePr.h"
#include "docs/transfers/VNkl.h"
#include "model/docs/NkElem.h"
#include "platform/sys/Clock.h"
#include "support/FbServer.h"
#include "NaklTestData.h"
#include "support/SqlWorkers.h"

namespace lmw::test {

namespace {

Prihod_2 refusedLine() {
  Prihod_2 t;
  t.setNn(1001);
  t.setName(QStringLiteral("Товар"));
  t.setKol(1);
  t.setCz(5);
  t.setCen(10);
  t.setCzg(6);
  t.setSum(12);
  return t;
}

template <class D>
void addLine(D& d) {
  d.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(refusedLine())));
}

// Saves a new document of the kind; whether it was stored.
bool saveNew(const QString& kind) {
  Prihod_1 z;
  z.setN(1);
  z.setD(15);
  z.setM(3);
  z.setG(24);
  z.setK_p(1002);
  z.setH(0);
  if (kind == QLatin1String("nkl")) {
    TNakl d(QStringLiteral("FormNakl"));
    d.chooseSaveMode = [](bool) { return 21; };
    d.zn = newInvoiceHeader(1);
    addLine(d);
    d.Save();
    return d.zn.f2();
  }
  if (kind == QLatin1String("vnk")) {
    TVNkl d(QStringLiteral("FormVNkl"));
    d.saveDialog = [](bool) { return SaveDlgResult(TSaveChoice::NextNumber); };
    Vdok_1 v;
    v.setN(1);
    v.setD(15);
    v.setM(3);
    v.setG(24);
    v.setHi(0);
    v.setHp(1);
    d.zv = v;
    addLine(d);
    d.Save();
    return d.zv.f2();
  }
  if (kind == QLatin1String("repr")) {
    TRePr d(QStringLiteral("FormRePr"));
    d.saveDialog = [](bool) { return SaveDlgResult(TSaveChoice::NextNumber); };
    d.za = z;
    addLine(d);
    d.Save();
    return d.za.f2();
  }
  TPrh d(QStringLiteral("FormPrh"));
  d.chooseSave = [](bool) { return 21; };
  d.zp = z;
  addLine(d);
  d.Save();
  return d.zp.f2();
}

}  // namespace

TEST(RefusedLoginSql, EachSaveIsOneRefusedLoginToldInRussian) {
  ASSERT_TRUE(QFile::exists("/usr/sbin/firebird")) << "the Firebird server is not installed";
  ScopedGlobals keep;
  sys::ScopedManualTime time{QDateTime(QDate(2024, 3, 15), QTime(10, 0))};
  LoopbackServer srv;
  ASSERT_TRUE(srv.start()) << srv.error.toStdString();
  const QString file = srv.root.filePath("main.fdb");
  ASSERT_NO_FATAL_FAILURE(newServerDatabase(file));
  fb::ConnectParams p = srv.params(file);
  useServer(p);
  Globals& g = globals();
  g.FlagVideoS = false;
  g.CurOperCode = 3;
  g.DirCommon = srv.root.path();
  DataMod().TestFormatSQL();
  DataMod().DisConnectDB();
  g.SQLPassWord = QStringLiteral("wrong");

  const struct {
    const char* kind;
    int code;  // the kind's "… не записана." message
  } kinds[] = {{"nkl", 24}, {"vnk", 34}, {"prh", 14}, {"repr", 44}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.kind);
    ScopedRecordingPresenter boxes;
    const int refusedBefore = DataMod().refusedLogins();
    EXPECT_FALSE(saveNew(QLatin1String(k.kind)));
    EXPECT_EQ(DataMod().refusedLogins() - refusedBefore, 1) << "the server was asked again after it refused";
    QStringList said;
    for (const MsgRequest& r : boxes.rec.journal) said << r.text;
    const QString told = said.join(QStringLiteral(" / "));
    EXPECT_TRUE(told.contains(QString::fromUtf16(FindMessage(k.code)->text))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("Неверное имя пользователя или пароль базы данных.")))
        << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("Your user name"))) << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("wrong"))) << "the password is never shown";
    // The next document is a new attempt: after a while the server is asked again.
    time.clock.advanceMs(60 * 1000);
  }
}

}  // namespace lmw::test
