// The invoice variant windows offscreen, each opened from the sales invoice
// menu item under its modification: the fast wholesale window's packages
// column, "+ 10 %" and the goods selection dialog; the additional form's
// header; the wholesale window's organisations and its accounting export.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "DocsFixture.h"
#include "MenuOpen.h"
#include "base/NumberText.h"
#include "common/StGCollect.h"
#include "common/ui/grids/StGGrid.h"
#include "docs/invoices/NaklFillSel.h"
#include "docs/ui/DocsWindows.h"
#include "docs/ui/FormFastFind.h"
#include "docs/invoices/ui/FormNakl00.h"
#include "docs/invoices/ui/FormNakl07.h"
#include "docs/invoices/ui/FormNaklOpt.h"
#include "docs/invoices/ui/NaklFillTSel.h"
#include "model/goods/BzElem.h"
#include "model/docs/NkElem.h"
#include "shell/menu/MainMenu.h"
#include "shell/WindowRegistry.h"

namespace lmw::test {

namespace {
// The accounting export window of the exchange subsystem, recording what it
// was asked.
class FakeExportWindow : public QObject, public shell::PendingPresets {};
}  // namespace

class FormNaklVariants : public DocsFile {
 protected:
  shell::WindowRegistry reg;
  QWidget mainWin;
  std::vector<QPointer<QObject>> shown;

  void SetUp() override {
    DocsFile::SetUp();
    Globals& g = globals();
    g.FlagSQL = false;
    g.UseCode = true;
    g.ControlKol = true;
    writeGoods({{1012, QStringLiteral("Пиво светлое"), 30, 55.5, 12}, {1013, QStringLiteral("Вода"), 6, 99.99}});
    registerDocsWindows(reg);
  }
  void TearDown() override {
    for (auto& w : shown)
      if (w) delete w.data();
    DocsFile::TearDown();
  }
  template <class W>
  W* openFromMenu() {
    return OpenFromMenu<W>(reg, mainWin, shown, QStringLiteral("MenuNaklad"), QStringLiteral("Расходные накладные"));
  }
  // The first key opens the cell editor; the rest is typed into it.
  static void typeInto(TStGGrid* grid, int col, const QString& text) {
    grid->setFocus();
    grid->SetCol(col);
    QTest::keyClicks(grid, text.left(1));
    if (!grid->Editor()) return;
    QTest::keyClicks(grid->Editor(), text.mid(1));
    QTest::keyClick(grid->Editor(), Qt::Key_Return);
  }
  static int rowOf(TNakl& nk, double code) {
    for (int i = 0; i < nk.StGBaza().Count(); ++i)
      if (nk.BazaItem(i)->b.model() == code) return i;
    return -1;
  }
};

TEST_F(FormNaklVariants, FastWholesaleWindowFromTheMenu) {
  globals().FlagUseFastOpt = true;
  auto* w = openFromMenu<TFormNakl07>();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("07 Расходная накладная"));
  TNakl07& nk = w->Nakl07();
  QTest::keyClick(w, Qt::Key_F1);
  ASSERT_TRUE(nk.FEdit);
  EXPECT_TRUE(w->CBoxNal->isChecked());
  EXPECT_TRUE(w->EdDayNom->isEnabled());
  EXPECT_FALSE(w->EdDay->isEnabled());
  w->CBoxNal->click();  // credit: seven days proposed
  EXPECT_TRUE(w->EdDay->isEnabled());
  EXPECT_EQ(w->EdDay->text(), QStringLiteral("7"));
  w->PCDoc->setCurrentWidget(w->BazaSheet);
  ASSERT_EQ(w->StGBaza->Count(), 2);
  EXPECT_EQ(w->StGBaza->Cells(4, 1), QStringLiteral("остаток"));
  w->StGBaza->GoToInd(rowOf(nk, 1012));
  typeInto(w->StGBaza, 6, QStringLiteral("2"));  // two packages of 12
  const TBzElem& beer = *nk.BazaItem(rowOf(nk, 1012));
  EXPECT_EQ(beer.KolSel, 24);
  w->ButPlus10->click();
  EXPECT_NEAR(beer.CenSel, 61.05, 1e-9);
  EXPECT_EQ(w->LabSum->text().trimmed(), FmtNumN(10, 2, 24 * 61.05).trimmed());
  // A line by goods code from the lines page through the selection dialog.
  w->PCDoc->setCurrentWidget(w->BodySheet);
  ASSERT_EQ(w->StGBody->Count(), 1);
  bool dialog = false;
  QTimer::singleShot(0, [&] {
    auto* d = dynamic_cast<TFormTSel*>(QApplication::activeModalWidget());
    if (!d) return;
    dialog = true;
    d->EdKodEnter();
    d->EdKod->setText(QStringLiteral("1013"));
    d->EdKodExit();
    d->EdKolEnter();
    d->EdKol->setText(QStringLiteral("5"));
    d->EdKolExit();
    d->BitBtnSave->click();
  });
  w->MenuInsSt->trigger();
  EXPECT_TRUE(dialog);
  ASSERT_EQ(w->StGBody->Count(), 2);
  double water = 0;
  for (int i = 0; i < w->StGBody->Count(); ++i)
    if (w->StGBody->As<TNkElem>(i)->tl.nn() == 1013) water = w->StGBody->As<TNkElem>(i)->tl.kol();
  EXPECT_EQ(water, 5);
  EXPECT_TRUE(w->StatusPanel1->text().contains(QStringLiteral("Сумма накладной")));
  // A line deleted after the question.
  boxes.rec.queueAnswer(MsgResult::Yes);
  w->StGBody->GoToInd(0);
  w->MenuDelSt->trigger();
  EXPECT_EQ(w->StGBody->Count(), 1);
  // On the goods page the dialog's quantity becomes the goods' marks.
  w->PCDoc->setCurrentWidget(w->BazaSheet);
  QTimer::singleShot(0, [&] {
    if (auto* d = dynamic_cast<TFormTSel*>(QApplication::activeModalWidget())) {
      d->EdKodEnter();
      d->EdKod->setText(QStringLiteral("1012"));
      d->EdKodExit();
      d->EdMPEnter();
      d->EdMP->setText(QStringLiteral("1"));
      d->EdMPExit();
      d->accept();
    }
  });
  w->MenuInsStBody->trigger();
  EXPECT_EQ(nk.BazaItem(rowOf(nk, 1012))->KolSel, 12);
  // "+" jumps from the name column to the packages column and back.
  w->StGBaza->setFocus();
  w->StGBaza->SetCol(1);
  QTest::keyClick(w->StGBaza, Qt::Key_Plus);
  EXPECT_EQ(w->StGBaza->Col(), 6);
  QTest::keyClick(w->StGBaza, Qt::Key_Plus);
  EXPECT_EQ(w->StGBaza->Col(), 1);
}

