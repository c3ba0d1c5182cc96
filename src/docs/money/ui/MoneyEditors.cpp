// The operation editors: plain, split over documents and in dollars.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/NumberText.h"
#include "base/Rounding.h"
#include "clients/KlientDebt.h"
#include "clients/KlientDir.h"
#include "common/ui/fields/NamedListFill.h"
#include "docs/money/MoneyStorage.h"
#include "docs/money/ui/MoneyWindows.h"
#include "model/clients/KlientLookup.h"
#include "store/NamedLists.h"

namespace lmw::money {

namespace {
QString sumText(double x) { return FormatFixed(15, 2, x, DefaultFormatSettings()); }
QString intText(int32_t x) { return QString::number(x).rightJustified(12, QLatin1Char(' ')); }
// Account codes run from 0 to 100 and from 500 to 699, so 100 and 500 pass while 101 and 700 are
// refused. Client codes lie above 1000 and never pass here.
bool validAccount(int32_t c) { return (c >= 0 && c <= 100) || (c >= 500 && c <= 699); }
// Last client picked in any editor. It outlives the dialog, so the next client choice can open at
// the same group; -1 means none picked yet.
int32_t lastClient = -1;
}  // namespace

// The answer travels as the dialog result: 50 for accounts, 51 for clients. Closing the box by
// other means gives QDialog's rejected value, 0, which chooseSide matches to neither list.
TFormSelBox::TFormSelBox(QWidget* parent) : TFormFundament(parent) {
  setWindowTitle(QStringLiteral("Вопрос"));
  auto* l = new QVBoxLayout(this);
  RBSh = new QRadioButton(QStringLiteral("Открыть список учетных счетов"), this);
  RBKl = new QRadioButton(QStringLiteral("Открыть список клиентов"), this);
  RBSh->setChecked(true);
  ButContinue = new QPushButton(QStringLiteral("Продолжить"), this);
  l->addWidget(RBSh);
  l->addWidget(RBKl);
  l->addWidget(ButContinue);
  connect(ButContinue, &QPushButton::clicked, this, [this] { done(RBSh->isChecked() ? 50 : 51); });
  FormCreate();
}

// Builds the common form and loads it from moneyState().AccEditRec, so that record must be filled
// before construction. The split and currency editors run this first, then append their own rows
// through grid_ and nextRow_.
TFormNewPosAc::TFormNewPosAc(QWidget* parent, const QString& caption) : TFormFundament(parent) {
  setWindowTitle(caption.isEmpty() ? QStringLiteral("Операция с деньгами") : caption);
  auto* outer = new QVBoxLayout(this);
  grid_ = new QGridLayout;
  outer->addLayout(grid_);
  // Puts a label, a field and an optional third widget in the next free grid row. nextRow_ must
  // move on after each row, or later widgets would land on top of earlier ones.
  auto row = [this](const QString& label, QWidget* w, QWidget* extra = nullptr) {
    grid_->addWidget(new QLabel(label, this), nextRow_, 0);
    grid_->addWidget(w, nextRow_, 1);
    if (extra) grid_->addWidget(extra, nextRow_, 2);
    ++nextRow_;
  };
  ButSd = new QPushButton(QStringLiteral("Сдал"), this);
  LabSd = new QLabel(this);
  ButDSd = new QPushButton(QStringLiteral("Долг"), this);
  ButPr = new QPushButton(QStringLiteral("Получил"), this);
  LabPl = new QLabel(this);
  ButDPr = new QPushButton(QStringLiteral("Долг"), this);
  grid_->addWidget(ButSd, nextRow_, 0);
  grid_->addWidget(LabSd, nextRow_, 1);
  grid_->addWidget(ButDSd, nextRow_++, 2);
  grid_->addWidget(ButPr, nextRow_, 0);
  grid_->addWidget(LabPl, nextRow_, 1);
  grid_->addWidget(ButDPr, nextRow_++, 2);
  DTPRec = new QDateEdit(this);
  DTPRec->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  DTPRec->setCalendarPopup(true);
  row(QStringLiteral("Дата"), DTPRec);
  EdSum = new QLineEdit(this);
  LabEdSum = new QLabel(QStringLiteral("Сумма"), this);
  grid_->addWidget(LabEdSum, nextRow_, 0);
  grid_->addWidget(EdSum, nextRow_++, 1);
  EdCom = new QLineEdit(this);
  EdCom->setMaxLength(100);
  row(QStringLiteral("Примечание"), EdCom);
  EdNom = new QLineEdit(this);
  row(QStringLiteral("Номер товарного док-та"), EdNom);
  EdNomA = new QLineEdit(this);
  ButNext = new QPushButton(QStringLiteral("Следующий"), this);
  row(QStringLiteral("Номер кассового ордера"), EdNomA, ButNext);
  EdSumB = new QLineEdit(this);
  LabEdSumB = new QLabel(QStringLiteral("Доп.сумма"), this);
  grid_->addWidget(LabEdSumB, nextRow_, 0);
  grid_->addWidget(EdSumB, nextRow_++, 1);
  CBoxCodeB = new QComboBox(this);
  row(QStringLiteral("Тип оплаты"), CBoxCodeB);
  ComBoxOrg = new QComboBox(this);
  ComBoxOrg->setMaxVisibleItems(24);
  row(QStringLiteral("Организация"), ComBoxOrg);
  CBoxAvans = new QCheckBox(QStringLiteral("предоплата"), this);
  CBoxOk = new QCheckBox(QStringLiteral("можно платить"), this);
  grid_->addWidget(CBoxAvans, nextRow_, 0);
  grid_->addWidget(CBoxOk, nextRow_++, 1);
  // Both boxes stay hidden unless Init finds the one configuration that uses them.
  CBoxAvans->hide();
  CBoxOk->hide();
  auto* buttons = new QHBoxLayout;
  ButSave = new QPushButton(QStringLiteral("Сохранить"), this);
  ButNotSave = new QPushButton(QStringLiteral("Не сохранять"), this);
  buttons->addWidget(ButSave);
  buttons->addWidget(ButNotSave);
  outer->addLayout(buttons);
  StatusBar = new QStatusBar(this);
  outer->addWidget(StatusBar);
  // The filter gives these widgets the shared keys: Ctrl+Enter saves, and Enter in a line edit
  // moves on. Without it, plain Enter would reach the dialog and could press its default button.
  for (QWidget* w : std::initializer_list<QWidget*>{ButSd, ButDSd, ButPr, DTPRec, ButDPr, EdSum, EdCom, EdNom, EdNomA,
                                                    ButNext, EdSumB, CBoxCodeB, ButSave, ButNotSave, ComBoxOrg,
                                                    CBoxAvans, CBoxOk})
    w->installEventFilter(this);
  QWidget* prev = nullptr;
  // setTabOrder works on pairs, so each widget is chained to the one before it. This list sets the
  // keyboard order, which differs from the visual order of the rows.
  for (QWidget* w : std::initializer_list<QWidget*>{ButSd, ButDSd, ButPr, DTPRec, ButDPr, EdSum, EdCom, EdNom, EdNomA,
                                                    ButNext, EdSumB, CBoxCodeB, ButSave, ButNotSave, ComBoxOrg,
                                                    CBoxAvans, CBoxOk}) {
    if (prev) setTabOrder(prev, w);
    prev = w;
  }
  connect(ButSd, &QPushButton::clicked, this, &TFormNewPosAc::ButSdClick);
  connect(ButPr, &QPushButton::clicked, this, &TFormNewPosAc::ButPrClick);
  connect(ButDSd, &QPushButton::clicked, this, &TFormNewPosAc::ButDSdClick);
  connect(ButDPr, &QPushButton::clicked, this, &TFormNewPosAc::ButDPrClick);
  connect(ButNext, &QPushButton::clicked, this, &TFormNewPosAc::ButNextClick);
  connect(ButSave, &QPushButton::clicked, this, [this] { ButSaveClick(); });
  connect(ButNotSave, &QPushButton::clicked, this, &QDialog::reject);
  Init();
  // The activated signal comes from a user's choice and not from setCurrentIndex, so filling the
  // combo in Init does not write to the record.
  connect(ComBoxOrg, qOverload<int>(&QComboBox::activated), this, [this](int) { ComBoxOrgChange(); });
  FormCreate();
}

// Copies the record into the widgets. It is called from the base constructor, when widgets of a
// derived editor do not exist yet, so those editors load their own fields in their own
// constructors.
void TFormNewPosAc::Init() {
  const TAccountRec& r = moneyState().AccEditRec;
  LabSd->setText(r.NameI());
  LabPl->setText(r.NameP());
  DTPRec->setDate(toQDate(RecDate(r)));
  EdSum->setText(sumText(r.Sum()));
  EdSumB->setText(sumText(r.SumB()));
  EdCom->setText(r.Coment());
  EdNom->setText(intText(r.DNom()));
  EdNomA->setText(intText(r.DocNom()));
  CBoxCodeB->clear();
  FillComboGrup(CBoxCodeB, namedLists().ActNames, QString());
  SetComboKod(CBoxCodeB, r.CodeB());
  // If the stored payment type selects nothing, the first entry is taken, and saving will then
  // write that entry's code.
  if (CBoxCodeB->currentIndex() < 0 && CBoxCodeB->count() > 0) CBoxCodeB->setCurrentIndex(0);
  ComBoxOrg->clear();
  for (const auto& [name, code] : KlientDir().LoadOrgStrings()) ComBoxOrg->addItem(name, code);
  if (ComBoxOrg->count() == 0) ComBoxOrg->addItem(QStringLiteral("*"), 0);
  // The record holds the organisation as a row position in this combo, so the order of
  // LoadOrgStrings matters. With 3 rows and a stored 5 nothing is selected, and ButSaveClick then
  // leaves the 5 untouched.
  ComBoxOrg->setCurrentIndex(r.org_code() < ComBoxOrg->count() ? r.org_code() : -1);
  sideButtons();
  if (globals().ConfigCode == QLatin1String("Varnet")) {
    CBoxAvans->show();
    CBoxOk->show();
    // The two flags live as text markers inside the second comment; with both set, saving writes
    // "*AV**Ok*".
    CBoxAvans->setChecked(r.Coment2().contains(QStringLiteral("*AV*")));
    CBoxOk->setChecked(r.Coment2().contains(QStringLiteral("*Ok*")));
  }
  if (r.KodI() != r.KodP()) EdSum->setFocus();
}

// Must run after every change of a side. The debt buttons need a client, a code above 1000, on
// their own side; the next-number button needs the account DefShMoney on at least one side.
void TFormNewPosAc::sideButtons() {
  const TAccountRec& r = moneyState().AccEditRec;
  ButDSd->setEnabled(r.KodI() > 1000);
  ButDPr->setEnabled(r.KodP() > 1000);
  const int32_t m = globals().DefShMoney;
  ButNext->setEnabled(r.KodI() == m || r.KodP() == m);
}

// Asks for the kind of list, then lets the matching hook pick a code. If the box is closed, the
// hook is not set or the code is out of range, code stays -1 and the side keeps its old value.
void TFormNewPosAc::chooseSide(bool payer) {
  int kind;
  // askSide, when set, replaces the question box and must return the same values, 50 or 51.
  if (askSide) {
    kind = askSide();
  } else {
    TFormSelBox box(this);
    // The box lives on the stack, so Qt must not delete it on close.
    box.setAttribute(Qt::WA_DeleteOnClose, false);
    kind = box.exec();
  }
  TAccountRec& r = moneyState().AccEditRec;
  MoneyHooks& h = moneyHooks();
  int32_t code = -1;
  if (kind == 50 && h.chooseAccount) {
    code = h.chooseAccount();
    if (!validAccount(code)) code = -1;
  } else if (kind == 51 && h.chooseClient) {
    // Passes the group of the last chosen client as the starting point, or -1 when there is none.
    code = h.chooseClient(lastClient <= 1000 ? -1 : KlientDir().GrupKl(lastClient));
    if (code <= 1000) code = -1;
    if (code > 1000) lastClient = code;
  }
  // Zero is a valid account code, so the test must be >= 0 and not > 0.
  if (code >= 0) {
    // The side is taken at once; the names follow on saving.
    if (payer) {
      r.setKodI(code);
      LabSd->setText(NameKl(code, false));
    } else {
      r.setKodP(code);
      LabPl->setText(NameKl(code, false));
    }
  }
  sideButtons();
}

void TFormNewPosAc::ButSdClick() { chooseSide(true); }
void TFormNewPosAc::ButPrClick() { chooseSide(false); }

// Fills the sum with the payer's debt for the day derived from the date field. The record's sum
// changes later, when ButSaveClick reads the text.
void TFormNewPosAc::ButDSdClick() {
  const TDateTime d = moneyStorage().DebtReadDay(fromQDate(DTPRec->date()));
  EdSum->setText(sumText(DolgKl(moneyState().AccEditRec.KodI(), true, d)));
  EdSum->setFocus();
}

void TFormNewPosAc::ButDPrClick() {
  const TDateTime d = moneyStorage().DebtReadDay(fromQDate(DTPRec->date()));
  // The receiving side takes the debt with the opposite sign: a DolgKl result of -250 is offered
  // as 250.00.
  EdSum->setText(sumText(-DolgKl(moneyState().AccEditRec.KodP(), true, d)));
  EdSum->setFocus();
}

void TFormNewPosAc::ButNextClick() {
  const TAccountRec& r = moneyState().AccEditRec;
  const int32_t m = globals().DefShMoney;
  // NextNom(1) serves the case where DefShMoney pays and NextNom(2) where it receives. If it
  // stands on both sides, the second number wins.
  int32_t n = 0;
  if (r.KodI() == m) n = NextNom(1);
  if (r.KodP() == m) n = NextNom(2);
  EdNomA->setText(intText(n));
  EdNomA->setFocus();
}

void TFormNewPosAc::ComBoxOrgChange() {
  if (ComBoxOrg->currentIndex() >= 0)
    moneyState().AccEditRec.setOrg_code(static_cast<uint8_t>(ComBoxOrg->currentIndex()));
}

// Writes the form into the shared record and closes with Accepted. A field that cannot be read
// returns false and leaves the dialog open, so the user can correct it and save again.
bool TFormNewPosAc::ButSaveClick() {
  TAccountRec& r = moneyState().AccEditRec;
  double sum = 0, sumB = 0;
  int32_t dnom = 0, docNom = 0;
  // Field by field: what was read before a failure stays written.
  if (!ReadMoney(EdSum->text(), sum)) return false;
  r.setSum(Round2(sum));
  r.setComent(EdCom->text().left(100));
  if (!ReadInt(EdNom->text(), dnom)) return false;
  r.setDNom(dnom);
  if (!ReadInt(EdNomA->text(), docNom)) return false;
  r.setDocNom(docNom);
  DateToRecDMY(fromQDate(DTPRec->date()), r);
  if (!ReadMoney(EdSumB->text(), sumB)) return false;
  r.setSumB(Round2(sumB));
  r.setCodeB(static_cast<uint8_t>(GetComboKod(CBoxCodeB)));
  if (ComBoxOrg->currentIndex() >= 0) r.setOrg_code(static_cast<uint8_t>(ComBoxOrg->currentIndex()));
  if (globals().ConfigCode == QLatin1String("Varnet"))
    r.setComent2((CBoxAvans->isChecked() ? QStringLiteral("*AV*") : QString()) +
                 (CBoxOk->isChecked() ? QStringLiteral("*Ok*") : QString()));
  // The derived editors add their own fields here, after the common ones are written and before
  // the dialog closes.
  DopSave();
  // chooseSide changes just the codes and labels, so the stored names are rebuilt from the codes
  // here, cut to 30 characters.
  r.setNameI(NameKl(r.KodI(), false).left(30));
  r.setNameP(NameKl(r.KodP(), false).left(30));
  moneyState().LastSaveDate = fromQDate(DTPRec->date());
  done(QDialog::Accepted);
  return true;
}

// Handles keys and leaving a field for the widgets registered in the constructors. Returning true
// swallows the event; whatever is not handled goes on to the base class.
bool TFormNewPosAc::eventFilter(QObject* o, QEvent* e) {
  auto* edit = qobject_cast<QLineEdit*>(o);
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    const bool ctrl = k->modifiers() & Qt::ControlModifier;
    // Must be tested before the plain Enter branch below, which does not look at modifiers and
    // would just move the focus.
    if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && ctrl) {
      ButSaveClick();
      return true;
    }
    // Ctrl+Insert copies the date and Shift+Insert pastes it. DateClip sits in the shared money
    // state, so a date can be carried from one operation to another; 0 means nothing was copied.
    if (o == DTPRec && k->key() == Qt::Key_Insert) {
      if (ctrl) {
        moneyState().DateClip = fromQDate(DTPRec->date());
        return true;
      }
      if ((k->modifiers() & Qt::ShiftModifier) && moneyState().DateClip != 0) {
        DTPRec->setDate(toQDate(moneyState().DateClip));
        return true;
      }
    }
    // Comma and dot both insert the configured decimal separator, so either key works. The rate
    // field belongs to the currency editor, so this class knows it just by its object name.
    if (edit && (edit == EdSum || edit == EdSumB || edit->objectName() == QLatin1String("EdKurs")) &&
        (k->text() == QLatin1String(",") || k->text() == QLatin1String("."))) {
      edit->insert(QString(globals().DecimalSeparator));
      return true;
    }
    if (edit && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
      focusNextChild();
      return true;
    }
  }
  if (e->type() == QEvent::FocusOut && edit) {
    double x;
    int32_t n;
    const bool money = edit == EdSum || edit == EdSumB || edit->objectName() == QLatin1String("EdKurs");
    const bool integer = edit == EdNom || edit == EdNomA;
    // A number that cannot be read pulls the focus back to its field. Text fields such as the
    // comment set neither flag and may hold anything.
    if ((money && !ReadMoney(edit->text(), x)) || (integer && !ReadInt(edit->text(), n))) {
      // The focus change is still in progress here, so the call is queued to run after it. A
      // hidden dialog is skipped, as a closing form also loses focus.
      if (isVisible()) QMetaObject::invokeMethod(edit, [edit] { edit->setFocus(); }, Qt::QueuedConnection);
    }
  }
  return TFormFundament::eventFilter(o, e);
}

