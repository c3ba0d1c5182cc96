/*
 * A dialog that picks goods by code and divides a wanted quantity among the batches listed for
 * them. Leaving the code field looks the goods up, shows them and lists their batches; leaving a
 * quantity field updates the quantity, shows it in both fields and spreads it over the list. The
 * chosen goods and quantity live in the shared goodsCardBuf(), where model -1 means no goods.
 * Focus events drive all this: entering a field remembers its text, and leaving it acts only if
 * the text has changed.
 */
#include "docs/invoices/ui/NaklFillTSel.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "base/dates/FormatSettings.h"
#include "base/NumberText.h"
#include "common/Signals.h"
#include "common/ui/grids/StGGrid.h"
#include "docs/invoices/NaklFillSel.h"
#include "model/goods/BzElem.h"

namespace lmw {

TFormTSel::TFormTSel(TStGCollect& baza, QWidget* parent) : TFormFundament(parent), baza_(baza) {
  setWindowTitle(QStringLiteral("Выбор товара"));
  // Code lookup goes through this function; here it is set to search the goods list given to the
  // dialog.
  SelectInfoT = [this](double code) { return SelectInfoTFromList(baza_, code); };
  auto* l = new QVBoxLayout(this);
  auto* top = new QGridLayout;
  EdKod = new QLineEdit(this);
  EdMP = new QLineEdit(this);
  EdKol = new QLineEdit(this);
  top->addWidget(new QLabel(QStringLiteral("Код"), this), 0, 0);
  top->addWidget(EdKod, 0, 1);
  top->addWidget(new QLabel(QStringLiteral("Кол-во МП"), this), 1, 0);
  top->addWidget(EdMP, 1, 1);
  top->addWidget(new QLabel(QStringLiteral("Кол-во"), this), 2, 0);
  top->addWidget(EdKol, 2, 1);
  LabName = new QLabel(this);
  LabOst = new QLabel(this);
  LabCen = new QLabel(this);
  LabMP = new QLabel(this);
  top->addWidget(LabName, 0, 2, 1, 2);
  top->addWidget(new QLabel(QStringLiteral("Остаток"), this), 1, 2);
  top->addWidget(LabOst, 1, 3);
  top->addWidget(LabCen, 2, 2);
  top->addWidget(LabMP, 2, 3);
  l->addLayout(top);
  StGSel = new TStGGrid(this);
  // The grid takes focus by mouse only, so Tab and Enter pass over it when moving between fields.
  StGSel->setFocusPolicy(Qt::ClickFocus);
  StGSel->SetColCount(7);
  StGSel->SetFixedRows(1);
  const int widths[] = {200, 40, 60, 60, 60, 60, 60};
  const char* heads[] = {" Код      Наименование", "МП", "Ост.кол-во", "Ост.МП", "Цена", "Выбр.МП", "Выбр.кол-во"};
  for (int c = 0; c < 7; ++c) {
    StGSel->SetColWidth(c, widths[c]);
    StGSel->SetCells(c, 0, QString::fromUtf8(heads[c]));
  }
  StGSel->BindTexts<TBzElem>([](const TBzElem& e, int col, int) { return TSelCell(e, col); });
  StGSel->OnSelectCell = [this](int, int row) { StGSelSelectCell(row); };
  l->addWidget(StGSel, 1);
  auto* buttons = new QHBoxLayout;
  BitBtnSave = new QPushButton(QStringLiteral("Сохранить"), this);
  BitBtnClose = new QPushButton(QStringLiteral("Закрыть"), this);
  // Auto-default buttons in a dialog react to Enter, which here has to move between the fields.
  BitBtnSave->setAutoDefault(false);
  BitBtnClose->setAutoDefault(false);
  buttons->addWidget(BitBtnSave);
  buttons->addWidget(BitBtnClose);
  l->addLayout(buttons);
  SBarInfo = new QStatusBar(this);
  l->addWidget(SBarInfo);
  connect(BitBtnSave, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtnClose, &QPushButton::clicked, this, &QDialog::reject);
  for (QLineEdit* e : {EdKod, EdMP, EdKol}) e->installEventFilter(this);
  // The buffer is shared and may still hold goods from earlier use, so the dialog starts with none
  // chosen.
  goodsCardBuf().b.setModel(-1);
  SBarInfo->clearMessage();
  FormCreate();
}

// Focus events are noted and then passed on, since the line edits need them for their own work.
bool TFormTSel::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) {
    const bool in = e->type() == QEvent::FocusIn;
    if (o == EdKod) in ? EdKodEnter() : EdKodExit();
    if (o == EdMP) in ? EdMPEnter() : EdMPExit();
    if (o == EdKol) in ? EdKolEnter() : EdKolExit();
  }
  if (e->type() == QEvent::KeyPress && (o == EdMP || o == EdKol)) {
    // Either separator key types the program's decimal separator.
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->text() == QLatin1String(",") || k->text() == QLatin1String(".")) {
      // The separator replaces the typed key, and returning true keeps the original character from
      // being entered as well.
      static_cast<QLineEdit*>(o)->insert(QString(DefaultFormatSettings().DecimalSeparator));
      return true;
    }
  }
  return TFormFundament::eventFilter(o, e);
}

