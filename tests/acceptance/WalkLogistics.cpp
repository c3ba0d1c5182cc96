/*
 * Covers the dispatch side: giving an invoice its forwarder in the journal, naming forwarders, and
 * adding a route sheet to the archive. Each step opens its window from the menu, casts it to the
 * concrete form class and then works on the form's own widgets. A null cast is recorded as a
 * failure and ends the step with an empty or false result. Lists are returned as text read from
 * the grids, so a test can compare them directly.
 */
#include "acceptance/WalkLogistics.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <gtest/gtest.h>

#include "acceptance/Walk.h"
#include "common/ui/grids/StGGrid.h"
#include "goods/ui/lists/FormEdList.h"
#include "logistics/ui/routes/FormMagPath.h"
#include "logistics/ui/journal/FormNStep.h"
#include "logistics/ui/routes/FormNewPath.h"
#include "logistics/ui/routes/FormRouteLists.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

namespace lmw::test {

QStringList DispatchJournal(Walk&, shell::TMainF& m, int32_t n, int car) {
  Trigger(m, "MenuNStep");
  QWidget* top = nullptr;
  Walk::until([&] { return (top = TopWindow(QStringLiteral("Журнал обработки расходных накладных"))) != nullptr; }, 500);
  auto* w = dynamic_cast<TFormNStep*>(top);
  if (!w) {
    ADD_FAILURE() << "the dispatch journal did not open";
    return {};
  }
  w->CBoxDelay->click();  // the walk's invoice was written a moment ago
  TStGGrid* g = w->StGNCar;
  // With car at 0 nothing is assigned and the journal is just listed.
  if (car >= 1) {
    for (int i = 0; i < g->Count(); ++i)
      if (g->Cells(3, g->FixedRows() + i).trimmed() == QString::number(n)) {
        g->SetRow(g->FixedRows() + i);
        g->SetCol(6);
      }
    QAction* item = nullptr;
    // The step is found by the code stored in the action's data, not by its caption.
    for (QAction* a : w->StepItems)
      if (a->data().toInt() == car) item = a;
    if (!item) ADD_FAILURE() << "no step item " << car;
    else item->trigger();
  }
  Shot(w, QStringLiteral("dispatch-journal"));
  QStringList out;
  for (int i = 0; i < g->Count(); ++i)
    out << g->Cells(3, g->FixedRows() + i).trimmed() + QLatin1Char('|') + g->Cells(6, g->FixedRows() + i);
  w->close();
  return out;
}

bool NameForwarder(Walk&, shell::TMainF& m, int code, const QString& name) {
  Trigger(m, "MenuEditCar");
  QWidget* top = nullptr;
  Walk::until([&] { return (top = TopWindow(QStringLiteral("Список экспедиторов (машин)"))) != nullptr; }, 500);
  auto* w = dynamic_cast<goods::TFormEdList*>(top);
  if (!w) {
    ADD_FAILURE() << "the forwarders' list did not open";
    return false;
  }
  // As the in-cell editor types it: the name column of the entry's row.
  w->StGEdit->setCurrentIndex(w->StGEdit->model()->index(code - 1, 0));
  // Codes start at 1 and rows at 0, so code 3 is edited in row 2. Column 1 takes the name.
  w->StGEdit->setCurrentIndex(w->StGEdit->model()->index(code - 1, 1));
  w->StGEdit->OpenEditor(name, true);
  // Editing is ended before saving, so that the typed name is in the grid when the save reads it.
  w->StGEdit->EndEdit();
  const bool saved = w->BSaveClick();
  Shot(w, QStringLiteral("forwarders-list"));
  w->close();
  return saved;
}

namespace {

// Gives null after recording a failure, so both callers' checks come before any use of the form.
TFormMagPath* openRouteArchive(shell::TMainF& m) {
  Trigger(m, "MenuMagPath");
  QWidget* top = nullptr;
  Walk::until([&] { return (top = TopWindow(QStringLiteral("Архив маршрутных листов"))) != nullptr; }, 500);
  auto* w = dynamic_cast<TFormMagPath*>(top);
  if (!w) ADD_FAILURE() << "the route-sheet archive did not open";
  return w;
}

QStringList listedSheets(TFormMagPath* w) {
  QStringList out;
  for (int r = 0; r < w->Grid->rowCount(); ++r)
    out << w->Grid->item(r, 6)->text() + QLatin1Char('|') + w->Grid->item(r, 9)->text().trimmed() + QLatin1Char('|') +
               w->Grid->item(r, 10)->text().trimmed();
  return out;
}

}  // namespace

QStringList RouteArchive(Walk& walk, shell::TMainF& m) {
  TFormMagPath* w = openRouteArchive(m);
  if (!w) return {};
  w->Tabs->setCurrentIndex(3);
  TTrendListPage* cars = w->PageCar;
  // The new line is expected at row 0, where the name is then set; the car has to be saved before
  // the route sheet window can offer it.
  cars->ButAdd->click();
  cars->Grid->item(0, 0)->setText(QStringLiteral("Газель Иванов"));
  cars->ButSave->click();
  w->Tabs->setCurrentIndex(0);
  walk.onModal({QStringLiteral("the route sheet window"),
                [](QWidget* t) { return dynamic_cast<TFormNewPath*>(t) != nullptr; },
                [](QWidget* t) {
                  auto* d = dynamic_cast<TFormNewPath*>(t);
                  // The car is chosen by the name saved just above. If it is not offered, findText
                  // gives -1, which leaves the combo box with no selection.
                  d->CBoxCarNum->setCurrentIndex(d->CBoxCarNum->findText(QStringLiteral("Газель Иванов")));
                  d->CBoxGZ->setCurrentIndex(1);
                  d->EdPath->setText(QStringLiteral("50"));
                  d->EdCost->setText(QStringLiteral("700"));
                  Shot(d, QStringLiteral("route-sheet"));
                  d->ButSave->click();
                }});
  w->ButAdd->click();
  Shot(w, QStringLiteral("route-archive"));
  w->close();
  // The archive is closed and opened again before listing, so the rows show what remains after the
  // window that added the sheet is gone.
  w = openRouteArchive(m);
  if (!w) return {};
  QStringList out = listedSheets(w);
  w->Tabs->setCurrentIndex(1);
  // Keeps the print lines that mention the town but skips the one starting with " геозона". The
  // first 42 characters are cut off and runs of spaces collapsed, so the column padding does not
  // matter to a comparison.
  for (const QString& l : w->MemoPrint->toPlainText().split(QLatin1Char('\n')))
    if (l.contains(QStringLiteral("город")) && !l.startsWith(QStringLiteral(" геозона"))) out << l.mid(42).simplified();
  w->close();
  return out;
}

}  // namespace lmw::test
