/*
 * Searches documents of one type by number, dates, parties and note, and leaves the chosen number
 * in FindDocNom. The caller sets the type with SetDocType and shows the dialog; ButSearchClick
 * turns the fields into conditions, FindDocs feeds documents to a callback, and Passes decides
 * which enter the grid. A choice goes through Choose and every refusal through reject, so the
 * global is up to date whenever the dialog ends. One instance is reused, which lets a previous
 * result list reappear.
 */
#include "common/ui/windows/FormFind.h"
#include "common/DocFind.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/dates/FormatSettings.h"
#include "base/messages/MessageCatalog.h"
#include "model/docs/FindDocElem.h"
#include "platform/sys/Clock.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw {

// The dialog's result: a document number, or -1 when nothing was chosen.
int32_t FindDocNom = -1;

namespace {
// Not owned: whoever installs it must keep it alive while the dialog can use it. While it is null,
// names are blank, the "..." buttons do nothing and group conditions match only the identical
// code.
TFindCounterparties* g_parties = nullptr;
constexpr int kMaxSales = 1000;

QString nameKl(int32_t code) { return g_parties ? g_parties->NameKl(code) : QString(); }
// -1 stands for no condition, and an identical code passes without asking the provider. Only a
// differing code is looked up as a member of group cond.
bool testKlGrup(int32_t kod, int32_t cond) {
  if (cond == -1 || kod == cond) return true;
  return g_parties && g_parties->TestKlGrup(kod, cond);
}
}  // namespace

void SetFindCounterparties(TFindCounterparties* c) { g_parties = c; }
TFindCounterparties* FindCounterparties() { return g_parties; }


TFormFind::TFormFind(QWidget* parent) : TFormFundament(parent) {
  setWindowTitle(QStringLiteral("Поиск документа"));
  setAttribute(Qt::WA_DeleteOnClose, false);  // one instance, reused
  resize(620, 460);
  auto* lay = new QVBoxLayout(this);
  auto* panel = new QWidget(this);
  panel->setFixedHeight(161);
  auto* g = new QGridLayout(panel);
  EditNum = new QLineEdit(panel);
  EditDopNum = new QLineEdit(panel);
  EdPrim = new QLineEdit(panel);
  LabPrim = new QLabel(QStringLiteral("Примечание"), panel);
  ChkBegin = new QCheckBox(QStringLiteral("Дата документа с"), panel);
  DTPBegin = new QDateEdit(panel);
  ChkEnd = new QCheckBox(QStringLiteral("по"), panel);
  DTPEnd = new QDateEdit(panel);
  for (auto* d : {DTPBegin, DTPEnd}) {
    d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    d->setCalendarPopup(true);
  }
  EdI = new QLineEdit(panel);
  EdP = new QLineEdit(panel);
  EdI->setReadOnly(true);
  EdP->setReadOnly(true);
  SButI = new QToolButton(panel);
  SButP = new QToolButton(panel);
  SButI->setText(QStringLiteral("..."));
  SButP->setText(QStringLiteral("..."));
  BitBtnCancel = new QPushButton(QStringLiteral("Отменить"), panel);
  BitBtnFind = new QPushButton(QStringLiteral("Показать"), panel);
  ButSearch = new QPushButton(QStringLiteral("Найти"), panel);
  // Push buttons in a QDialog are auto-default, so Enter in a field would also click one of them.
  // Enter in the text fields is connected to the search below instead.
  for (auto* b : {BitBtnCancel, BitBtnFind, ButSearch}) b->setAutoDefault(false);
  g->addWidget(new QLabel(QStringLiteral("Номер документа "), panel), 0, 0);
  g->addWidget(EditNum, 0, 1);
  g->addWidget(new QLabel(QStringLiteral("Дополнительный номер документа "), panel), 0, 2);
  g->addWidget(EditDopNum, 0, 3);
  g->addWidget(ChkBegin, 1, 0);
  g->addWidget(DTPBegin, 1, 1);
  g->addWidget(ChkEnd, 1, 2);
  g->addWidget(DTPEnd, 1, 3);
  g->addWidget(new QLabel(QStringLiteral("Сдал"), panel), 2, 0);
  g->addWidget(EdI, 2, 1);
  g->addWidget(SButI, 2, 2);
  g->addWidget(new QLabel(QStringLiteral("Получил"), panel), 3, 0);
  g->addWidget(EdP, 3, 1);
  g->addWidget(SButP, 3, 2);
  g->addWidget(LabPrim, 4, 0);
  g->addWidget(EdPrim, 4, 1);
  g->addWidget(ButSearch, 4, 2);
  g->addWidget(BitBtnFind, 4, 3);
  g->addWidget(BitBtnCancel, 4, 4);
  lay->addWidget(panel);

  StGResult = new TStGGrid(this);
  StGResult->SetRowSelect(true);
  StGResult->SetColCount(5);
  const int widths[] = {30, 70, 70, 160, 160};
  for (int c = 0; c < 5; ++c) StGResult->SetColWidth(c, widths[c]);
  lay->addWidget(StGResult, 1);
  // By date, then by number; never equal, so every hit is listed.
  StGResult->BindCompare<TFindDocElem>([](const TFindDocElem& a, const TFindDocElem& b) {
    if (a.Dat != b.Dat) return a.Dat < b.Dat ? -1 : 1;
    return a.N <= b.N ? -1 : 1;
  });
  // The columns must stay in the order of the titles set in showEvent: receiver (KodP) before
  // giver (KodI), the reverse of the fields in the panel above.
  StGResult->BindTexts<TFindDocElem>([](const TFindDocElem& e, int col, int row) {
    switch (col) {
      case 0: return QString::number(row + 1);
      case 1: {
        const TFormatSettings fs = DefaultFormatSettings();
        return FormatDateTimeSettings(fs.ShortDateFormat, e.Dat, fs);
      }
      // Padded on the left to ten characters, so 42 gets eight spaces before it.
      case 2: return QStringLiteral("%1").arg(e.N, 10);
      case 3: return nameKl(e.KodP);
      default: return nameKl(e.KodI);
    }
  });

  connect(ButSearch, &QPushButton::clicked, this, [this] { ButSearchClick(); });
  connect(BitBtnFind, &QPushButton::clicked, this, [this] { BitBtnFindClick(); });
  connect(BitBtnCancel, &QPushButton::clicked, this, [this] { BitBtnCancelClick(); });
  connect(SButI, &QToolButton::clicked, this, [this] { SButIClick(); });
  connect(SButP, &QToolButton::clicked, this, [this] { SButPClick(); });
  for (auto* e : {EditNum, EditDopNum, EdPrim})
    connect(e, &QLineEdit::returnPressed, this, [this] { ButSearchClick(); });
  StGResult->OnDblClick = [this] { BitBtnFindClick(); };
  // Enter is consumed here, so the grid's own key handling does not see it; other keys pass
  // through.
  StGResult->OnKeyDown = [this](QKeyEvent* e) {
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
    BitBtnFindClick();
    return true;
  };
  FormCreate();
}

