/*
 * Shows the glass lines held in Core as a grid, lets the user add, edit, delete, print and save
 * them, and picks goods from the stock of one account. Core holds the data: the buttons and cell
 * edits change it, and Refresh then rebuilds the rows and the sum label from it. The picker hands
 * its choice over through the shared goodsChoice(), read right after the dialog is accepted.
 * Closing and rejecting pass through mayLeave, which leaving_ and Core.FlagSave silence once the
 * user has decided.
 */
#include "production/glass/ui/FormGlassNkl.h"

#include <QCloseEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <memory>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "common/StGCollect.h"
#include "common/ui/grids/StGGrid.h"
#include "goods/GoodsCardChoice.h"
#include "goods/ListBz.h"
#include "model/goods/BzElem.h"
#include "platform/fs/Path.h"
#include "production/CardStock.h"
#include "platform/report/Report.h"
#include "platform/report/ui/PreviewWidget.h"
#include "store/records/RecordsGoods.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw {

namespace {
// Three decimals without the idle tail: 2.5 goes from 2.500 to 2.5, and 10 from 10.000 to 10. The
// loop stops once the point is gone, so the zero of 10 itself stays.
QString upTo3(double v) {
  QString s = QString::number(v, 'f', 3);
  while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.')))) s.chop(1);
  return s;
}
}  // namespace

// ---- The picker ----

TFormListBzG::TFormListBzG(int32_t account, QWidget* parent) : goods::TFormListBz(parent), account_(account) {
  setObjectName(QStringLiteral("FormListBzG"));
  StGColBaza->SetColCount(3);
  const int w[] = {265, 64, 64};
  for (int c = 0; c < 3; ++c) StGColBaza->SetColWidth(c, w[c]);
  StGColBaza->BindTexts<TBzElem>([](const TBzElem& e, int col, int) -> QString {
    switch (col) {
      case 0: return goods::ListBzText(e);
      case 1: return QStringLiteral("  ") + upTo3(e.b.kl());
      case 2: return QStringLiteral("  ") + QString::number(e.b.p_c(), 'f', 2);
      default: return QString();
    }
  });
  // The base filled itself from the whole catalogue while it was built.
  StGColBaza->FreeAll();
  // A virtual call made while the base was being constructed could not reach this class's
  // override, so the fill from the account's stock is made here, after the base's rows are
  // dropped.
  StGColBazaSetData();
  StGColBaza->GridRefresh();
  ButAdd->setEnabled(false);
  FHide = true;
}

void TFormListBzG::StGColBazaSetData() {
  FlatStoreLockerIfFree lock(FlatLockRead);
  ForEachCardStock(account_, [this](const Baz& card, double q) {
    // Only an exact zero is skipped here; a card with negative stock is still listed.
    if (card.model() <= 1000 || q == 0) return;
    auto e = std::make_unique<TBzElem>();
    // The row owns a copy of the card, with kl replaced by the account's quantity, which column 1
    // shows.
    e->b = card;
    e->b.setKl(q);
    StGColBaza->AtInsert(StGColBaza->Count(), std::move(e));
  });
}

// ---- The window ----