// Ctrl+Enter accepts the dialog. Plain Enter in a line edit moves to the next widget, which runs
// the exit handler of the field being left; elsewhere it does nothing. Neither reaches the base
// class.
void TFormTSel::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    if (e->modifiers() & Qt::ControlModifier)
      accept();
    else if (qobject_cast<QLineEdit*>(focusWidget()))
      focusNextChild();
    return;
  }
  TFormFundament::keyPressEvent(e);
}

void TFormTSel::EdKodEnter() { OldKod = EdKod->text(); }
void TFormTSel::EdMPEnter() { OldMP = EdMP->text(); }
void TFormTSel::EdKolEnter() { OldKol = EdKol->text(); }

void TFormTSel::EdKodExit() {
  if (EdKod->text() == OldKod) return;
  OldKod = EdKod->text();
  bool ok = false;
  const double code = EdKod->text().trimmed().toDouble(&ok);
  // Text that is no number drops the chosen goods and asks for the focus back; the labels and the
  // batch list are left as they were.
  if (!ok) {
    goodsCardBuf().b.setModel(-1);
    EdKod->setFocus();
    return;
  }
  // The lookup comes first: showGoods displays what the buffer holds by then, and listBatches
  // needs the uid returned here.
  const int32_t uid = SelectInfoT(code);
  showGoods();
  listBatches(code, uid);
}

// Shared by both quantity fields; packs tells whether the text counts packs or units. After a
// refused entry it beeps, but still redraws the fields and spreads the quantity now in the buffer.
void TFormTSel::quantityExit(QLineEdit* ed, const QString& old, bool packs) {
  if (ed->text() == old) return;
  TGoodsCardBuf& g = goodsCardBuf();
  bool ok = false;
  g.Kol = TSelEnteredKol(ed->text(), packs, g.Kol, ok);
  if (!ok) BeepError();
  showGoods();
  spread();
}

void TFormTSel::EdMPExit() { quantityExit(EdMP, OldMP, true); }
void TFormTSel::EdKolExit() { quantityExit(EdKol, OldKol, false); }

void TFormTSel::showGoods() {
  const TGoodsCardBuf& g = goodsCardBuf();
  if (g.b.model() == -1) {
    LabName->setText(QStringLiteral("Неправильный код товара"));
    LabOst->clear();
    LabCen->clear();
    LabMP->clear();
    EdMP->setText(QStringLiteral("0"));
    EdKol->setText(QStringLiteral("0"));
  } else {
    LabName->setText(g.b.name().left(45));
    LabOst->setText(TSelOstLine(g));
    const double mip = g.b.mip();
    // Kol is held in units. With Kol 30 and 12 to a pack the pack field gets 2.5; a pack size of 0
    // shows the units themselves and avoids dividing by zero.
    EdMP->setText(FmtKolZero(4, 2, QStringLiteral("0"), mip == 0 ? g.Kol : g.Kol / mip).trimmed());
    EdKol->setText(FmtKolZero(4, 2, QStringLiteral("0"), g.Kol).trimmed());
    LabCen->setText(g.DifCen ? QStringLiteral("РАЗНЫЕ ЦЕНЫ !") : QString());
    LabMP->setText(g.DifMP ? QStringLiteral("РАЗНЫЕ МП !") : QString());
  }
  // Texts written by the program are recorded as the old ones, so leaving a field without typing
  // is not taken for an entry.
  OldMP = EdMP->text();
  OldKol = EdKol->text();
}

// Refills the grid for the code and uid, then shows the first batch in the status bar; with an
// empty list that call clears the bar.
void TFormTSel::listBatches(double code, int32_t uid) {
  TSelList(baza_, *StGSel, code, uid);
  StGSel->GridRefresh();
  StGSelSelectCell(0);
}

void TFormTSel::spread() {
  // A false result only sounds the beep; the grid is refreshed either way, so it shows the
  // quantities as they now stand.
  if (!TSelSpread(*StGSel, goodsCardBuf().Kol)) BeepError();
  StGSel->SelRefresh();
}

void TFormTSel::StGSelSelectCell(int row) {
  // Rows run from 0 to Count() - 1. With three batches, row 3 clears the message instead of
  // reading past the list.
  if (StGSel->Count() == 0 || row < 0 || row >= StGSel->Count()) {
    SBarInfo->clearMessage();
    return;
  }
  SBarInfo->showMessage(TSelStatusLine(*StGSel->As<TBzElem>(row)));
}

}  // namespace lmw
