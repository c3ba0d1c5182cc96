/*
 * Puts a form around the Rep calculation: the constructor adds option boxes and a checkable
 * account list to the base form, and Work copies their state into Rep.C, runs Rep and shows its
 * grid. The list carries the names Rep supplies, and the same texts go back to Rep as the
 * selection. The file also registers this form and TFormRepSD by class name so that the registry
 * can create them.
 */
#include "reports/sales/cubes/ui/FormRepCubeSh.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/SmallProcs.h"
#include "common/text/TextKeyMap.h"
#include "reports/sales/cubes/ui/FormRepSD.h"
#include "reports/sales/ui/GridRun.h"
#include "reports/sales/ui/SalesControls.h"
#include "shell/WindowRegistry.h"

namespace lmw::reports {

TFormRepCubeSh::TFormRepCubeSh(QWidget* parent) : TFormRepStandart(parent) {
  setObjectName(QStringLiteral("FormRepCubeSh"));
  setWindowTitle(QStringLiteral("Структура продаж по учетным счетам"));
  auto* own = new QWidget(SheetOptions);
  auto* g = new QGridLayout(own);
  g->addWidget(new QLabel(QStringLiteral("Только выбранное наименование"), own), 0, 0);
  g->addWidget(EdName = named(new QLineEdit(own), "EdName"), 1, 0);
  // Takes the member pointer by reference, so that creating the box also fills the field Work
  // reads later.
  auto check = [&](QCheckBox*& b, const char* name, const char* text, int row) {
    g->addWidget(b = named(new QCheckBox(QString::fromUtf8(text), own), name), row, 0);
  };
  check(CBoxName, "CBoxName", "Использовать наименования вместо кодов", 2);
  check(CBoxSumZ, "CBoxSumZ", "Показывать закупочные суммы", 3);
  check(CBoxSumR, "CBoxSumR", "Показывать розничные суммы", 4);
  check(CBoxSumU, "CBoxSumU", "Показывать учетные суммы", 5);
  check(CBoxDat, "CBoxDat", "Показывать даты", 6);
  check(CBoxSN, "CBoxSN", "Серийные номера и даты продажи", 7);
  // Spans rows 0 to 7 of the second column, beside the label, the edit and the six boxes; another
  // option row needs a larger span.
  g->addWidget(CLBoxSh = named(new QListWidget(own), "CLBoxSh"), 0, 1, 8, 1);
  OptionsBox->addWidget(own);
  // The accounts are chosen in the list, not by the base's buttons.
  for (QWidget* w : std::initializer_list<QWidget*>{BKl, BSh, LabKl, LabSh})
    if (w) w->setVisible(false);
  // indexOf gives -1 when the page is not in the tab widget.
  if (const int i = PCReport->indexOf(SheetPrint); i >= 0) PCReport->setTabVisible(i, false);
  // Drops every connection from the button to this form before adding its own, so one click cannot
  // also start a handler connected earlier.
  disconnect(ButtonWork, nullptr, this, nullptr);
  connect(ButtonWork, &QPushButton::clicked, this, &TFormRepCubeSh::ButtonWorkClickSh);
  FormCreate();
  // The names are filled before ShListItems is asked for them.
  Rep.FillShNames();
  // Sorted as the program's lists are, without regard to case.
  QStringList items = Rep.ShListItems();
  std::stable_sort(items.begin(), items.end(), [](const QString& a, const QString& b) { return KeyTextLess(a, b); });
  for (const QString& n : items) {
    auto* it = new QListWidgetItem(n, CLBoxSh);
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    // Setting a state, even unchecked, is what makes the item show a check box.
    it->setCheckState(Qt::Unchecked);
  }
  setWindowTitle(ModeCaption(windowTitle()));
  const bool sn = globals().ConfigCode == QStringLiteral("Brosk");
  CBoxSN->setVisible(sn);
  // Hiding a box does not change its state, so it is cleared as well.
  if (!sn) CBoxSN->setChecked(false);
}

TFormRepCubeSh::~TFormRepCubeSh() = default;

void TFormRepCubeSh::ButtonWorkClickSh() {
  RunToGridPage(*this, [this] {
    Work();
    return true;
  });
}

void TFormRepCubeSh::Work() {
  TRepCubeSh::Cond& c = Rep.C;
  c.EdName = EdName->text();
  c.CBoxName = CBoxName->isChecked(), c.CBoxSumZ = CBoxSumZ->isChecked(), c.CBoxSumR = CBoxSumR->isChecked();
  c.CBoxSumU = CBoxSumU->isChecked(), c.CBoxDat = CBoxDat->isChecked();
  c.CBoxSN = CBoxSN->isVisibleTo(this) && CBoxSN->isChecked();
  c.CheckedSh.clear();
  // Accounts are passed by text, so the sorted order of the list does not matter to Rep. The
  // selection was cleared just before, otherwise accounts from an earlier run would remain in it.
  for (int i = 0; i < CLBoxSh->count(); ++i)
    if (CLBoxSh->item(i)->checkState() == Qt::Checked) c.CheckedSh << CLBoxSh->item(i)->text();
  Rep.progress = RunProgress(this);
  Rep.Work();
  StGridData = Rep.StGrid;
  ShowStGrid();
}

// When the owner is not a widget, qobject_cast gives null and the form is created without a
// parent.
void registerSalesCubeWindows(shell::WindowRegistry& r) {
  r.add(QStringLiteral("TFormRepCubeSh"), 24,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormRepCubeSh(qobject_cast<QWidget*>(owner)); });
  r.add(QStringLiteral("TFormRepSD"), 24,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormRepSD(qobject_cast<QWidget*>(owner)); });
}

}  // namespace lmw::reports
