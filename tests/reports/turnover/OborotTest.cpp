// The turnover statement in packs and the goods turnover by sections over
// a store worked out by hand: receipts, sales, a transfer between sections
// of one account, one to another account and one that moves nothing, the
// end day outside, packs of 10, the purchase-price right.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include "reports/ReportsFixture.h"
#include "reports/turnover/TurnoverText.h"
#include "reports/framework/RepConditions.h"
#include "reports/stock/StockTestSupport.h"
#include "reports/turnover/RepOborot.h"
#include "reports/turnover/ui/FormObVedomSek.h"
#include "reports/turnover/ui/FormRepOborot.h"
#include "shell/WindowRegistry.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"

namespace lmw {
namespace {

using namespace reports;

// Runs the two reports over a small JSON store and compares the text they write, column positions
// included. OborotEnv turns the store into data files and puts the period and the account into the
// shared ParamRec(), which the run objects and the windows then work from, so it has to exist
// before a report runs. Work() writes a text file and oborotText reads it back as lines. The tests
// set the switches on a run object or tick the boxes of a window made through the registry. The
// expected figures are worked out from these documents, so changing one line here can shift sums
// in several tests.
const char* const kOborotStore = R"({
  "whole": true, "ks": 5,
  "receipts": [
    {"n": 1, "f1": 1, "f2": 1, "h": 1, "d": 5, "m": 3, "g": 24, "lines": [
      {"nn": 7001, "name": "Бумага", "sek": 1, "kol": 25, "kmp": 10, "cz": 2},
      {"nn": 7002, "name": "Клей", "sek": 2, "kol": 2.5, "cz": 4}]},
    {"n": 2, "f1": 1, "f2": 1, "h": 2, "d": 5, "m": 3, "g": 24, "lines": [
      {"nn": 7001, "name": "Бумага", "sek": 1, "kol": 7, "kmp": 10, "cz": 2}]},
    {"n": 3, "f1": 1, "f2": 1, "h": 1, "d": 1, "m": 4, "g": 24, "lines": [
      {"nn": 7001, "name": "Бумага", "sek": 1, "kol": 100, "cz": 2}]}
  ],
  "invoices": [
    {"n": 1, "f1": 1, "f2": 1, "h": 1, "d": 6, "m": 3, "g": 24, "lines": [
      {"nn": 7001, "name": "Бумага", "sek": 1, "kol": 4, "kmp": 10, "czg": 3},
      {"nn": 7003, "name": "Ручка", "sek": 3, "kol": 1, "czg": 10}]}
  ],
  "transfers": [
    {"n": 1, "f1": 1, "f2": 1, "hi": 1, "hp": 1, "d": 7, "m": 3, "g": 24, "lines": [
      {"nn": 7001, "name": "Бумага", "sek": 1, "sek_n": 2, "kol": 5, "cz": 2, "czg": 3}]},
    {"n": 2, "f1": 1, "f2": 1, "hi": 1, "hp": 2, "d": 7, "m": 3, "g": 24, "lines": [
      {"nn": 7002, "name": "Клей", "sek": 2, "sek_n": 2, "kol": 1, "cz": 4, "czg": 5}]},
    {"n": 3, "f1": 1, "f2": 1, "hi": 1, "hp": 1, "d": 7, "m": 3, "g": 24, "lines": [
      {"nn": 7001, "name": "Бумага", "sek": 1, "sek_n": 1, "kol": 9, "cz": 2, "czg": 3}]}
  ]
})";

struct OborotEnv {
  test::ReportEnv env;
  QTemporaryDir dir;
  // The account is the one whose movements are counted; -1 takes the movements of every account
  // together.
  OborotEnv(int account) {
    globals().KSMax = 5;
    AssignFileNames();
    test::writeStockStore(dir, "oborot.json", kOborotStore);
    TParamRec& p = ParamRec();
    // The period is 1 March to 1 April 2024. Receipt 3 is dated 1 April, so its 100 units of goods
    // 7001 must reach no figure below.
    p.db = 1, p.mb = 3, p.gb = 24;
    p.de = 1, p.me = 4, p.ge = 24;
    SetRepAccount(p, account, {});
  }
};