// Catches Ctrl+Enter from widgets without the event filter, such as EdCom2 and the split table,
// whose unhandled keys travel up to the dialog.
void TFormNewPosAc::keyPressEvent(QKeyEvent* e) {
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && (e->modifiers() & Qt::ControlModifier)) {
    ButSaveClick();
    return;
  }
  TFormFundament::keyPressEvent(e);
}

// ---- split ----

TFormNewPosAcDiv::TFormNewPosAcDiv(QWidget* parent)
    : TFormNewPosAc(parent, QStringLiteral("Операция с деньгами (с разбивкой)")) {
  // The base constructor has already built and loaded the common fields; the second comment, the
  // table and the totals go below them.
  StGDivSum = new QTableWidget(0, 3, this);
  StGDivSum->setHorizontalHeaderLabels({QString(), QStringLiteral("Номер док-та"), QStringLiteral("Сумма")});
  EdCom2 = new QLineEdit(this);
  EdCom2->setMaxLength(10);
  LabSum = new QLabel(this);
  LabDelta = new QLabel(this);
  grid_->addWidget(new QLabel(QStringLiteral("Примечание 2"), this), nextRow_, 0);
  grid_->addWidget(EdCom2, nextRow_++, 1);
  grid_->addWidget(StGDivSum, nextRow_++, 0, 1, 3);
  grid_->addWidget(LabSum, nextRow_, 0);
  grid_->addWidget(LabDelta, nextRow_++, 1);
  auto* menu = new QMenu(this);
  QAction* add = menu->addAction(QStringLiteral("Добавить строку"), this, &TFormNewPosAcDiv::AddRow);
  add->setShortcut(Qt::Key_Insert);
  QAction* del = menu->addAction(QStringLiteral("Удалить строку"), this, &TFormNewPosAcDiv::DelRow);
  del->setShortcut(Qt::Key_Delete);
  // The actions must belong to the table itself, because ActionsContextMenu builds its menu from
  // the widget's own actions.
  StGDivSum->addActions({add, del});
  StGDivSum->setContextMenuPolicy(Qt::ActionsContextMenu);
  const TAccountRec& r = moneyState().AccEditRec;
  EdCom2->setText(r.Coment2());
  std::vector<std::pair<int32_t, double>> rs;
  // A slot with a document number below 1 counts as empty and is not shown.
  for (int i = 0; i < TAccountRec::kSplitSlots; ++i)
    if (r.DNomAr(i) >= 1) rs.emplace_back(r.DNomAr(i), r.SumAr(i));
  std::stable_sort(rs.begin(), rs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  fill(rs);
  // After an edit the whole table is read and filled again, which sorts the rows, reformats the
  // numbers and renews the totals. Connected after the first fill, so loading does not trigger it.
  connect(StGDivSum, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
    auto rs = rows();
    // Taken before fill, which replaces the table items and so deletes the one passed in.
    const int row = it->row();
    if (row < 0 || row >= int(rs.size())) return;
    // Unreadable entries leave the row as it was.
    QSignalBlocker b(StGDivSum);
    fill(rs);
  });
  connect(EdSum, &QLineEdit::editingFinished, this, &TFormNewPosAcDiv::Labels);
}