TEST_F(FormNaklVariants, FastWindowCarriesTheShortageOver) {
  globals().FlagUseFastOpt = true;
  globals().ControlKol = false;
  auto* w = openFromMenu<TFormNakl07>();
  ASSERT_NE(w, nullptr);
  TNakl07& nk = w->Nakl07();
  QTest::keyClick(w, Qt::Key_F1);
  w->PCDoc->setCurrentWidget(w->BazaSheet);
  w->StGBaza->GoToInd(rowOf(nk, 1013));
  typeInto(w->StGBaza, 7, QStringLiteral("10"));  // 6 in stock
  w->PCDoc->setCurrentWidget(w->BodySheet);
  w->BitBtnSave->click();
  ASSERT_TRUE(nk.zn.f2());
  w->BitBtnWork->click();
  // The carried-over document is shown on its lines page, reserved.
  EXPECT_EQ(w->PCDoc->currentWidget(), w->BodySheet);
  EXPECT_EQ(w->Ed1001->text(), QStringLiteral("ВЫДАЧА ИЗ НАКОПИТЕЛЯ"));
  ASSERT_EQ(w->StGBody->Count(), 1);
  EXPECT_EQ(w->StGBody->As<TNkElem>(0)->tl.kol(), -4);
  TypedFile<Naklad_1> hz(fileTable().nz_a);
  hz.open();
  const std::vector<Naklad_1> heads = hz.readMany(0, hz.count());
  hz.close();
  ASSERT_EQ(heads.size(), 2u);
  EXPECT_TRUE(heads[0].f1());
  EXPECT_TRUE(heads[1].f3());
  EXPECT_EQ(heads[1].pl(), QStringLiteral("ВЫДАЧА ИЗ НАКОПИТЕЛЯ"));
}

TEST_F(FormNaklVariants, AdditionalFormWindowFromTheMenu) {
  globals().OptNkl = true;
  auto* w = openFromMenu<TFormNakl00>();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("00 Расходная накладная (дополнительная форма)"));
  EXPECT_FALSE(w->EditKurs->isVisible());
  EXPECT_FALSE(w->EditProc->isVisible());
  EXPECT_FALSE(w->BitBtnRez->isVisible());
  EXPECT_TRUE(w->ComBoxProv->isVisible());  // the 00 layout shows the type again
  EXPECT_FALSE(w->EdDopN1->isEnabled());
  QTest::keyClick(w, Qt::Key_F1);
  ASSERT_TRUE(w->Nakl0().FEdit);
  EXPECT_TRUE(w->EdDopN1->isEnabled());
  w->CBoxW->click();
  EXPECT_TRUE(w->Nakl0().zn.fw());
  w->EdDay->setText(QStringLiteral("10"));
  emit w->EdDay->editingFinished();
  EXPECT_EQ(w->MEdDataP->text(), QStringLiteral("25.03.24"));
  w->EdPrim->setText(QStringLiteral("Примечание к накладной длиннее"));
  emit w->EdPrim->editingFinished();
  EXPECT_EQ(w->Nakl0().zn.prim(), QStringLiteral("Примечание к накладн"));
}

