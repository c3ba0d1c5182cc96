/*
 * Builds the norm editor on top of the standard document window and connects it to a TNormWork
 * core. The core holds the document and its rules; the window passes field texts, grid input and
 * page changes to it and shows the texts it gives back. Dialogs are handed to the core as
 * callbacks, so it can ask for a product or a number without knowing the widgets. Leaving a page
 * commits its input to the core, and entering the print page shows the lines the core has
 * prepared.
 */
#include "production/acts/ui/FormNormWork.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "common/StGCollect.h"
#include "common/ui/fields/DateField.h"
#include "common/ui/windows/FormFind.h"
#include "common/ui/windows/SmallDialogs.h"
#include "common/ui/grids/StGGrid.h"
#include "docs/ui/DocDialogsUi.h"
#include "goods/ui/lists/FormListBz.h"
#include "model/goods/BzElem.h"

namespace lmw {

TFormNormWork::TFormNormWork(QWidget* parent) : TFormDocStandart(parent, QStringLiteral("FormNormWork")) {
  setWindowTitle(QStringLiteral("Производственные нормы"));
  core_ = std::make_unique<TNormWork>(objectName(), StGBaza, StGBody);
  // The handlers below keep this raw pointer, which stays good because core_ is not replaced after
  // this point.
  TNormWork* v = core_.get();
  BitBtnProd = new QPushButton(QStringLiteral("Продукция"), ZagSheet);
  BitBtnProd->setObjectName(QStringLiteral("BitBtnProd"));
  LabProd = new QLabel(QStringLiteral("***"), ZagSheet);
  LabProd->setObjectName(QStringLiteral("LabProd"));
  ZagGrid->addWidget(BitBtnProd, 5, 0);
  ZagGrid->addWidget(LabProd, 5, 1, 1, 3);
  EdPrim = AddNoteField(6, 41);
  // Norms have no use for these fields of the common window. They are hidden rather than deleted,
  // since the base class still holds pointers to them.
  for (QWidget* w : std::initializer_list<QWidget*>{BitBtnPl, BitBtnSd, LabPl, LabSd, EditKurs, LabKurs, EditProc,
                                                     Label4, Label5, ComBoxProv, ButProc, LabSum1, LabSum2, LabSum3,
                                                     BitBtnRez, BitBtnZak, CBoxZC, CBoxUC, CBoxNDS, CBoxRC})
    if (w) w->hide();
  // Removing the tab shifts the indexes of later pages, which is why the page handlers compare
  // widgets and not numbers.
  if (PrintBlankSheet) PCDoc->removeTab(PCDoc->indexOf(PrintBlankSheet));
  BitBtnWork->setText(QStringLiteral("Изменить статус"));
  BitBtnWork->setToolTip(QStringLiteral("F10 - изменить статус"));
  connect(EditNum, &QLineEdit::editingFinished, this, [this, v] {
    // A number the core refuses sends the cursor back to the field.
    if (!v->EditNumExit(EditNum->text())) EditNum->setFocus();
  });
  connect(MaskEditData, &QLineEdit::editingFinished, this, [this, v] {
    // The core receives the date only after the field itself has accepted it.
    if (AcceptDateField(MaskEditData)) v->MaskEditDataExit(MaskEditData->text());
  });
  connect(EdPrim, &QLineEdit::editingFinished, this, [this, v] { v->EdPrimExit(EdPrim->text()); });
  connect(BitBtnProd, &QPushButton::clicked, this, [v] { v->BitBtnProdClick(); });
  v->onZagRefresh = [this] { ShowHeader(); };
  v->chooseNumber = FindDialog(6);
  v->chooseProduct = [this] {
    goods::TFormListBz w(this);
    return w.exec() == QDialog::Accepted;
  };
  v->chooseSave = SaveDialog();
  v->showErrors = ErrorsBox();
  StGBaza->AsStringXE = [v](TStGCollect*, int c, int r) { return v->StGBazaAsString(c, r); };
  // Typing is allowed in the quantity column alone and only while the core is in editing mode. The
  // row bounds are checked before BazaItem(r), so the core is not asked for an item outside the
  // list.
  StGBaza->TestEdit = [v](TStGCollect*, int c, int r) {
    return v->FEdit && c == 2 && r >= 0 && r < v->StGBaza().Count() && v->BazaItem(r)->b.model() > 200;
  };
  StGBaza->InGrid = [this, v](QObject*, int c, int r, const QString& st) {
    v->InBzGrid(c, r, st);
    StGBaza->SelRowRefresh();
  };
  StGBody->AsStringXE = [v](TStGCollect*, int c, int r) { return v->StGBodyAsString(c, r); };
  // The core is attached after its callbacks are set, so nothing it asks for from here on meets an
  // empty one.
  Attach(v);
  StGBaza->SetCells(1, 0, QStringLiteral("Наименование"));
  StGBaza->SetCells(2, 0, QStringLiteral("Количество"));
  StGBaza->SetCells(2, 1, QStringLiteral("выбранно"));
  StGBody->SetCells(1, 0, QStringLiteral("Наименование"));
  StGBody->SetCells(2, 0, QStringLiteral("Количество"));
  for (TStGGrid* g : {StGBaza, StGBody}) {
    g->SetColWidth(0, 30);
    g->SetColWidth(1, 250);
    g->SetColWidth(2, 100);
  }
  // Starts with the product button and the note disabled; only status 1 opens them.
  ApplyButtonStatus(0);
  ShowHeader();
}

TFormNormWork::~TFormNormWork() = default;

void TFormNormWork::Find(int kod, int num) {
  core_->Find(static_cast<uint8_t>(kod), num);
  RefreshGrids();
  // Finding another document causes no page change, so a visible print page has to be refilled by
  // hand.
  if (PCDoc->currentWidget() == PrintSheet) PageEntered(PCDoc->currentIndex());
}

void TFormNormWork::ApplyButtonStatus(int status) {
  TFormDocStandart::ApplyButtonStatus(status);
  if (BitBtnProd) BitBtnProd->setEnabled(status == 1);
  if (EdPrim) EdPrim->setEnabled(status == 1);
}

void TFormNormWork::ShowHeader() {
  const TNormHeaderTexts& t = core_->Texts;
  EditNum->setText(t.EditNum);
  MaskEditData->setText(t.MaskEditData);
  LabProd->setText(t.LabProd);
  EdPrim->setText(t.EdPrim);
  LabFlag1->setText(t.LabFlag1);
  LabFlag2->setText(t.LabFlag2);
}

void TFormNormWork::PageLeaving(int page) {
  QWidget* w = PCDoc->widget(page);
  if (w == ZagSheet) {
    // The header fields are handed over again before ZagSheetExit, so the core works with what is
    // on screen even if a field has not reported its end of editing.
    if (AcceptDateField(MaskEditData)) core_->MaskEditDataExit(MaskEditData->text());
    core_->EdPrimExit(EdPrim->text());
    core_->ZagSheetExit();
    StGBaza->GridRefresh();
  } else if (w == BazaSheet) {
    // An open cell editor still holds the typed quantity; it must be closed before the core
    // processes the page.
    if (StGBaza->Editor()) StGBaza->EndEdit();
    core_->BazaSheetExit();
    // What was chosen among the goods shows up in the document's lines, so the other page's grid
    // is redrawn; leaving the lines does the same in reverse.
    StGBody->GridRefresh();
  } else if (w == BodySheet) {
    core_->BodySheetExit();
    StGBaza->GridRefresh();
  }
}

void TFormNormWork::PageEntered(int page) {
  TFormDocStandart::PageEntered(page);
  // PrintLines are read only after the base class has handled the page change.
  if (PCDoc->widget(page) == PrintSheet) MemoDoc->setPlainText(core_->PrintLines.join(QLatin1Char('\n')));
}

}  // namespace lmw