// Rebuilds the table from number and sum pairs, sorted by document number; rows with equal numbers
// keep their order. Every cell must be set before Labels, because rows() uses the items without a
// null check. Signals are blocked so that no handler reads a half-filled table.
void TFormNewPosAcDiv::fill(const std::vector<std::pair<int32_t, double>>& rs) {
  QSignalBlocker b(StGDivSum);
  auto sorted = rs;
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& c) { return a.first < c.first; });
  StGDivSum->setRowCount(int(sorted.size()));
  for (int i = 0; i < int(sorted.size()); ++i) {
    auto* n = new QTableWidgetItem(QString::number(i + 1));
    n->setFlags(n->flags() & ~Qt::ItemIsEditable);
    StGDivSum->setItem(i, 0, n);
    StGDivSum->setItem(i, 1, new QTableWidgetItem(QStringLiteral("  ") + QString::number(sorted[size_t(i)].first)));
    StGDivSum->setItem(i, 2, new QTableWidgetItem(FmtNumPoint(14, 2, sorted[size_t(i)].second)));
    // Keeps the last good values beside the text, for rows() to fall back on when the text cannot
    // be read.
    StGDivSum->item(i, 1)->setData(Qt::UserRole, sorted[size_t(i)].first);
    StGDivSum->item(i, 2)->setData(Qt::UserRole, sorted[size_t(i)].second);
  }
  Labels();
}

