/*
 * Shows the glass calculator: a grid of pieces to edit and a grid of areas by kind below it. The
 * pieces live in the upper grid; each change goes through Calc, which recomputes ResultIt and
 * ResultSt and refills the lower grid. A caller puts a calculation string into ResultSt and calls
 * SetInit, and afterwards reads the results from the same two fields.
 */
#include "production/glass/ui/FormGlassCalc.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>
#include <vector>

#include "base/dates/FormatSettings.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "common/ui/grids/StGGrid.h"
#include "model/journals/ListElems.h"
#include "production/glass/GlassCalc.h"

namespace lmw {

namespace {
// Three decimals with thousands separators; the blanks of the width are
// left out so the narrow columns show the figure.
QString metres(double v) { return FmtNumN(9, 3, v).trimmed(); }
}  // namespace

TFormGlassCalc::TFormGlassCalc(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormGlassCalc"));
  setWindowTitle(QStringLiteral("Калькулятор для стекла"));
  setFixedSize(350, 360);
  StGItems = new TStGGrid(this);
  StGItems->SetColCount(4);
  StGItems->SetFixedCols(0);
  for (int c = 0; c < 4; ++c) StGItems->SetColWidth(c, 50);
  const char16_t* items[] = {u"Вид", u"Кол-во", u"Длина", u"Ширина"};
  for (int c = 0; c < 4; ++c) StGItems->SetCells(c, 0, QString::fromUtf16(items[c]));
  StGItems->BindTexts<TGlassElem>([](const TGlassElem& e, int col, int) -> QString {
    switch (col) {
      case 0: return QString::number(e.T);
      case 1: return QString::number(e.N);
      case 2: return metres(e.X);
      case 3: return metres(e.Y);
    }
    return {};
  });
  // Keeps pieces in order of Nom, the order of entry, which the numbering in MenuInsClick relies
  // on.
  StGItems->BindCompare<TGlassElem>([](const TGlassElem& a, const TGlassElem& b) { return b.Nom < a.Nom ? 1 : -1; });
  // Without a piece there is no element behind the cell to take the text, so editing is refused.
  StGItems->TestEdit = [](TStGCollect* g, int, int) { return g->Count() > 0; };
  StGItems->InGrid = [this](QObject*, int acol, int arow, const QString& st) { SetCell(acol, arow, st); };

  StGSum = new TStGGrid(this);
  StGSum->SetColCount(3);
  StGSum->SetFixedCols(1);
  const int sw[] = {30, 50, 50};
  const char16_t* sums[] = {u"N", u"Вид", u"Площадь"};
  for (int c = 0; c < 3; ++c) {
    StGSum->SetColWidth(c, sw[c]);
    StGSum->SetCells(c, 0, QString::fromUtf16(sums[c]));
  }
  StGSum->BindTexts<TGlassSumElem>([](const TGlassSumElem& e, int col, int row) -> QString {
    switch (col) {
      case 0: return QString::number(row + 1);
      case 1: return QString::number(e.T);
      case 2: return metres(e.Itog);
    }
    return {};
  });
  StGSum->BindCompare<TGlassSumElem>([](const TGlassSumElem& a, const TGlassSumElem& b) { return b.T < a.T ? 1 : -1; });

  auto* menu = new QMenu(this);
  MenuIns = menu->addAction(QStringLiteral("Добавить"));
  MenuIns->setShortcut(Qt::Key_Insert);
  MenuDel = menu->addAction(QStringLiteral("Удалить"));
  MenuDel->setShortcut(Qt::Key_Delete);
  MenuRed = menu->addAction(QStringLiteral("Изменить"));
  MenuRed->setShortcut(Qt::Key_F2);
  for (QAction* a : {MenuIns, MenuDel, MenuRed}) {
    // The actions are added to the window as well as to the popup menu, so the keys work while the
    // focus is anywhere inside it, with the menu closed.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(a);
  }
  connect(MenuIns, &QAction::triggered, this, [this] { MenuInsClick(); });
  connect(MenuDel, &QAction::triggered, this, [this] { MenuDelClick(); });
  connect(MenuRed, &QAction::triggered, this, [this] {
    // The same guard as TestEdit: an empty grid has no piece to edit.
    if (StGItems->Count() > 0) StGItems->OpenEditor(StGItems->Cells(StGItems->Col(), StGItems->Row()), false);
  });
  StGItems->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(StGItems, &QWidget::customContextMenuRequested, this,
          [this, menu](const QPoint& p) { menu->popup(StGItems->viewport()->mapToGlobal(p)); });

  ButExport = new QPushButton(QStringLiteral("Вставить"));
  ButClear = new QPushButton(QStringLiteral("Очистить"));
  ButClose = new QPushButton(QStringLiteral("Закрыть"));
  connect(ButExport, &QPushButton::clicked, this, [this] { accept(); });
  connect(ButClose, &QPushButton::clicked, this, [this] { accept(); });
  connect(ButClear, &QPushButton::clicked, this, [this] { ButClearClick(); });
  auto* right = new QVBoxLayout;
  for (QPushButton* b : {ButExport, ButClear, ButClose}) right->addWidget(b);
  right->addStretch();
  auto* grids = new QVBoxLayout;
  grids->addWidget(StGItems, 3);
  grids->addWidget(StGSum, 2);
  auto* all = new QHBoxLayout(this);
  all->addLayout(grids, 1);
  all->addLayout(right);
  FormCreate();
}

void TFormGlassCalc::closeEvent(QCloseEvent* e) {
  // The one window is kept for the next caller.
  e->ignore();
  hide();
  // A modal caller is waiting for a result, so the close mark ends the dialog with Accepted, as
  // the buttons do.
  if (isModal()) done(QDialog::Accepted);
}

// ResultSt is both input and output: it is parsed first, then Calc writes it anew from the pieces
// read. Segments that did not convert are gone from it, and the kinds start at 0.
void TFormGlassCalc::SetInit() {
  StGItems->FreeAll();
  StGSum->FreeAll();
  for (const TGlassElem& e : GlassLines(ResultSt)) StGItems->Insert(std::make_unique<TGlassElem>(e));
  StGItems->GridRefresh();
  Calc();
}

void TFormGlassCalc::Calc() {
  std::vector<TGlassElem> lines;
  // Works on copies in grid order, which is also the order of the pieces in the string.
  for (int i = 0; i < StGItems->Count(); ++i) lines.push_back(*StGItems->As<TGlassElem>(i));
  const GlassTotals t = GlassCalc(lines);
  ResultIt = t.ResultIt;
  ResultSt = t.ResultSt;
  StGSum->FreeAll();
  for (const TGlassSumElem& s : t.ByKind) StGSum->Insert(std::make_unique<TGlassSumElem>(s));
  StGSum->GridRefresh();
  // Comes at every recalculation while the string is over 250 characters, on opening too; the
  // areas still cover all pieces.
  if (t.TooLong()) ShowMessCode(223);
}

void TFormGlassCalc::SetCell(int col, int row, const QString& text) {
  if (row < 0 || row >= StGItems->Count()) return;
  TGlassElem& e = *StGItems->As<TGlassElem>(row);
  bool ok = false;
  if (col == 0 || col == 1) {
    const int v = text.trimmed().toInt(&ok);
    if (ok) (col == 0 ? e.T : e.N) = v;
  } else if (col == 2 || col == 3) {
    // Sizes are typed in metres with the program's own decimal separator, and 1.2 becomes 1200 in
    // the string. The separate variable keeps a failed conversion away from the piece.
    double v = 0;
    if (TryStrToFloat(text.trimmed(), DefaultFormatSettings(), v)) (col == 2 ? e.X : e.Y) = v;
  }
  // Runs for unreadable text too, so the cell shows the kept value again.
  StGItems->GridRefresh();
  Calc();
}

void TFormGlassCalc::MenuInsClick() {
  const int n = StGItems->Count();
  // One above the last piece, not the count: after 0, 1, 2 with 1 deleted the next is 3, where the
  // count would repeat 2.
  const int32_t nom = n == 0 ? 0 : StGItems->As<TGlassElem>(n - 1)->Nom + 1;
  StGItems->Insert(std::make_unique<TGlassElem>(TGlassElem::Create01(nom)));
  StGItems->GridRefresh();
  Calc();
}

void TFormGlassCalc::MenuDelClick() {
  const int i = StGItems->SelInd();
  // The selected index is checked against the count, so with nothing to delete the list stays as
  // it is.
  if (i >= 0 && i < StGItems->Count()) StGItems->AtFree(i);
  StGItems->GridRefresh();
  Calc();
}

void TFormGlassCalc::ButClearClick() {
  StGItems->FreeAll();
  StGItems->GridRefresh();
  // With no pieces left this empties ResultSt and the lower grid and sets ResultIt to 0.
  Calc();
}

}  // namespace lmw
