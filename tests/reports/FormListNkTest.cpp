// The sales invoice register's window: its modes from the menu's presets,
// its conditions and commands, offscreen.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableWidget>

#include "base/Globals.h"
#include "db/DataModCore.h"
#include "reports/framework/RepOptions.h"
#include "reports/framework/RepSelect.h"
#include "reports/ReportsFixture.h"
#include "reports/registers/ui/FormListNk.h"
#include "reports/registers/ui/FormRepItogNk.h"
#include "shell/WindowRegistry.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"
#include "support/SqlFixture.h"

using namespace lmw;
using namespace lmw::reports;

namespace {

// The report environment is the first member, so it stands before the constructor body reads
// globals().DirBase and is destroyed last, after the registry. The body fills the data folder,
// assigns the file names and only then registers the windows that open() creates by class name.
struct Env {
  test::ReportEnv env;
  shell::WindowRegistry reg;
  Env() {
    test::runFixture({test::reportFixture("store.py"), globals().DirBase, test::reportFixture("listnk.json")});
    AssignFileNames();
    registerReportWindows(reg);
  }
  TFormListNk* open(const char* cls, bool dolg, bool dateP, bool sale) {
    shell::WindowRequest req;
    req.className = QString::fromLatin1(cls);
    auto* w = qobject_cast<TFormListNk*>(reg.create(req));
    if (!w) return nullptr;
    // As the main menu's presets set them before the window is shown.
    shell::SetWindowProperty(w, "FVideoDolg", dolg);
    shell::SetWindowProperty(w, "FUseDateP", dateP);
    shell::SetWindowProperty(w, "FSaleOnly", sale);
    w->show();
    return w;
  }
};

}  // namespace

TEST(FormListNk, CaptionsByMode) {
  Env e;
  struct Mode {
    bool dolg, dateP, sale;
    const char* caption;
    bool section;
  };
  const Mode modes[] = {{false, false, false, "Список расходных накладных", true},
                        {true, false, false, "Список расходных накладных с долгами", false},
                        {true, true, false, "Список расходных накладных с долгами (по дате оплаты)", false},
                        {false, false, true, "Список расходных накладных со скидкими/наценками", false}};
  for (const Mode& m : modes) {
    TFormListNk* w = e.open("TFormListNk", m.dolg, m.dateP, m.sale);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->windowTitle().endsWith(QString::fromUtf8(m.caption))) << qPrintable(w->windowTitle());
    // isHidden() tells whether the control itself was hidden, whatever page is in front;
    // isVisible() would also be false for a control on a page not shown.
    EXPECT_EQ(!w->EdSek->isHidden(), m.section) << m.caption;
    EXPECT_TRUE(w->EdMinProc->isHidden());  // SaleVK off
    EXPECT_TRUE(w->CBoxTCh->isHidden());   // DopPrintForm off
    EXPECT_EQ(w->ComBoxMg->itemText(0), QStringLiteral("(все)"));
    EXPECT_EQ(w->ComBoxMg->itemData(1).toInt(), 0);
    EXPECT_EQ(w->ComBoxOper->currentData().toInt(), -1);
    // The environment's today is 15.03.2024, and the picker starts a day later.
    EXPECT_EQ(w->DTPic->date(), QDate(2024, 3, 16));
    w->close();
    delete w;
  }
  TFormListNk* form9 = e.open("TFormListNkSpec9", false, false, false);
  ASSERT_TRUE(form9);
  EXPECT_TRUE(form9->windowTitle().endsWith(QStringLiteral("Список расходных накладных (9)")));
  EXPECT_FALSE(form9->ComBoxPrint->isEnabled());
  EXPECT_TRUE(form9->Nk.C.FlagRGT);
  delete form9;
}

TEST(FormListNk, SwitchesShowTheirControls) {
  Env e;
  globals().SaleVK = true;
  globals().DopPrintForm = true;
  globals().VideoBox = true;
  TFormListNk* w = e.open("TFormListNk", false, false, false);
  EXPECT_FALSE(w->EdMinProc->isHidden());
  EXPECT_FALSE(w->CBoxTCh->isHidden());
  EXPECT_TRUE(w->CBoxTK->isVisible());
  EXPECT_FALSE(w->CBoxBC->isVisible());
  // The cell split and the client sort go together.
  w->CBoxCell->click();
  EXPECT_TRUE(w->CBoxSortKl->isChecked());
  // click() toggles the box and emits both toggled and clicked, while setChecked() emits no
  // clicked. Ticking the cell split ticked the client sort; unticking the sort now has to untick
  // the split.
  w->CBoxSortKl->click();
  EXPECT_FALSE(w->CBoxCell->isChecked());
  delete w;
}