// Starts from the stored values and lets readable text override them. If 125 is overtyped with
// "abc", ReadInt fails, 125 is returned, and the next fill shows it again.
std::vector<std::pair<int32_t, double>> TFormNewPosAcDiv::rows() const {
  std::vector<std::pair<int32_t, double>> out;
  for (int i = 0; i < StGDivSum->rowCount(); ++i) {
    int32_t n = StGDivSum->item(i, 1)->data(Qt::UserRole).toInt();
    double s = StGDivSum->item(i, 2)->data(Qt::UserRole).toDouble();
    int32_t tn;
    double ts;
    if (ReadInt(StGDivSum->item(i, 1)->text(), tn)) n = tn;
    if (ReadMoney(StGDivSum->item(i, 2)->text(), ts)) s = ts;
    out.emplace_back(n, s);
  }
  return out;
}

void TFormNewPosAcDiv::AddRow() {
  auto rs = rows();
  // Checked before inserting, so the 50th row is still accepted and the 51st refused.
  if (rs.size() >= 50) {
    ShowMessage({QStringLiteral("Сообщение !"), QStringLiteral("Максимальное количество документов в списке 50."),
                 MsgIcon::Error, MsgButtons::Ok, MsgResult::Ok});
    return;
  }
  // A new row goes before rows with an equal number.
  rs.insert(rs.begin(), {0, 0.0});
  fill(rs);
}

