/*
 * Keeps the list of suppliers who get a stock report by mail and carries out the mailing. SetData
 * loads the stored list into the grid, the operator changes addresses, adds clients or marks rows
 * as deleted, and SaveData writes back the unmarked rows and reloads. SendAll takes the rows from
 * the grid, not from the store: it first has a report built for their codes, then mails, and
 * leaves the outcome in exitCode_. TestFlagEdit decides in both cases which rows count.
 */
#include "exchange/orders/ui/FormSendPst.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <algorithm>
#include <memory>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "clients/KlientLookups.h"
#include "exchange/orders/mailing/SupplierMail.h"
#include "model/clients/KlientLookup.h"
#include "model/docs/RecTL.h"
#include "reports/stock/ui/stock/FormRepOstBatchPst.h"

namespace lmw::orders {

TFormSendPst::TFormSendPst(QWidget* parent) : TFormEditStandart(parent) {
  setObjectName(QStringLiteral("FormSendPst"));
  setWindowTitle(QStringLiteral("Автоматическая рассылка отчетов поставщикам"));
  EnsurePstMailFile();
  SetFind.reset();
  SetFind.set(2);
  StGEdit->SetColCount(4);
  const char16_t* heads[] = {u"", u" Код", u" Наименование", u" E-mail"};
  const int widths[] = {50, 70, 300, 250};
  for (int c = 0; c < 4; ++c) {
    StGEdit->SetColWidth(c, widths[c]);
    StGEdit->SetCells(c, 0, QString::fromUtf16(heads[c]));
  }
  // Rows count from 0 here, so the first shows 1; a marked row shows "Удал." in place of its
  // number. Codes are padded to seven characters to line up on the right, 12345 getting two spaces
  // in front.
  StGEdit->BindTexts<TRecPstMailElem>([](const TRecPstMailElem& e, int col, int row) -> QString {
    switch (col) {
      case 0: return e.FDel ? QStringLiteral("Удал.") : QString::number(row + 1);
      case 1: return QString::number(e.Rec.Code()).rightJustified(7);
      case 2: return e.Rec.Name();
      case 3: return e.Rec.PstMail();
    }
    return {};
  });
  StGEdit->OnSelectCell = [this](int acol, int arow) {
    StGEditSelectCell(acol, arow);
    // Set after the inherited handler so that this value stands: the address column alone can be
    // opened for typing.
    FEdit = acol == 3;
  };
  StGEdit->OnDblClick = [this] {
    if (FEdit && Item(StGEdit->SelInd())) OpenGEdit(Item(StGEdit->SelInd())->Rec.PstMail(), true);
  };
  StGEdit->OnKeyPress = [this](QChar ch) {
    FormKeyPress(ch);
    return false;
  };
  PMenu = new QMenu(this);
  MenuAdd = PMenu->addAction(QStringLiteral("Добавить клиента"));
  MenuDel = PMenu->addAction(QStringLiteral("Удалить клиента"));
  MenuDelAll = PMenu->addAction(QStringLiteral("Удалить всех клиентов"));
  StGEdit->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(StGEdit, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PMenu->popup(StGEdit->viewport()->mapToGlobal(p)); });
  // Without a picker the result is -1, which AddClient rejects like any code up to 1000. Being a
  // public member, the choice can be replaced by another function.
  chooseClient = [] { return klientPicker() ? klientPicker()(3, -1) : -1; };
  connect(MenuAdd, &QAction::triggered, this, [this] {
    if (chooseClient) AddClient(chooseClient());
  });
  connect(MenuDel, &QAction::triggered, this, [this] { ToggleDelete(); });
  ButSend = new QPushButton(QStringLiteral("Выполнить рассылку"), Panel1);
  ButSend->setObjectName(QStringLiteral("ButSend"));
  if (auto* l = qobject_cast<QHBoxLayout*>(Panel1->layout())) l->insertWidget(1, ButSend);
  connect(ButSend, &QPushButton::clicked, this, [this] { SendAll(); });
  resize(720, 480);
  FormCreate();
}

// Gives null for an index outside the grid, such as that of no selection. Do not keep the pointer
// across sortRows or SetData, which replace the rows.
TRecPstMailElem* TFormSendPst::Item(int i) const {
  return i >= 0 && i < StGEdit->Count() ? StGEdit->As<TRecPstMailElem>(i) : nullptr;
}

