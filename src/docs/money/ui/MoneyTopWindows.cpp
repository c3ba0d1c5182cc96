// Typical operations: the chooser, the setup window and the account and
// date dialog of the imports.
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/Dates.h"
#include "base/Globals.h"
#include "clients/KlientDir.h"
#include "common/ui/fields/NamedListFill.h"
#include "docs/money/ui/MoneyWindows.h"
#include "model/clients/KlientLookup.h"
#include "store/NamedLists.h"

namespace lmw::money {

namespace {

QTableWidget* topGrid(QWidget* owner) {
  auto* g = new QTableWidget(0, 2, owner);
  g->setHorizontalHeaderLabels({QStringLiteral("Ном."), QStringLiteral("     Операция")});
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->horizontalHeader()->setStretchLastSection(true);
  g->verticalHeader()->hide();
  return g;
}

// Rebuilds the grid so that row i shows list[i]; ButOkClick, current() and Show use the row as an
// index into the list and depend on this. Deleted entries keep their row and use up a number: with
// the third of four deleted, the first column reads 1, 2, Уд., 4.
void fillTopGrid(QTableWidget* g, const std::vector<TTopItem>& list) {
  const int keep = g->currentRow();
  g->setRowCount(int(list.size()));
  for (int i = 0; i < int(list.size()); ++i) {
    const TTopItem& e = list[size_t(i)];
    g->setItem(i, 0, new QTableWidgetItem(e.deleted() ? QStringLiteral("Уд.") : QString::number(i + 1)));
    g->setItem(i, 1, new QTableWidgetItem(e.rec.Name()));
  }
  // The earlier row is selected again if it still exists. On the first fill there was no current
  // row (-1), so the caller selects one itself.
  if (keep >= 0 && keep < g->rowCount()) g->setCurrentCell(keep, 1);
}

// The position of a name is the kind code stored in the record: KindChange writes the box index
// and Show reads it back. Reordering or inserting names would change the meaning of the records
// already saved.
const QStringList& kindNames() {
  static const QStringList k{QStringLiteral("фиксированый учетный счет"), QStringLiteral("фиксированный клиент"),
                             QStringLiteral("выбор учетного счета"), QStringLiteral("выбор клиента"),
                             QStringLiteral("выбор клиента из группы")};
  return k;
}

}  // namespace

TFormSelTop::TFormSelTop(QWidget* parent) : TFormFundament(parent) {
  setWindowTitle(QStringLiteral("Выбор типовой операции"));
  auto* l = new QVBoxLayout(this);
  StGTop = topGrid(this);
  l->addWidget(StGTop);
  auto* b = new QHBoxLayout;
  ButOk = new QPushButton(QStringLiteral("Выбрать"), this);
  ButCancel = new QPushButton(QStringLiteral("Отмена"), this);
  b->addWidget(ButOk);
  b->addWidget(ButCancel);
  l->addLayout(b);
  ButOk->setDefault(true);
  list = LoadTops(true);  // exclusive: the first opening may create the file
  fillTopGrid(StGTop, list);
  if (!list.empty()) {
    // The shared record takes the first entry before the user has chosen anything and keeps it
    // after a cancel. Only a true result of ChooseTop tells that an entry was really picked.
    moneyState().TopSelRec = list.front().rec;
    StGTop->setCurrentCell(0, 1);
  }
  connect(ButOk, &QPushButton::clicked, this, &TFormSelTop::ButOkClick);
  connect(ButCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(StGTop, &QTableWidget::cellDoubleClicked, this, [this] { ButOkClick(); });
  resize(420, 360);
  FormCreate();
}

// An empty list has no current row, so the button does nothing and the dialog stays open. The
// record goes into the shared state before accept(), ready for the caller when exec() returns.
void TFormSelTop::ButOkClick() {
  const int r = StGTop->currentRow();
  if (r < 0 || r >= int(list.size())) return;
  moneyState().TopSelRec = list[size_t(r)].rec;
  accept();
}

bool ChooseTop(QWidget* owner) {
  TFormSelTop w(owner);
  // The window lives on the stack, so Qt must not delete it when it closes.
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  return w.exec() == QDialog::Accepted;
}

// ---- setup ----

TFormTypeMoney::TFormTypeMoney(QWidget* parent) : TFormFundament(parent) {
  setWindowTitle(QStringLiteral("Настройка типовых операций с деньгами"));
  auto* l = new QHBoxLayout(this);
  StGTop = topGrid(this);
  l->addWidget(StGTop, 1);
  auto* g = new QGridLayout;
  l->addLayout(g, 1);
  EdName1 = new QLineEdit(this);
  // The same limit of 40 characters is applied with left(40) in EdName1Exit; change both together.
  EdName1->setMaxLength(40);
  ComBoxSd = new QComboBox(this);
  ComBoxPl = new QComboBox(this);
  ComBoxSd->addItems(kindNames());
  ComBoxPl->addItems(kindNames());
  ButSd = new QPushButton(this);
  ButPl = new QPushButton(this);
  LabSd = new QLabel(this);
  LabPl = new QLabel(this);
  CBoxCodeB = new QComboBox(this);
  ComBoxOrg = new QComboBox(this);
  // A caption and its field share a row: the counter moves on only with the widget in the second
  // column.
  int row = 0;
  g->addWidget(new QLabel(QStringLiteral("Наименование"), this), row, 0);
  g->addWidget(EdName1, row++, 1);
  g->addWidget(new QLabel(QStringLiteral("Сдал"), this), row, 0);
  g->addWidget(ComBoxSd, row++, 1);
  g->addWidget(ButSd, row, 0);
  g->addWidget(LabSd, row++, 1);
  g->addWidget(new QLabel(QStringLiteral("Получил"), this), row, 0);
  g->addWidget(ComBoxPl, row++, 1);
  g->addWidget(ButPl, row, 0);
  g->addWidget(LabPl, row++, 1);
  g->addWidget(new QLabel(QStringLiteral("Тип оплаты"), this), row, 0);
  g->addWidget(CBoxCodeB, row++, 1);
  g->addWidget(new QLabel(QStringLiteral("Организация"), this), row, 0);
  g->addWidget(ComBoxOrg, row++, 1);
  ButAdd = new QPushButton(QStringLiteral("Добавить"), this);
  ButDel = new QPushButton(QStringLiteral("Удалить"), this);
  ButExit = new QPushButton(QStringLiteral("Выход"), this);
  g->addWidget(ButAdd, row, 0);
  g->addWidget(ButDel, row++, 1);
  g->addWidget(ButExit, row++, 1);
  FillComboGrup(CBoxCodeB, namedLists().ActNames, QString());
  for (const auto& [name, code] : KlientDir().LoadOrgStrings()) ComBoxOrg->addItem(name, code);
  // Keeps an ordinary organisation item at index 0 even when the directory gives none. Show falls
  // back to index 0 for an unknown code and would otherwise land on the first of the two special
  // items below.
  if (ComBoxOrg->count() == 0) ComBoxOrg->addItem(QStringLiteral("*"), 0);
  // The negative data values are stored as the organisation code in place of a real one and mean
  // that the organisation comes from the card of one of the sides.
  ComBoxOrg->addItem(QStringLiteral("(из карточки \"Получил\")"), -10);
  ComBoxOrg->addItem(QStringLiteral("(из карточки \"Сдал\")"), -20);
  list = LoadTops(false);
  // Filled before the signals are connected, so building the rows does not call Show.
  fillGrid();
  connect(StGTop, &QTableWidget::currentCellChanged, this, [this](int r) { Show(r); });
  connect(EdName1, &QLineEdit::editingFinished, this, &TFormTypeMoney::EdName1Exit);
  // activated comes only from a choice by the user, not from setCurrentIndex. Show can therefore
  // set the boxes without the handlers writing the record back.
  connect(ComBoxSd, qOverload<int>(&QComboBox::activated), this, [this] { KindChange(true); });
  connect(ComBoxPl, qOverload<int>(&QComboBox::activated), this, [this] { KindChange(false); });
  connect(CBoxCodeB, qOverload<int>(&QComboBox::activated), this, &TFormTypeMoney::CodesChange);
  connect(ComBoxOrg, qOverload<int>(&QComboBox::activated), this, &TFormTypeMoney::CodesChange);
  connect(ButSd, &QPushButton::clicked, this, [this] { SideClick(true); });
  connect(ButPl, &QPushButton::clicked, this, [this] { SideClick(false); });
  connect(ButAdd, &QPushButton::clicked, this, &TFormTypeMoney::ButAddClick);
  connect(ButDel, &QPushButton::clicked, this, &TFormTypeMoney::ButDelClick);
  connect(ButExit, &QPushButton::clicked, this, &QWidget::close);
  if (!list.empty()) StGTop->setCurrentCell(0, 1);
  Show(StGTop->currentRow());
  if (globals().FlagCD) {
    for (QWidget* w : std::initializer_list<QWidget*>{ButAdd, ButDel, EdName1, ComBoxSd, ComBoxPl, ButSd, ButPl,
                                                      CBoxCodeB, ComBoxOrg})
      w->setEnabled(false);
  }
  resize(760, 380);
  FormCreate();
}

void TFormTypeMoney::fillGrid() { fillTopGrid(StGTop, list); }

// The pointer leads into the vector, so it holds only until the list is changed; take it anew
// after an insertion. Null means that no valid row is selected, and the handlers then leave
// without writing.
TTopItem* TFormTypeMoney::current() {
  const int r = StGTop->currentRow();
  return r >= 0 && r < int(list.size()) ? &list[size_t(r)] : nullptr;
}

// Copies one record into the controls; a row outside the list leaves them as they were. showing_
// is up meanwhile, and EdName1Exit and CodesChange do nothing while it is, so a half-filled form
// is not stored.
void TFormTypeMoney::Show(int row) {
  if (row < 0 || row >= int(list.size())) return;
  showing_ = true;
  const TTopRec& t = list[size_t(row)].rec;
  EdName1->setText(t.Name());
  // Fills one side of the operation. The kind decides which of the three codes is named: 0 the
  // account, 1 the client, 4 the group. Kinds 2 and 3 fix no code in the setup, so their button is
  // hidden and the label is empty. For example, kind 4 with group 250 gives the button "Группа
  // клиентов" and the name of 250 beside it.
  auto side = [](int kind, int32_t sh, int32_t kl, int32_t gr, QComboBox* box, QPushButton* b, QLabel* lab) {
    // A stored kind outside 0..4 is displayed as the first item; the record itself is not changed
    // here.
    box->setCurrentIndex(kind >= 0 && kind <= 4 ? kind : 0);
    const bool chosen = kind == 2 || kind == 3;
    b->setEnabled(!chosen);
    b->setVisible(!chosen);
    lab->setEnabled(!chosen);
    b->setText(kind == 0 ? QStringLiteral("Учетный счет")
                         : kind == 1 ? QStringLiteral("Клиент") : kind == 4 ? QStringLiteral("Группа клиентов") : QString());
    lab->setText(kind == 0 ? NameKl(sh, false) : kind == 1 ? NameKl(kl, false) : kind == 4 ? NameKl(gr, false) : QString());
  };
  side(t.CodeSdal(), t.KodShSdal(), t.KodKlSdal(), t.KodGrSdal(), ComBoxSd, ButSd, LabSd);
  side(t.CodePol(), t.KodShPol(), t.KodKlPol(), t.KodGrPol(), ComBoxPl, ButPl, LabPl);
  SetComboKod(CBoxCodeB, t.CodeProv());
  if (CBoxCodeB->currentIndex() < 0 && CBoxCodeB->count()) CBoxCodeB->setCurrentIndex(0);
  // Organisations are found by code, not by position, because the items depend on the directory.
  // An unknown code shows the first item.
  const int o = ComBoxOrg->findData(t.CodeOrg());
  ComBoxOrg->setCurrentIndex(o >= 0 ? o : 0);
  showing_ = false;
}

// Writes the entry, then shows the row again, since a new kind changes the side's button and
// label. The grid is not refilled because it holds only the number and the name.
void TFormTypeMoney::store(TTopItem& e) {
  WriteTop(e);
  Show(StGTop->currentRow());
}

// editingFinished comes on Enter and on loss of focus, so an unchanged name is dropped here
// without a write. A changed one needs the grid refilled as well, as the name stands there.
void TFormTypeMoney::EdName1Exit() {
  TTopItem* e = current();
  if (!e || showing_ || e->rec.Name() == EdName1->text().left(40)) return;
  e->rec.setName(EdName1->text().left(40));
  WriteTop(*e);
  fillGrid();
}

// Stores the box index as the kind of one side. No check of showing_ is needed, because the signal
// behind it comes only from the user.
void TFormTypeMoney::KindChange(bool payer) {
  TTopItem* e = current();
  if (!e) return;
  if (payer)
    e->rec.setCodeSdal(ComBoxSd->currentIndex());
  else
    e->rec.setCodePol(ComBoxPl->currentIndex());
  store(*e);
}

// Both boxes share this handler, so a change in either one writes both codes.
void TFormTypeMoney::CodesChange() {
  TTopItem* e = current();
  if (!e || showing_) return;
  e->rec.setCodeProv(GetComboKod(CBoxCodeB));
  e->rec.setCodeOrg(ComBoxOrg->currentData().toInt());
  store(*e);
}

// Picks the fixed code for one side; the kind in the record decides which picker opens and which
// codes are accepted. Kinds 2 and 3 open none, and neither does a hook that is not installed.
void TFormTypeMoney::SideClick(bool payer) {
  TTopItem* e = current();
  if (!e) return;
  TTopRec& t = e->rec;
  const int kind = payer ? t.CodeSdal() : t.CodePol();
  MoneyHooks& h = moneyHooks();
  if (kind == 0 && h.chooseAccount) {
    const int32_t c = h.chooseAccount();
    // Accounts have codes 0..100. A cancelled choice comes back as -1 and fails this range, as it
    // does the two below, so the old code stays.
    if (c >= 0 && c <= 100) payer ? t.setKodShSdal(c) : t.setKodShPol(c);
  } else if (kind == 1 && h.chooseClient) {
    const int32_t c = h.chooseClient(-1);
    // The same picker serves clients and groups, and only the range tells them apart: 250 is taken
    // as a group under kind 4 but ignored here, 1500 the other way round.
    if (c > 1000) payer ? t.setKodKlSdal(c) : t.setKodKlPol(c);
  } else if (kind == 4 && h.chooseClient) {
    const int32_t c = h.chooseClient(-1);
    if (c > 100 && c < 1000) payer ? t.setKodGrSdal(c) : t.setKodGrPol(c);
  }
  store(*e);  // written back in any case
}

// The sorted insertion may put the new entry anywhere in the list, so its row is looked up again
// by pos, which identifies the entry in the store.
void TFormTypeMoney::ButAddClick() {
  TTopItem e = AddTop();
  InsertTopSorted(list, e);
  fillGrid();
  for (int i = 0; i < int(list.size()); ++i)
    if (list[size_t(i)].pos == e.pos) StGTop->setCurrentCell(i, 1);
}

// The entry is not taken out of the list. Only its mark changes, so the same button both sets and
// lifts it, and the refill updates the first column.
void TFormTypeMoney::ButDelClick() {
  TTopItem* e = current();
  if (!e) return;
  ToggleDeleteTop(*e);
  fillGrid();
}

// ---- account and date ----

namespace {
// The dialog's date in the program's short form, two-digit years from 1950.
QDate dialDate(const QString& text) {
  const QString sep(globals().DateSeparator);
  QDate d = QDate::fromString(text, QStringLiteral("dd") + sep + QStringLiteral("MM") + sep + QStringLiteral("yy"));
  // Qt reads a two-digit year as 19yy. So 49 becomes 1949 and is moved to 2049, while 50 stays
  // 1950.
  if (d.isValid() && d.year() < 1950) d = d.addYears(100);
  return d;
}
}  // namespace

TFormDialShD::TFormDialShD(QWidget* parent) : TFormFundament(parent) {
  setWindowTitle(QStringLiteral("Выбор учетного счета и даты"));
  auto* l = new QGridLayout(this);
  ComBoxMoney = new QComboBox(this);
  ComBoxMoney->setMaxVisibleItems(32);
  MEDat = new QLineEdit(this);
  const QString sep(globals().DateSeparator);
  // The mask must use the same separator as dialDate, or the typed text would not parse. Places
  // not yet filled show as underscores.
  MEDat->setInputMask(QStringLiteral("99") + sep + QStringLiteral("99") + sep + QStringLiteral("99;_"));
  ButOk = new QPushButton(QStringLiteral("Продолжить"), this);
  ButCancel = new QPushButton(QStringLiteral("Отмена"), this);
  l->addWidget(new QLabel(QStringLiteral("Учетный счет"), this), 0, 0);
  l->addWidget(ComBoxMoney, 0, 1);
  l->addWidget(new QLabel(QStringLiteral("Дата оплаты"), this), 1, 0);
  l->addWidget(MEDat, 1, 1);
  l->addWidget(ButOk, 2, 0);
  l->addWidget(ButCancel, 2, 1);
  QList<QPair<QString, int32_t>> items;
  for (int32_t c = 0; c < 700; ++c) {
    // Offers codes 0..100 and 500..699; 101..499 are passed over. Codes without a name are dropped
    // below.
    if (!((c >= 0 && c <= 100) || c >= 500)) continue;
    const QString n = NameKl(c, false);
    if (!n.trimmed().isEmpty()) items.append({n + QLatin1Char(' ') + QString::number(c), c});
  }
  // Sorted by the visible text, so the position says nothing about the code. The code travels as
  // item data, and its digits in the text tell equal names apart.
  std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [t, c] : items) ComBoxMoney->addItem(t, c);
  connect(ButOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(ButCancel, &QPushButton::clicked, this, &QDialog::reject);
  FormCreate();
}

// Both buttons end up here through accept() and reject(), so this one place can refuse to close.
// Cancel is let through whatever the date field holds.
void TFormDialShD::done(int r) {
  // An unreadable date keeps the dialog open.
  if (r == QDialog::Accepted && !dialDate(MEDat->text()).isValid()) return;
  TFormFundament::done(r);
}

// The arguments are both the starting values and the result. They are overwritten on cancel too,
// with today and the default account, so a caller that needs its own values back must keep a copy.
bool ExecDialShD(int32_t& code, TDateTime& date) {
  TFormDialShD w;
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  const QString sep(globals().DateSeparator);
  w.MEDat->setText(toQDate(date).toString(QStringLiteral("dd") + sep + QStringLiteral("MM") + sep + QStringLiteral("yy")));
  // A code that is not offered, such as 300, leaves the box on its first item.
  const int i = w.ComBoxMoney->findData(code);
  if (i >= 0) w.ComBoxMoney->setCurrentIndex(i);
  if (w.exec() == QDialog::Accepted) {
    // Already known to be valid: done() does not let the dialog be accepted with an unreadable
    // date.
    date = fromQDate(dialDate(w.MEDat->text()));
    code = w.ComBoxMoney->currentData().toInt();
    return true;
  }
  date = MoneyToday();
  code = globals().DefShMoney;
  return false;
}

}  // namespace lmw::money
