/*
 * Small modal dialogs used while a document is edited: how to save a clashing number, markup,
 * goods filter, invoice kind, total sum, a changed quantity, a stock shortage, and a bar-code
 * check of the picked lines. Each constructor builds its widgets, connects the buttons and calls
 * FormCreate() last. Results leave by different routes: the save choice is the dialog's result
 * code, the shortage answer is the Result field, a quantity change goes to ApplyEditCount, and the
 * other input dialogs write to values shared through saleValues(), sharedFilterRec(),
 * chosenKindValue() and totalSumValue(). Those shared values are read or replaced by the next
 * dialog of the same kind, so a caller takes them right after the dialog ends.
 */
#include "docs/ui/DocDialogsUi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "base/Globals.h"
#include "base/NumberText.h"
#include "common/Signals.h"
#include "common/ui/fields/DecimalEdit.h"
#include "common/ui/fields/NamedListFill.h"
#include "store/NamedLists.h"

namespace lmw {

namespace {

// True only when the whole conversion reports no error. Callers use v only after true and supply
// their own fallback otherwise: zero, the old quantity, or an open filter bound.
bool readNumber(const QString& text, double& v) {
  int32_t err = 0;
  StrToFloatErr(text.trimmed(), v, err);
  return err == 0;
}

// Asks for no decimals when the value is whole and for three otherwise, so 5 is formatted with 0
// decimals and 2.5 with 3.
QString numberText(double v) { return FmtKolType(1, IsWholeNumber(v) ? 0 : 3, QStringLiteral("f"), v); }

// The default button is the one Enter presses in a dialog, so each form makes just one button this
// way.
QPushButton* okButton(QWidget* parent, const QString& caption) {
  auto* b = new QPushButton(caption, parent);
  b->setDefault(true);
  return b;
}

}  // namespace

// ---- Save-mode choice ----

TFormSaveDlg::TFormSaveDlg(QWidget* parent) : TFormFundament(parent) {
  setWindowTitle(QStringLiteral("Выбор способа сохранения документа"));
  auto* l = new QVBoxLayout(this);
  l->addWidget(new QLabel(QStringLiteral("Документ с данным номером уже существует, сейчас следует :"), this));
  RBRewrite = new QRadioButton(QStringLiteral("Перезаписать документ на данный номер"), this);
  RBFree = new QRadioButton(QStringLiteral("Записать документ на свободный номер"), this);
  RBNext = new QRadioButton(QStringLiteral("Записать документ на следующий номер"), this);
  RBNot = new QRadioButton(QStringLiteral("Не записывать документ "), this);
  for (QRadioButton* r : {RBRewrite, RBFree, RBNext, RBNot}) l->addWidget(r);
  RBRewrite->setChecked(true);
  auto* bar = new QHBoxLayout;
  QPushButton* run = okButton(this, QStringLiteral("Выполнить"));
  auto* cancel = new QPushButton(QStringLiteral("Отмена"), this);
  auto* help = new QPushButton(QStringLiteral("Помощь"), this);
  bar->addWidget(run);
  bar->addWidget(cancel);
  bar->addWidget(help);
  l->addLayout(bar);
  connect(run, &QPushButton::clicked, this, [this] { ButSaveClick(); });
  // Cancel ends with its own code 2 instead of passing through SaveDlgResult, so it does not
  // depend on which radio button is selected.
  connect(cancel, &QPushButton::clicked, this, [this] { done(2); });
  // Has to follow the creation of the radio buttons, because it disables one of them.
  FormShow();
  FormCreate();
}

// Takes the free-number choice away when SaveDlgFreeAllowed() refuses it. If that choice was
// selected, the selection moves to the next number, so a disabled option can never be the one
// carried out.
void TFormSaveDlg::FormShow() {
  if (!SaveDlgFreeAllowed()) {
    RBFree->setEnabled(false);
    if (RBFree->isChecked()) RBNext->setChecked(true);
  }
}

void TFormSaveDlg::ButSaveClick() {
  // Starting from DoNotWrite covers RBNot without a test of its own. The buttons share one parent
  // and so exclude each other, which means at most one of the tests below applies.
  TSaveChoice c = TSaveChoice::DoNotWrite;
  if (RBRewrite->isChecked()) c = TSaveChoice::Rewrite;
  if (RBFree->isChecked()) c = TSaveChoice::FreeNumber;
  if (RBNext->isChecked()) c = TSaveChoice::NextNumber;
  done(SaveDlgResult(c));
}

// ---- Markup or discount ----

TFormSale::TFormSale(QWidget* parent) : TFormFundament(parent) {
  setWindowTitle(QStringLiteral("Скидка/наценка"));
  // Every opening starts from default values; nothing entered in an earlier markup dialog carries
  // over. The fields are filled from this fresh record further down.
  saleValues() = TSaleValues();
  auto* l = new QFormLayout(this);
  EdProc = new DecimalEdit(this);
  CBoxSNac = new QCheckBox(QStringLiteral("стандартная наценка"), this);
  RGCen = new QComboBox(this);
  RGCen->addItems({QStringLiteral("закупочная"), QStringLiteral("учетная"), QStringLiteral("розничная")});
  RGRound = new QComboBox(this);
  RGRound->addItems({QStringLiteral("до 100 рублей"), QStringLiteral("до 10 рублей"), QStringLiteral("до 1 рубля"),
                     QStringLiteral("до 10 копеек"), QStringLiteral("до 1 копейки")});
  SText = new QLabel(QStringLiteral("Процент наценки задается со знаком минус с учетом НДС и транспортных расходов."),
                     this);
  SText->setWordWrap(true);
  SText->hide();
  l->addRow(QStringLiteral("Процент наценки"), EdProc);
  l->addRow(CBoxSNac);
  l->addRow(QStringLiteral("Базовая цена"), RGCen);
  l->addRow(QStringLiteral("Округление"), RGRound);
  l->addRow(SText);
  auto* bar = new QHBoxLayout;
  QPushButton* run = okButton(this, QStringLiteral("Выполнить"));
  auto* cancel = new QPushButton(QStringLiteral("Отменить"), this);
  bar->addWidget(run);
  bar->addWidget(cancel);
  l->addRow(bar);
  const TSaleValues& v = saleValues();
  EdProc->setText(numberText(v.Proc));
  RGCen->setCurrentIndex(v.Base);
  RGRound->setCurrentIndex(v.Round);
  CBoxSNac->setChecked(v.SNac);
  // Set by hand because setChecked() does not emit clicked, so the handler below reacts only to
  // the user.
  EdProc->setEnabled(!v.SNac);
  connect(CBoxSNac, &QCheckBox::clicked, this, [this](bool on) { EdProc->setEnabled(!on); });
  connect(run, &QPushButton::clicked, this, [this] {
    if (FormCloseQuery(true)) accept();
  });
  connect(cancel, &QPushButton::clicked, this, [this] {
    FormCloseQuery(false);
    reject();
  });
  FormCreate();
}

// Appends the extra price kinds after the three fixed ones, so the positions of the fixed ones do
// not change. FormCloseQuery turns the chosen position into the stored base through
// SaleBaseFromPosition.
void TFormSale::SetDopCen() { RGCen->addItems(SaleDopCenEntries()); }

// Reduces the form to the percentage and shows the hint about its sign. The hidden controls keep
// their values and are still stored on closing, and the sign is stored just as typed.
void TFormSale::VideoBuhSale() {
  RGCen->hide();
  RGRound->hide();
  CBoxSNac->hide();
  SText->show();
}

// Moves the fields into saleValues(). An unreadable percentage becomes 0 in both the record and
// the field; with ok set the method then returns false before storing the rest, and the dialog
// stays open so the user sees the 0. With ok false it goes on and stores the other fields too, so
// the shared record alone does not tell whether the dialog was confirmed; the dialog result does.
bool TFormSale::FormCloseQuery(bool ok) {
  TSaleValues& v = saleValues();
  double p = 0;
  if (!readNumber(EdProc->text(), p)) {
    v.Proc = 0;
    EdProc->setText(numberText(0));
    if (ok) return false;
  } else {
    v.Proc = p;
  }
  v.Base = SaleBaseFromPosition(RGCen->currentIndex());
  v.Round = RGRound->currentIndex();
  v.SNac = CBoxSNac->isChecked();
  return true;
}

// ---- Goods-list filter ----

TFormParamF::TFormParamF(QWidget* parent) : TFormFundament(parent) {
  setWindowTitle(QStringLiteral("Фильтр списка для выбора"));
  auto* l = new QFormLayout(this);
  CBoxUse = new QCheckBox(QStringLiteral("Фильтр включен"), this);
  EdSek = new QLineEdit(this);
  EdSekNot = new QLineEdit(this);
  CBoxGr = new QCheckBox(QStringLiteral("Только выбранная группа товаров"), this);
  ComBoxGr = new QComboBox(this);
  CBoxGrNot = new QCheckBox(QStringLiteral("Кроме выбранной группы товаров"), this);
  ComBoxGrNot = new QComboBox(this);
  EdMinKol = new DecimalEdit(this);
  EdMaxKol = new DecimalEdit(this);
  l->addRow(CBoxUse);
  l->addRow(QStringLiteral("Только секция номер"), EdSek);
  l->addRow(QStringLiteral("Кроме секции номер"), EdSekNot);
  l->addRow(CBoxGr, ComBoxGr);
  l->addRow(CBoxGrNot, ComBoxGrNot);
  l->addRow(QStringLiteral("Количество от "), EdMinKol);
  l->addRow(QStringLiteral("до"), EdMaxKol);
  auto* bar = new QHBoxLayout;
  QPushButton* save = okButton(this, QStringLiteral("Сохранить"));
  auto* exit = new QPushButton(QStringLiteral("Выход"), this);
  bar->addWidget(save);
  bar->addWidget(exit);
  l->addRow(bar);
  connect(save, &QPushButton::clicked, this, [this] {
    BitBtnSaveClick();
    accept();
  });
  connect(exit, &QPushButton::clicked, this, &QDialog::reject);
  FormShow();
  FormCreate();
}

// Shows the shared filter, turning its "no limit" values into empty fields: a negative section,
// and -10000 or 10000 as quantity bounds. BitBtnSaveClick makes the reverse conversion, so the two
// must use the same values. Section 0 is a real section and is shown as "0", while a group box is
// ticked only for a code above 0.
void TFormParamF::FormShow() {
  const TFilterRec& r = sharedFilterRec();
  CBoxUse->setChecked(r.FUse);
  EdSek->setText(r.Sek < 0 ? QString() : QString::number(r.Sek));
  EdSekNot->setText(r.SekNot < 0 ? QString() : QString::number(r.SekNot));
  // The lists must be filled before SetComboKod can find a code in them.
  FillComboGrup(ComBoxGr, namedLists().GrupNames, QString());
  FillComboGrup(ComBoxGrNot, namedLists().GrupNames, QString());
  // The stored group is found by its code, whatever its place in the list.
  SetComboKod(ComBoxGr, r.Gr);
  SetComboKod(ComBoxGrNot, r.GrNot);
  CBoxGr->setChecked(r.Gr > 0);
  CBoxGrNot->setChecked(r.GrNot > 0);
  // Compares with a tolerance because the bounds are floating point. A MinKol of -10000 gives an
  // empty field, while 5 gives its number text.
  auto bound = [](double v, double none) { return std::fabs(v - none) < 0.001 ? QString() : numberText(v); };
  EdMinKol->setText(bound(r.MinKol, -10000));
  EdMaxKol->setText(bound(r.MaxKol, 10000));
}

// Writes the form back to the shared filter; input that cannot be read means no limit and does not
// keep the form open. For example, an empty section with "2" as the lower quantity and nothing as
// the upper gives Sek = -1, MinKol = 2 and MaxKol = 10000.
void TFormParamF::BitBtnSaveClick() {
  TFilterRec& r = sharedFilterRec();
  r.FUse = CBoxUse->isChecked();
  bool ok = false;
  r.Sek = EdSek->text().trimmed().toInt(&ok);
  // toInt() returns 0 on failure, which would filter on section 0, so the flag decides and not the
  // number.
  if (!ok) r.Sek = -1;
  r.SekNot = EdSekNot->text().trimmed().toInt(&ok);
  if (!ok) r.SekNot = -1;
  // A group counts only when its box is ticked and the list has a selection; a group left selected
  // under an unticked box is stored as -1.
  r.Gr = (CBoxGr->isChecked() && ComBoxGr->currentIndex() >= 0) ? GetComboKod(ComBoxGr) : -1;
  r.GrNot = (CBoxGrNot->isChecked() && ComBoxGrNot->currentIndex() >= 0) ? GetComboKod(ComBoxGrNot) : -1;
  double v = 0;
  r.MinKol = readNumber(EdMinKol->text(), v) ? v : -10000;
  r.MaxKol = readNumber(EdMaxKol->text(), v) ? v : 10000;
}

// The same filter form for another use, with saving inherited. The on/off box is hidden but still
// read on saving, so FUse keeps the value it was loaded with.
TFormParamFRep::TFormParamFRep(QWidget* parent) : TFormParamF(parent) {
  setWindowTitle(QStringLiteral("Фильтр для выбора"));
  CBoxUse->hide();
  // The base constructor holds the save button only in a local variable, so it is found here by
  // its caption. The text must match the one given there exactly, or the button keeps its old
  // caption.
  for (QPushButton* b : findChildren<QPushButton*>())
    if (b->text() == QStringLiteral("Сохранить")) b->setText(QStringLiteral("Применить"));
}

// ---- Invoice kind ----

TFormSelectN::TFormSelectN(const std::vector<TNklKindEntry>& entries, QWidget* parent) : TFormFundament(parent) {
  setWindowTitle(QStringLiteral("Выбор вида накладной"));
  auto* l = new QVBoxLayout(this);
  LBoxSelect = new QListWidget(this);
  for (const TNklKindEntry& e : entries) {
    auto* it = new QListWidgetItem(e.info, LBoxSelect);
    it->setSizeHint(QSize(0, 30));
  }
  if (LBoxSelect->count() > 0) LBoxSelect->setCurrentRow(0);
  auto* go = okButton(this, QStringLiteral("Продолжить"));
  l->addWidget(LBoxSelect, 1);
  l->addWidget(go);
  connect(go, &QPushButton::clicked, this, [this] {
    chosenKindValue() = LBoxSelect->currentRow();
    accept();
  });
  connect(LBoxSelect, &QListWidget::itemDoubleClicked, this, [this] {
    chosenKindValue() = LBoxSelect->currentRow();
    accept();
  });
  FormCreate();
}

// Fills out with the defaults first, so each false return leaves a usable value there. False means
// there were no kinds to offer, the dialog was not accepted, or no valid row was chosen.
bool ChooseNklKind(TNklKind& out, QWidget* parent) {
  out = NklKindDefaults();
  const std::vector<TNklKindEntry> entries = NklKindEntries();
  if (entries.empty()) return false;
  auto* w = new TFormSelectN(entries, parent);
  const int r = w->ShowModal();
  if (r != QDialog::Accepted) return false;
  // The row comes from the shared value and not from w, so nothing here relies on the dialog
  // object still existing after ShowModal(). It is read only after acceptance, as a cancelled
  // dialog does not write it. The range check also catches -1, the row of a list with no
  // selection.
  const int i = chosenKindValue();
  if (i < 0 || i >= static_cast<int>(entries.size())) return false;
  out = NklKindOf(entries[static_cast<size_t>(i)]);
  return true;
}

// ---- Total sum ----

TFormGetSum::TFormGetSum(QWidget* parent) : TFormFundament(parent) {
  setWindowTitle(QStringLiteral("Ввод общей суммы"));
  auto* l = new QFormLayout(this);
  EdSum = new DecimalEdit(this);
  l->addRow(QStringLiteral("Общая сумма накладной"), EdSum);
  auto* bar = new QHBoxLayout;
  QPushButton* run = okButton(this, QStringLiteral("Выполнить"));
  auto* cancel = new QPushButton(QStringLiteral("Отмена"), this);
  bar->addWidget(run);
  bar->addWidget(cancel);
  l->addRow(bar);
  connect(run, &QPushButton::clicked, this, [this] {
    Finish(true);
    accept();
  });
  connect(cancel, &QPushButton::clicked, this, [this] {
    Finish(false);
    reject();
  });
  FormCreate();
}

// Cancel and unreadable text both give 0, and the dialog closes in either case, so a caller cannot
// tell them from a typed 0.
void TFormGetSum::Finish(bool ok) {
  double v = 0;
  totalSumValue() = (ok && readNumber(EdSum->text(), v)) ? v : 0;
}

// ---- Quantity change ----

TFormEditCount::TFormEditCount(Prihod_2& line, const Naklad_1& header, QWidget* parent)
    : TFormFundament(parent), line_(line), header_(header) {
  setWindowTitle(QStringLiteral("Изменение количества"));
  auto* l = new QFormLayout(this);
  LabName = new QLabel(line.name().trimmed(), this);
  const int D = globals().DigitsKol;
  LabOldCount =
      new QLabel(QStringLiteral("Старое количество ") + FmtKolZero(4, D, QStringLiteral("- "), line.kol()), this);
  EdCount = new DecimalEdit(FmtKolType(1, D, QStringLiteral("f"), line.kol()), this);
  ComBoxT = new QComboBox(this);
  ComBoxT->addItems(EditCountReasons());
  // No reason is preselected; if the user picks none, ApplyEditCount receives -1 as the reason
  // index.
  ComBoxT->setCurrentIndex(-1);
  l->addRow(LabName);
  l->addRow(LabOldCount);
  l->addRow(QStringLiteral("Новое количество"), EdCount);
  l->addRow(QStringLiteral("Причина"), ComBoxT);
  QPushButton* ok = okButton(this, QStringLiteral("Изменить"));
  l->addRow(ok);
  connect(ok, &QPushButton::clicked, this, [this] {
    ButOkClick();
    accept();
  });
  // Leaving the field with text that is no number puts the focus back into it.
  connect(EdCount, &QLineEdit::editingFinished, this, [this] {
    double v = 0;
    if (!readNumber(EdCount->text(), v)) EdCount->setFocus();
  });
  FormCreate();
}

// Unreadable text falls back to the line's old quantity, so the form can close without a wrong
// number reaching ApplyEditCount. The fallback is assigned again after a failed read because
// readNumber works on v by reference.
void TFormEditCount::ButOkClick() {
  double v = line_.kol();
  if (!readNumber(EdCount->text(), v)) v = line_.kol();
  ApplyEditCount(line_, header_, v, ComBoxT->currentIndex());
}

// ---- Shortage question ----

TFormQZ::TFormQZ(const TShortageTexts& t, QWidget* parent) : TFormFundament(parent) {
  setWindowTitle(QStringLiteral("Вопрос"));
  auto* l = new QVBoxLayout(this);
  LabWarning = new QLabel(t.warning, this);
  l->addWidget(LabWarning);
  for (const QString& s : {t.name, t.need, t.have, t.lack}) l->addWidget(new QLabel(s, this));
  auto* f = new QFormLayout;
  EdNewKol = new DecimalEdit(t.proposal, this);
  f->addRow(QStringLiteral("Количество"), EdNewKol);
  l->addLayout(f);
  auto* bar = new QHBoxLayout;
  auto* none = new QPushButton(QStringLiteral("Не выбирать"), this);
  auto* all = new QPushButton(QStringLiteral("Выбрать по остатку"), this);
  auto* given = okButton(this, QStringLiteral("Выбрать указанное кол-во"));
  bar->addWidget(none);
  bar->addWidget(all);
  bar->addWidget(given);
  l->addLayout(bar);
  connect(none, &QPushButton::clicked, this, [this] {
    Result = 0;
    accept();
  });
  connect(all, &QPushButton::clicked, this, [this] {
    Result = -1;
    accept();
  });
  connect(given, &QPushButton::clicked, this, [this] {
    double v = 0;
    // A bad number leaves the dialog open with the focus in the field, and Result untouched.
    if (!readNumber(EdNewKol->text(), v)) {
      EdNewKol->setFocus();
      return;
    }
    Result = v;
    accept();
  });
  FormCreate();
}

// Blocks until the question is answered and returns Result with the meanings set by the form's
// buttons, so callers must handle -1 as a signal and not as a quantity.
double AskKolShortage(const QString& name, double nn, double need, double shortage) {
  TFormQZ w(ShortageTexts(name, nn, need, shortage));
  // The form lives on the stack and is read after it closes. Deletion on close would destroy an
  // object that was not created with new, so it is switched off before showing.
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  w.ShowModal();
  return w.Result;
}

// ---- Bar-code picking check ----

TFormControlBarCode::TFormControlBarCode(QWidget* parent) : TFormFundament(parent) {
  setWindowTitle(QStringLiteral("Контроль набора по штрих-кодам"));
  auto* l = new QVBoxLayout(this);
  PanelInfo = new QWidget(this);
  // A child widget does not paint its own background by default; without this the red set by a
  // failed scan would not show.
  PanelInfo->setAutoFillBackground(true);
  auto* pl = new QHBoxLayout(PanelInfo);
  EdBarCode = new QLineEdit(PanelInfo);
  auto* clear = new QPushButton(QStringLiteral("Очистить штрих-код"), PanelInfo);
  pl->addWidget(new QLabel(QStringLiteral("Штрих-код"), PanelInfo));
  pl->addWidget(EdBarCode, 1);
  pl->addWidget(clear);
  StGDocItems = new QTableWidget(this);
  StGDocItems->setColumnCount(5);
  const int widths[] = {40, 120, 250, 70, 70};
  for (int c = 0; c < 5; ++c) StGDocItems->setColumnWidth(c, widths[c]);
  l->addWidget(PanelInfo);
  l->addWidget(StGDocItems, 1);
  connect(EdBarCode, &QLineEdit::returnPressed, this, [this] { Scan(EdBarCode->text()); });
  connect(clear, &QPushButton::clicked, this, [this] {
    EdBarCode->clear();
    EdBarCode->setFocus();
    PanelInfo->setPalette(palette());
  });
  FormCreate();
}

// Replaces the rows and clears all check marks. The bar code of a row is taken from name6(),
// trimmed as scanned text is, so the two can be compared exactly. The stable sort keeps lines of
// equal name in document order.
void TFormControlBarCode::SetLines(const std::vector<Prihod_2>& lines) {
  Rows.clear();
  for (const Prihod_2& t : lines) Rows.push_back({t.name6().trimmed(), t.name().trimmed(), t.kol(), false});
  std::stable_sort(Rows.begin(), Rows.end(), [](const Row& a, const Row& b) { return a.name < b.name; });
  Redraw();
}

// Marks the row whose code was scanned. A hit empties the field for the next scan and restores the
// normal panel colour; a miss sounds the error signal, turns the panel red and leaves the text in
// place. The red stays until the next hit or the clear button.
bool TFormControlBarCode::Scan(const QString& text) {
  const QString code = text.trimmed();
  for (Row& r : Rows)
    if (r.barCode == code) {
      r.checked = true;
      // Set before Redraw(), which uses it to pick out the row just scanned.
      LastBarCode = code;
      EdBarCode->clear();
      PanelInfo->setPalette(palette());
      Redraw();
      return true;
    }
  SignalFindError();
  QPalette p = PanelInfo->palette();
  p.setColor(QPalette::Window, QColor(255, 0, 0));
  PanelInfo->setPalette(p);
  Redraw();
  return false;
}

// Rebuilds the whole table from Rows, which hold the state; the cells are only a picture of it.
// setItem() hands each new item to the table and deletes the one it replaces.
void TFormControlBarCode::Redraw() {
  StGDocItems->setRowCount(static_cast<int>(Rows.size()));
  for (int i = 0; i < static_cast<int>(Rows.size()); ++i) {
    const Row& r = Rows[static_cast<size_t>(i)];
    const QStringList cells = {QString::number(i + 1), r.barCode, r.name,
                               FmtKolType(12, globals().DigitsKol, QStringLiteral("f"), r.kol),
                               r.checked ? QStringLiteral("проверено") : QString()};
    // Unchecked rows get an invalid colour, which leaves the default background. The row scanned
    // last is yellow and rows checked earlier are green: after scanning A and then B, A turns
    // green and B is yellow.
    const QColor bk = !r.checked ? QColor() : r.barCode == LastBarCode ? QColor(255, 255, 0) : QColor(0, 250, 154);
    for (int c = 0; c < 5; ++c) {
      auto* it = new QTableWidgetItem(cells[c]);
      if (bk.isValid()) it->setBackground(bk);
      StGDocItems->setItem(i, c, it);
    }
  }
}

}  // namespace lmw