void TFormNewPosAcDiv::DelRow() {
  auto rs = rows();
  const int r = StGDivSum->currentRow();
  // currentRow is -1 when no cell is current, and then nothing is deleted.
  if (rs.empty() || r < 0 || r >= int(rs.size())) return;
  rs.erase(rs.begin() + r);
  fill(rs);
}

// Shows the total of the rows and what is left of the main sum. With 1000 in EdSum and rows of 600
// and 300, the total is 900 and the difference 100.
void TFormNewPosAcDiv::Labels() {
  const auto rs = rows();
  if (rs.empty()) {
    LabSum->clear();
    LabDelta->clear();
    return;
  }
  double total = 0, sum = 0;
  for (const auto& [n, s] : rs) total += s;
  // An unreadable main sum counts as 0, so the difference becomes the total with a minus sign.
  if (!ReadMoney(EdSum->text(), sum)) sum = 0;
  // Amounts that would round to 0.00 show as a dash. This also hides tiny floating-point
  // remainders from adding the rows.
  auto f = [](double x) { return std::fabs(x) < 0.005 ? QStringLiteral("- ").rightJustified(10) : FmtNumPoint(10, 2, x); };
  LabSum->setText(QStringLiteral("Сумма ") + f(total));
  LabDelta->setText(QStringLiteral("Разница ") + f(sum - total));
}