TEST_F(FormNaklVariants, WholesaleWindowOrganisationsAndAccountingExport) {
  globals().UseOptCen = true;
  source.add(101, QStringLiteral("ООО Первая"));
  source.add(102, QStringLiteral("ООО Вторая"));
  Prihod_2 a = line(1012, QStringLiteral("Пиво светлое"), 1, 55.5), b = line(1013, QStringLiteral("Вода"), 1, 99.99);
  a.setOrg_code(1);
  writeInvoice(1, {a, b});
  writeInvoice(2, {b});
  auto* w = openFromMenu<TFormNaklOpt>();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Расходная накладная"));
  // A journal opens a stored invoice in the class of the modification.
  auto* viewed = dynamic_cast<TFormNaklOpt*>(reg.create({QStringLiteral("TFormNaklOpt"), 7, QString(), &mainWin, {3, 2}}));
  ASSERT_NE(viewed, nullptr);
  shown.push_back(viewed);
  EXPECT_EQ(viewed->NaklOpt().zn.n(), 2);
  EXPECT_EQ(viewed->StGBody->Count(), 1);
  EXPECT_EQ(w->ComBoxOrg->count(), 2);
  TNaklOpt& nk = w->NaklOpt();
  w->PCDoc->setCurrentWidget(w->ZagSheet);
  nk.Find(3, 1);
  EXPECT_EQ(w->StatusPanel1->text(), QStringLiteral(" ООО Первая ООО Вторая"));
  w->PCDoc->setCurrentWidget(w->BodySheet);
  nk.Find(3, 2);  // on another page the organisations are not gathered
  EXPECT_EQ(nk.TextsOpt.OrgPanel, QStringLiteral(" ООО Первая ООО Вторая"));
  w->PCDoc->setCurrentWidget(w->ZagSheet);
  EXPECT_EQ(w->StatusPanel1->text(), QStringLiteral(" ООО Первая"));
  // The organisation reloads the goods list only with goods by organisation.
  QTest::keyClick(w, Qt::Key_F1);
  ASSERT_TRUE(nk.FEdit);
  nk.h = 0;
  w->ComBoxOrg->setCurrentIndex(1);
  emit w->ComBoxOrg->activated(1);
  EXPECT_EQ(nk.zn.org_code(), 1);
  EXPECT_EQ(nk.h, 0);
  w->CBoxOrg->click();
  emit w->ComBoxOrg->activated(0);
  EXPECT_EQ(nk.h, -1);
  // Two exports at accounting prices go to the one export window.
  std::vector<FakeExportWindow*> made;
  shell::windowRegistry().add(QStringLiteral("TFormExpBuhSel7"), 27,
                              [&made](QObject*, const QVariantList&) -> QObject* {
                                made.push_back(new FakeExportWindow);
                                return made.back();
                              });
  ASSERT_NE(w->MenuInsDocBuhUC, nullptr);
  EXPECT_EQ(w->MenuInsDocBuhUC->text(), QStringLiteral("Экспорт документа по уч.ценам в 1С"));
  QTest::keyClick(w, Qt::Key_Escape);
  boxes.rec.queueAnswer(MsgResult::Yes);
  nk.Find(3, 1);
  w->MenuInsDocBuhUC->trigger();
  nk.Find(3, 2);
  w->MenuInsDocBuhUC->trigger();
  ASSERT_EQ(made.size(), 1u);
  // The window made by the first export starts a new batch.
  EXPECT_EQ(made[0]->invoked, (QStringList{QStringLiteral("InitExportTemp"), QStringLiteral("MoveNklTemp(1,1)"),
                                           QStringLiteral("MoveNklTemp(2,1)")}));
  for (FakeExportWindow* f : made) delete f;
}

TEST_F(FormNaklVariants, QuantityEditsTypeTheProgramsSeparator) {
  globals().DecimalSeparator = QLatin1Char(',');
  TFormFastFind f;
  f.EdCount->clear();
  QTest::keyClicks(f.EdCount, QStringLiteral("1.5"));
  EXPECT_EQ(f.EdCount->text(), QStringLiteral("1,5"));
  // The price mode of the post export is one radio pair of its own submenu.
  globals().FlagUseFastOpt = false;
  auto* w = openFromMenu<TFormNakl>();
  ASSERT_NE(w, nullptr);
  auto* on = w->findChild<QAction*>(QStringLiteral("MenuNDS_ON"));
  auto* off = w->findChild<QAction*>(QStringLiteral("MenuNDS_OFF"));
  auto* sub = w->findChild<QAction*>(QStringLiteral("MenuNDS"));
  ASSERT_TRUE(on && off && sub);
  EXPECT_EQ(sub->text(), QStringLiteral("Настройка НДС"));
  ASSERT_NE(sub->menu(), nullptr);
  EXPECT_EQ(sub->menu()->actions(), (QList<QAction*>{on, off}));
  EXPECT_TRUE(on->isChecked());
  off->trigger();
  EXPECT_FALSE(on->isChecked());
}

}  // namespace lmw::test