TFormGlassNkl::TFormGlassNkl(const TGlassContext& ctx, QWidget* parent) : TFormFundament(parent), Core(ctx) {
  setObjectName(QStringLiteral("FormGlassNkl"));
  setWindowTitle(QStringLiteral("Накладная"));
  auto* l = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  LabSum = new QLabel(this);
  LabSum->setObjectName(QStringLiteral("LabSum"));
  QFont f = LabSum->font();
  f.setBold(true);
  LabSum->setFont(f);
  const auto button = [this](QPushButton*& b, const char* name, const QString& text) {
    b = new QPushButton(text, this);
    b->setObjectName(QLatin1String(name));
  };
  button(ButRunPrint, "ButRunPrint", QStringLiteral("Печать"));
  button(ButSaveF, "ButSaveF", QStringLiteral("Сохранить и выйти"));
  button(ButExit, "ButExit", QStringLiteral("Выход без сохранения"));
  top->addWidget(LabSum, 1);
  top->addWidget(ButRunPrint);
  top->addWidget(ButSaveF);
  top->addWidget(ButExit);
  l->addLayout(top);
  auto* mid = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  button(ButIns, "ButIns", QString());
  ButIns->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
  ButIns->setToolTip(QStringLiteral("Добавить стекло"));
  button(ButIns1, "ButIns1", QStringLiteral("м"));
  button(ButIns2, "ButIns2", QStringLiteral("шт"));
  button(ButDel, "ButDel", QString());
  ButDel->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
  ButDel->setToolTip(QStringLiteral("Удалить"));
  for (QPushButton* b : {ButIns, ButIns1, ButIns2, ButDel}) left->addWidget(b);
  left->addStretch();
  mid->addLayout(left);
  StGItems = new TStGGrid(this);
  StGItems->setObjectName(QStringLiteral("StGItems"));
  StGItems->SetColCount(9);
  StGItems->SetFixedRows(1);
  StGItems->SetFixedCols(1);
  const int w[] = {40, 200, 50, 70, 70, 70, 70, 70, 70};
  const QStringList caps = {" NN",    " Наименование", " Ед.изм.",      " Ширина (мм)", " Длина (мм)",
                            " Кол-во", " Цена",         " Цена изделия", " Сумма"};
  for (int c = 0; c < 9; ++c) {
    StGItems->SetColWidth(c, w[c]);
    StGItems->SetCells(c, 0, caps[c]);
  }
  // Texts, edit rights and edits go to Core by grid row, so the rows must keep the order of
  // Core.Lines.
  StGItems->AsStringXE = [this](TStGCollect*, int c, int r) { return Core.CellText(c, r); };
  StGItems->TestEdit = [this](TStGCollect*, int c, int r) { return Core.CellEditable(c, r); };
  StGItems->InGrid = [this](QObject*, int c, int r, const QString& st) {
    Core.SetCell(c, r, st);
    Refresh();
  };
  mid->addWidget(StGItems, 1);
  l->addLayout(mid);
  connect(ButIns, &QPushButton::clicked, this, [this] { ButInsClick(); });
  connect(ButIns1, &QPushButton::clicked, this, [this] { ButInsWorkClick(1); });
  connect(ButIns2, &QPushButton::clicked, this, [this] { ButInsWorkClick(2); });
  connect(ButDel, &QPushButton::clicked, this, [this] { ButDelClick(); });
  connect(ButRunPrint, &QPushButton::clicked, this, [this] { ButRunPrintClick(); });
  connect(ButSaveF, &QPushButton::clicked, this, [this] { ButSaveFClick(); });
  // Code 11 sets this exit apart from Accepted and Rejected. leaving_ goes first, so a close
  // handled on the way out does not ask about unsaved changes.
  connect(ButExit, &QPushButton::clicked, this, [this] {
    leaving_ = true;
    done(11);
  });
  resize(834, 462);
  // The folder is made before LoadGlassFile runs; mkpath also succeeds when it is already there.
  QDir().mkpath(fs::joinPath(globals().DirBase, QStringLiteral("Glass")));
  // ButRunPrint is left out, so a list opened without GlassEdit can still be printed.
  for (QPushButton* b : {ButIns, ButIns1, ButIns2, ButDel, ButSaveF, ButExit}) b->setEnabled(Core.Ctx.GlassEdit);
  Core.LoadGlassFile();
  Refresh();
  FormCreate();
}

TFormGlassNkl::~TFormGlassNkl() = default;

// Built at the first use and then kept for the later ones. The QPointer turns null when the dialog
// is deleted, so a later call would build a new one.
TFormListBzG& TFormGlassNkl::Picker() {
  if (!picker_) picker_ = new TFormListBzG(Core.Ctx.GlassKS, this);
  return *picker_;
}

