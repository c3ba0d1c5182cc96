/*
 * Sets up two variants of the cash-mode window, each over its own core, by changing grid titles,
 * column counts and the source of cell texts. It also holds the column setup shared with the
 * consignment window, which sends the cursor on from columns where it should not stay. Each
 * constructor refreshes the grids last, once titles and text callbacks are in place.
 */
#include "docs/cash/ui/FormNaklNal04.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

#include "base/Globals.h"
#include "common/ui/grids/StGGrid.h"

namespace lmw {

namespace {
// One factory template serves both windows. Core must match the type that the window's Nal04() or
// Nal03() casts to.
template <class Core>
TFormNakl::CoreFactory formNaklNal04MakeCore() {
  return [](const QString& name, TStGCollect* baza, TStGCollect* body) -> std::unique_ptr<TNakl> {
    return std::make_unique<Core>(name, baza, body);
  };
}
void setTitles(TStGGrid* grid, int row, const QStringList& titles) {
  // Writes one cell per list item from column 0, so a list should be no longer than the grid has
  // columns.
  for (int c = 0; c < titles.size(); ++c) grid->SetCells(c, row, titles[c]);
}
// After the current cell moved into col, the cursor goes on to the column
// the rule gives.
void redirect(TStGGrid* grid, const std::function<int(int)>& rule) {
  // The handler already set is kept and called after the rule, so the redirect adds to its work
  // and does not replace it. It may be empty, hence the test below.
  auto inherited = grid->OnSelectCell;
  grid->OnSelectCell = [grid, rule, inherited](int c, int row) {
    const int to = rule(c);
    // The move waits for the event loop, because this code runs while the grid is still selecting
    // a cell. With grid as the context object, the timer is dropped if the grid is destroyed
    // first. The inherited handler still gets the original column c, not the target.
    if (to != c) QTimer::singleShot(0, grid, [grid, to] { grid->SetCol(to); });
    if (inherited) inherited(c, row);
  };
}
}  // namespace

void SetupNalPriceColumn(TFormNaklNal& w, const QString& secondTitle, const QString& bodyTitle) {
  w.Nal().BonusCol = 0;
  // Fourteen columns are numbered 0 to 13, so the count is set before cells 12 and 13 are written.
  w.StGBaza->SetColCount(14);
  w.StGBaza->SetCells(12, 0, QStringLiteral("Цена"));
  w.StGBaza->SetCells(12, 1, secondTitle);
  w.StGBaza->SetCells(13, 0, QString());
  w.StGBaza->SetCells(13, 1, QString());
  w.StGBody->SetCells(8, 0, bodyTitle);
  redirect(w.StGBaza, NalBazaColumnRedirect);
  redirect(w.StGBody, NalBodyColumnRedirect);
}

TFormNaklNal04::TFormNaklNal04(QWidget* parent, const QString& name)
    : TFormNaklNal(parent, name, formNaklNal04MakeCore<TNaklNal04>()) {
  const Globals& g = globals();
  setWindowTitle(QStringLiteral("Расходная накладная"));
  TNaklNal04& nk = Nal04();
  setTitles(StGBody, 0,
            {QString(), QStringLiteral("Наименование"), QStringLiteral("Количество"), QStringLiteral("Цена"),
             QStringLiteral("Сумма"), QStringLiteral("тЖ20"), QStringLiteral("тП20"), QStringLiteral("тП30")});
  // Columns 5 to 7 stay in the grid with their titles and are only hidden, so the numbering of the
  // others does not shift.
  for (int c : {5, 6, 7}) StGBody->setColumnHidden(c, true);
  nk.BonusCol = 0;
  StGBaza->SetColCount(10);
  setTitles(StGBaza, 0,
            {QString(), QStringLiteral("Наименование"), QStringLiteral("МП"), QStringLiteral("Кол-во"),
             QStringLiteral("МП"), QStringLiteral("Цена"), QStringLiteral("Кол-во МП"), QStringLiteral("Кол-во"),
             QStringLiteral("Цена"), QString()});
  setTitles(StGBaza, 1,
            {QString(), QString(), QString(), QStringLiteral("остаток"), QStringLiteral("остаток"),
             QStringLiteral("остатка"), QStringLiteral("выбранно"), QStringLiteral("выбранно"), QString(), QString()});
  // The columns of packs and prices stand where the cash-mode grid keeps
  // its hidden containers.
  for (int c = 0; c < 10; ++c) StGBaza->setColumnHidden(c, false);
  StGBaza->AsStringXE = [&nk](TStGCollect*, int c, int r) { return nk.StGBazaAsString04(c, r); };
  CBoxRC->setChecked(true);
  // One setting drives all three states, so when the box is hidden it is also unchecked.
  CBoxBox->setVisible(g.VideoBox);
  CBoxBox->setEnabled(g.VideoBox);
  CBoxBox->setChecked(g.VideoBox);
  if (StatusPanel0) StatusPanel0->clear();
  RefreshGrids();
}

bool TFormNaklNal04::eventFilter(QObject* o, QEvent* e) {
  if (o == StGBaza && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->text() == QLatin1String("+")) {
    // A negative result means that "+" has no target from this column; 0 would be a valid target.
    // Returning true after a move keeps the grid from handling the key as well.
    const int to = TNaklNal04::PlusKeyColumn04(StGBaza->Col());
    if (to >= 0) StGBaza->SetCol(to);
    // Elsewhere "+" goes to the search, not to the cash-mode jump.
    return to >= 0 ? true : TFormNakl::eventFilter(o, e);
  }
  return TFormNaklNal::eventFilter(o, e);
}

TFormNaklNal03::TFormNaklNal03(QWidget* parent, const QString& name)
    : TFormNaklNal(parent, name, formNaklNal04MakeCore<TNaklNal03>()) {
  setWindowTitle(QStringLiteral("Расходная накладная (валютная)"));
  TNaklNal03& nk = Nal03();
  SetupNalPriceColumn(*this, QStringLiteral("(руб.)"), QStringLiteral("Цена(руб.)"));
  StGBaza->AsStringXE = [&nk](TStGCollect*, int c, int r) { return nk.StGBazaAsString03(c, r); };
  StGBody->AsStringXE = [&nk](TStGCollect*, int c, int r) { return nk.StGBodyAsString03(c, r); };
  RefreshGrids();
}

}  // namespace lmw
