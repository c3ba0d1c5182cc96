/*
 * Exercises the per-group markups: the binary file that keeps them, the lookups by group number,
 * and the window that edits them. Each case works in a temporary data folder with three groups in
 * use, writes through SaveGrSale or the window, and checks the outcome with LoadGrSale, a lookup
 * or the raw bytes. The lookups go through a program-wide state, so it is cleared around each
 * case. The last two cases work as a pair: one starts this program again as a second process,
 * which runs the other on the same folder.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QProcess>
#include <QTableWidget>

#include "base/Globals.h"
#include "goods/SaleGr.h"
#include "goods/ui/lists/FormSaleGr.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"
#include "support/StoreFixture.h"
#include "support/TestUtil.h"
#include "support/SharedState.h"

using namespace lmw;
using namespace lmw::goods;

namespace {

// Groups 1 to 3 get a non-negative Nom and count as in use; 4 to 200 get -1. The member keep is
// constructed before the constructor body runs, so it is in place before the shared lists are
// overwritten.
struct SaleFolder : test::StoreFolder {
  test::ScopedSharedLists keep;
  SaleFolder() {
    grSaleState() = GrSaleState{};
    markupChoices() = MarkupChoices{};
    for (int g = 1; g <= 200; ++g) {
      TGrupName& e = namedLists().GrupNames[static_cast<size_t>(g - 1)];
      e.setKod(static_cast<uint8_t>(g));
      e.setNom(g <= 3 ? g : -1);
      e.setName(QStringLiteral("Группа %1").arg(g));
    }
  }
  ~SaleFolder() { grSaleState() = GrSaleState{}; }
};

TEST(GrSale, FirstLookupCreatesTheFileByteForByte) {
  SaleFolder f;
  EXPECT_EQ(FindGrSale(1), 0);
  const QByteArray bytes = test::readFile(fileTable().GrSale.path);
  // Records 0 to 200, each 4 bytes of number plus 7 reals of 6 bytes: 4 + 42 = 46.
  ASSERT_EQ(bytes.size(), 201 * 46);
  // Each record: its number (32-bit little-endian), then seven zero reals.
  for (int n : {0, 1, 200})
    EXPECT_EQ(test::toHex(bytes.mid(n * 46, 46)),
              test::toHex(QByteArray::fromHex(QByteArray::number(n, 16).rightJustified(2, '0')) +
                          QByteArray(45, '\0')))
        << n;
}

TEST(GrSale, MarkupsAreReadBackWithTheirGolden6ByteReals) {
  SaleFolder f;
  SaveGrSale({{2, {10, 12.5, 0, -5}}});
  const QByteArray rec = test::readFile(fileTable().GrSale.path).mid(2 * 46, 46);
  // 10 as a 6-byte real is 84 00 00 00 00 20; 12.5 is 84 00 00 00 00 48.
  EXPECT_EQ(test::toHex(rec.left(16)), test::toHex(QByteArray::fromHex("02000000" "840000000020" "840000000048")));
  const auto v = LoadGrSale();
  EXPECT_EQ(v[2], (GrSaleMarkups{10, 12.5, 0, -5}));
  EXPECT_EQ(v[1], (GrSaleMarkups{0, 0, 0, 0}));
}

TEST(GrSale, LookupsOfGroupsNotInUseAreZero) {
  SaleFolder f;
  SaveGrSale({{2, {7, 8, 9, 10}}, {5, {1, 1, 1, 1}}});
  EXPECT_EQ(FindGrSale2(2), 8);
  EXPECT_EQ(FindGrSale4(2), 10);
  // The file does hold 1 for group 5, but its Nom is -1, so the lookup gives 0.
  EXPECT_EQ(FindGrSale1(5), 0);  // group 5 is not in use
  EXPECT_EQ(FindGrSale1(0), 0);
  EXPECT_EQ(FindGrSale1(201), 0);
}

TEST(FormSaleGr, CommaIsNoNumberAndCancelStillSavesOnlyTheEditedGroups) {
  SaleFolder f;
  TFormSaleGr w;
  ASSERT_EQ(w.StGNac->rowCount(), 3);
  EXPECT_EQ(w.StGNac->item(0, 0)->text(), "Группа 1 [1]");
  w.SetCellText(0, 1, "12.5");
  EXPECT_EQ(w.GetGrSaleK(1, 1), 12.5);
  w.SetCellText(0, 1, "7,5");
  EXPECT_EQ(w.GetGrSaleK(1, 1), 12.5);
  EXPECT_EQ(w.StGNac->item(0, 1)->text().trimmed(), "12.50");
  // Meanwhile another workstation sets group 2.
  SaveGrSale({{2, {3, 0, 0, 0}}});
  w.ComBoxCen->setCurrentIndex(2);
  w.ButCancel->click();
  EXPECT_EQ(markupChoices().BaseCen, 1);  // only "Выполнить" takes the choices
  const auto v = LoadGrSale();
  EXPECT_EQ(v[1][0], 12.5);
  // The window read group 2 before the 3 was stored; saving its whole table would have put the old
  // zero back.
  EXPECT_EQ(v[2][0], 3);
}

TEST(FormSaleGr, RunTakesTheChoicesAndTheLevelFollowsTheList) {
  SaleFolder f;
  SaveGrSale({{1, {1, 2, 3, 4}}});
  TFormSaleGr w;
  w.ComBoxR->setCurrentIndex(5);
  w.ComBoxNac->setCurrentIndex(2);
  // Index 2 picks the third markup of {1, 2, 3, 4}, and lookups follow at once, before the run
  // button is pressed.
  EXPECT_EQ(FindGrSale(1), 3);
  EXPECT_EQ(w.GetGrSale(1), 3);
  w.ButRun->click();
  EXPECT_EQ(w.result(), QDialog::Accepted);
  EXPECT_EQ(markupChoices().BaseCen, 1);
  EXPECT_EQ(markupChoices().Round, 5);
  // The level is restored for this operator.
  grSaleState() = GrSaleState{};
  EXPECT_EQ(FindGrSale(1), 3);
}

}  // namespace

namespace {

// Two workstations edit the markups of different groups at once: the other
// workstation is this test program again, run with the disabled case below.
TEST(FormSaleGr, TwoWorkstationsEditingDifferentGroupsKeepBothEdits) {
  SaleFolder f;
  // Must be opened before the other process starts, so that its copy of group 2 is out of date
  // when it saves.
  TFormSaleGr w;  // this workstation has read the markups
  QProcess other;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("LMW_SALEGR_FOLDER", f.base());
  other.setProcessEnvironment(env);
  other.start(QCoreApplication::applicationFilePath(),
              {"--gtest_also_run_disabled_tests", "--gtest_filter=DISABLED_SaleGrStation.*"});
  ASSERT_TRUE(other.waitForFinished(60000));
  const QByteArray out = other.readAll();
  ASSERT_EQ(other.exitCode(), 0) << out.toStdString();
  // Exit code 0 is not enough: a filter that matches no test also ends with 0.
  ASSERT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
  // Column 0 holds the group name, so row 0, column 2 is group 1's second markup, v[1][1].
  w.SetCellText(0, 2, "15");
  w.ButCancel->click();
  const auto v = LoadGrSale();
  EXPECT_EQ(v[1][1], 15);
  EXPECT_EQ(v[2][3], 4.5);
}

TEST(DISABLED_SaleGrStation, EditsGroupTwo) {
  const QString base = qEnvironmentVariable("LMW_SALEGR_FOLDER");
  ASSERT_FALSE(base.isEmpty());
  Globals& g = globals();
  g.DirBase = base;
  g.DirCommon = base + "/COMMON";
  AssignFileNames();
  // A new process starts with its own lists, so the groups are filled again; row 1 is then group
  // 2.
  for (int n = 1; n <= 3; ++n) {
    TGrupName& e = namedLists().GrupNames[static_cast<size_t>(n - 1)];
    e.setKod(static_cast<uint8_t>(n));
    e.setNom(n);
  }
  TFormSaleGr w;
  w.SetCellText(1, 4, "4.5");
  w.ButRun->click();
  EXPECT_EQ(LoadGrSale()[2][3], 4.5);
}

}  // namespace