// Call before showing. The same type with two or more hits keeps the fields, conditions and list
// of the last search; a new type, or a list of at most one hit, resets them all.
void TFormFind::SetDocType(int newType) {
  if (newType == FindDocType && StGResult->Count() >= 2) return;  // the last search is shown again
  FindDocType = newType;
  FKodI = FKodP = -1;
  FlagKodI = FlagKodP = false;
  for (auto* e : {EditNum, EditDopNum, EdI, EdP, EdPrim}) e->clear();
  const QDate t = sys::clock().today();
  const QDate first(t.year(), t.month(), 1);
  // On 15 March this gives 1 February to 1 April. Since Passes excludes the end date, ticking both
  // boxes covers the previous and the current month in full.
  DTPBegin->setDate(first.addMonths(-1));
  DTPEnd->setDate(first.addMonths(1));
  ChkBegin->setChecked(false);
  ChkEnd->setChecked(false);
  EdPrim->setEnabled(newType == fdSale);
  LabPrim->setEnabled(newType == fdSale);
  StGResult->FreeAll();
  StGResult->GridRefresh();
}

void TFormFind::showEvent(QShowEvent* e) {
  TFormFundament::showEvent(e);
  const char16_t* titles[] = {u"NN", u"Дата", u"Номер", u"Получил", u"Сдал"};
  for (int c = 0; c < 5; ++c) StGResult->SetCells(c, 0, QString::fromUtf16(titles[c]));
  // A kept list gets the focus so that Enter picks a row at once; with an empty one, typing starts
  // in the number field.
  if (StGResult->Count() == 0)
    EditNum->setFocus();
  else
    StGResult->setFocus();
}

// Combines all active conditions with "and". For each type the codes are compared exactly, except
// for one side that may also be a group: the giver for receipts and revaluations, the receiver for
// sales. Types outside the switch are tested by number and dates alone.
bool TFormFind::Passes(const Doc& d) const {
  if (FlagNom && d.n != FNom) return false;
  if (FlagDatB && d.dat < FDatB) return false;
  // The start date is included and the end date is not: from 1 February to 1 April takes 31 March
  // but not 1 April.
  if (FlagDatE && d.dat >= FDatE) return false;
  switch (FindDocType) {
    case fdReceipt:
    case fdRevaluation:
      if (FlagKodI && !testKlGrup(d.kodI, FKodI)) return false;
      if (FlagKodP && d.kodP != FKodP) return false;
      break;
    case fdSale: {
      if (FlagKodI && d.kodI != FKodI) return false;
      if (FlagKodP && !testKlGrup(d.kodP, FKodP)) return false;
      // One match among the document's additional numbers is enough.
      if (FlagDopNom && std::find(std::begin(d.dopNums), std::end(d.dopNums), FDopNom) == std::end(d.dopNums))
        return false;
      if (FlagPrim) {
        // Read from the field itself, which ButSearchClick has trimmed before the search. Case is
        // ignored, and a match in either note suffices.
        const QString p = EdPrim->text().toUpper();
        if (!d.prim.toUpper().contains(p) && !d.prim2.toUpper().contains(p)) return false;
      }
      break;
    }
    case fdTransfer:
    case fdProduction:
      if (FlagKodI && d.kodI != FKodI) return false;
      if (FlagKodP && d.kodP != FKodP) return false;
      break;
    default: break;
  }
  return true;
}

