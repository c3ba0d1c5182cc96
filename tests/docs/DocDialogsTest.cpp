// The small dialogs of document editing, offscreen.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>

#include "DocsFixture.h"
#include "common/StGCollect.h"
#include "docs/ui/DocDialogsUi.h"
#include "docs/invoices/ui/FormNakl.h"
#include "store/NamedLists.h"
#include "support/TestUtil.h"

namespace lmw::test {

// Goods file fixture that also controls the shared list of goods groups, which the filter dialog
// offers as choices.
class DocDialogs : public DocsFile {
 protected:
  // The slot in the array is the code less one, and Nom is the place in the offered list. For
  // groups 3 and 7, slot 2 gets Nom 1 and slot 6 gets Nom 2. All other slots get -1 and are not
  // offered. Codes start at 1 and are not checked.
  void groups(const std::vector<std::pair<int, QString>>& list) {
    for (TGrupName& e : namedLists().GrupNames) e.setNom(-1);
    int nom = 1;
    for (const auto& [code, name] : list) {
      TGrupName& e = namedLists().GrupNames[static_cast<size_t>(code - 1)];
      e.setKod(static_cast<uint8_t>(code));
      e.setNom(nom++);
      e.setName(name);
    }
  }
  // The group list outlives the test, so every entry is reset.
  void TearDown() override {
    for (TGrupName& e : namedLists().GrupNames) e = TGrupName();
    DocsFile::TearDown();
  }
};

TEST_F(DocDialogs, FilterPreselectsTheStoredGroupByItsCode) {
  // Groups 3 and 7 only: the stored group 7 is the second entry, not the seventh.
  groups({{3, QStringLiteral("Напитки")}, {7, QStringLiteral("Сладости")}});
  // The filter record is shared, so it is reset before the fields of interest are set. The others
  // keep their defaults, which the checks after OK rely on.
  sharedFilterRec() = TFilterRec();
  sharedFilterRec().FUse = true;
  sharedFilterRec().Gr = 7;
  sharedFilterRec().MaxKol = 25;
  TFormParamF w;
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  EXPECT_EQ(w.ComBoxGr->currentText().trimmed(), QStringLiteral("Сладости"));
  EXPECT_TRUE(w.CBoxGr->isChecked());
  EXPECT_FALSE(w.CBoxGrNot->isChecked());
  // The default minimum of -10000 means no limit. It is shown as an empty field, and an empty
  // field is stored as -10000 again.
  EXPECT_TRUE(w.EdMinKol->text().isEmpty());
  EXPECT_EQ(w.EdMaxKol->text(), QStringLiteral("25"));
  // OK without a change keeps the filter as it was.
  w.BitBtnSaveClick();
  EXPECT_EQ(sharedFilterRec().Gr, 7);
  EXPECT_EQ(sharedFilterRec().GrNot, -1);
  EXPECT_EQ(sharedFilterRec().MinKol, -10000);
  EXPECT_EQ(sharedFilterRec().MaxKol, 25);
  // A text that is no number is stored as -1, the value for no choice.
  w.EdSek->setText(QStringLiteral("x"));
  w.BitBtnSaveClick();
  EXPECT_EQ(sharedFilterRec().Sek, -1);
}

TEST_F(DocDialogs, FilterMenuReloadsTheGoodsListAndStoresTheFilter) {
  writeGoods({{1001, QStringLiteral("А"), 5, 10, 0, 0, 3}, {1002, QStringLiteral("Б"), 5, 10, 0, 0, 7}});
  groups({{3, QStringLiteral("Напитки")}, {7, QStringLiteral("Сладости")}});
  TFormNakl w;
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  w.Nakl().zn.setH(0);
  w.Nakl().ReloadBaza();
  ASSERT_EQ(w.Nakl().StGBaza().Count(), 2);
  // The function passed in stands for the dialog: it changes the shared filter and its result
  // tells OK from cancel. Only on true is the filter taken over, stored and the list loaded again,
  // leaving the one batch of group 7.
  EXPECT_TRUE(w.MenuFilterClick([] {
    sharedFilterRec().FUse = true;
    sharedFilterRec().Gr = 7;
    return true;
  }));
  ASSERT_EQ(w.Nakl().StGBaza().Count(), 1);
  EXPECT_EQ(w.Nakl().StGBaza().Cells(1, 0), QStringLiteral("Наименование / фильтр включен"));
  // A second invoice object has nothing in common with the first but the stored settings, so it
  // proves that the filter was written.
  TNakl other(QStringLiteral("FormNakl_9"));
  other.LoadFilter();  // "filter.ini" [NKL]
  EXPECT_TRUE(other.FRec.FUse);
  EXPECT_EQ(other.FRec.Gr, 7);
  EXPECT_FALSE(w.MenuFilterClick([] { return false; }));  // "Выход" changes nothing
  EXPECT_EQ(w.Nakl().FRec.Gr, 7);
}

TEST_F(DocDialogs, SaveModeDialogResultsAndTheFreeNumberChoice) {
  {
    TFormSaveDlg w;
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_TRUE(w.RBRewrite->isChecked());
    EXPECT_TRUE(w.RBFree->isEnabled());
    w.RBFree->setChecked(true);
    w.ButSaveClick();
    EXPECT_EQ(w.result(), 22);
  }
  // In SQL mode a free number is not offered. Even if that button was set before, FormShow moves
  // the choice to the next number, and the result is 21 instead of 22.
  globals().FlagSQL = true;
  TFormSaveDlg w;
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  EXPECT_FALSE(w.RBFree->isEnabled());
  w.RBFree->setChecked(true);
  w.FormShow();
  EXPECT_TRUE(w.RBNext->isChecked());
  w.ButSaveClick();
  EXPECT_EQ(w.result(), 21);
  globals().FlagSQL = false;
}

TEST_F(DocDialogs, MarkupDialogKeepsTheOperatorOnABadPercent) {
  TFormSale w;
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  w.SetDopCen();
  ASSERT_EQ(w.RGCen->count(), 17);
  w.EdProc->setText(QStringLiteral("abc"));
  // False keeps the window open, and the shared values stay as they were. A negative percent such
  // as -5 is a valid discount and passes.
  EXPECT_FALSE(w.FormCloseQuery(true));
  EXPECT_EQ(saleValues().Proc, 0);
  w.EdProc->setText(QStringLiteral("-5"));
  w.RGCen->setCurrentIndex(11);  // additional price 9
  EXPECT_TRUE(w.FormCloseQuery(true));
  EXPECT_EQ(saleValues().Proc, -5);
  EXPECT_EQ(saleValues().Base, 102);
  EXPECT_EQ(saleValues().Round, 4);
}

TEST_F(DocDialogs, BarCodeCheckMarksTheFirstOfEqualCodes) {
  TFormControlBarCode w;
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  std::vector<Prihod_2> lines(3);
  lines[0].setName(QStringLiteral("Чай"));
  lines[0].setName6(QStringLiteral("460"));
  lines[1].setName(QStringLiteral("Кофе"));
  lines[1].setName6(QStringLiteral("460"));
  lines[2].setName(QStringLiteral("Сок"));
  lines[2].setName6(QStringLiteral("470"));
  w.SetLines(lines);
  // The rows are sorted by name: Кофе, Сок, Чай. The first row with code 460 is therefore Кофе,
  // although Чай was given first, and Чай in row 2 stays unchecked.
  ASSERT_EQ(w.Rows[0].name, QStringLiteral("Кофе"));
  EXPECT_TRUE(w.Scan(QStringLiteral(" 460 ")));
  EXPECT_TRUE(w.Rows[0].checked);
  EXPECT_FALSE(w.Rows[2].checked);
  EXPECT_EQ(w.StGDocItems->item(0, 4)->text(), QStringLiteral("проверено"));
  EXPECT_EQ(w.StGDocItems->item(0, 0)->background().color(), QColor(255, 255, 0));
  EXPECT_FALSE(w.Scan(QStringLiteral("999")));
}

TEST_F(DocDialogs, ShortageQuestionTexts) {
  // The last two numbers are the quantity wanted and the shortage. When they are equal nothing is
  // in stock and 0 is proposed. With 3 wanted and 1 short the proposal is 3 - 1 = 2.
  const TShortageTexts t = ShortageTexts(QStringLiteral("Мыло"), 1005, 3, 3);
  EXPECT_EQ(t.warning, QStringLiteral("Указанный товар отсутствует на учетном счете"));
  EXPECT_EQ(t.proposal, QStringLiteral("0"));
  EXPECT_TRUE(t.name.contains(QStringLiteral("01005 Мыло")));
  TFormQZ w(ShortageTexts(QStringLiteral("Мыло"), 1005, 3, 1));
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  EXPECT_EQ(w.LabWarning->text(), QStringLiteral("Недостаточное количество товара"));
  EXPECT_EQ(w.EdNewKol->text(), QStringLiteral("2"));
}

}  // namespace lmw::test
