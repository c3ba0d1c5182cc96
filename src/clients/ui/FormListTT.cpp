/*
 * Shows and edits four kinds of client records in dialogs: trade outlets, bonus history, bonus
 * settlements and contracts. Each list window loads its records into Rows and fills the grid in
 * the same order, so the current grid row serves as the index into Rows. After a change the list
 * is read again from storage rather than patched in place. The two record dialogs fill the record
 * the caller hands in and only when saving; the list window stores it once exec returns Accepted.
 */
#include "clients/ui/FormListTT.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "base/Dates.h"
#include "base/SmallProcs.h"
#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "clients/KlientCard.h"
#include "clients/KlientDebt.h"
#include "clients/KlientDir.h"
#include "clients/KlientLookups.h"
#include "clients/KlientTerms.h"
#include "clients/ui/TermsGrid.h"
#include "common/ui/fields/NamedListFill.h"
#include "platform/sys/Clock.h"
#include "shell/WindowRegistry.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"
#include "platform/ini/IniFile.h"
#include <QCloseEvent>

namespace lmw {

namespace {


// The grid owns the item and deletes the one it replaces. setItem emits cellChanged, which matters
// for the editable outlet grid.
QTableWidgetItem* cell(QTableWidget* g, int r, int c, const QString& text) {
  auto* it = new QTableWidgetItem(text);
  g->setItem(r, c, it);
  return it;
}


// Cuts off the time of day: 45000.75 becomes 45000.
TDateTime today() { return std::floor(fromQDateTime(sys::clock().now())); }
// An invalid QTime beside a valid date makes QDateTime use midnight, so the result carries no time
// of day.
TDateTime fromDate(const QDate& d) { return fromQDateTime(QDateTime(d, QTime())); }
QDate toDate(TDateTime t) { return toQDateTime(t).date(); }

// Sums: no decimals when whole, else two; empty for 0.
QString sumCell(double v) { return v == 0 ? QString() : QStringLiteral("%1").arg(FormatCardNumber(v, 2), 10); }

}  // namespace

// ---- trade outlets ----

TFormListTT::TFormListTT(QWidget* owner, int32_t Id, const QString& Name)
    : TFormFundament(owner), RecID(Id), RecName(Name) {
  setObjectName(QStringLiteral("FormListTT"));
  setWindowTitle(QStringLiteral("Список торговых точек: ") + QString::number(RecID) + QLatin1Char(' ') + RecName.trimmed());
  auto* lay = new QVBoxLayout(this);
  StGListTT = TermsGrid(this, {QStringLiteral("Код"), QStringLiteral("Адрес торговой точки"), QStringLiteral("КПП торговой точки")},
                   "StGListTT");
  StGListTT->setColumnWidth(0, 50);
  StGListTT->setColumnWidth(1, 200);
  StGListTT->setColumnWidth(2, 150);
  // Addresses and KPPs are edited right in the grid, with no separate dialog; Load keeps the code
  // column out of it.
  StGListTT->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
  lay->addWidget(StGListTT, 1);
  auto* b = new QHBoxLayout;
  ButSelect = TermsButton(this, b, QStringLiteral("Выбрать"));
  ButIns = TermsButton(this, b, QStringLiteral("Добавить"));
  ButDel = TermsButton(this, b, QStringLiteral("Удалить"));
  ButExit = TermsButton(this, b, QStringLiteral("Выход"));
  lay->addLayout(b);
  connect(ButSelect, &QPushButton::clicked, this, &TFormListTT::ButtonSelectClick);
  connect(ButIns, &QPushButton::clicked, this, &TFormListTT::ButInsClick);
  connect(ButDel, &QPushButton::clicked, this, &TFormListTT::ButDelClick);
  connect(ButExit, &QPushButton::clicked, this, &QDialog::reject);
  // Connected before the first Load, so the handler also hears the filling and relies on filling_
  // to ignore it.
  connect(StGListTT, &QTableWidget::cellChanged, this, &TFormListTT::cellChanged);
  resize(460, 380);
  FormCreate();
  Load();
}

// Replaces Rows and the grid together; they must stay in step because the handlers index one by
// the row of the other.
void TFormListTT::Load() {
  Rows = LoadClientTT(RecID);
  // Compares UTF-8 bytes, which is code point order and not the locale's: digits come before Latin
  // letters, those before Cyrillic, and "Б" before "а". Equal addresses keep the order they were
  // loaded in.
  std::stable_sort(Rows.begin(), Rows.end(), [](const TRecInfoTT& a, const TRecInfoTT& b) {
    return a.InfoAdres.toUtf8() < b.InfoAdres.toUtf8();
  });
  // Without the flag each filled cell would look like a user's edit: it would be written back and
  // would start another Load in the middle of this one.
  filling_ = true;
  StGListTT->setRowCount(int(Rows.size()));
  for (int i = 0; i < int(Rows.size()); ++i) {
    // Leaving out ItemIsEditable makes the code read-only, so only columns 1 and 2 reach
    // cellChanged from the user.
    cell(StGListTT, i, 0, QString::number(Rows[size_t(i)].CodeTT))->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    cell(StGListTT, i, 1, Rows[size_t(i)].InfoAdres);
    cell(StGListTT, i, 2, Rows[size_t(i)].InfoKPP);
  }
  filling_ = false;
}

void TFormListTT::cellChanged(int row, int col) {
  // Passes over the filling itself, the code column and rows that have no record.
  if (filling_ || (col != 1 && col != 2) || row >= int(Rows.size())) return;
  // Points into Rows, so it must not be used after Load has replaced the vector.
  TRecInfoTT& r = Rows[size_t(row)];
  (col == 1 ? r.InfoAdres : r.InfoKPP) = StGListTT->item(row, col)->text().trimmed();
  try {
    WriteTT(r);
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
  }
  // Runs after a failure too: the refused text disappears and the stored value comes back. After a
  // success the row moves to its new place if the address changed the sorting.
  Load();
}

// Nothing is asked here; the reloaded grid is where the new outlet's address and KPP are typed.
void TFormListTT::ButInsClick() {
  try {
    AddTT(RecID);
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
  }
  Load();
}

// Without a current row nothing is asked or deleted. After a failed deletion the reload still
// shows what is stored.
void TFormListTT::ButDelClick() {
  const int r = StGListTT->currentRow();
  if (Rows.empty() || r < 0) return;
  if (!MesQuestionWarn(QStringLiteral("Продолжить удаление ?"))) return;
  try {
    DeleteTT(Rows[size_t(r)].CodeTT);
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
  }
  Load();
}

void TFormListTT::ButtonSelectClick() {
  // The choice is handed over through these two shared values. They are reset first, so an earlier
  // choice cannot survive: with an empty list the dialog is still accepted, with code 0 and no
  // text.
  ChosenTTCode() = 0;
  ChosenTTText().clear();
  // With no current row the first outlet is taken: currentRow -1 becomes row 0.
  const int r = StGListTT->currentRow() < 0 ? 0 : StGListTT->currentRow();
  if (!Rows.empty() && r < int(Rows.size())) {
    ChosenTTCode() = Rows[size_t(r)].CodeTT;
    // Address, a space and the KPP, cut to 255 characters.
    ChosenTTText() = (Rows[size_t(r)].InfoAdres + QLatin1Char(' ') + Rows[size_t(r)].InfoKPP).left(255);
  }
  accept();
}

// ---- bonus history ----

TFormHistBonus::TFormHistBonus(QWidget* owner) : TFormFundament(owner) {
  setObjectName(QStringLiteral("FormHistBonus"));
  setWindowTitle(QStringLiteral("История бонусов"));
  auto* lay = new QVBoxLayout(this);
  StGRep = TermsGrid(this, {QStringLiteral("Дата"), QStringLiteral("Номер док-та"), QStringLiteral("Бонусы")}, "StGRep");
  for (int c = 0; c < 3; ++c) StGRep->setColumnWidth(c, 100);
  lay->addWidget(StGRep);
  auto* a = new QAction(QStringLiteral("Показать документ"), this);
  connect(a, &QAction::triggered, this, &TFormHistBonus::MenuVideoClick);
  StGRep->addAction(a);
  // The grid's context menu is made of the actions added to it, here the single one above.
  StGRep->setContextMenuPolicy(Qt::ActionsContextMenu);
  // The slot takes no arguments and goes by the current row, so the menu and the double-click
  // share it.
  connect(StGRep, &QTableWidget::cellDoubleClicked, this, &TFormHistBonus::MenuVideoClick);
  resize(340, 420);
  FormCreate();
}

// The constructor leaves the grid empty; this call fills it for one client.
void TFormHistBonus::Work(int32_t CodeKl) {
  setWindowTitle(ModeCaption(windowTitle()));
  // Emptied first, so that another client's lines do not stand there during the load.
  StGRep->setRowCount(0);
  {
    // The inner block ends the progress object as soon as loading is over, before the grid is
    // filled.
    KlProgress progress;
    Rows = LoadBonusHistory(CodeKl);
  }
  StGRep->setRowCount(int(Rows.size()));
  for (int i = 0; i < int(Rows.size()); ++i) {
    const TRecInfoBonus& r = Rows[size_t(i)];
    cell(StGRep, i, 0, DateToShortStr(r.DocDat));
    // The sign of the number is dropped for display, and MenuVideoClick drops it again when
    // opening the document: -15 is shown as 15.
    cell(StGRep, i, 1, QLatin1Char(' ') + QString::number(std::abs(r.DocN)));
    cell(StGRep, i, 2, r.SumBonus == 0 ? QStringLiteral("- ") : FmtNumN(12, 0, r.SumBonus));
    // A negative bonus colours the whole row; this must follow the three cell calls, as item gives
    // null for a cell not yet set.
    if (r.SumBonus < 0)
      for (int c = 0; c < 3; ++c) StGRep->item(i, c)->setForeground(Qt::red);
  }
}

void TFormHistBonus::MenuVideoClick() {
  const int r = StGRep->currentRow();
  // With UseNal off the history can be read but its documents do not open.
  if (Rows.empty() || r < 0 || !globals().UseNal) return;
  shell::WindowRequest req;
  req.className = QStringLiteral("TFormNaklNal");
  req.subsystem = 12;
  req.owner = this;
  req.args = {std::abs(Rows[size_t(r)].DocN), 3};
  shell::ShowWindowModal(shell::windowRegistry().create(req));
}

// ---- bonus settlements ----

TFormNewPostBonus::TFormNewPostBonus(QWidget* owner, TRecPostBonus& r) : TFormFundament(owner), Rec(r) {
  // The callers save r after Accepted, so Rec has to refer to their record, not to a copy of it.
  setObjectName(QStringLiteral("FormNewPostBonus"));
  setWindowTitle(QStringLiteral("Бонусы"));
  auto* form = new QFormLayout(this);
  DTP = new QDateEdit(toDate(Rec.Dat), this);
  form->addRow(QStringLiteral("Дата"), DTP);
  EdInfo = new QLineEdit(Rec.Info, this);
  form->addRow(QStringLiteral("Информация об операции"), EdInfo);
  // Sums, labels and EdSum share one order, repeated in ButSaveClick: index 1 is planned expense
  // in all of them. A change in one place must be made in the others.
  const double sums[4] = {Rec.SumPlanPlus, Rec.SumPlanMinus, Rec.SumFactPlus, Rec.SumFactMinus};
  const char* labels[4] = {"Поступление план", "Расход план", "Поступление факт", "Расход факт"};
  for (int i = 0; i < 4; ++i) {
    EdSum[i] = new QLineEdit(FormatCardNumber(sums[i], 2), this);
    form->addRow(QString::fromUtf8(labels[i]), EdSum[i]);
  }
  auto* save = new QPushButton(QStringLiteral("Сохранить"), this);
  auto* cancel = new QPushButton(QStringLiteral("Не сохранять"), this);
  form->addRow(save, cancel);
  connect(save, &QPushButton::clicked, this, &TFormNewPostBonus::ButSaveClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  FormCreate();
}

// The record is written only here, so leaving by the cancel button keeps the caller's values.
void TFormNewPostBonus::ButSaveClick() {
  Rec.Dat = fromDate(DTP->date());
  Rec.Info = EdInfo->text().trimmed();
  double* sums[4] = {&Rec.SumPlanPlus, &Rec.SumPlanMinus, &Rec.SumFactPlus, &Rec.SumFactMinus};
  for (int i = 0; i < 4; ++i) ReadTypedNumber(EdSum[i]->text(), *sums[i]);  // unreadable: the old sum
  accept();
}

TFormPostBonus::TFormPostBonus(QWidget* owner) : TFormFundament(owner) {
  setObjectName(QStringLiteral("FormPostBonus"));
  setWindowTitle(QStringLiteral("Взаиморасчеты по бонусам"));
  // Codes up to 1000 are not taken as a client: a default of 0 or 1000 starts with 1001, while
  // 1500 stays 1500. ButKlClick keeps the same bound.
  CodeKl = globals().DefKodPst <= 1000 ? 1001 : globals().DefKodPst;
  // Sets the period that Load reads, so it has to come before the first Load.
  PostBonusPeriod(sys::clock().now().date(), DatB, DatE);
  auto* lay = new QVBoxLayout(this);
  LabKl = new QLabel(this);
  lay->addWidget(LabKl);
  StGMag = TermsGrid(this, {QString(), QStringLiteral("Дата"), QStringLiteral("Информация об операции"),
                       QStringLiteral("Поступление план"), QStringLiteral("Расход план"),
                       QStringLiteral("Поступление факт"), QStringLiteral("Расход факт")},
                "StGMag");
  const int widths[] = {30, 80, 330, 90, 90, 90, 90};
  for (int c = 0; c < 7; ++c) StGMag->setColumnWidth(c, widths[c]);
  lay->addWidget(StGMag, 1);
  auto* b = new QHBoxLayout;
  ButRef = TermsButton(this, b, QStringLiteral("Обновить"));
  ButKl = TermsButton(this, b, QStringLiteral("Клиент"));
  ButIns = TermsButton(this, b, QStringLiteral("Добавить"));
  ButEdit = TermsButton(this, b, QStringLiteral("Изменить"));
  ButDel = TermsButton(this, b, QStringLiteral("Удалить"));
  lay->addLayout(b);
  connect(ButRef, &QPushButton::clicked, this, &TFormPostBonus::Load);
  connect(ButKl, &QPushButton::clicked, this, &TFormPostBonus::ButKlClick);
  connect(ButIns, &QPushButton::clicked, this, &TFormPostBonus::ButInsClick);
  connect(ButEdit, &QPushButton::clicked, this, &TFormPostBonus::ButEditClick);
  connect(StGMag, &QTableWidget::cellDoubleClicked, this, &TFormPostBonus::ButEditClick);
  connect(ButDel, &QPushButton::clicked, this, &TFormPostBonus::ButDelClick);
  resize(860, 480);
  FormCreate();
  // Comes last because it needs the label, the grid, the client code and the period.
  Load();
}

// Some loaded rows have an ID of 0 or less. They are shown like the others, but editing and
// deleting turn them away.
void TFormPostBonus::Load() {
  LabKl->setText(KlientDir().NameKS(CodeKl));
  Rows = LoadPostBonus(CodeKl, DatB, DatE);
  StGMag->setRowCount(int(Rows.size()));
  for (int i = 0; i < int(Rows.size()); ++i) {
    const TRecPostBonus& r = Rows[size_t(i)];
    cell(StGMag, i, 0, QString());
    cell(StGMag, i, 1, DateToShortStr(r.Dat));
    cell(StGMag, i, 2, r.Info);
    const double s[4] = {r.SumPlanPlus, r.SumPlanMinus, r.SumFactPlus, r.SumFactMinus};
    // The sums take columns 3 to 6: index 1, planned expense, goes to column 4. A zero sum leaves
    // its cell blank.
    for (int c = 0; c < 4; ++c) cell(StGMag, i, 3 + c, sumCell(s[c]));
  }
}

void TFormPostBonus::ButInsClick() {
  // Starts a record with -1, today's date and zero sums. It is local, so after a cancel it is
  // simply dropped.
  TRecPostBonus r = TRecPostBonus::CreateNew(-1, today(), CodeKl, QString(), 0, 0, 0, 0);
  TFormNewPostBonus* w = new TFormNewPostBonus(this, r);
  if (w->exec() == QDialog::Accepted) SavePostBonus(r);
  // Reloads after a cancel as well, which also brings in changes stored meanwhile.
  Load();
}

void TFormPostBonus::ButEditClick() {
  const int i = StGMag->currentRow();
  if (i < 0 || i >= int(Rows.size()) || Rows[size_t(i)].ID <= 0) return;  // the balance rows stay
  // A copy, so the dialog never writes into Rows and storage gets the change only after Accepted.
  TRecPostBonus r = Rows[size_t(i)];
  TFormNewPostBonus* w = new TFormNewPostBonus(this, r);
  if (w->exec() == QDialog::Accepted) SavePostBonus(r);
  Load();
}

void TFormPostBonus::ButDelClick() {
  const int i = StGMag->currentRow();
  // The same ID test as in ButEditClick keeps the balance rows from being deleted.
  if (i < 0 || i >= int(Rows.size()) || Rows[size_t(i)].ID <= 0) return;
  if (!MesQuestionWarn(QStringLiteral("Удалить запись о бонусах ?"))) return;
  DeletePostBonusRec(Rows[size_t(i)]);
  Load();
}

void TFormPostBonus::ButKlClick() {
  // The picker is a replaceable function; while none is set the button does nothing.
  if (!klientPicker()) return;
  // The picker is given the current client's group, or -1 when the code is not above 1000.
  const int32_t gr = CodeKl <= 1000 ? -1 : KlientDir().GrupKl(CodeKl);
  const int32_t k = klientPicker()(2, gr);
  // A result of 1000 or less keeps the present client and its list.
  if (k > 1000) {
    CodeKl = k;
    Load();
  }
}

// ---- contracts journal ----

TFormNewPosPakt::TFormNewPosPakt(QWidget* owner, TRecPakt& r) : TFormFundament(owner), Rec(r) {
  // As with the bonus record, Rec must refer to the caller's record, because edit saves that one
  // after exec.
  setObjectName(QStringLiteral("FormNewPosPakt"));
  setWindowTitle(QStringLiteral("Договор"));
  auto* form = new QFormLayout(this);
  DTP = new QDateEdit(toDate(Rec.PaktDat), this);
  form->addRow(QStringLiteral("Дата договора"), DTP);
  EdNum = new QLineEdit(Rec.PaktNum, this);
  form->addRow(QStringLiteral("N договора"), EdNum);
  EdClient = new QLineEdit(Rec.ClientName, this);
  form->addRow(QStringLiteral("Покупатель"), EdClient);
  CBoxOrg = new QComboBox(this);
  for (const auto& [name, code] : KlientDir().LoadOrgStrings()) CBoxOrg->addItem(name.trimmed(), code);
  // An organisation code that is not in the list gives -1, so the box shows no choice and
  // ButSaveClick stores 0. The agent box below works the same way.
  CBoxOrg->setCurrentIndex(CBoxOrg->findData(Rec.OrgID));
  form->addRow(QStringLiteral("Организация"), CBoxOrg);
  CBoxAgent = new QComboBox(this);
  FillComboGrup(CBoxAgent, namedLists().ManagerNames, QString());
  CBoxAgent->setCurrentIndex(CBoxAgent->findData(Rec.AgentID));
  form->addRow(QStringLiteral("Торговый представитель"), CBoxAgent);
  const char* labels[4] = {"Налоговый документ", "Паспорт директора", "Устав", "Договор оформлен"};
  const int32_t flags[4] = {Rec.Flag1, Rec.Flag2, Rec.Flag3, Rec.Flag4};
  for (int i = 0; i < 4; ++i) {
    CBox[i] = new QCheckBox(QString::fromUtf8(labels[i]), this);
    // Only 1 counts as set: a flag of 2 shows unchecked and is saved as 0.
    CBox[i]->setChecked(flags[i] == 1);
    form->addRow(CBox[i]);
  }
  auto* save = new QPushButton(QStringLiteral("Сохранить"), this);
  auto* cancel = new QPushButton(QStringLiteral("Не сохранять"), this);
  form->addRow(save, cancel);
  connect(save, &QPushButton::clicked, this, &TFormNewPosPakt::ButSaveClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  FormCreate();
}

void TFormNewPosPakt::ButSaveClick() {
  Rec.PaktDat = fromDate(DTP->date());
  Rec.PaktNum = EdNum->text().trimmed();
  Rec.ClientName = EdClient->text().trimmed();
  Rec.OrgID = CBoxOrg->currentIndex() < 0 ? 0 : CBoxOrg->currentData().toInt();
  Rec.AgentID = CBoxAgent->currentIndex() < 0 ? 0 : CBoxAgent->currentData().toInt();
  // Pointers in the order of the constructor's labels, so that box i writes flag i.
  int32_t* flags[4] = {&Rec.Flag1, &Rec.Flag2, &Rec.Flag3, &Rec.Flag4};
  for (int i = 0; i < 4; ++i) *flags[i] = CBox[i]->isChecked() ? 1 : 0;
  accept();
}

TFormMagPakt::TFormMagPakt(QWidget* owner) : TFormFundament(owner) {
  setObjectName(QStringLiteral("FormMagPakt"));
  setWindowTitle(ModeCaption(QStringLiteral("Журнал учета договоров")));
  auto* lay = new QVBoxLayout(this);
  auto* filters = new QHBoxLayout;
  TDateTime from = 0, to = 0;
  // Gives the two date fields their starting period, worked out from today's date.
  PaktPeriod(sys::clock().now().date(), from, to);
  DTPBegin = new QDateEdit(toDate(from), this);
  DTPEnd = new QDateEdit(toDate(to), this);
  filters->addWidget(DTPBegin);
  filters->addWidget(DTPEnd);
  CBoxAgent = new QComboBox(this);
  CBoxAgent->setObjectName(QStringLiteral("CBoxAgent"));
  CBoxAgent->addItem(QStringLiteral("(все)"), -1);
  FillComboGrup(CBoxAgent, namedLists().ManagerNames, QString());
  CBoxOrg = new QComboBox(this);
  CBoxOrg->setObjectName(QStringLiteral("CBoxOrg"));
  // The first item put into an empty combo box becomes current, so the journal opens with -1, all
  // organisations.
  CBoxOrg->addItem(QStringLiteral("(все)"), -1);
  for (const auto& [name, code] : KlientDir().LoadOrgStrings()) CBoxOrg->addItem(name.trimmed(), code);
  filters->addWidget(CBoxAgent);
  filters->addWidget(CBoxOrg);
  const char* labels[4] = {"Налоговый документ", "Паспорт", "Устав", "Договор оформлен"};
  for (int i = 0; i < 4; ++i) {
    CBoxFlag[i] = new QCheckBox(QString::fromUtf8(labels[i]), this);
    // Three states are needed because a flag can be asked for as set, as not set, or not at all.
    CBoxFlag[i]->setTristate(true);
    CBoxFlag[i]->setCheckState(Qt::PartiallyChecked);  // greyed: no filter
    filters->addWidget(CBoxFlag[i]);
  }
  EdBuyer = new QLineEdit(this);
  EdBuyer->setObjectName(QStringLiteral("EdBuyer"));
  EdBuyer->setPlaceholderText(QStringLiteral("Покупатель"));
  filters->addWidget(EdBuyer);
  lay->addLayout(filters);
  StGList = TermsGrid(this, {QString(), QStringLiteral("Покупатель"), QStringLiteral("Организация"), QStringLiteral("N договора"),
                        QStringLiteral("Дата договора"), QStringLiteral("Налоговый документ"), QStringLiteral("Паспорт"),
                        QStringLiteral("Устав"), QStringLiteral("Договор оформлен"), QStringLiteral("Торговый представитель")},
                 "StGList");
  const int widths[] = {50, 200, 200, 150, 100, 50, 50, 50, 50, 200};
  for (int c = 0; c < 10; ++c) StGList->setColumnWidth(c, widths[c]);
  lay->addWidget(StGList, 1);
  auto* b = new QHBoxLayout;
  ButIns = TermsButton(this, b, QStringLiteral("Добавить"));
  ButEdit = TermsButton(this, b, QStringLiteral("Изменить"));
  ButDel = TermsButton(this, b, QStringLiteral("Удалить"));
  ButRef = TermsButton(this, b, QStringLiteral("Обновить"));
  ButExit = TermsButton(this, b, QStringLiteral("Выход"));
  lay->addLayout(b);
  // With FlagCD the journal is read-only. Disabling the buttons does not stop the double-click, so
  // ButEditClick tests the flag itself.
  const bool ro = globals().FlagCD;
  for (QPushButton* p : {ButIns, ButEdit, ButDel}) p->setEnabled(!ro);
  connect(ButIns, &QPushButton::clicked, this, &TFormMagPakt::ButInsClick);
  connect(ButEdit, &QPushButton::clicked, this, &TFormMagPakt::ButEditClick);
  connect(StGList, &QTableWidget::cellDoubleClicked, this, &TFormMagPakt::ButEditClick);
  connect(ButDel, &QPushButton::clicked, this, &TFormMagPakt::ButDelClick);
  connect(ButRef, &QPushButton::clicked, this, &TFormMagPakt::StGListSetData);
  // Exit goes through close, which sends the closeEvent that saves the grid sizes.
  connect(ButExit, &QPushButton::clicked, this, &QWidget::close);
  resize(1100, 520);
  FormCreate();
  // Runs after the default widths are set, so they do not overwrite what it loads.
  LoadSize();
  StGListSetData();
}

void TFormMagPakt::LoadSize() { LoadGridSize(this, StGList); }
void TFormMagPakt::SaveSize() { SaveGridSize(this, StGList); }

void TFormMagPakt::closeEvent(QCloseEvent* e) {
  // With FlagCD nothing is written, not even the grid sizes; the base handler runs in either case.
  if (!globals().FlagCD) SaveSize();
  TFormFundament::closeEvent(e);
}

// Fills the journal at the start, on refresh and after each edit or deletion. The filter fields
// are not connected to it, so a changed filter takes effect only at the next such call.
void TFormMagPakt::StGListSetData() {
  TPaktFilter f;
  f.Agent = CBoxAgent->currentData().toInt();
  f.Org = CBoxOrg->currentData().toInt();
  for (int i = 0; i < 4; ++i) {
    const Qt::CheckState s = CBoxFlag[i]->checkState();
    // Grey becomes -1, checked 1, unchecked 0. Two boxes checked, one unchecked and one grey give
    // 1, 1, 0, -1.
    f.Flags[i] = s == Qt::PartiallyChecked ? -1 : s == Qt::Checked ? 1 : 0;
  }
  f.Buyer = EdBuyer->text();
  Rows = LoadPakt(fromDate(DTPBegin->date()), fromDate(DTPEnd->date()), f);
  StGList->setRowCount(int(Rows.size()));
  for (int i = 0; i < int(Rows.size()); ++i) {
    const TRecPakt& r = Rows[size_t(i)];
    cell(StGList, i, 0, QString());
    cell(StGList, i, 1, r.ClientName);
    // Records hold the organisation with 100 added and the directory wants it without: a default
    // of 3 is stored by ButInsClick as 103 and looked up here as 3.
    cell(StGList, i, 2, KlientDir().NameOrgDir(r.OrgID - 100));
    cell(StGList, i, 3, r.PaktNum);
    cell(StGList, i, 4, DateToShortStr(r.PaktDat));
    const int32_t flags[4] = {r.Flag1, r.Flag2, r.Flag3, r.Flag4};
    for (int c = 0; c < 4; ++c) cell(StGList, i, 5 + c, flags[c] == 1 ? QStringLiteral("Да") : QString());
    // Agent numbers start at 1 and the name list at 0: agent 1 reads element 0, agent 200 element
    // 199. Anything outside, such as the 0 saved for no choice, leaves the cell empty and keeps
    // the index in range.
    cell(StGList, i, 9,
         r.AgentID >= 1 && r.AgentID <= 200 ? namedLists().ManagerNames[size_t(r.AgentID - 1)].Name() : QString());
  }
}

// Shared by adding and editing. r is the caller's local record, which the dialog fills only on
// saving; the journal is reloaded after a cancel too.
void TFormMagPakt::edit(TRecPakt& r) {
  TFormNewPosPakt* w = new TFormNewPosPakt(this, r);
  if (w->exec() == QDialog::Accepted) SavePakt(r);
  StGListSetData();
}

void TFormMagPakt::ButInsClick() {
  // The 100 added here is what StGListSetData takes off again. The four closing zeros leave the
  // check boxes clear.
  TRecPakt r = TRecPakt::CreateNew(-1, -1, 0, globals().DefOrgCode + 100, QString(), QString(), QString(), today(), 0, 0, 0, 0);
  edit(r);
}

void TFormMagPakt::ButEditClick() {
  const int i = StGList->currentRow();
  if (globals().FlagCD || i < 0 || i >= int(Rows.size())) return;
  // Edits a copy: the reload in edit replaces Rows, so a reference into it would dangle.
  TRecPakt r = Rows[size_t(i)];
  edit(r);
}

// The constructor connects this only to ButDel, which FlagCD disables, so unlike ButEditClick it
// has no test of the flag.
void TFormMagPakt::ButDelClick() {
  const int i = StGList->currentRow();
  if (i < 0 || i >= int(Rows.size())) return;
  if (!MesQuestionWarn(QStringLiteral("Удалить запись о договоре ?"))) return;
  // Gets the record itself, so it must run before the reload replaces Rows.
  DeletePaktRec(Rows[size_t(i)]);
  StGListSetData();
}

}  // namespace lmw