void TFormNewPosAcDiv::DopSave() {
  TAccountRec& r = moneyState().AccEditRec;
  r.setComent2(EdCom2->text().left(10));
  // The slots must be emptied first: if the record had five documents and three remain, the last
  // two would otherwise stay in it.
  r.clearSplit();
  const auto rs = rows();
  for (int i = 0; i < int(rs.size()) && i < TAccountRec::kSplitSlots; ++i) {
    r.setDNomAr(i, rs[size_t(i)].first);
    r.setSumAr(i, rs[size_t(i)].second);
  }
}

// ---- currency ----

TFormNewPosAV::TFormNewPosAV(QWidget* parent) : TFormNewPosAc(parent, QStringLiteral("Операция с деньгами ($)")) {
  LabEdSum->setText(QStringLiteral("Сумма ($)"));
  LabEdSumB->setText(QStringLiteral("Сумма (руб.)"));
  EdKurs = new QLineEdit(this);
  // The base event filter recognises the rate field by this name; without it the decimal key and
  // the number check would not work here.
  EdKurs->setObjectName(QStringLiteral("EdKurs"));
  // The base constructor installed its filters before this field existed, so it needs its own
  // call.
  EdKurs->installEventFilter(this);
  But01 = new QPushButton(QStringLiteral("="), this);
  But02 = new QPushButton(QStringLiteral("="), this);
  But03 = new QPushButton(QStringLiteral("="), this);
  grid_->addWidget(new QLabel(QStringLiteral("Курс (руб./$)"), this), nextRow_, 0);
  grid_->addWidget(EdKurs, nextRow_, 1);
  grid_->addWidget(But02, nextRow_++, 2);
  // Finds the grid row of a field placed by the base class, so that its button can go in the free
  // third column without fixed row numbers.
  auto rowOf = [this](QWidget* w) {
    int r = 0, c, rs, cs;
    grid_->getItemPosition(grid_->indexOf(w), &r, &c, &rs, &cs);
    return r;
  };
  grid_->addWidget(But01, rowOf(EdSum), 2);
  grid_->addWidget(But03, rowOf(EdSumB), 2);
  const TAccountRec& r = moneyState().AccEditRec;
  // The rate is derived from the two sums: 9000 roubles for 100 dollars gives 90.00. A zero dollar
  // sum gives 0 instead of a division by zero.
  EdKurs->setText(sumText(r.Sum() != 0 ? r.SumB() / r.Sum() : 0));
  connect(But01, &QPushButton::clicked, this, &TFormNewPosAV::But01Click);
  connect(But02, &QPushButton::clicked, this, &TFormNewPosAV::But02Click);
  connect(But03, &QPushButton::clicked, this, &TFormNewPosAV::But03Click);
}