bool TFormSendPst::TestFlagEdit(int ind) { return Item(ind) && !Item(ind)->FDel; }

// Works on copies, because FreeAll empties the grid before the sorted rows go back in. The
// deletion marks travel with the copies, and rows of equal name keep their order.
void TFormSendPst::sortRows() {
  std::vector<std::unique_ptr<TRecPstMailElem>> rows;
  for (int i = 0; i < StGEdit->Count(); ++i) rows.push_back(std::make_unique<TRecPstMailElem>(*Item(i)));
  std::stable_sort(rows.begin(), rows.end(),
                   [](const auto& a, const auto& b) { return a->Rec.Name() < b->Rec.Name(); });
  StGEdit->FreeAll();
  for (size_t i = 0; i < rows.size(); ++i) StGEdit->AtInsert(int(i), std::move(rows[i]));
}

// Discards unsaved addresses, added clients and deletion marks.
void TFormSendPst::SetData() {
  StGEdit->FreeAll();
  const std::vector<TRecPstMail> rows = LoadPstMail();
  for (size_t i = 0; i < rows.size(); ++i)
    StGEdit->AtInsert(int(i), std::make_unique<TRecPstMailElem>(TRecPstMailElem::CreateNew(rows[i])));
  sortRows();
}

// Here a marked row really goes: it is left out of what is stored, and the reload removes it from
// the grid.
void TFormSendPst::SaveData() {
  std::vector<TRecPstMail> rows;
  for (int i = 0; i < StGEdit->Count(); ++i)
    if (TestFlagEdit(i)) rows.push_back(Item(i)->Rec);
  SavePstMail(rows);
  SetData();
}

void TFormSendPst::InGrid(int acol, int arow) {
  TRecPstMailElem* e = Item(arow);
  if (acol != 3 || !e) return;
  // Trimmed before it is cut, so outer spaces do not use up the 50 characters.
  e->Rec.setPstMail(GEditText().trimmed().left(50));
}

QString TFormSendPst::StrFind(int ind) { return Item(ind) ? Item(ind)->Rec.Name() : QString(); }

void TFormSendPst::AddClient(int32_t code) {
  // Accounts and groups (1000 and below) are no suppliers.
  if (code <= 1000) return;
  TRecPstMail r;
  r.setCode(code);
  r.setName(NameKl(code, false).left(80));
  StGEdit->AtInsert(StGEdit->Count(), std::make_unique<TRecPstMailElem>(TRecPstMailElem::CreateNew(r)));
  // The new row was appended at the end; sorting moves it to its place by name.
  sortRows();
  StGEdit->GridRefresh();
}

// Only flips the mark, so a second call takes it back; the stored list changes with SaveData.
void TFormSendPst::ToggleDelete() {
  TRecPstMailElem* e = Item(StGEdit->SelInd());
  if (!e) return;
  e->FDel = !e->FDel;
  StGEdit->GridRefresh();
}

void TFormSendPst::SendAll() {
  exitCode_ = 0;
  std::vector<TRecPstMail> rows;
  for (int i = 0; i < StGEdit->Count(); ++i)
    if (TestFlagEdit(i)) rows.push_back(Item(i)->Rec);
  try {
    // The report lives only inside the try block, so it is destroyed before the first mail goes
    // out. Its rows are limited to the codes collected above.
    reports::TFormRepOstSpecPst rep(this);
    rep.Rep->FVideo = false;
    for (const TRecPstMail& r : rows) rep.AddCode(r.Code());
    rep.Work();
  } catch (...) {
    // A report that cannot be made ends the mailing without a word.
    exitCode_ = 1;
    return;
  }
  auto failed = [this](const QString& text) {
    // Unattended, nobody is there to close a box: the job's code tells it.
    if (!FlagAutoRep) ShowMessage({QStringLiteral("Сообщение"), text, MsgIcon::Warning});
  };
  // A single failed mail is enough for exit code 1, even if the others were sent.
  if (!SendAllMail(rows, failed).failed.isEmpty()) exitCode_ = 1;
}

}  // namespace lmw::orders
