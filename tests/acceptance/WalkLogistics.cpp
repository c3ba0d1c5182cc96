#include "acceptance/WalkLogistics.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <gtest/gtest.h>

#include "acceptance/Walk.h"
#include "common/ui/StGGrid.h"
#include "goods/ui/lists/FormEdList.h"
#include "logistics/ui/FormNStep.h"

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
  if (car >= 1) {
    for (int i = 0; i < g->Count(); ++i)
      if (g->Cells(3, g->FixedRows() + i).trimmed() == QString::number(n)) {
        g->SetRow(g->FixedRows() + i);
        g->SetCol(6);
      }
    QAction* item = nullptr;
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
  w->StGEdit->setCurrentIndex(w->StGEdit->model()->index(code - 1, 1));
  w->StGEdit->OpenEditor(name, true);
  w->StGEdit->EndEdit();
  const bool saved = w->BSaveClick();
  Shot(w, QStringLiteral("forwarders-list"));
  w->close();
  return saved;
}

}  // namespace lmw::test