// Each "=" button works out its own field from the other two. Here 9000 roubles at a rate of 90
// give 100 dollars; an unreadable field or a zero rate leaves everything as it was.
void TFormNewPosAV::But01Click() {
  double rub, kurs;
  if (!ReadMoney(EdSumB->text(), rub) || !ReadMoney(EdKurs->text(), kurs) || kurs == 0) return;
  const double usd = RoundDigits(globals().DigCen, rub / kurs);
  // Stored in the record at once, without waiting for the save; But03Click does the same with the
  // rouble sum.
  moneyState().AccEditRec.setSum(usd);
  EdSum->setText(sumText(usd));
}

// Changes just the rate text, and a zero dollar sum gives a rate of 0.
void TFormNewPosAV::But02Click() {
  double rub, usd;
  if (!ReadMoney(EdSumB->text(), rub) || !ReadMoney(EdSum->text(), usd)) return;
  EdKurs->setText(sumText(usd != 0 ? RoundDigits(globals().DigCen, rub / usd) : 0));
}

void TFormNewPosAV::But03Click() {
  double usd, kurs;
  if (!ReadMoney(EdSum->text(), usd) || !ReadMoney(EdKurs->text(), kurs)) return;
  const double rub = RoundDigits(globals().DigCen, usd * kurs);
  moneyState().AccEditRec.setSumB(rub);
  EdSumB->setText(sumText(rub));
}

// Runs one editor modally on the record already in AccEditRec and returns true when it was saved.
// The caption reaches the plain editor alone, since the other two set their own titles.
bool RunMoneyEditor(QWidget* owner, EditorKind kind, const QString& caption) {
  std::unique_ptr<TFormNewPosAc> w;
  switch (kind) {
    case EditorKind::Split: w = std::make_unique<TFormNewPosAcDiv>(owner); break;
    case EditorKind::Currency: w = std::make_unique<TFormNewPosAV>(owner); break;
    default: w = std::make_unique<TFormNewPosAc>(owner, caption); break;
  }
  // The unique_ptr owns the dialog, so deletion on close would free it twice.
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  return w->exec() == QDialog::Accepted;
}

}  // namespace lmw::money
