#include "clients/ui/TermsGrid.h"

#include <QHeaderView>
#include <QTableWidget>

namespace lmw {

QTableWidget* TermsGrid(QWidget* owner, const QStringList& titles, const char* name, bool editable) {
  auto* g = new QTableWidget(owner);
  g->setObjectName(QLatin1String(name));
  g->setColumnCount(titles.size());
  g->setHorizontalHeaderLabels(titles);
  g->verticalHeader()->hide();
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  if (!editable) g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  return g;
}

}  // namespace lmw
