// The forwarders' and pickers' statistics: invoices without a forwarder
// left out, a code above 200 without a name, a norm of 0 giving 0.0 or "- ",
// the sums of lines and boxes per code in both storage modes, and the
// window from its menu item.
#include <QFile>
#include <QCheckBox>
#include <QLineEdit>

#include "base/text/CodePage.h"
#include "docs/DocsFixture.h"
#include "logistics/RepCarStat.h"
#include "logistics/ui/stats/FormRepCarStat.h"
#include "logistics/ui/LogisticsWindows.h"
#include "platform/fb/Query.h"
#include "reports/framework/RepConditions.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenu.h"
#include "StepTestUtil.h"
#include "store/NamedLists.h"
#include "support/CountedGroups.h"
#include "support/DocSqlFixture.h"

namespace lmw::test {
namespace {

// Empties the shared list before filling its first two slots, so names left there by other code
// cannot reach the reports. Codes past 2, such as 210 below, therefore have no name.
void nameCarStaff() {
  auto& names = namedLists().CarNames;
  for (auto& e : names) e = TGrupName();
  names[0].setNom(1);
  names[0].setName(QStringLiteral("Иванов"));
  names[1].setNom(2);
  names[1].setName(QStringLiteral("Антонов"));
}

// An invoice head of buyer 1002 dated 15.03.24, inside the period of march(). The picker's code
// goes into St_1. Both codes are narrowed to uint8_t, so they must stay within 0 to 255; 210 still
// fits.
Naklad_1 head(int32_t n, int car, int picker, int boxes) {
  Naklad_1 z;
  z.setN(n);
  z.setKod(1002);
  z.setD(15);
  z.setM(3);
  z.setG(24);
  z.setF1(true);
  z.setF2(true);
  z.setCar_code(uint8_t(car));
  z.setSt_1(uint8_t(picker));
  z.setBox_count(boxes);
  return z;
}

CarStatFilter march(bool pickers = false) {
  CarStatFilter f;
  f.from = at(1, 0);
  f.to = at(31, 0);
  f.pickers = pickers;
  return f;
}

class RepCarStatFile : public DocsFile {
 protected:
  // By hand, forwarder 1 has invoices 10 and 11: 2 + 1 = 3 lines, 3 + 1 = 4 boxes, and sales of 2
  // x 2 x 10 + 1 x 2 x 5 = 50. Picker 2 has invoices 10, 12 and 13. The tests below rest on these
  // figures, so a change here changes their expected values.
  void SetUp() override {
    DocsFile::SetUp();
    globals().FlagSQL = false;
    source.add(1002, QStringLiteral("Покупатель"));
    nameCarStaff();
    inv(head(10, 1, 2, 3), 2, 10);
    inv(head(11, 1, 0, 1), 1, 5);
    inv(head(12, 0, 2, 0), 1, 7);    // no forwarder
    inv(head(13, 210, 2, 2), 1, 0);  // a code beyond the list, no sale
  }
  // The names live in a global list that outlasts the fixture, so they are emptied for the tests
  // that follow.
  void TearDown() override {
    for (auto& e : namedLists().CarNames) e = TGrupName();
    DocsFile::TearDown();
  }
  // Stores an invoice with the given number of lines, goods codes from 201 up, each of quantity 2
  // at price czg. Its sale sum is lines x 2 x czg.
  static void inv(const Naklad_1& z, int lines, double czg) {
    std::vector<Prihod_2> rows;
    for (int i = 0; i < lines; ++i) rows.push_back(line(201 + i, QStringLiteral("Товар"), 2, czg));
    appendStoredInvoice(z, std::move(rows));
  }
};

// A buyer's condition is asked once a run, however many of the buyer's
// invoices the run reads: forty invoices more take no group look-up.
TEST_F(RepCarStatFile, ABuyersConditionIsAskedOnceARun) {
  // Each call makes its own counter, so the result is the look-ups of that one run and two calls
  // can be compared.
  const auto looks = [] {
    CountedGroups counted;
    CarStatFilter f = march();
    f.kl = 101;
    TRepCarStat::Run(f);
    return counted.looks;
  };
  const long few = looks();
  for (int32_t n = 20; n < 60; ++n) inv(head(n, 1, 2, 1), 1, 5);
  // A baseline above zero shows that the condition really is looked up; otherwise the equality
  // below could hold as 0 = 0.
  EXPECT_GT(few, 0);
  EXPECT_EQ(looks(), few);
}

TEST_F(RepCarStatFile, CountsEachForwardersInvoicesLinesBoxesAndSales) {
  const auto rows = TRepCarStat::Run(march());
  ASSERT_EQ(rows.size(), 2u);
  // Sorted by name: the code without a name first.
  EXPECT_EQ(rows[0].Code, 210);
  EXPECT_EQ(rows[0].Name, QString());
  EXPECT_EQ(rows[1].Name, QStringLiteral("Иванов").leftJustified(25));
  EXPECT_EQ(rows[1].DocCount, 2);
  EXPECT_EQ(rows[1].NameCount, 3);
  EXPECT_EQ(rows[1].BoxCount, 4);
  EXPECT_DOUBLE_EQ(rows[1].Sum, 50);
  const auto g = TRepCarStat::Grid(rows, false, 0);
  // A heading row, the two codes and the totals row; the codes thus start at index 1.
  ASSERT_EQ(g.size(), 4u);
  EXPECT_EQ(g[1][7], QString());                  // no sale: no percentage
  EXPECT_EQ(g[2][7], QStringLiteral("  0.0"));
  EXPECT_EQ(g[3][1], QStringLiteral("Итого"));
  EXPECT_EQ(g[3][5], QStringLiteral("     50.00"));
  const QStringList t = TRepCarStat::Text(rows, march(), 5, at(15, 10), {});
  EXPECT_EQ(t[1], QStringLiteral(" Статистика по экспедиторам с 01.03.24 по 31.03.24."));
  EXPECT_EQ(t[3], QLatin1Char('+') + QString(113, QLatin1Char('-')) + QLatin1Char('+'));
  // The row of code 210: 25 blanks for the missing name, one invoice, one line and two boxes. With
  // a sale sum of 0 the norm of 5 has nothing to be divided by, so a dash stands for the
  // percentage.
  EXPECT_EQ(t[6], QString(25, QLatin1Char(' ')) + QStringLiteral("              1              1              2") +
                      QStringLiteral("           0.00           5.00             - "));
  // The norm of 5 against sales of 50 is 10.0 %. In the totals two rows give a norm of 10, and 10
  // of 50 is 20.0 %.
  EXPECT_TRUE(t[7].endsWith(QStringLiteral("          10.0"))) << t[7].toStdString();
  // The totals: the norm once per row.
  EXPECT_TRUE(t[9].endsWith(QStringLiteral("          50.00          10.00           20.0"))) << t[9].toStdString();
  // Per picker: the first stage's code.
  const auto pick = TRepCarStat::Run(march(true));
  // Invoice 11 has picker 0 and drops out, while invoice 12 counts here although it has no
  // forwarder.
  ASSERT_EQ(pick.size(), 1u);
  EXPECT_EQ(pick[0].Code, 2);
  EXPECT_EQ(pick[0].DocCount, 3);
}

TEST_F(RepCarStatFile, TheMenuWindowRunsIntoItsPrintFileAndGrid) {
  registerLogisticsWindows(shell::windowRegistry());
  shell::TMainMenu menu(nullptr, shell::windowRegistry());
  menu.Click(QStringLiteral("MenuRepCarStat"));
  auto* w = dynamic_cast<TFormRepCarStat*>(shell::windowRegistry().current(QStringLiteral("TFormRepCarStat")));
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->CBoxVnk->isVisible());
  TParamRec& p = reports::ParamRec();
  // The period is set in the shared report parameters, which have to be filled before Work() runs.
  p.db = 1, p.mb = 3, p.gb = 24, p.de = 1, p.me = 4, p.ge = 24;
  // The norm is typed with a decimal comma: 2.5 of 50 gives the 5.0 checked below.
  w->EdNorm->setText(QStringLiteral("2,5"));
  w->Work();
  EXPECT_EQ(w->StGridData.rows, 4);
  // Cells are addressed by column, then row, the reverse of the indexing of Grid() above. Row 2 is
  // the second code by name.
  EXPECT_EQ(w->StGridData.cell(1, 2), QStringLiteral("Иванов"));
  EXPECT_EQ(w->StGridData.cell(7, 2), QStringLiteral("  5.0"));
  QFile f(globals().DirTemp + QStringLiteral("/rcarst-FormRepCarStat.txt"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(cp::fromCp1251(f.readAll()).contains(QStringLiteral("     Экспедитор           Кол-во товаров")));
  shot(w, QStringLiteral("FormRepCarStat"));
  delete w;
}

class RepCarStatSql : public DocSqlFixture {};

TEST_F(RepCarStatSql, TheDatabaseGivesTheSameCounts) {
  nameCarStaff();
  // The file fixture's first three invoices, but every line is priced 10, so forwarder 1 sells 3 x
  // 2 x 10 = 60 instead of 50.
  for (const auto& [z, lines] : {std::pair{head(10, 1, 2, 3), 2}, std::pair{head(11, 1, 0, 1), 1},
                                 std::pair{head(12, 0, 2, 0), 1}}) {
    std::vector<Prihod_2> rows;
    for (int i = 0; i < lines; ++i) {
      Prihod_2 t;
      t.setNn(201 + i);
      t.setKol(2);
      t.setCzg(10);
      rows.push_back(t);
    }
    Naklad_1 h = z;
    ASSERT_GT(dm->SaveNewNkl(h, rows), 0) << dm->lastError().toStdString();
    // The flag, both codes and the boxes are written straight into the stored row, so the run
    // reads known values whatever the save put there.
    execSql(db.params, QStringLiteral("UPDATE NZ SET NZ_F1 = 1, NZ_CAR_CODE = %1, NZ_ST_1 = %2, NZ_BOX_COUNT = %3 "
                                      "WHERE NZ_N = %4")
                           .arg(z.car_code())
                           .arg(z.st_1())
                           .arg(z.box_count())
                           .arg(z.n()));
  }
  const auto rows = TRepCarStat::Run(march());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].DocCount, 2);
  EXPECT_EQ(rows[0].NameCount, 3);
  EXPECT_EQ(rows[0].BoxCount, 4);
  EXPECT_DOUBLE_EQ(rows[0].Sum, 60);

