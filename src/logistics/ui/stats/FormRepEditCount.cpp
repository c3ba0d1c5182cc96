/*
 * Reports the quantity corrections, filtered by picker, forwarder, reasons, section and product
 * groups. Work turns the controls into a filter, runs it into Rows, and sends the rows with one
 * set of chosen columns to both the print text and the grid. The groups text belongs to the
 * selected picker: it is reloaded when the picker changes and stored at each edit, with loading_
 * keeping the two apart.
 */
#include "logistics/ui/stats/FormRepEditCount.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <algorithm>

#include "common/ui/windows/FormDuma.h"
#include "base/Dates.h"
#include "base/SmallProcs.h"
#include "logistics/RepNab.h"
#include "platform/sys/Clock.h"
#include "reports/framework/RepConditions.h"
#include "store/NamedLists.h"

namespace lmw {

namespace {

// "(все)", "(нет)", then the named entries of the forwarders and staff,
// sorted; the entry number is the item's data.
void fillStaff(QComboBox* box) {
  // The data 1000 means all and 0 means none. Neither can collide with the named entries, whose
  // numbers run from 1 to 200.
  box->addItem(QStringLiteral("(все)"), 1000);
  box->addItem(QStringLiteral("(нет)"), 0);
  std::vector<std::pair<QString, int>> names;
  const auto& list = namedLists().CarNames;
  // Entry numbers count from 1 and the list from 0, so entry 5 is read from list[4].
  for (int c = 1; c <= 200; ++c) {
    const QString n = list[size_t(c - 1)].Name().trimmed();
    if (list[size_t(c - 1)].Nom() > 0 && !n.isEmpty()) names.emplace_back(n, c);
  }
  // The pairs compare by name first and then by entry number, so people with equal names come in
  // the order of their numbers.
  std::stable_sort(names.begin(), names.end());
  for (const auto& [n, c] : names) box->addItem(n, c);
}

}  // namespace

TFormRepEditCount::TFormRepEditCount(QWidget* parent) : TFormRepStandart(parent) {
  setObjectName(QStringLiteral("FormRepEditCount"));
  setWindowTitle(QStringLiteral("Отчет по исправлениям количества"));
  PrintFN = QStringLiteral("repedcnt-") + objectName() + QStringLiteral(".txt");
  auto* form = new QFormLayout;
  ComBoxStep1 = new QComboBox(SheetOptions);
  ComBoxCar = new QComboBox(SheetOptions);
  fillStaff(ComBoxStep1);
  fillStaff(ComBoxCar);
  form->addRow(QStringLiteral("Ответственный за набор"), ComBoxStep1);
  form->addRow(QStringLiteral("Экспедитор"), ComBoxCar);
  CLBoxReason = new QListWidget(SheetOptions);
  // The position in this list is the reason's number in the filter, so the items must keep the
  // order of Reasons().
  for (const QString& r : TRepEditCount::Reasons()) {
    auto* item = new QListWidgetItem(r, CLBoxReason);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  form->addRow(QStringLiteral("Причины"), CLBoxReason);
  CBoxNab = new QCheckBox(QStringLiteral("Набор"), SheetOptions);
  CBoxCar = new QCheckBox(QStringLiteral("Экспедитор"), SheetOptions);
  CBoxEditDT = new QCheckBox(QStringLiteral("Дата исправления"), SheetOptions);
  CBoxSek = new QCheckBox(QStringLiteral("Секция"), SheetOptions);
  auto* cols = new QVBoxLayout;
  for (QCheckBox* b : {CBoxNab, CBoxCar, CBoxEditDT, CBoxSek}) cols->addWidget(b);
  form->addRow(QStringLiteral("Показывать колонки"), cols);
  ComBoxSort = new QComboBox(SheetOptions);
  ComBoxSort->addItems({QStringLiteral("по номеру документа"), QStringLiteral("по дате исправления")});
  form->addRow(QStringLiteral("Сортировка"), ComBoxSort);
  EdSelSek = new QLineEdit(SheetOptions);
  form->addRow(QStringLiteral("Только секция"), EdSelSek);
  EdGr = new QLineEdit(SheetOptions);
  form->addRow(QStringLiteral("Товарные группы"), EdGr);
  OptionsBox->addLayout(form);
  // The combo box already took its first entry while it was being filled, before the signal was
  // connected, so the first picker's groups are loaded by hand.
  ComBoxStep1Change();
  connect(ComBoxStep1, &QComboBox::currentIndexChanged, this, [this] { ComBoxStep1Change(); });
  // The picker's groups are stored as typed.
  connect(EdGr, &QLineEdit::textChanged, this, [this](const QString& t) {
    if (!loading_) TRepNab::SetGroups(picker(), t);
  });
  FormCreate();
  ComBoxSort->setCurrentIndex(0);
  setWindowTitle(ModeCaption(windowTitle()));
}

// Gives 1000 or 0 for the two general entries, and the groups are read and stored under these
// numbers too.
int32_t TFormRepEditCount::picker() const { return ComBoxStep1->currentData().toInt(); }

void TFormRepEditCount::ComBoxStep1Change() {
  // setText emits textChanged before it returns. Without the flag, merely showing a picker's
  // groups would store them again.
  loading_ = true;
  EdGr->setText(TRepNab::Groups(picker()));
  loading_ = false;
}

void TFormRepEditCount::Work() {
  const TParamRec& p = reports::ParamRec();
  EditCountFilter f;
  f.from = EncodeDateSafe(p.db, p.mb, p.gb);
  f.to = EncodeDateSafe(p.de, p.me, p.ge);
  f.car = ComBoxCar->currentData().toInt();
  f.picker = picker();
  // With the first and third reasons ticked the filter gets 0 and 2; with none ticked the list
  // stays empty.
  for (int i = 0; i < CLBoxReason->count(); ++i)
    if (CLBoxReason->item(i)->checkState() == Qt::Checked) f.reasons.push_back(i);
  bool ok = false;
  // "12" gives section 12, while an empty field or a text such as "12a" fails to convert and gives
  // -1.
  const int sek = EdSelSek->text().trimmed().toInt(&ok);
  f.sek = ok ? sek : -1;
  f.byPickers = CBoxNab->isChecked();
  f.groups = EdGr->text();
  f.byEditD = ComBoxSort->currentIndex() == 1;
  {
    TFormDuma duma(this);  // hidden on every way out of the run
    duma.show();
    Rows = TRepEditCount::Run(f);
  }
  // The values go in by position: correction date, picker, forwarder, section. This is not the
  // order of the boxes on the screen, where the date comes third.
  const EditCountColumns c{CBoxEditDT->isChecked(), CBoxNab->isChecked(), CBoxCar->isChecked(), CBoxSek->isChecked()};
  reports::WriteTextLines(reports::PrintFilePath(PrintFN),
                          TRepEditCount::Text(Rows, c, fromQDateTime(sys::clock().now())));
  LoadPrintFile();
  VideoGrid(c);
}

void TFormRepEditCount::VideoGrid(const EditCountColumns& c) {
  const std::vector<QStringList> g = TRepEditCount::Grid(Rows, c);
  std::vector<int> widths;
  // The widths also give the number of columns, so the titles and the grid must be built from the
  // same c.
  TRepEditCount::GridTitles(c, &widths);
  StGridData.clear();
  StGridData.resize(int(g.size()), int(widths.size()));
  StGridData.fixedRows = 1;
  StGridData.widthsPx = widths;
  for (int r = 0; r < int(g.size()); ++r)
    for (int col = 0; col < g[size_t(r)].size(); ++col) StGridData.cell(col, r) = g[size_t(r)][col];
  ShowStGrid();
}

}  // namespace lmw