QStringList oborotText(const QString& name) { return test::reportLines(name); }

// Builds the expected start of a goods line: code and section as given, then the name padded on
// the left to 50 characters. The rest must carry its own leading and trailing blanks, since whole
// lines are compared.
QString row(const char* code, const QString& name, const QString& rest) {
  return QString::fromLatin1(code) + name.rightJustified(50) + rest;
}

TEST(Oborot, PacksBySectionsForOneAccount) {
  OborotEnv e(1);
  TRepOborotRun v;
  // Receipts, issues and the pack columns beside each of them.
  v.CBoxP = v.CBoxR = v.CBoxMP = true;
  v.Work();
  const QStringList m = oborotText(QStringLiteral("toborot-FormRepOborot.txt"));
  // Six lines of heading, one line for each goods and section pair, and the empty string after the
  // last line break: 6 + 4 + 1 = 11.
  ASSERT_EQ(m.size(), 11) << m.join('\n').toStdString();
  EXPECT_EQ(m[10], QString());
  EXPECT_TRUE(m[2].startsWith(QStringLiteral(" Оборотная ведомость /1/ с "))) << m[2].toStdString();
  EXPECT_EQ(m[4], QStringLiteral("      Код") + QStringLiteral("Наименование товара").rightJustified(50) +
                      QStringLiteral("    Приход  Упаковки        Расход  Упаковки    "));
  // 25 in packs of 10: two packs and 5; the section move issues from 1 and
  // receives into 2; the move inside one section is no movement.
  EXPECT_EQ(m[6].toStdString(), row("  7001 1 ", QStringLiteral("Бумага"), QStringLiteral("        25  2/10 5               9  0/10 9      ")).toStdString());
  // The transfer line names no pack size, so the 5 units received into section 2 stand as 5/0, and
  // the missing issue as a dash with 0/0.
  EXPECT_EQ(m[7].toStdString(), row("  7001 2 ", QStringLiteral("Бумага"), QStringLiteral("         5  5/0                 -   0/0         ")).toStdString());
  // Glue is received as 2.5, and the one unit moved to account 2 is an issue of account 1. A
  // fractional quantity without a pack size is repeated as it is, while the whole 1 becomes 1/0.
  EXPECT_EQ(m[8].toStdString(), row("  7002 2 ", QStringLiteral("Клей"), QStringLiteral("     2.500  2.500                1  1/0         ")).toStdString());
  EXPECT_EQ(m[9], row("  7003 3 ", QStringLiteral("Ручка"), QStringLiteral("        -   0/0         ") +
                                                                 QStringLiteral("         1  1/0         ")));
}

TEST(Oborot, ReceiptsAloneAndNoBox) {
  OborotEnv e(-1);
  TRepOborotRun v;
  v.CBoxP = true;
  v.Work();
  const QStringList m = oborotText(v.PrintFN);
  // Every account: 25 + 7 in section 1; the pen's only movement is a sale.
  ASSERT_EQ(m.size(), 10) << m.join('\n').toStdString();
  EXPECT_EQ(m[6].toStdString(), row("  7001 1 ", QStringLiteral("Бумага"), QStringLiteral("        32")).toStdString());
  EXPECT_EQ(m[7].toStdString(), row("  7001 2 ", QStringLiteral("Бумага"), QStringLiteral("         5")).toStdString());
  // Received by account 1 and, through the transfer, by account 2.
  EXPECT_EQ(m[8].toStdString(), row("  7002 2 ", QStringLiteral("Клей"), QStringLiteral("     3.500")).toStdString());
  EXPECT_EQ(m[9], QString());
  // With neither receipts nor issues asked for, no goods line is left: 7 lines are the heading and
  // the closing empty string.
  TRepOborotRun n;
  n.Work();
  EXPECT_EQ(oborotText(n.PrintFN).size(), 7);
}