  // The pickers with their transfers: each document's lines are counted in
  // one statement for the invoices and one for the transfers, so more
  // documents (one without a picker, which the old walk asked for too) ask
  // no more.
  CarStatFilter pickers = march(true);
  pickers.transfers = true;
  int vz = 0;
  // Adds a transfer dated 15.03.24 with its own id and number, taken from the counter vz. Its
  // lines hang on the id, its picker on the number through NABOR; without picked no NABOR row is
  // made, and picker 2 must not be credited with it.
  const auto transfer = [&](int lines, bool picked) {
    ++vz;
    execSql(db.params, QStringLiteral("INSERT INTO VZ (VZ_ID, VZ_N, VZ_F1, VZ_F2, VZ_DAT, VZ_HI, VZ_HP) "
                                      "VALUES (%1, %2, 1, 1, '2024-03-15', 1, 2)")
                           .arg(9100 + vz)
                           .arg(910 + vz));
    for (int i = 0; i < lines; ++i)
      execSql(db.params, QStringLiteral("INSERT INTO VT (ID, NN, NAME, KOL) VALUES (%1, %2, 'Товар', 1)").arg(9100 + vz).arg(201 + i));
    if (picked)
      execSql(db.params,
              QStringLiteral("INSERT INTO NABOR (DOCNOM, NABNOM, NABCODE, DOC_CODE) VALUES (%1, 1, 2, 2)").arg(910 + vz));
  };
  // Returns picker 2's documents and lines, and through ran the number of statements this one run
  // took. If the picker is absent the pair is 0, 0, which fails the comparison.
  const auto picker2 = [&](long long& ran) {
    const long long before = fb::Query::statementsRun();
    const auto got = TRepCarStat::Run(pickers);
    ran = fb::Query::statementsRun() - before;
    for (const TRecCarStat& r : got)
      if (r.Code == 2) return std::pair{r.DocCount, r.NameCount};
    return std::pair{0, 0};
  };
  transfer(3, true);
  transfer(1, true);
  transfer(2, false);
  // Done before both measured runs, so that they start alike and their statement counts can be
  // compared.
  DataMod().DisConnectDB();
  long long ran = 0, moreRan = 0;
  // Invoices 10 and 12 of 2 and 1 lines, transfers of 3 and 1.
  EXPECT_EQ(picker2(ran), (std::pair{4, 7}));
  // Each pass adds for picker 2 an invoice of two lines and a transfer of two; the unpicked
  // transfer adds nothing. After three passes that is 4 + 6 = 10 documents and 7 + 12 = 19 lines.
  for (int k = 0; k < 3; ++k) {
    Naklad_1 h = head(20 + k, 1, 2, 1);
    ASSERT_GT(dm->SaveNewNkl(h, {Prihod_2(), Prihod_2()}), 0) << dm->lastError().toStdString();
    execSql(db.params, QStringLiteral("UPDATE NZ SET NZ_F1 = 1, NZ_ST_1 = 2 WHERE NZ_N = %1").arg(20 + k));
    transfer(2, true);
    transfer(1, false);
  }
  DataMod().DisConnectDB();
  EXPECT_EQ(picker2(moreRan), (std::pair{10, 19}));
  EXPECT_EQ(moreRan, ran) << "then " << ran << " statements, with three invoices and six transfers more " << moreRan;
  // RepCarStatSql has no TearDown of its own, so the shared names are emptied here.
  for (auto& e : namedLists().CarNames) e = TGrupName();
}

}  // namespace
}  // namespace lmw::test