// The grid gets copies of Core.Lines, one row for each line in the same order. That is why SelInd
// can be passed to Core as a line index, and why a change made to a grid row alone would be lost
// here.
void TFormGlassNkl::Refresh() {
  StGItems->FreeAll();
  for (size_t i = 0; i < Core.Lines.size(); ++i)
    StGItems->AtInsert(StGItems->Count(), std::make_unique<TRecGlass>(Core.Lines[i]));
  StGItems->GridRefresh();
  // The rows start from the number column, wherever the cursor went.
  StGItems->horizontalScrollBar()->setValue(0);
  LabSum->setText(Core.SumText());
}

void TFormGlassNkl::ButInsClick() {
  if (Picker().exec() != QDialog::Accepted) return;
  Core.AddSheet(goods::goodsChoice().ChosenBaz);
  Refresh();
}

void TFormGlassNkl::ButInsWorkClick(int codeItem) {
  if (Core.Lines.empty()) {
    ShowMessage({QStringLiteral("Ошибка."), QStringLiteral("Для добавления обработки надо выбрать вид стекла."),
                 MsgIcon::Error});
    return;
  }
  // The row is read before the picker opens. With no selection a negative index becomes 0, a valid
  // line because the empty list was turned away above.
  const int row = std::max(0, StGItems->SelInd());
  if (Picker().exec() != QDialog::Accepted) return;
  Core.AddWork(goods::goodsChoice().ChosenBaz, codeItem, row);
  Refresh();
}

void TFormGlassNkl::ButDelClick() {
  if (Core.Lines.empty() || !MesQuestion(QStringLiteral("Удалить строку ?"))) return;
  Core.Delete(StGItems->SelInd());
  Refresh();
}

void TFormGlassNkl::ButRunPrintClick() {
  if (Core.Lines.empty()) return;
  QString error;
  // A null report means failure, with the reason in error. The pointer stays owned here, so the
  // report lives until the preview call returns.
  std::unique_ptr<report::Report> r = Core.Prepare(&error);
  if (!r) {
    ShowMessage({QStringLiteral("Ошибка !"), error, MsgIcon::Error});
    return;
  }
  if (onPrint) onPrint(*r);
  report::showPreviewDialog(this, r.get(), windowTitle());
}

void TFormGlassNkl::ButSaveFClick() {
  // A failed save leaves the window open and the flags unset, so leaving later still asks.
  // FlagSave is set only after SaveGlassFile has returned.
  try {
    Core.SaveGlassFile();
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
    return;
  }
  Core.FlagSave = true;
  leaving_ = true;
  accept();
}

// No question for a decided exit, a saved list or a read-only one. Otherwise only an explicit Yes
// lets the window go.
bool TFormGlassNkl::mayLeave() {
  if (leaving_ || Core.FlagSave || !Core.Ctx.GlassEdit) return true;
  return ShowMessage({QStringLiteral("Внимание !"), QStringLiteral("Выйти без сохранения изменений ?"),
                      MsgIcon::Warning, MsgButtons::YesNo, MsgResult::No}) == MsgResult::Yes;
}

void TFormGlassNkl::reject() {
  if (!mayLeave()) return;
  // Set before the base handler runs: if that handler closes or rejects in turn, mayLeave answers
  // at once and the user is not asked twice.
  leaving_ = true;
  if (picker_) delete picker_;
  TFormFundament::reject();
}

void TFormGlassNkl::closeEvent(QCloseEvent* e) {
  if (!mayLeave()) {
    e->ignore();
    return;
  }
  leaving_ = true;
  // The QPointer clears itself on delete, so passing through both reject and closeEvent deletes
  // the picker once.
  if (picker_) delete picker_;
  TFormFundament::closeEvent(e);
}

}  // namespace lmw