void TFormFind::ButSearchClick() {
  // toInt also sets the flag. Empty text or text such as "12a" clears it, so the search then runs
  // without this condition and reports no error.
  FNom = EditNum->text().trimmed().toInt(&FlagNom);
  FDopNom = EditDopNum->text().trimmed().toInt(&FlagDopNom);
  FlagDatB = ChkBegin->isChecked();
  FDatB = fromQDate(DTPBegin->date());
  FlagDatE = ChkEnd->isChecked();
  FDatE = fromQDate(DTPEnd->date());
  EdPrim->setText(EdPrim->text().trimmed());
  FlagPrim = !EdPrim->text().isEmpty();

  StGResult->FreeAll();
  int taken = 0;
  auto take = [&](const Doc& d) {
    if (!Passes(d)) return true;
    // Tested after Passes, so the scan is told to stop only on a real hit beyond the limit, the
    // 1001st. Other types have no limit.
    if (FindDocType == fdSale && taken >= kMaxSales) return false;  // later hits are ignored
    StGResult->Insert(std::make_unique<TFindDocElem>(d.n, d.dat, d.kodI, d.kodP, 0.0));
    ++taken;
    return true;
  };
  try {
    // Inactive conditions are passed as -1 or 0. The receiver, the additional number and the note
    // are not in the query at all; Passes tests them, and repeats the rest, on each document
    // handed to take.
    DocFindQuery q;
    q.docType = FindDocType;
    q.nom = FlagNom ? FNom : -1;
    q.datB = FlagDatB ? FDatB : 0;
    q.datE = FlagDatE ? FDatE : 0;
    q.kodI = FlagKodI ? FKodI : -1;
    FindDocs(q, take);
  } catch (const StoreLockCancelled&) {
  } catch (const std::exception& e) {
    MesError(QString::fromLocal8Bit(e.what()));
  }
  // Reached after a cancelled lock or an error too: hits taken before the exception are listed,
  // and an empty list brings up message 58.
  StGResult->GridRefresh();
  if (StGResult->Count() == 0) {
    ShowMessCode(58);
  } else if (StGResult->Count() == 1) {
    // A single hit is chosen without asking, which closes the dialog.
    Choose(StGResult->As<TFindDocElem>(0)->N);
  } else {
    StGResult->GoToHome();
    StGResult->setFocus();
  }
}

// The number is stored before done(), so it is in place when the dialog ends. done() does not go
// through reject, which would reset it to -1.
void TFormFind::Choose(int32_t n) {
  FindDocNom = n;
  done(QDialog::Accepted);
}

void TFormFind::BitBtnFindClick() {
  // The count is checked first because the selected item is dereferenced.
  if (StGResult->Count() > 0)
    Choose(StGResult->SelAs<TFindDocElem>()->N);
  else
    reject();  // nothing to show: no document stays chosen
}

void TFormFind::BitBtnCancelClick() { reject(); }

// Every way out without a choice (the frame, Escape, "Отменить") leaves -1,
// so the editor does not open the document chosen the time before.
void TFormFind::reject() {
  FindDocNom = -1;
  TFormFundament::reject();
}

// A negative code removes the condition and empties the field; 0 is a valid code. Code 12 is shown
// as "12", a space and the name.
void TFormFind::SetPartyI(int32_t code) {
  FlagKodI = code >= 0;
  FKodI = FlagKodI ? code : -1;
  EdI->setText(FlagKodI ? QString::number(code) + QLatin1Char(' ') + nameKl(code) : QString());
}

void TFormFind::SetPartyP(int32_t code) {
  FlagKodP = code >= 0;
  FKodP = FlagKodP ? code : -1;
  EdP->setText(FlagKodP ? QString::number(code) + QLatin1Char(' ') + nameKl(code) : QString());
}

void TFormFind::SButIClick() {
  if (FindDocType == fdNorm || FindDocType < 1 || !g_parties) return;
  // 3 is passed for just those types where Passes accepts a group on this side, 1 where the code
  // must match exactly. The same pairing holds in SButPClick, so change these choices together
  // with Passes.
  const int view = FindDocType == fdReceipt || FindDocType == fdRevaluation ? 3 : 1;
  SetPartyI(g_parties->ChooseCode(view));
}

void TFormFind::SButPClick() {
  if (FindDocType == fdNorm || FindDocType < 1 || !g_parties) return;
  // A negative result from ChooseCode clears the receiver condition set earlier.
  SetPartyP(g_parties->ChooseCode(FindDocType == fdSale ? 3 : 1));
}

}  // namespace lmw
