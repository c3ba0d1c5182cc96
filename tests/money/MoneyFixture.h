#pragma once
// A data folder with the counterparty directory of the clients' fixture
// script (accounts 0 "Касса" and 1 "Банк", groups 101 and 105, clients 1001
// ИВАНОВ, 1002 ИВАНОВА, 1003), a fixed clock, recorded boxes, an operator
// with every right, and the journals' hooks reset.
#include <gtest/gtest.h>

#include <QProcess>

#include "base/messages/MessageBox.h"
#include "clients/KlientDir.h"
#include "docs/money/MoneyJournal.h"
#include "model/clients/KlientLookup.h"
#include "model/journals/OperList.h"
#include "platform/sys/Clock.h"
#include "store/FileTable.h"
#include "store/records/RecordsDocs.h"
#include "store/TypedFile.h"
#include "support/StoreFixture.h"
#include "support/TestUtil.h"
#include "support/ScopedKlientDir.h"

namespace lmw::test {

// The statement of fixtures/statement-1.03.txt (written from the format's
// published description) as a bank's program writes it: CR LF, encoded by
// Python's codecs in Windows-1251, or in 866 with the header saying DOS.
inline QByteArray publishedStatement(bool dos) {
  QProcess p;
  p.start(QStringLiteral("python3"),
          {QStringLiteral("-c"),
           QStringLiteral("import sys\n"
                          "t = open(sys.argv[1], encoding='utf-8').read().replace('\\n', '\\r\\n')\n"
                          "if sys.argv[2] == 'dos': t = t.replace('Кодировка=Windows', 'Кодировка=DOS')\n"
                          "sys.stdout.buffer.write(t.encode('cp866' if sys.argv[2] == 'dos' else 'cp1251'))\n"),
           fixturePath(QStringLiteral("money/fixtures/statement-1.03.txt")),
           dos ? QStringLiteral("dos") : QStringLiteral("win")});
  EXPECT_TRUE(p.waitForFinished(30000) && p.exitCode() == 0) << p.readAllStandardError().toStdString();
  return p.readAllStandardOutput();
}

inline TOperElem moneyOper(int kod, const QString& dopUR, uint32_t right = 0) {
  TProt p;
  p.setKod(kod);
  p.setName(QStringLiteral("Оператор %1").arg(kod));
  p.setDopUR(dopUR);
  p.setUserRight(right);
  return TOperElem::CreateNew(p);
}

// Extra rights text with the given positions set ("1") and all others "0";
// positions 201..205 (the account groups) always set; position 1 is the first character.
inline QString dopRights(std::initializer_list<int> on) {
  QString s(256, QLatin1Char('0'));
  for (int i = 201; i <= 205; ++i) s[i - 1] = QLatin1Char('1');
  for (int i : on) s[i - 1] = QLatin1Char('1');
  return s;
}

// Invoices to clients: number, day of March 2025, client, line sums.
struct Inv {
  int32_t n;
  int day;
  int32_t kod;
  std::vector<double> lines;
};

inline void writeInvoices(const std::vector<Inv>& invs) {
  TypedFile<Naklad_1> hz(fileTable().nz_a);
  hz.rewrite();
  TypedFile<Prihod_2> lt(fileTable().nt_a);
  lt.rewrite();
  hz.append(Naklad_1());
  lt.append(Prihod_2());
  int32_t at = 0;
  for (const Inv& v : invs) {
    Naklad_1 h;
    h.setN(v.n), h.setD(uint8_t(v.day)), h.setM(3), h.setG(25), h.setF1(true), h.setF2(true), h.setKod(v.kod);
    h.setPrim(QStringLiteral("п%1").arg(v.n));
    h.setBp(at), h.setEp(at + int32_t(v.lines.size()));
    hz.append(h);
    for (double s : v.lines) {
      Prihod_2 l;
      l.setKol(1), l.setCzg(s);
      lt.append(l);
      ++at;
    }
  }
}

class MoneyFile : public ::testing::Test {
 protected:
  StoreFolder folder;
  sys::ScopedManualTime time{QDateTime(QDate(2025, 3, 15), QTime(10, 20, 30))};
  ScopedRecordingPresenter boxes;
  TKlientDir dir;

  void SetUp() override {
    QProcess p;
    p.start(QStringLiteral("python3"), {fixturePath(QStringLiteral("clients/fixtures/klients.py")), folder.base()});
    ASSERT_TRUE(p.waitForFinished(30000) && p.exitCode() == 0) << p.readAllStandardError().toStdString();
    AssignFileNames();
    globals().FlagVideoS = false;
    globals().DefShMoney = 0;
    dir.Init();
    SetKlientDir(&dir);
    money::moneyHooks() = money::MoneyHooks();
    money::moneyState().reset();
    setOperator(dopRights({6, 59, 72, 74, 76}));
  }
  void TearDown() override {
    test::uninstallKlientDir();
    operList().Clear();
    money::moneyHooks() = money::MoneyHooks();
  }
  void setOperator(const QString& dopUR, uint32_t right = 0) {
    operList().Clear();
    operList().Add(moneyOper(3, dopUR, right));
    globals().CurOperCode = 3;
    globals().CurOperDopUR = dopUR;
  }
  // An operation dated day.month.2025.
  static TAccountRec op(int day, int month, int32_t kodI, int32_t kodP, double sum, const QString& com = QString()) {
    TAccountRec r;
    r.clearSplit();
    r.setD(uint8_t(day));
    r.setM(uint8_t(month));
    r.setG(25);
    r.setKodI(kodI);
    r.setKodP(kodP);
    r.setNameI(NameKl(kodI, false).left(30));
    r.setNameP(NameKl(kodP, false).left(30));
    r.setSum(sum);
    r.setComent(com);
    r.setDocKod(255);
    r.setCodeB(1);
    return r;
  }
  // A stored advance of 250 paid by 1001 with cash order 12.
  static void storeAdvance() {
    money::TMoneyJournal k;
    TAccountRec r = op(15, 3, 1001, 0, 250);
    r.setDocNom(12);
    k.Accept(r, -1);
  }
  // The printed journal of March 2025 over every account.
  static void reportMarch() {
    money::moneyState().RepDatB = fromQDate(QDate(2025, 3, 1));
    money::moneyState().RepDatE = fromQDate(QDate(2025, 4, 1));
    money::moneyState().RepSh = -1;
  }
};

}  // namespace lmw::test
