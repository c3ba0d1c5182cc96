/*
 * Keeps the order window's grid as a picture of Core: edits and menu commands change Core, and
 * RefreshGrid then redraws everything from it. The feasibility report works on its own copy of
 * computed rows, which it shows and can write to a text file for printing. The orders are loaded
 * at the end of the window's construction and saved when it closes. The window lock passed to the
 * constructor is given back only in the destructor, so on a normal close the save is done before
 * another workstation can take the lock.
 */
#include "production/recipes/ui/FormZFood.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "clients/KlientLookups.h"
#include "common/StGCollect.h"
#include "common/WindowLock.h"
#include "common/ui/grids/StGGrid.h"
#include "goods/GoodsCardChoice.h"
#include "print/text/TextPrint.h"
#include "production/WorkText.h"
#include "production/recipes/ui/FormListBz3.h"
#include "production/recipes/ui/FormNklFood.h"

namespace lmw {

QString ZFoodLockName() { return QStringLiteral("zfood"); }

namespace {
QString repQty(double v) { return FmtKolZero(10, 2, QStringLiteral("- "), v); }
}  // namespace

// ---- The feasibility report ----

TFormZFRep::TFormZFRep(const std::vector<TElemZR>& rows, QWidget* parent) : TFormFundament(parent), Rows(rows) {
  // The object name is also part of the file name that ButPrintClick builds, so renaming the form
  // renames the printed file.
  setObjectName(QStringLiteral("FormZFRep"));
  setWindowTitle(QStringLiteral("Оценка выполнимости заказа"));
  auto* l = new QVBoxLayout(this);
  StGRep = new TStGGrid(this);
  StGRep->setObjectName(QStringLiteral("StGRep"));
  StGRep->SetColCount(4);
  StGRep->SetFixedRows(1);
  const int w[] = {283, 64, 64, 64};
  const QStringList caps = {QStringLiteral("Наименование сырья"), QStringLiteral("Кол-во в наличии"),
                            QStringLiteral("Кол-во требуется"), QStringLiteral("Разница")};
  for (int c = 0; c < 4; ++c) {
    StGRep->SetColWidth(c, w[c]);
    StGRep->SetCells(c, 0, caps[c]);
  }
  // The grid owns copies of the rows, so Rows stays whole and ButPrintClick can print from it.
  for (size_t i = 0; i < Rows.size(); ++i) StGRep->AtInsert(StGRep->Count(), std::make_unique<TElemZR>(Rows[i]));
  StGRep->AsStringXE = [](TStGCollect* g, int c, int r) -> QString {
    const TElemZR& e = *g->As<TElemZR>(r);
    switch (c) {
      case 0: return e.Name;
      case 1: return repQty(e.OstKol);
      case 2: return repQty(e.Kol);
      case 3: return repQty(e.DifKol());
      default: return QString();
    }
  };
  l->addWidget(StGRep);
  auto* panel = new QHBoxLayout;
  ButOk = new QPushButton(QStringLiteral("OK"), this);
  ButOk->setObjectName(QStringLiteral("ButOk"));
  ButPrint = new QPushButton(QStringLiteral("Печать"), this);
  ButPrint->setObjectName(QStringLiteral("ButPrint"));
  panel->addStretch();
  panel->addWidget(ButPrint);
  panel->addWidget(ButOk);
  l->addLayout(panel);
  connect(ButOk, &QPushButton::clicked, this, [this] { accept(); });
  connect(ButPrint, &QPushButton::clicked, this, [this] { ButPrintClick(); });
  resize(520, 360);
  StGRep->GridRefresh();
  FormCreate();
}

// Prints from Rows, not from the grid's text, and returns the path written. The path depends on
// the object name alone, so printing again goes to the same file.
QString TFormZFRep::ButPrintClick() {
  const QString file = globals().DirTemp + QStringLiteral("/fdrep-") + objectName() + QStringLiteral(".txt");
  WriteWorkText(file, ZFoodRepText(Rows));
  print::TextPrint().PrintFile(file, true);
  return file;
}

// ---- The orders ----

TFormZFood::TFormZFood(int lockHandle, QWidget* parent) : TFormFundament(parent), lock_(lockHandle) {
  setObjectName(QStringLiteral("FormZFood"));
  setWindowTitle(QStringLiteral("Заказ"));
  // Closing destroys the window, and it is the destructor that gives the lock back.
  setAttribute(Qt::WA_DeleteOnClose);
  auto* l = new QVBoxLayout(this);
  StGZakaz = new TStGGrid(this);
  StGZakaz->setObjectName(QStringLiteral("StGZakaz"));
  StGZakaz->SetFixedRows(1);
  l->addWidget(StGZakaz);
  // The text is asked from Core each time, not from the TGElemZF copies that RefreshGrid puts into
  // the grid.
  StGZakaz->AsStringXE = [this](TStGCollect*, int c, int r) { return Core.CellText(c, r); };
  // The first two columns cannot be edited. Buyer columns start at 2, so with ColCount 2 there is
  // nothing to type into.
  StGZakaz->TestEdit = [this](TStGCollect*, int c, int) { return c > 1 && Core.ColCount > 2; };
  StGZakaz->InGrid = [this](QObject*, int c, int r, const QString& st) {
    Core.SetKol(c, r, st);
    RefreshGrid();
  };
  PMenu = new QMenu(this);
  // The action is taken by reference, so the member pointer is set here and can be used to trigger
  // the command from outside the menu.
  const auto add = [this](QAction*& a, const char* name, const QString& caption, std::function<void()> f) {
    a = PMenu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    connect(a, &QAction::triggered, this, std::move(f));
  };
  add(MenuInsKl, "MenuInsKl", QStringLiteral("Добавить покупателя"), [this] { InsKl(); });
  add(MenuInsTov, "MenuInsTov", QStringLiteral("Добавить товар"), [this] { InsTov(); });
  PMenu->addSeparator();
  // The column is read when the command runs, not when the menu is built, so it follows the user's
  // current cell.
  add(MenuTest, "MenuTest", QStringLiteral("Оценить выполнимость заказа покупателя"),
      [this] { TestZakaz(Core.KlOfCol(StGZakaz->Col())); });
  // The code -1 asks for all buyers together.
  add(MenuTestAll, "MenuTestAll", QStringLiteral("Оценить выполнимость всех заказов"), [this] { TestZakaz(-1); });
  PMenu->addSeparator();
  add(MenuSetNk, "MenuSetNk", QStringLiteral("Заполнить накладную по заказу"), [this] { FillNkl(); });
  PMenu->addSeparator();
  add(MenuClearKl, "MenuClearKl", QStringLiteral("Очистить заказ покупателя"), [this] {
    Core.ClearKl(StGZakaz->Col());
    RefreshGrid();
  });
  add(MenuClearTov, "MenuClearTov", QStringLiteral("Очистить заказ товара"), [this] {
    Core.ClearTov(StGZakaz->SelInd());
    RefreshGrid();
  });
  add(MenuClearAll, "MenuClearAll", QStringLiteral("Очистить все заказы"), [this] {
    Core.ClearAll();
    RefreshGrid();
  });
  PMenu->addSeparator();
  add(MenuDelKl, "MenuDelKl", QStringLiteral("Удалить покупателя"), [this] {
    Core.DelKl(StGZakaz->Col());
    RefreshGrid();
  });
  add(MenuDelTov, "MenuDelTov", QStringLiteral("Удалить товар"), [this] {
    Core.DelTov(StGZakaz->SelInd());
    RefreshGrid();
  });
  StGZakaz->setContextMenuPolicy(Qt::CustomContextMenu);
  // The grid reports the point in its viewport's coordinates, so the viewport and not the grid
  // maps it to the screen.
  connect(StGZakaz, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PMenu->popup(StGZakaz->viewport()->mapToGlobal(p)); });
  resize(700, 420);
  // Loading waits until the grid's callbacks are set, since the refresh that follows needs them to
  // show Core's text.
  Core.LoadZakaz();
  RefreshGrid();
  FormCreate();
}