// Receipts are valued at cz and sales at czg: section 1 gets 25 * 2 = 50 and 4 * 3 = 12, section 2
// gets 2.5 * 4 = 10. The internal columns hold only moves between accounts, here one unit of glue
// at 5 leaving account 1. The move of paper from section 1 to 2 stays inside the account and adds
// nothing.
TEST(TovOb, SectionSumsWithAndWithoutTheRight) {
  OborotEnv e(1);
  TRepTovObRun v;
  v.Work();
  const QStringList m = oborotText(QStringLiteral("tov_ob-FormRepTovOb.txt"));
  auto line = [](const char* s) { return QString::fromLatin1(s); };
  const QStringList want = {
      QStringLiteral(" Товарный оборот по секциям по учетному счету  /1/"),
      QStringLiteral(" с 01.03.24 по  01.04.24."),
      QString(),
      QStringLiteral(" Секция      Приход   Вн.приход  Общ.приход      Расход   Вн.расход  Общ.расход"),
      QString(),
      line("      1          50          -           50          12          -           12"),
      line("      2          10          -           10          -            5           5"),
      line("      3          -           -           -           10          -           10"),
      QString(),
      line("                 60           0          60          22           5          27"),
      QString(),
      QString()};
  EXPECT_EQ(m.mid(2).join('\n').toStdString(), want.join('\n').toStdString());
  test::denyPurchasePrices();
  TRepTovObRun w;
  w.SetSelSek = {1, 2};
  w.Work();
  // The right is given back before the first ASSERT, which would leave the test at once on failure
  // and keep the prices denied for whatever runs next.
  test::allowPurchasePrices();
  const QStringList n = oborotText(w.PrintFN);
  ASSERT_GE(n.size(), 11);
  EXPECT_EQ(n[4], QStringLiteral(" только секции "));
  EXPECT_EQ(n[8], line("      1          -           -           -           12          -           12"));
  // Without the right the receipts and the internal issue count as 0 and only the sales of 12
  // remain. The total comes two lines after section 1, with the blank line between them: section 2
  // had nothing but a receipt and a transfer, so it has no line.
  EXPECT_EQ(n[10], line("                  0           0           0          12           0          12"));
}

TEST(TovOb, WindowsFromTheirMenuClasses) {
  OborotEnv e(1);
  // The section is named before the window is created, because its list is already filled when
  // create returns.
  namedLists().SekNames[1].setNom(2);
  namedLists().SekNames[1].setName(QStringLiteral("Клеи"));
  shell::WindowRegistry reg;
  registerTurnoverWindows(reg);
  std::unique_ptr<QObject> o(reg.create({QStringLiteral("TFormRepTovOb"), 19, QString(), nullptr, {}}));
  auto* w = qobject_cast<TFormRepTovOb*>(o.get());
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->CLBoxSek->count(), 1);
  w->CLBoxSek->item(0)->setCheckState(Qt::Checked);
  w->ButtonWork->click();
  // The click has run the whole report by now, so the shared name table can be put back before the
  // text is read.
  namedLists().SekNames[1].setNom(0);
  const QStringList m = oborotText(QStringLiteral("tov_ob-FormRepTovOb.txt"));
  ASSERT_GE(m.size(), 9);
  EXPECT_EQ(m[5], QStringLiteral(" Клеи/2/"));
  EXPECT_TRUE(m[9].startsWith(QStringLiteral("      2"))) << m.join('\n').toStdString();
  std::unique_ptr<QObject> o2(reg.create({QStringLiteral("TFormRepOborot"), 19, QString(), nullptr, {}}));
  auto* b = qobject_cast<TFormRepOborot*>(o2.get());
  ASSERT_NE(b, nullptr);
  b->CBoxR->setChecked(true);
  b->EdSek->setText(QStringLiteral("3"));
  b->ButtonWork->click();
  const QStringList t = oborotText(QStringLiteral("toborot-FormRepOborot.txt"));
  // Section 3 holds only the sale of the pen, so one goods line joins the 7 fixed ones.
  ASSERT_EQ(t.size(), 8) << t.join('\n').toStdString();
  EXPECT_TRUE(t[6].startsWith(QStringLiteral("  7003 3"))) << t[6].toStdString();
}

}  // namespace
}  // namespace lmw
