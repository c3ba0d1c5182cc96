// The sales and purchase statistics over tests/reports/fixture/stat.json in
// file mode and in SQL storage: hour slots, sum intervals, working days,
// operator, forwarder and storekeeper counts (codes beyond the lists
// included), the golden texts and the windows from their menu rows.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>

#include "clients/KlientDir.h"
#include "db/DataMod.h"
#include "reports/ReportsFixture.h"
#include "reports/sales/SalesShots.h"
#include "reports/framework/RepConditions.h"
#include "reports/sales/statistics/StatSale.h"
#include "reports/sales/hits/ui/FormHitSale.h"
#include "reports/sales/statistics/ui/FormRepStatSale.h"
#include "reports/stock/StockTestSupport.h"
#include "reports/stock/TurnoverTestUtil.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenuTable.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"
#include "support/ScopedKlientDir.h"

namespace lmw {
namespace statsale_test {

using namespace reports;

QString desc() { return test::reportFixture(QStringLiteral("stat.json")); }

struct Directory {
  TKlientDir dir;
  Directory() {
    dir.Init();
    SetKlientDir(&dir);
  }
  ~Directory() { test::uninstallKlientDir(); }
};

// The fixture's forwarders and storekeepers, the program's own put back after.
struct Lists {
  TGrupNameList cars = namedLists().CarNames, nabs = namedLists().NabNames;
  Lists() {
    const QString dat = globals().DirBase + QStringLiteral("/dat/");
    LoadGrupNameFile(dat + QStringLiteral("carname.dat"), namedLists().CarNames);
    LoadGrupNameFile(dat + QStringLiteral("nabname.dat"), namedLists().NabNames);
  }
  ~Lists() {
    namedLists().CarNames = cars;
    namedLists().NabNames = nabs;
  }
};

void prepareStore() {
  globals().KSMax = 5;
  globals().OperGrupRights.fill(0);
  globals().OperGrupRights[0] = 1;
  AssignFileNames();
}

void period() {
  TParamRec& p = ParamRec();
  p.db = 1, p.mb = 3, p.gb = 24;
  p.de = 8, p.me = 3, p.ge = 24;
  SetRepAccount(p, 1, {});
}

struct FileStore {
  test::ReportEnv env;
  // The operators' table prints every operator named: none but the store's,
  // whatever an earlier test added, and theirs put back at the end.
  TOperList keptOpers = operList();
  std::unique_ptr<Directory> d;
  std::unique_ptr<Lists> l;
  ~FileStore() { operList() = keptOpers; }
  FileStore() {
    operList().Clear();
    globals().RepSQLMode = false;
    prepareStore();
    test::runFixture({test::reportFixture("store.py"), globals().DirBase, desc()});
    d = std::make_unique<Directory>();
    l = std::make_unique<Lists>();
    period();
  }
};

void everything(TStatSale& s) { s.C.CBoxTime = s.C.CBoxOper = s.C.CBoxCar = s.C.CBoxNab = true; }

// What both storage modes count alike.
void checkCounts(const TStatSale& s) {
  EXPECT_EQ(s.WDCount, 5);
  EXPECT_EQ(s.AKol[24], 5);
  EXPECT_DOUBLE_EQ(s.ASum[24], 3650);
  EXPECT_EQ(s.AKol[5], 1);  // 05:40: its slot has no row, the totals count it
  EXPECT_EQ(s.AKol[10], 2);
  EXPECT_EQ(s.AKol[12], 1);
  EXPECT_EQ(s.AKol[13], 1);
  // 200, 500, 1000 and 2000 fall into the higher interval; -50 into none.
  EXPECT_EQ(s.AKol0[24], 0);
  EXPECT_EQ(s.AKol200[24], 1);
  EXPECT_EQ(s.AKol500[24], 1);
  EXPECT_EQ(s.AKol1000[24], 1);
  EXPECT_EQ(s.AKol2000[24], 1);
  EXPECT_EQ(s.AKol2000[12], 1);
  EXPECT_EQ(s.DocCount[3], 4);
  EXPECT_EQ(s.DocCount[0], 1);  // ppc_time 1 counts again under operator 0
  EXPECT_EQ(s.DocCount[250], 1);
  EXPECT_EQ(s.DocStCount[250], 2);
  EXPECT_EQ(s.CarDocCount1[5], 1);
  EXPECT_EQ(s.CarDocCount2[0], 0);
  EXPECT_EQ(s.CarDocCount2[210], 1);
  EXPECT_EQ(s.NabDocCount[5], 1);
  EXPECT_DOUBLE_EQ(s.NabGravity[5], 7);
}

void golden(const QString& printFN, const char* name) {
  const QByteArray text = test::readFile(globals().DirTemp + QLatin1Char('/') + printFN);
  const QString path = test::fixturePath(QStringLiteral("reports/sales/golden/") + QString::fromLatin1(name));
  if (qEnvironmentVariableIsSet("LMW_UPDATE_GOLDEN")) test::writeFile(path, text);
  EXPECT_EQ(text.toStdString(), test::readFile(path).toStdString()) << name;
}

TEST(StatSale, CountsTextAndGridInFileMode) {
  FileStore st;
  globals().ConfigCode = QStringLiteral("Tarin");
  TStatSale s;
  everything(s);
  s.Work();
  globals().ConfigCode.clear();
  checkCounts(s);
  EXPECT_DOUBLE_EQ(s.DocSum[3], 2650);
  golden(s.PrintFN, "stat_sl-all.txt");
  // By hand over the invoices of account 1 from 01.03 to 07.03 (five
  // working days): 500 at 10:15 and 1000 at 10:30, 2000 at 12:00, a return
  // of 50 at 13:00; per hour the mean count, the mean takings a day, the
  // mean invoice and the mean count in each band, 12 wide, "- " for none.
  {
    const auto rj = [](const char* t) { return QString::fromLatin1(t).rightJustified(12); };
    const QString none = rj("- ");
    const QStringList printed = cp::fromCp1251(test::readFile(globals().DirTemp + QLatin1Char('/') + s.PrintFN))
                                    .split(QStringLiteral("\r\n"));
    for (const QString& want :
         {QStringLiteral("10.00 - 11.00") + rj("0.4") + rj("300.00") + rj("750.00") + none + none + rj("0.2") + rj("0.2") + none,
          QStringLiteral("12.00 - 13.00") + rj("0.2") + rj("400.00") + rj("2000.00") + none + none + none + none + rj("0.2"),
          QStringLiteral("13.00 - 14.00") + rj("0.2") + rj("-10.00") + rj("-50.00") + none + none + none + none + none,
          QStringLiteral(" 9.00 - 10.00") + none + rj("0.00") + none + none + none + none + none + none})
      EXPECT_TRUE(printed.contains(want)) << want.toStdString();
    // The totals with the 200 of 05:40 on the 1st: 5 invoices of 3650 over
    // the five days, one a day; 200, 500, 1000 and 2000 each in the next
    // band up, the return in none.
    EXPECT_TRUE(printed.contains(QStringLiteral("     Итого").leftJustified(13) + rj("1.0") + rj("730.00") + rj("730.00") + none +
                                 rj("0.2") + rj("0.2") + rj("0.2") + rj("0.2")));
    // After the name in 38, 12 wide: the operators 0 (the invoice of the
    // 4th again), 3 (the 1st, 4th, 6th and 7th, a line each) and 250 (the
    // 5th, two lines): invoices, lines and both a day.
    const auto block = [&](const char* head) {
      const qsizetype at = printed.indexOf(QRegularExpression(QStringLiteral("^     ") + QString::fromUtf8(head) + QStringLiteral(" .*")));
      EXPECT_GT(at, 0) << head;
      QStringList rows;
      for (qsizetype i = at + 4; at > 0 && i < printed.size() && !printed[i].startsWith(QLatin1Char('+')); ++i) rows << printed[i];
      return rows;
    };
    const QStringList ops = block("Оператор");
    ASSERT_EQ(ops.size(), 3);
    const QString unknown = QStringLiteral("?").leftJustified(38);
    EXPECT_EQ(ops[0].left(86), unknown + rj("1") + rj("1") + rj("0.2") + rj("0.2"));
    EXPECT_EQ(ops[1].left(86), unknown + rj("4") + rj("4") + rj("0.8") + rj("0.8"));
    EXPECT_EQ(ops[2].left(86), unknown + rj("1") + rj("2") + rj("0.2") + rj("0.4"));
    // The forwarders of the 6th (one line of 20 kg) and of the 5th (two
    // lines, 3 + 4 kg); the second forwarder 210 has no name; the same two
    // as storekeepers with their quantities 20 and 10, a day 4 and 2.
    EXPECT_EQ(block("Экспедитор\\(1\\)"),
              (QStringList{QStringLiteral("Экспедитор Три").leftJustified(38) + rj("1") + rj("1") + rj("0.2") + rj("0.2") + rj("20.0"),
                           QStringLiteral("Экспедитор Пять").leftJustified(38) + rj("1") + rj("2") + rj("0.2") + rj("0.4") + rj("7.0")}));
    EXPECT_EQ(block("Экспедитор\\(2\\)"),
              QStringList{QStringLiteral("(нет)").leftJustified(38) + rj("1") + rj("1") + rj("0.2") + rj("0.2") + rj("20.0")});
    EXPECT_EQ(block("Кладовщик"),
              (QStringList{QStringLiteral("Кладовщик Три").leftJustified(38) + rj("1") + rj("1") + rj("20.00") + rj("0.2") + rj("0.2") +
                               rj("4.00") + rj("20.0"),
                           QStringLiteral("Кладовщик Пять").leftJustified(38) + rj("1") + rj("2") + rj("10.00") + rj("0.2") + rj("0.4") +
                               rj("2.00") + rj("7.0")}));
  }
  const QString text = s.Text.join('\n');
  EXPECT_TRUE(text.contains(QStringLiteral("Кладовщик Пять")));
  EXPECT_TRUE(text.contains(QStringLiteral("(нет)")));  // forwarder code 210
  // Grid: header row, hours 6..23, totals.
  ASSERT_EQ(s.StGrid.rows, 1 + 18 + 1);
  EXPECT_EQ(s.StGrid.cols, 10);
  EXPECT_EQ(s.StGrid.cell(1, 5), QStringLiteral("10.00 - 11.00"));
  EXPECT_EQ(s.StGrid.cell(2, 5).trimmed(), QStringLiteral("0.4"));
  EXPECT_EQ(s.StGrid.cell(2, 7).trimmed(), QStringLiteral("0.2"));  // one invoice on one of five days
  EXPECT_EQ(s.StGrid.cell(4, 1), QString());                         // no invoice at 6: no average
  EXPECT_EQ(s.StGrid.cell(1, 19), QStringLiteral("Итого :"));
  // A section: only its lines add, other invoices still count at 0.
  TStatSale k;
  k.C.EdSek = QStringLiteral("7");
  k.Work();
  EXPECT_EQ(k.AKol[24], 5);
  EXPECT_DOUBLE_EQ(k.ASum[24], 2400);
  EXPECT_EQ(k.AKol0[24], 3);
}

TEST(StatSale, PurchasesAndOnlyOperators) {
  FileStore st;
  TStatPok s;
  s.C.CBoxOper = true;
  s.Work();
  EXPECT_EQ(s.WDCount, 2);
  EXPECT_EQ(s.AKol1000[24], 1);  // 1999.99
  EXPECT_EQ(s.AKol2000[24], 1);  // 2000
  EXPECT_EQ(s.DocStCount[3], 3);  // lines ep - bp, a zero quantity too
  golden(s.PrintFN, "stat_pk-all.txt");
  // By hand over the receipts of account 1 from 01.03 to 08.03 (two
  // working days, the 8th left out): 1999.99 at 10:15 on the 4th, 2000 at
  // 12:00 on the 6th; per hour the mean count a day, the mean purchases a
  // day, the mean receipt and the mean count in each band, 12 wide after
  // the hour in 13; the totals; the operator's receipts and goods lines, in
  // all and a day, after the name in 38.
  {
    const auto rj = [](const char* t) { return QString::fromLatin1(t).rightJustified(12); };
    const QString none = rj("- ");
    const QStringList printed = cp::fromCp1251(test::readFile(globals().DirTemp + QLatin1Char('/') + s.PrintFN))
                                    .split(QStringLiteral("\r\n"));
    for (const QString& want :
         {QStringLiteral("10.00 - 11.00") + rj("0.5") + rj("1000.00") + rj("1999.99") + none + none + none + rj("0.5") + none,
          QStringLiteral("12.00 - 13.00") + rj("0.5") + rj("1000.00") + rj("2000.00") + none + none + none + none + rj("0.5"),
          QStringLiteral("11.00 - 12.00") + none + rj("0.00") + none + none + none + none + none + none,
          QStringLiteral("     Итого").leftJustified(13) + rj("1.0") + rj("2000.00") + rj("2000.00") + none + none + none + rj("0.5") +
              rj("0.5")})
      EXPECT_TRUE(printed.contains(want)) << want.toStdString();
    const qsizetype op = printed.indexOf(QRegularExpression(QStringLiteral("^ +Оператор .*")));
    ASSERT_GT(op, 0);
    EXPECT_EQ(printed.value(op + 4).mid(38), rj("2") + rj("3") + rj("1.0") + rj("1.5"));
    EXPECT_EQ(printed.value(op + 5), printed.value(op + 3));
  }
  TStatSale o;
  o.C.CBoxTime = false;
  o.C.CBoxOper = true;
  o.Work();
  EXPECT_FALSE(o.Text.join('\n').contains(QStringLiteral("Время")));
  EXPECT_TRUE(o.Text.join('\n').contains(QStringLiteral("Оператор")));
}

class StatSaleSql : public test::StockSql {
 protected:
  std::unique_ptr<Directory> d;
  std::unique_ptr<Lists> l;
  // The fixture's store moved into the database, the reports reading it.
  void SetUp() override {
    StockSql::SetUp();
    prepareStore();
    test::runFixture({test::reportFixture("store.py"), globals().DirBase, desc()});
    moveStore();
    d = std::make_unique<Directory>();
    l = std::make_unique<Lists>();
    period();
    ASSERT_TRUE(RepRunsSQL());
  }
  void TearDown() override {
    l.reset();
    d.reset();
    StockSql::TearDown();
  }
};

TEST_F(StatSaleSql, DatabaseCountsAgreeAndStorekeepersKeepTheirNames) {
  TStatSale s;
  everything(s);
  s.Work();
  checkCounts(s);
  const QString text = s.Text.join('\n');
  EXPECT_TRUE(text.contains(QStringLiteral("Кладовщик Пять"))) << text.toStdString();
  SetRepDataModeSQL(false);
  TStatSale f;
  everything(f);
  f.Work();
  checkCounts(f);
}

// The invoices' line totals and the receipts' line counts come in one
// statement each, whatever the number of documents: more invoices and
// receipts (of the chosen account and of another one, which the old walk
// skipped) ask no more, and each of their lines is counted by hand.
TEST_F(StatSaleSql, LineTotalsTakeOneStatementWhateverTheDocuments) {
  struct Figures {
    int32_t docs, lines, nabDocs, nabLines, pokDocs, pokLines;
    double nabKol, nabWeight;
    long long ran;
  };
  const auto figures = [&](const QString& sek) {
    TStatSale s;
    everything(s);
    s.C.EdSek = sek;
    TStatPok p;
    p.C.CBoxOper = true;
    const long long ran = statementsOf([&] {
      s.Work();
      p.Work();
    });
    return Figures{s.DocCount[3], s.DocStCount[3], s.NabDocCount[5], s.NabDocStCount[5], p.DocCount[3],
                   p.DocStCount[3], s.NabItCount[5], s.NabGravity[5], ran};
  };
  // The fixture by hand: operator 3 has invoices 1, 2, 4 and 5 of one line
  // each; storekeeper 5 invoice 3, of 6 at 0.5 kg (section 1) and 4 at 1 kg
  // (section 7); the receipts of account 1 in the period have 1 and 2 lines.
  const Figures all = figures(QString()), sek7 = figures(QStringLiteral("7"));
  const auto expect = [](const Figures& f, int32_t docs, int32_t lines, int32_t nabLines, double nabKol,
                         double nabWeight, int32_t pokDocs, int32_t pokLines) {
    EXPECT_EQ(f.docs, docs);
    EXPECT_EQ(f.lines, lines);
    EXPECT_EQ(f.nabDocs, docs - 3);
    EXPECT_EQ(f.nabLines, nabLines);
    EXPECT_DOUBLE_EQ(f.nabKol, nabKol);
    EXPECT_DOUBLE_EQ(f.nabWeight, nabWeight);
    EXPECT_EQ(f.pokDocs, pokDocs);
    EXPECT_EQ(f.pokLines, pokLines);
  };
  expect(all, 4, 4, 2, 10, 7, 2, 3);
  expect(sek7, 4, 1, 1, 4, 4, 2, 3);  // of operator 3's, only invoice 4's coffee is of section 7
  // Three more invoices and receipts of account 1 and three of account 2;
  // each invoice 1 at 0.5 kg in section 7 and 2 at 0.25 kg in section 1, by
  // operator 3 and storekeeper 5; each receipt of two lines.
  DataMod().DisConnectDB();
  for (int k = 0; k < 6; ++k) {
    const int h = k < 3 ? 1 : 2;
    exec(QStringLiteral("INSERT INTO NZ (NZ_ID, NZ_N, NZ_F1, NZ_F2, NZ_DAT, NZ_H, NZ_KOD, NZ_OPER, NZ_ST_1, NZ_ST_2, "
                        "NZ_KURS, NZ_S_TIME) VALUES (%1, %2, 1, 1, '2024-03-05', %3, 1001, 3, 5, 0, 1, "
                        "'2024-03-05 09:30:00')")
             .arg(9001 + k)
             .arg(901 + k)
             .arg(h));
    exec(QStringLiteral("INSERT INTO NT (ID, NN, NAME, KOL, CZG, KMP2, SEK) VALUES (%1, 2, 'Кофе', 1, 100, 0.5, 7)")
             .arg(9001 + k));
    exec(QStringLiteral("INSERT INTO NT (ID, NN, NAME, KOL, CZG, KMP2, SEK) VALUES (%1, 1, 'Чай', 2, 100, 0.25, 1)")
             .arg(9001 + k));
    exec(QStringLiteral("INSERT INTO PZ (PZ_ID, PZ_N, PZ_F1, PZ_F2, PZ_DAT, PZ_H, PZ_K_P, PZ_OPER, PZ_KURS, PZ_S_TIME) "
                        "VALUES (%1, %2, 1, 1, '2024-03-05', %3, 2001, 3, 1, '2024-03-05 09:30:00')")
             .arg(9101 + k)
             .arg(911 + k)
             .arg(h));
    for (int nn = 1; nn <= 2; ++nn)
      exec(QStringLiteral("INSERT INTO PT (ID, NN, NAME, KOL, CEN) VALUES (%1, %2, 'Чай', 1, 10)").arg(9101 + k).arg(nn));
  }
  const Figures moreAll = figures(QString()), moreSek7 = figures(QStringLiteral("7"));
  expect(moreAll, 7, 10, 8, 19, 10, 5, 9);
  expect(moreSek7, 7, 4, 4, 7, 5.5, 5, 9);
  EXPECT_EQ(moreAll.ran, all.ran) << "then " << all.ran << " statements, with six documents more " << moreAll.ran;
  EXPECT_EQ(moreSek7.ran, sek7.ran);
}

TEST(StatSaleWindow, FromTheirMenuRows) {
  FileStore st;
  shell::WindowRegistry reg;
  registerSalesWindows(reg);
  for (const char* name : {"MenuStatSale", "MenuStatPok"}) {
    SCOPED_TRACE(name);
    const shell::MenuRow* row = shell::FindMenuRow(QString::fromLatin1(name));
    ASSERT_NE(row, nullptr);
    std::unique_ptr<QObject> o(reg.create({QString::fromLatin1(row->cls), row->subsystem, QString(), nullptr, {}}));
    auto* w = qobject_cast<TFormRepStatSale*>(o.get());
    ASSERT_NE(w, nullptr) << row->cls;
    EXPECT_TRUE(w->inherits(("lmw::reports::" + std::string(row->cls)).c_str()));
    w->findChild<QPushButton*>(QStringLiteral("ButtonWork"))->click();
    EXPECT_EQ(w->PCReport->currentWidget(), w->SheetPrint);
    EXPECT_TRUE(QFile::exists(globals().DirTemp + QLatin1Char('/') + w->Rep->PrintFN));
    test::SalesShot(w, w->PCReport, QString::fromLatin1(name));
  }
}

}  // namespace statsale_test
}  // namespace lmw
