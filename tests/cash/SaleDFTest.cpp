// The markup and discount dialog: what it applies to the selected goods,
// and what it remembers per operator (options.ini in file mode, the options
// table in SQL mode, the groups in the workstation file).
#include <QComboBox>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>

#include "common/StGCollect.h"
#include "db/dm/Options.h"
#include "store/FileTable.h"
#include "support/SqlFixture.h"
#include "docs/DocsFixture.h"
#include "docs/invoices/Nakl.h"
#include "docs/SaleDF.h"
#include "docs/invoices/ui/FormSaleDF.h"
#include "model/goods/BzElem.h"
#include "platform/ini/IniFile.h"
#include "shell/Config.h"
#include "store/NamedLists.h"

namespace lmw::test {
namespace {

class TestNakl : public TNakl {
 public:
  using TNakl::TNakl;
};

class SaleDF : public DocsFile {
 protected:
  // The invoice is given the addresses of these two collections. They are declared before it, so
  // they are destroyed after it.
  TStGCollect baza, body;
  std::unique_ptr<TestNakl> nk;
  void SetUp() override {
    DocsFile::SetUp();
    // The operator code becomes the suffix of the stored names, as in FormSaleDF_2 and
    // SelGrupSet_2.
    globals().CurOperCode = 2;
    globals().FlagVideoS = false;
    // The flag of a read-only run; while it is set the dialog does not store its controls.
    globals().FlagCD = false;
    nk = std::make_unique<TestNakl>(QStringLiteral("FormNaklDF"), &baza, &body);
    for (int k : {7, 9}) {
      TGrupName g;
      g.setNom(1);
      g.setKod(k);
      g.setName(k == 7 ? QStringLiteral("Напитки") : QStringLiteral("Хлеб"));
      // The group with code k sits in slot k - 1, so codes 7 and 9 fill slots 6 and 8, the two
      // that TearDown empties.
      namedLists().GrupNames[static_cast<size_t>(k - 1)] = g;
    }
    // Cleared before and after each test, so that groups remembered by one run do not open checked
    // in another.
    WorkstationIni().eraseSection(QStringLiteral("SelGrupSet"));
  }
  void TearDown() override {
    namedLists().GrupNames[6] = TGrupName();
    namedLists().GrupNames[8] = TGrupName();
    WorkstationIni().eraseSection(QStringLiteral("SelGrupSet"));
    DocsFile::TearDown();
  }
  // Adds a goods row that is already selected, with quantity 1 and the selected price cen. The
  // collection takes ownership of the element, but the element itself does not move, so the
  // returned reference holds until the row is freed.
  TBzElem& item(double p_c, double z_c, double cen, int sek, int gr) {
    Baz b;
    // Numbered from the current row count, so rows of one collection get different codes: 1001,
    // 1002 and so on.
    b.setModel(1001 + nk->StGBaza().Count());
    b.setP_c(p_c);
    b.setZ_c(z_c);
    b.setSek(static_cast<uint8_t>(sek));
    b.setS(static_cast<uint8_t>(gr));
    auto e = std::make_unique<TBzElem>();
    e->b = b;
    e->KeySel = true;
    e->KolSel = 1;
    e->CenSel = cen;
    TBzElem& r = *e;
    nk->StGBaza().Insert(std::move(e));
    return r;
  }
};

TEST_F(SaleDF, TheParametersApplyToTheSelectedRowsThatPassTheFilters) {
  struct Case {
    const char* what;
    double proc;
    // Base chooses the price the change is counted from: 0 the purchase price, 1 the selling
    // price, 2 the price already selected. Round 2 goes to the rouble, 37.20 + 5 = 42.20 giving
    // 42; Round 1 goes to tens, 55 + 10 % = 60.50 giving 60; Round 4 keeps kopecks here.
    int base, round;
    // With fixed, proc is an amount of money and not a percentage. With smart, a discount divides
    // instead of multiplying: 100 / 1.10 = 90.91, where the plain discount gives 90.
    bool fixed, smart;
    // -1 switches a section filter off. When both name the same section the exclusion wins, and
    // the row keeps its 55.
    int sekOnly, sekNot;
    // An empty set means no group filter; a filled one lets through only rows whose group is in
    // it.
    std::set<int> groups;
    double expected;  // the row of 100.00, purchase 37.20, section 3, group 7
  } cases[] = {
      {"-10 %", -10, 1, 4, false, false, -1, -1, {}, 90},
      {"-10 % economical", -10, 1, 4, false, true, -1, -1, {}, 90.91},
      {"fixed 5 on the purchase price to the rouble", 5, 0, 2, true, false, -1, -1, {}, 42},
      {"+10 % on the selected price to tens", 10, 2, 1, false, false, -1, -1, {}, 60},
      {"only section 3", -10, 1, 4, false, false, 3, -1, {}, 90},
      {"only and except section 3", -10, 1, 4, false, false, 3, 3, {}, 55},
      {"group 7 checked", -10, 1, 4, false, false, -1, -1, {7}, 90},
      {"only group 9 checked", -10, 1, 4, false, false, -1, -1, {9}, 55},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Applying a markup overwrites the selected price, so each case needs new rows at 55. The
    // references taken in the previous pass are dead after this.
    nk->StGBaza().FreeAll();
    TBzElem& e = item(100, 37.2, 55, 3, 7);
    TBzElem& notSelected = item(100, 37.2, 55, 3, 7);
    // Identical to the first row except for the selection mark, so a change in its price could
    // only mean that the mark was ignored.
    notSelected.KeySel = false;
    TNakl::TSaleDFValues v;
    v.Proc = c.proc, v.Base = c.base, v.Round = c.round, v.Fixed = c.fixed, v.Smart = c.smart;
    v.SekOnly = c.sekOnly, v.SekNot = c.sekNot, v.Groups = c.groups;
    nk->ApplySaleSelected(v);
    EXPECT_NEAR(e.CenSel, c.expected, 1e-9);
    EXPECT_DOUBLE_EQ(notSelected.CenSel, 55);
  }
  // A group above 207 never matches a set.
  nk->StGBaza().FreeAll();
  TBzElem& high = item(100, 37.2, 55, 3, 210);
  TNakl::TSaleDFValues v;
  v.Proc = -10;
  v.Groups = {7};
  nk->ApplySaleSelected(v);
  EXPECT_DOUBLE_EQ(high.CenSel, 55);
}

TEST_F(SaleDF, TheDialogRemembersItsControlsAndGroupsPerOperatorButNotTheFixedSum) {
  {
    // The first dialog is destroyed at the end of its block, so what the second one shows cannot
    // come from live controls of the first.
    TFormSaleDF d;
    d.setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_EQ(d.ComBoxCen->currentIndex(), 1);
    // Position 5 of this list carries the text "5", which is what the second dialog is checked
    // for.
    d.ComBoxProc->setCurrentIndex(5);
    d.ComBoxCen->setCurrentIndex(0);
    d.ComBoxR->setCurrentIndex(2);
    d.CBoxFixSum->setChecked(true);
    d.CBoxSmartSale->setChecked(true);
    d.EdSelSek->setText(QStringLiteral("3"));
    // The group is looked up by its name, so the test does not depend on the order of the list;
    // the value it yields is the group code, 9.
    for (int i = 0; i < d.CLBoxGr->count(); ++i)
      if (d.CLBoxGr->item(i)->text() == QStringLiteral("Хлеб")) d.CLBoxGr->item(i)->setCheckState(Qt::Checked);
    d.ButOkClick();
    EXPECT_EQ(saleDFValues().Groups, std::set<int>{9});
  }
  const auto& opts = fileTable().iniOptions.ini;
  ASSERT_TRUE(opts);
  // The default of -1 cannot be a stored index, so it tells a missing key from a saved value.
  EXPECT_EQ(opts->readInteger(QStringLiteral("FormSaleDF_2"), QStringLiteral("ComBoxR"), -1), 2);
  EXPECT_EQ(opts->readString(QStringLiteral("FormSaleDF_2"), QStringLiteral("EdSelSek"), QString()), "3");
  // The groups go to the workstation file and not to the options, as codes each followed by a
  // semicolon.
  EXPECT_EQ(WorkstationIni().readString(QStringLiteral("SelGrupSet"), QStringLiteral("SelGrupSet_2"), QString()), "9;");
  {
    TFormSaleDF d;
    d.setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_EQ(d.ComBoxProc->currentText(), "5");
    EXPECT_EQ(d.ComBoxCen->currentIndex(), 0);
    EXPECT_EQ(d.ComBoxR->currentIndex(), 2);
    EXPECT_TRUE(d.CBoxSmartSale->isChecked());
    EXPECT_FALSE(d.CBoxFixSum->isChecked());
    EXPECT_EQ(d.EdSelSek->text(), "3");
    int checked = 0;
    for (int i = 0; i < d.CLBoxGr->count(); ++i) checked += d.CLBoxGr->item(i)->checkState() == Qt::Checked;
    EXPECT_EQ(checked, 1);
    // Cancelled: the remembered groups stay.
    d.reject();
  }
  EXPECT_EQ(WorkstationIni().readString(QStringLiteral("SelGrupSet"), QStringLiteral("SelGrupSet_2"), QString()), "9;");
  // Another operator starts from the defaults.
  globals().CurOperCode = 3;
  // Built after the operator code has changed, because the constructor is where the controls are
  // loaded.
  TFormSaleDF other;
  other.setAttribute(Qt::WA_DeleteOnClose, false);
  EXPECT_EQ(other.ComBoxCen->currentIndex(), 1);
  EXPECT_EQ(other.ComBoxR->currentIndex(), 4);
  EXPECT_TRUE(other.EdSelSek->text().isEmpty());
  // Read-only runs remember nothing of the controls.
  globals().FlagCD = true;
  // Index 0 differs both from the default 4 and from the -1 read below, so a value written in
  // spite of the flag would show up.
  other.ComBoxR->setCurrentIndex(0);
  other.reject();
  globals().FlagCD = false;
  EXPECT_EQ(opts->readInteger(QStringLiteral("FormSaleDF_3"), QStringLiteral("ComBoxR"), -1), -1);
}

class SaleDFSql : public SqlFixture {
 protected:
  void SetUp() override {
    SqlFixture::SetUp();
    // Operator 4 makes the section FormSaleDF_4, the one the test reads from the table directly.
    globals().CurOperCode = 4;
    globals().FlagCD = false;
    globals().FlagCloud = false;
  }
};

TEST_F(SaleDFSql, InSqlModeTheControlsLiveInTheOptionsTable) {
  // One control of each kind. The kind decides which member carries the value: index, state or
  // text.
  std::vector<TSaleDFControl> v(3);
  v[0].name = QStringLiteral("ComBoxR"), v[0].kind = TSaleDFControl::Index, v[0].index = 1;
  v[1].name = QStringLiteral("CBoxSmartSale"), v[1].kind = TSaleDFControl::State, v[1].state = true;
  v[2].name = QStringLiteral("EdSelSekNot"), v[2].kind = TSaleDFControl::Text, v[2].text = QStringLiteral("12");
  SaveSaleDFControls(v);
  // Read past the dialog's own loader, to prove that the value reached the options table and that
  // saving and loading do not merely agree with each other.
  EXPECT_EQ(DataModOptions().OptIniReadInteger(QStringLiteral("FormSaleDF_4"), QStringLiteral("ComBoxR"), -1), 1);
  std::vector<TSaleDFControl> back = v;
  // The names and kinds stay, since loading finds the values by them, while the values are changed
  // to something else. Only a real load can bring back 1, true and "12".
  back[0].index = 4, back[1].state = false, back[2].text.clear();
  LoadSaleDFControls(back);
  EXPECT_EQ(back[0].index, 1);
  EXPECT_TRUE(back[1].state);
  EXPECT_EQ(back[2].text, "12");
}

}  // namespace
}  // namespace lmw::test