TEST(FormListNk, RunsFromTheConditionsAndRemembersThePrintForm) {
  Env e;
  {
    TFormListNk* w = e.open("TFormListNk", true, false, false);
    w->EdCell->setText(QStringLiteral("x"));
    w->ButtonWork2Click();
    EXPECT_TRUE(w->EdCell->text().isEmpty());  // not a number: emptied by the run
    EXPECT_TRUE(w->MemoPrint->toPlainText().contains(QStringLiteral("Список расходных накладных с долгами")));
    // Invoice 118 must be left out of the list with debts. The semicolon in the pattern keeps a
    // longer number beginning with 118, such as 1180, from matching.
    EXPECT_FALSE(w->Nk.SelNomStr.contains(QStringLiteral("118;")));
    EXPECT_GT(w->StGrid->rowCount(), 1);
    EXPECT_EQ(w->PrintFN, QStringLiteral("report2d-FormListNk.txt"));
    // "Показать документ" opens the row's invoice; on a heading row or a row
    // whose first cell is no number it does nothing.
    std::vector<int> opened;
    // The vector `opened` is declared before the openers because their lambda writes to it by
    // reference and must not outlive it. Kind 2 is the sales invoice here.
    test::ScopedDocOpeners openers({2}, [&](int) -> DocOpener {
      return [&](QObject*, const DocWindow&, int n) { opened.push_back(n); };
    });
    w->StGrid->setCurrentCell(0, 0);
    w->MenuVideoClick();
    EXPECT_TRUE(opened.empty());
    int numbered = -1;
    // Finds the first row whose first cell reads wholly as a number above zero; a cell never set
    // has no item, hence the null test before its text.
    for (int r = 0; r < w->StGrid->rowCount() && numbered < 0; ++r) {
      bool ok = false;
      if (w->StGrid->item(r, 0) && w->StGrid->item(r, 0)->text().trimmed().toInt(&ok) > 0 && ok) numbered = r;
    }
    ASSERT_GE(numbered, 0);
    const int n = w->StGrid->item(numbered, 0)->text().trimmed().toInt();
    w->StGrid->setCurrentCell(numbered, 0);
    w->MenuVideoClick();
    EXPECT_EQ(opened, std::vector<int>{n});
    w->StGrid->item(numbered, 0)->setText(QStringLiteral("12a"));
    w->MenuVideoClick();
    // "12a" must not be read as 12, so the count stays at one opening.
    EXPECT_EQ(opened.size(), 1u);
    w->ComBoxPrint->setCurrentIndex(3);
    // setCurrentIndex() does not emit activated, the signal of a user's own choice, so the handler
    // is called directly. Layout 3 changes the print file's prefix from report2d to rpl04 and
    // keeps the window's name.
    w->ComBoxPrintChange();
    EXPECT_EQ(w->PrintFN, QStringLiteral("rpl04-FormListNk.txt"));
    w->close();
    delete w;
  }
  TFormListNk* again = e.open("TFormListNk", false, false, false);
  // The first window is gone, so the 3 can only come from what was saved; it holds across modes,
  // as the first window was with debts and this one is not.
  EXPECT_EQ(again->ComBoxPrint->currentIndex(), 3);
  delete again;
}

TEST(FormListNk, MenuItemsOpenTheRegister) {
  Env e;
  EXPECT_TRUE(e.reg.has(QStringLiteral("TFormListNk")));
  EXPECT_TRUE(e.reg.has(QStringLiteral("TFormListNkSpec9")));
}

