/*
 * Works out the ticked pickers' weight and pay for a month and a day from rates per department.
 * The setup tab holds the month, the pickers and the rates; the statistics tab shows the result. A
 * refresh saves the rates, reads them back into the table and builds the report from that table,
 * then stores the ticks. Rates travel as "department=rate" lines, which showRates splits and
 * rates() puts together again.
 */
#include "logistics/ui/stats/FormRepNab2.h"

#include <QDate>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <numeric>

#include "base/messages/MessageCatalog.h"
#include "logistics/RepNab.h"
#include "platform/sys/Clock.h"

namespace lmw {

TFormRepNab2::TFormRepNab2(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormRepNab2"));
  setWindowTitle(QStringLiteral("Статистика по наборщикам (2)"));
  auto* vl = new QVBoxLayout(this);
  auto* tabs = new QTabWidget(this);
  vl->addWidget(tabs);

  auto* stat = new QWidget(tabs);
  auto* sl = new QVBoxLayout(stat);
  ButRef = new QPushButton(QStringLiteral("Обновить"), stat);
  auto* top = new QHBoxLayout;
  top->addWidget(ButRef);
  top->addStretch();
  sl->addLayout(top);
  // Both headers are hidden, so row 0 carries the titles and the pickers start from row 1.
  SGRep = new QTableWidget(1, 6, stat);
  SGRep->horizontalHeader()->hide();
  SGRep->verticalHeader()->hide();
  const int widths[] = {40, 150, 80, 80, 80, 80};
  const char* const titles[] = {"", "Наборщик", "Вес за месяц", "Вес за день", "З/п за месяц", "З/п за день"};
  for (int c = 0; c < 6; ++c) {
    SGRep->setColumnWidth(c, widths[c]);
    SGRep->setItem(0, c, new QTableWidgetItem(QString::fromUtf8(titles[c])));
  }
  sl->addWidget(SGRep, 1);
  tabs->addTab(stat, QStringLiteral("Статистика"));

  auto* setup = new QWidget(tabs);
  auto* gl = new QVBoxLayout(setup);
  auto* month = new QHBoxLayout;
  DTPSel = new QDateEdit(setup);
  DTPSel->setLocale(QLocale(QLocale::Russian));
  DTPSel->setDisplayFormat(QStringLiteral("MMMM yyyy"));
  const QDate today = sys::clock().now().date();
  DTPSel->setDate(QDate(today.year(), today.month(), 1));
  month->addWidget(new QLabel(QStringLiteral("Месяц"), setup));
  month->addWidget(DTPSel);
  month->addStretch();
  gl->addLayout(month);
  auto* lists = new QHBoxLayout;
  CLBoxNab = new QListWidget(setup);
  std::vector<int> codes;
  const QStringList names = TRepNab::PickerNames(codes);
  std::vector<int> order(size_t(names.size()));
  std::iota(order.begin(), order.end(), 0);
  // Sorts the indexes, not the names, so that each name keeps its code. Names Б, А with codes 7, 3
  // give the order 1, 0, and so А with 3, then Б with 7.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return names[a] < names[b]; });
  for (int i : order) {
    auto* item = new QListWidgetItem(names[i], CLBoxNab);
    // After sorting, the list position no longer leads to the code, so each item carries its own.
    item->setData(Qt::UserRole, codes[size_t(i)]);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(TRepNab2::Ticked(codes[size_t(i)]) ? Qt::Checked : Qt::Unchecked);
  }
  lists->addWidget(CLBoxNab, 1);
  auto* rl = new QVBoxLayout;
  ValEdit = new QTableWidget(0, 2, setup);
  ValEdit->setHorizontalHeaderLabels({QStringLiteral("Отдел"), QStringLiteral("Ставка за кг")});
  ValEdit->verticalHeader()->hide();
  rl->addWidget(ValEdit, 1);
  auto* rb = new QHBoxLayout;
  auto* add = new QPushButton(QStringLiteral("Добавить"), setup);
  auto* del = new QPushButton(QStringLiteral("Удалить"), setup);
  rb->addWidget(add);
  rb->addWidget(del);
  rb->addStretch();
  rl->addLayout(rb);
  lists->addLayout(rl, 1);
  gl->addLayout(lists, 1);
  tabs->addTab(setup, QStringLiteral("Настройка"));

  showRates(TRepNab2::LoadRates());
  // The new row has no cell items until something is typed, which rates() allows for.
  connect(add, &QPushButton::clicked, this, [this] { ValEdit->insertRow(ValEdit->rowCount()); });
  connect(del, &QPushButton::clicked, this, [this] {
    // currentRow is -1 when no cell is current, and then nothing is removed.
    if (ValEdit->currentRow() >= 0) ValEdit->removeRow(ValEdit->currentRow());
  });
  connect(ButRef, &QPushButton::clicked, this, [this] { ButRefClick(); });
  resize(560, 400);
  FormCreate();
}

void TFormRepNab2::showRates(const QStringList& lines) {
  ValEdit->setRowCount(0);
  for (const QString& l : lines) {
    // The line is split at the first "=": "5=1.2" gives department 5 and rate 1.2, and a further
    // "=" stays in the rate. A line without one becomes a department with an empty rate.
    const int eq = l.indexOf(QLatin1Char('='));
    const int r = ValEdit->rowCount();
    ValEdit->insertRow(r);
    ValEdit->setItem(r, 0, new QTableWidgetItem(eq < 0 ? l : l.left(eq)));
    ValEdit->setItem(r, 1, new QTableWidgetItem(eq < 0 ? QString() : l.mid(eq + 1)));
  }
}

// Rows without a department are dropped; a department given twice keeps
// its first rate, as the keys of the list are unique.
QStringList TFormRepNab2::rates() const {
  QStringList lines;
  QSet<QString> seen;
  for (int r = 0; r < ValEdit->rowCount(); ++r) {
    // A cell that was never filled has no item and is read as an empty text.
    const auto text = [&](int c) { return ValEdit->item(r, c) ? ValEdit->item(r, c)->text() : QString(); };
    const QString key = text(0);
    // Departments are compared without regard to case, so "Мясо" and "мясо" are one key. The key
    // that is kept retains its typed form.
    if (key.trimmed().isEmpty() || seen.contains(key.toLower())) continue;
    seen.insert(key.toLower());
    lines << key + QLatin1Char('=') + text(1);
  }
  return lines;
}

void TFormRepNab2::ButRefClick() {
  // A failed save only shows the message. The rates are still reloaded and the report is built
  // from what was read back, so edits that were not written may vanish from the table.
  if (!TRepNab2::SaveRates(rates())) MesError(QStringLiteral("Ставки не записаны в \"repNabN.txt\""));
  showRates(TRepNab2::LoadRates());
  BuildRep();
}

void TFormRepNab2::BuildRep() {
  const QStringList lines = rates();
  const TDateTime month = fromQDate(DTPSel->date());
  const TDateTime today = fromQDateTime(sys::clock().now());
  // Drops the previous pickers and keeps the row of titles.
  SGRep->setRowCount(1);
  std::vector<std::pair<int, bool>> ticks;
  for (int i = 0; i < CLBoxNab->count(); ++i) {
    const QListWidgetItem* item = CLBoxNab->item(i);
    const int picker = item->data(Qt::UserRole).toInt();
    const bool on = item->checkState() == Qt::Checked;
    // Recorded before the unticked pickers are skipped, so SaveTicks gets the whole list, with
    // false for those left out of the report.
    ticks.emplace_back(picker, on);
    if (!on) continue;
    const QStringList row = TRepNab2::Row(item->text(), picker, lines, month, today);
    const int r = SGRep->rowCount();
    SGRep->insertRow(r);
    // Shifted by one because column 0 has no title and stays empty: row[0] goes under "Наборщик".
    for (int c = 0; c < row.size(); ++c) SGRep->setItem(r, c + 1, new QTableWidgetItem(row[c]));
  }
  // Ticks are stored here only, so a change made without a refresh is not kept for the next
  // opening.
  TRepNab2::SaveTicks(ticks);
}

}  // namespace lmw
