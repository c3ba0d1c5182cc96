#pragma once
// A data folder written by the independent fixture script, and a directory
// loaded from it and installed as the program's.
#include <gtest/gtest.h>

#include <QApplication>
#include <QProcess>
#include <QTimer>
#include <functional>

#include "clients/KlientDir.h"
#include "db/DataMod.h"
#include "model/journals/OperList.h"
#include "platform/sys/Clock.h"
#include "store/CardFiles.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsMoney.h"
#include "store/TypedFile.h"
#include "support/StoreFixture.h"
#include "store/TypedFile.h"
#include "support/TestUtil.h"
#include "support/ScopedKlientDir.h"

namespace lmw {

class KlientDirFile : public ::testing::Test {
 protected:
  test::StoreFolder folder;
  sys::ScopedManualTime time{QDateTime(QDate(2024, 3, 15), QTime(10, 20, 30))};
  TKlientDir dir;

  void SetUp() override {
    QProcess p;
    p.start(QStringLiteral("python3"), {test::fixturePath(QStringLiteral("clients/fixtures/klients.py")), folder.base()});
    ASSERT_TRUE(p.waitForFinished(30000) && p.exitCode() == 0) << p.readAllStandardError().toStdString();
    globals().FlagVideoS = false;  // operator rights not in force
    AssignFileNames();
    dir.Init();
    SetKlientDir(&dir);
  }
  void TearDown() override { test::uninstallKlientDir(); }
  // Another workstation's write: straight into the file, no flags raised.
  void writeElsewhere(int kod, const QString& name) {
    Pk c = ReadCard(fileTable().klient, kod);
    c.setName(name);
    WriteCard(fileTable().klient, c);
  }
};

// A document line and a posted header of 2024 for the debt fixtures.
inline Prihod_2 DebtLine(double kol, double cz, double czg) {
  Prihod_2 l;
  l.setKol(kol);
  l.setCz(cz);
  l.setCzg(czg);
  return l;
}
template <class H>
void DatedDoc(H& h, int n, int d, int m) {
  h.setN(n);
  h.setD(uint8_t(d));
  h.setM(uint8_t(m));
  h.setG(24);
  h.setF1(true);
  h.setF2(true);
  h.setKurs(1);
}

// A money operation of March 2024: n, day, first and second party, sum, invoice.
struct DebtPay {
  int n, d, kodI, kodP;
  double sum;
  int dnom;
};
inline void AppendPays(TypedFile<TAccountRec>& money, std::initializer_list<DebtPay> pays) {
  for (const DebtPay& p : pays) {
    TAccountRec m;
    m.setN(p.n);
    m.setD(uint8_t(p.d));
    m.setM(3);
    m.setG(24);
    m.setKodI(p.kodI);
    m.setKodP(p.kodP);
    m.setSum(p.sum);
    m.setDNom(p.dnom);
    money.append(m);
  }
}

// Runs f on the next modal dialog once it is up.
inline void onModal(std::function<void(QWidget*)> f) {
  QTimer::singleShot(0, [f] {
    QWidget* w = QApplication::activeModalWidget();
    ASSERT_NE(w, nullptr);
    f(w);
  });
}

// Logs in operator 5 whose extra rights are the given positions.
inline void LoginWithDopRights(std::initializer_list<int> rights) {
  QString dop(255, QLatin1Char('0'));
  for (int r : rights) dop[r - 1] = QLatin1Char('1');
  TProt p;
  p.setKod(5);
  p.setName(QStringLiteral("Оператор"));
  p.setDopUR(dop);
  operList().Add(TOperElem::CreateNew(p));
  globals().CurOperCode = 5;
}

// The cards of a fixture folder as KLIENT rows of their kinds: groups and
// clients of "klient.dat", accounts and organisations of "bz_pk.dat".
inline void LoadCardsIntoDb(TDataMod& dm, const QString& base) {
  TypedFile<Pk> kl(base + "/COMMON/klient.dat");
  kl.open();
  for (qint64 i = 101; i < kl.count(); ++i) {
    const Pk c = kl.read(i);
    if (c.kod() < 0 || (i > 999 && i < 1001)) continue;
    if (i < 1000 && c.name().isEmpty()) continue;
    ASSERT_TRUE(dm.InsertKlient(i < 1000 ? 3 : 2, c, true)) << dm.lastError().toStdString();
  }
  TypedFile<Pk> sh(base + "/dat/bz_pk.dat");
  sh.open();
  for (qint64 i = 0; i < sh.count(); ++i)
    ASSERT_TRUE(dm.InsertKlient(i <= 100 ? 1 : 4, sh.read(i), true)) << dm.lastError().toStdString();
}

}  // namespace lmw
