/*
 * Shows a picker's monthly totals as a column of three figures under the picker's title, and can
 * set several columns side by side. Each refresh asks TRepNab::Column for the selected picker,
 * month and groups and writes the answer to the last column. The groups text follows the selected
 * picker and is stored while it is typed, except when the window itself fills it in.
 */
#include "logistics/ui/stats/FormRepNab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/Dates.h"
#include "logistics/RepNab.h"
#include "platform/sys/Clock.h"

namespace lmw {

TFormRepNab::TFormRepNab(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormRepNab"));
  setWindowTitle(QStringLiteral("Статистика по наборщикам"));
  auto* vl = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  DTPSel = new QDateEdit(this);
  DTPSel->setLocale(QLocale(QLocale::Russian));  // "Март 2024" whatever the system's language
  DTPSel->setDisplayFormat(QStringLiteral("MMMM yyyy"));
  const QDate today = sys::clock().now().date();
  // The day is not displayed, so it is set to the first rather than left at today's.
  DTPSel->setDate(QDate(today.year(), today.month(), 1));
  ComBoxNab = new QComboBox(this);
  // Fills codes_ in step with the names. Entry i of the box has the code codes_[i], so the box
  // must not be sorted or added to separately.
  ComBoxNab->addItems(TRepNab::PickerNames(codes_));
  EdGr = new QLineEdit(this);
  CBoxAdd = new QCheckBox(QStringLiteral("добавлять колонки"), this);
  ButRef = new QPushButton(QStringLiteral("Обновить"), this);
  top->addWidget(new QLabel(QStringLiteral("Месяц"), this));
  top->addWidget(DTPSel);
  top->addWidget(new QLabel(QStringLiteral("Наборщик"), this));
  top->addWidget(ComBoxNab);
  top->addWidget(new QLabel(QStringLiteral("Товарные группы"), this));
  top->addWidget(EdGr);
  top->addWidget(CBoxAdd);
  top->addWidget(ButRef);
  top->addStretch();
  vl->addLayout(top);
  SGRep = new QTableWidget(4, 1, this);  // the titles; a column per refresh
  SGRep->horizontalHeader()->hide();
  SGRep->verticalHeader()->hide();
  const char* const titles[] = {"", "Кол-во строк", "Общее количество", "Общий вес"};
  for (int r = 0; r < 4; ++r) SGRep->setItem(r, 0, new QTableWidgetItem(QString::fromUtf8(titles[r])));
  vl->addWidget(SGRep, 1);
  // The flag stops the textChanged handler from storing the text that is only being shown. With no
  // picker the field is cleared.
  const auto showGroups = [this] {
    loading_ = true;
    EdGr->setText(picker() > 0 ? TRepNab::Groups(picker()) : QString());
    loading_ = false;
  };
  // The first entry was selected before the signal was connected, so its groups have to be shown
  // by hand.
  showGroups();
  connect(ComBoxNab, &QComboBox::currentIndexChanged, this, showGroups);
  // Stored as typed: every change of the text is the picker's groups.
  connect(EdGr, &QLineEdit::textChanged, this, [this](const QString& t) {
    if (!loading_ && picker() > 0) TRepNab::SetGroups(picker(), t);
  });
  connect(ButRef, &QPushButton::clicked, this, [this] { ButRefClick(); });
  resize(700, 300);
  FormCreate();
}

int TFormRepNab::picker() const {
  // The index is -1 when the box is empty; 0 is then returned, which the callers take as no
  // picker.
  const int i = ComBoxNab->currentIndex();
  return i >= 0 && i < static_cast<int>(codes_.size()) ? codes_[size_t(i)] : 0;
}

void TFormRepNab::ButRefClick() {
  const QStringList col =
      TRepNab::Column(ComBoxNab->currentText(), picker(), EdGr->text(), fromQDate(DTPSel->date()));
  // Starting from the titles alone, two refreshes with the tick give 2 and then 3 columns. A
  // refresh without it cuts the table back to 2 and overwrites the second.
  if (CBoxAdd->isChecked())
    SGRep->setColumnCount(SGRep->columnCount() + 1);
  else
    SGRep->setColumnCount(2);
  const int c = SGRep->columnCount() - 1;
  // value() gives an empty text past the end of the list, so a short answer leaves blank cells.
  for (int r = 0; r < 4; ++r) SGRep->setItem(r, c, new QTableWidgetItem(col.value(r)));
}

}  // namespace lmw
