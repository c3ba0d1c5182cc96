/*
 * Edits a list of pairs in a two-column table and converts it to and from one comma text.
 * setText() replaces the rows with the parsed pairs, and text() reads them back, trimmed and
 * filtered. The table itself may hold blank or repeated names while the user types, since the
 * rules on names are applied only in text().
 */
#include "exchange/makers/familyb/ui/PairsEdit.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QVBoxLayout>

#include "exchange/makers/familyb/VodalisSet.h"

namespace lmw::maker {

TPairsEdit::TPairsEdit(const QString& nameTitle, const QString& valueTitle, QWidget* parent) : QWidget(parent) {
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  Grid = new QTableWidget(0, 2, this);
  Grid->setObjectName(QStringLiteral("Grid"));
  Grid->setHorizontalHeaderLabels({nameTitle, valueTitle});
  Grid->horizontalHeader()->setStretchLastSection(true);
  Grid->verticalHeader()->setVisible(false);
  Grid->setMinimumHeight(90);
  l->addWidget(Grid);
  auto* b = new QHBoxLayout;
  auto* add = new QPushButton(QStringLiteral("Добавить"), this);
  add->setObjectName(QStringLiteral("ButAdd"));
  auto* del = new QPushButton(QStringLiteral("Удалить"), this);
  del->setObjectName(QStringLiteral("ButDel"));
  b->addWidget(add);
  b->addWidget(del);
  b->addStretch();
  l->addLayout(b);
  connect(add, &QPushButton::clicked, this, [this] { AddRow(); });
  connect(del, &QPushButton::clicked, this, [this] { DeleteRow(); });
}

void TPairsEdit::AddRow(const QString& name, const QString& value) {
  const int r = Grid->rowCount();
  Grid->insertRow(r);
  Grid->setItem(r, 0, new QTableWidgetItem(name));
  Grid->setItem(r, 1, new QTableWidgetItem(value));
  // The new row becomes the current one, so DeleteRow() right after an add, or after setText(),
  // removes the last row.
  Grid->setCurrentCell(r, 0);
}

void TPairsEdit::DeleteRow() {
  // currentRow() is -1 when no cell is current, as in an empty table.
  const int r = Grid->currentRow();
  if (r >= 0) Grid->removeRow(r);
}

QString TPairsEdit::text() const {
  QList<QPair<QString, QString>> pairs;
  QSet<QString> names;
  for (int r = 0; r < Grid->rowCount(); ++r) {
    // item() is null for a cell that was never given an item. Names are compared after trimming
    // and with case: rows "a"/"1", " a "/"2" and "A"/"3" give the pairs a, 1 and A, 3.
    const QString n = Grid->item(r, 0) ? Grid->item(r, 0)->text().trimmed() : QString();
    const QString v = Grid->item(r, 1) ? Grid->item(r, 1)->text().trimmed() : QString();
    // Names are unique: the first row of a name holds.
    if (n.isEmpty() || names.contains(n)) continue;
    names.insert(n);
    pairs.push_back({n, v});
  }
  return CommaPairsText(pairs);
}

void TPairsEdit::setText(const QString& commaText) {
  Grid->setRowCount(0);
  for (const auto& [n, v] : ParseCommaPairs(commaText)) AddRow(n, v);
}

}  // namespace lmw::maker