TFormZFood::~TFormZFood() {
  // A negative handle means that no lock is held. Releasing here and not in closeEvent also covers
  // a window deleted by its parent without being closed.
  if (lock_ >= 0) UnBlockWindow(ZFoodLockName(), lock_);
}

TFormListBz3& TFormZFood::FormLFood() {
  // The picker is made on first use and then reused. The QPointer turns null if the dialog is
  // deleted, so the next call makes a new one instead of using a dead pointer.
  if (!picker_) picker_ = new TFormListBz3(this);
  return *picker_;
}

void TFormZFood::RefreshGrid() {
  StGZakaz->FreeAll();
  // The column count is set before the widths and captions, because the buyers' ColNum values
  // refer to columns that must already exist.
  StGZakaz->SetColCount(Core.ColCount);
  StGZakaz->SetColWidth(0, 150);
  StGZakaz->SetColWidth(1, 50);
  StGZakaz->SetCells(0, 0, QString());
  StGZakaz->SetCells(1, 0, QString());
  for (const TElemZKl& k : Core.KList) {
    StGZakaz->SetColWidth(k.ColNum, 50);
    StGZakaz->SetCells(k.ColNum, 0, k.Name);
  }
  for (const TGElemZF& g : Core.Rows) StGZakaz->AtInsert(StGZakaz->Count(), std::make_unique<TGElemZF>(g));
  // The two leading columns are fixed only when a buyer column follows them; with ColCount 2,
  // fixing both would leave no free column.
  StGZakaz->SetFixedCols(Core.ColCount > 2 ? 2 : 0);
  StGZakaz->GridRefresh();
}

