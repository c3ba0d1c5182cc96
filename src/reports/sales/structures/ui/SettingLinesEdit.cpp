/*
 * Shows setting lines as an editable two-column grid and moves them between the grid and a file.
 * Loading goes from the file through setLines into the cells, and saving collects the cells with
 * lines, writes them and loads the file again. Each cell change reaches keyEdited, which guards
 * against repeated headings. The filling_ flag marks changes made by the code itself, so that they
 * pass unchecked.
 */
#include "reports/sales/structures/ui/SettingLinesEdit.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/messages/MessageBox.h"
#include "common/FileCopy.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reports {

SettingLinesEdit::SettingLinesEdit(const QString& keyTitle, const QString& valueTitle, QWidget* parent)
    : QWidget(parent) {
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  Grid = new QTableWidget(0, 2, this);
  Grid->setObjectName(QStringLiteral("ValEdit"));
  Grid->setHorizontalHeaderLabels({keyTitle, valueTitle});
  Grid->verticalHeader()->hide();
  Grid->horizontalHeader()->setStretchLastSection(true);
  Grid->setColumnWidth(0, 250);
  l->addWidget(Grid, 1);
  auto* b = new QHBoxLayout;
  ButAdd = new QPushButton(QStringLiteral("Добавить строку"), this);
  ButDel = new QPushButton(QStringLiteral("Удалить строку"), this);
  b->addWidget(ButAdd);
  b->addWidget(ButDel);
  b->addStretch(1);
  l->addLayout(b);
  // The new row gets real empty items, because the other methods would otherwise find null there.
  // The flag is dropped before the cell is made current, so what the user types next is checked.
  connect(ButAdd, &QPushButton::clicked, this, [this] {
    filling_ = true;
    const int r = Grid->rowCount();
    Grid->insertRow(r);
    Grid->setItem(r, 0, new QTableWidgetItem);
    Grid->setItem(r, 1, new QTableWidgetItem);
    filling_ = false;
    Grid->setCurrentCell(r, 0);
  });
  connect(ButDel, &QPushButton::clicked, this, [this] {
    // currentRow is -1 when nothing is selected, and then nothing is removed.
    if (Grid->currentRow() >= 0) Grid->removeRow(Grid->currentRow());
  });
  connect(Grid, &QTableWidget::cellChanged, this, [this](int r, int c) { keyEdited(r, c); });
}

// Replaces the whole content of the grid. The lines are taken as given, without the check for
// repeated headings, which applies to typed changes.
void SettingLinesEdit::setLines(const TSettingLines& lines) {
  filling_ = true;
  Grid->setRowCount(0);
  for (const TSettingLine& x : lines) {
    const int r = Grid->rowCount();
    Grid->insertRow(r);
    Grid->setItem(r, 0, new QTableWidgetItem(x.key));
    Grid->setItem(r, 1, new QTableWidgetItem(x.codes));
  }
  filling_ = false;
}

TSettingLines SettingLinesEdit::lines() const {
  TSettingLines out;
  for (int r = 0; r < Grid->rowCount(); ++r) {
    const QString key = Grid->item(r, 0) ? Grid->item(r, 0)->text() : QString();
    // A heading of spaces counts as blank and its codes are dropped with it. The trimmed text
    // serves the test alone; a kept heading is stored as typed.
    if (key.trimmed().isEmpty()) continue;
    out.push_back({key, Grid->item(r, 1) ? Grid->item(r, 1)->text() : QString()});
  }
  return out;
}

// A heading typed twice is refused: the row's heading is emptied.
void SettingLinesEdit::keyEdited(int row, int col) {
  if (filling_ || col != 0) return;
  const QString key = Grid->item(row, 0)->text().trimmed();
  if (key.isEmpty()) return;
  // Headings are compared without outer spaces and without regard to case, so " Milk" and "milk"
  // are the same heading.
  for (int r = 0; r < Grid->rowCount(); ++r)
    if (r != row && Grid->item(r, 0) && Grid->item(r, 0)->text().trimmed().compare(key, Qt::CaseInsensitive) == 0) {
      ShowMessage({QStringLiteral("Ошибка"), QStringLiteral("Строка \"") + key + QStringLiteral("\" уже есть."),
                   MsgIcon::Error});
      // setText raises cellChanged again, and the flag stops that nested call.
      filling_ = true;
      Grid->item(row, 0)->setText(QString());
      filling_ = false;
      return;
    }
}

bool SettingLinesEdit::saveTo(const QString& path) {
  try {
    SaveSettingLines(path, lines());
  } catch (const StoreLockCancelled&) {
    return false;
  } catch (const std::exception& e) {
    ShowMessage({QStringLiteral("Ошибка"), QStringLiteral("Настройки не сохранены: ") + QString::fromUtf8(e.what()),
                 MsgIcon::Error});
    return false;
  }
  // Reading back shows what the file now holds, so rows without a heading disappear from the grid.
  loadFrom(path);
  return true;
}

void SettingLinesEdit::loadFrom(const QString& path) {
  TSettingLines l;
  LoadSettingLines(path, l);
  setLines(l);
}

}  // namespace lmw::reports