TEST(FormListNk, RouteWindowsPreset) {
  Env e;
  // The car is entered before the window is built, so it is there when the car list is filled.
  // Slot 4 holds code 5, the code passed to PresetRoute.
  namedLists().CarNames[4].setKod(5);
  namedLists().CarNames[4].setNom(5);
  namedLists().CarNames[4].setName(QStringLiteral("Газель"));
  TFormListNk w;
  w.CBoxTypeOnly->setChecked(true);
  w.CBoxTCh->setChecked(true);
  w.EdCell->setText(QStringLiteral("3"));
  // The two boxes and the cell number set above are leftovers the preset has to clear. Of its
  // arguments, 2 ends in ParamRec().h, 5 selects the car by code and the last flag decides the
  // sort by cell.
  w.PresetRoute(QDate(2024, 3, 1), QDate(2024, 4, 1), 2, 5, true);
  EXPECT_FALSE(w.CBoxTypeOnly->isChecked());
  EXPECT_FALSE(w.CBoxTCh->isChecked());
  EXPECT_TRUE(w.CBoxPath->isChecked());
  EXPECT_TRUE(w.CBoxDD->isChecked());
  EXPECT_TRUE(w.CBoxSortCell->isChecked());
  EXPECT_TRUE(w.EdCell->text().isEmpty());
  EXPECT_EQ(w.ComBoxCar->currentText(), QStringLiteral("Газель"));
  EXPECT_EQ(ParamRec().h, 2);
  EXPECT_EQ(ParamRec().k, -1);
  w.PresetRoute(QDate(2024, 3, 1), QDate(2024, 4, 1), 2, 5, false);
  EXPECT_FALSE(w.CBoxSortCell->isChecked());
  // The named lists are global, so the slot is emptied for the tests that follow.
  namedLists().CarNames[4] = TGrupName();
}

// Where the database keeps the invoices the window remembers no print layout,
// offers no marked-goods condition, and its list with debts takes neither
// goods groups nor the lines' VAT.
namespace {
class FormListNkSql : public test::SqlFixture {
 protected:
  std::unique_ptr<Env> env;
  void SetUp() override {
    // The environment goes up before the database fixture, and TearDown disconnects before
    // dropping it, so the connection is closed while the environment still stands.
    env = std::make_unique<Env>();
    test::SqlFixture::SetUp();
  }
  void TearDown() override {
    DataModCore().DisConnectDB();
    env.reset();
  }
};
}  // namespace

TEST_F(FormListNkSql, NoRememberedLayoutNoMarksAndNoLineFiltersOfDebts) {
  // A saved 3 that the window neither takes on opening nor replaces on closing: it starts at 0, is
  // moved to 5, and 3 is still read back. The default of -1 would show that the key was lost.
  SaveRepInt(QStringLiteral("FormListNk"), QStringLiteral("ComBoxPrint"), 3);
  TFormListNk* w = env->open("TFormListNk", false, false, false);
  ASSERT_TRUE(w);
  EXPECT_EQ(w->ComBoxPrint->currentIndex(), 0);
  EXPECT_TRUE(w->CBoxMark->isHidden());
  EXPECT_FALSE(w->CBoxMark->isChecked());
  EXPECT_TRUE(w->CLBoxGr->isEnabled());
  EXPECT_TRUE(w->CBoxRNDS->isEnabled());
  w->ComBoxPrint->setCurrentIndex(5);
  w->close();
  delete w;
  EXPECT_EQ(LoadRepInt(QStringLiteral("FormListNk"), QStringLiteral("ComBoxPrint"), -1), 3);

  TFormListNk* d = env->open("TFormListNk", true, false, false);
  ASSERT_TRUE(d);
  EXPECT_FALSE(d->CLBoxGr->isEnabled());
  for (QCheckBox* c : {d->CBoxRNDS, d->CBoxZNDS}) {
    EXPECT_FALSE(c->isEnabled());
    EXPECT_FALSE(c->isChecked());
  }
  delete d;
}

// The reports on suppliers leave the default supplier in the shared client
// condition; the register opened after them starts on every client, so it
// shows the sales invoices at once. A client chosen elsewhere is kept.
TEST(FormListNk, StartsOnEveryClientWhereASupplierReportLeftItsSupplier) {
  Env e;
  ParamRec().k = globals().DefKodPst;
  ParamRec().k_set.clear();
  TFormListNk* w = e.open("TFormListNk", false, false, false);
  EXPECT_EQ(ParamRec().k, -1);
  w->ButtonWork2Click();
  EXPECT_GT(w->StGrid->rowCount(), 1);
  EXPECT_TRUE(w->MemoPrint->toPlainText().contains(QStringLiteral("Список расходных накладных")));
  delete w;
  // The default supplier gives way to -1, but 1005 is a choice made elsewhere and has to survive
  // the opening.
  ParamRec().k = 1005;
  TFormListNk* chosen = e.open("TFormListNk", false, false, false);
  EXPECT_EQ(ParamRec().k, 1005);
  delete chosen;
  ParamRec().k = -1;
}