void TFormZFood::InsTov() {
  TFormListBz3& p = FormLFood();
  if (p.exec() != QDialog::Accepted) return;
  // The dialog leaves its choice in the shared goodsChoice(), so it is read right after
  // acceptance. The grid is redrawn only if Core took the product.
  const Baz& b = goods::goodsChoice().ChosenBaz;
  if (Core.InsTov(b.model(), b.name().left(80))) RefreshGrid();
}

void TFormZFood::InsKl() {
  if (Core.InsKl(SelectKl(-1))) RefreshGrid();
}

void TFormZFood::TestZakaz(int32_t codeKl) {
  // The lmw:: prefix is needed: inside the class the plain name finds this method and not the free
  // function that computes the rows.
  TFormZFRep r(lmw::TestZakaz(Core.ZList, codeKl), this);
  // The report lives on the stack, so closing it must not delete it.
  r.setAttribute(Qt::WA_DeleteOnClose, false);
  // The hook runs before ShowModal, which returns only after the report is closed.
  if (onReport) onReport(r);
  r.ShowModal();
}

TFormNklFood* TFormZFood::FillNkl() {
  const int col = StGZakaz->Col();
  const std::vector<TRecZFood> order = Core.OrderOf(col);
  // An empty order opens no invoice window, and the caller gets null.
  if (order.empty()) return nullptr;
  std::vector<TFoodOrderLine> lines;
  for (const TRecZFood& r : order) lines.push_back({r.NN(), r.Kol()});
  auto* w = new TFormNklFood(this);
  w->show();
  // The new invoice is started before SetZakaz puts the buyer and the lines into it; the other way
  // round the order would be handed over before there is a new invoice to fill.
  w->BitBtnNewClick();
  w->SetZakaz(Core.KlOfCol(col), lines);
  return w;
}

void TFormZFood::closeEvent(QCloseEvent* e) {
  // saved_ is set only after a successful save, so a close that failed tries the save again next
  // time, while a repeated close event after a good one does not write twice.
  if (!saved_) {
    try {
      Core.SaveZakaz();
      saved_ = true;
    } catch (const std::exception& x) {
      // The orders stay in the window: nothing is lost by closing.
      MesError(QString::fromUtf8(x.what()));
      e->ignore();
      return;
    }
  }
  // Deleting the picker clears the QPointer and takes the dialog off this window's children, so it
  // is not deleted again with the window.
  if (picker_) delete picker_;
  TFormFundament::closeEvent(e);
}

}  // namespace lmw
