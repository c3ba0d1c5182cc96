/*
 * Holds a family of order report windows that share one conditions page and one run, and a
 * separate window for order fulfilment. TFormRepZItog::Work calls take to move the controls into
 * the core, runs it and shows text and table; the derived windows supply another core and extend
 * take. The constructors that accept a core build the controls, and the public-facing ones then
 * set the file name where it differs and call FormCreate last. Leaving the conditions page starts
 * the run.
 */
#include "reports/stock/ui/orders/FormRepZItog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QListWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/Globals.h"
#include "base/SmallProcs.h"
#include "common/ui/fields/NamedListFill.h"
#include "store/NamedLists.h"

namespace lmw::reports {

TFormRepZItog::TFormRepZItog(QWidget* parent)
    : TFormRepZItog(parent, std::make_unique<TRepZItog>(), "FormRepZItog", QStringLiteral("Итоговый заказ")) {
  // Called here and not in the constructor below, which derived windows also go through. Each
  // finished window thus calls it once, after its own controls exist.
  FormCreate();
  setWindowTitle(ModeCaption(windowTitle()));
}

TFormRepZItog::TFormRepZItog(QWidget* parent, std::unique_ptr<TRepZItog> rep, const char* name,
                             const QString& caption)
    : TFormRepStandart(parent), Rep(std::move(rep)) {
  setObjectName(QString::fromLatin1(name));
  setWindowTitle(caption);
  // All accounts are covered.
  for (QWidget* w : {static_cast<QWidget*>(BSh), static_cast<QWidget*>(LabSh)})
    if (w) w->setVisible(false);
  GroupBox3 = new QGroupBox(QStringLiteral("Только выбр. товарные группы"), SheetOptions);
  GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
  auto* l = new QVBoxLayout(GroupBox3);
  CLBoxSelGr = new QListWidget(GroupBox3);
  CLBoxSelGr->setObjectName(QStringLiteral("CLBoxSelGr"));
  FillCheckListGrup(CLBoxSelGr, namedLists().GrupNames);
  // With DivGrup off the list is disabled, and take then passes an empty group set whatever is
  // checked.
  CLBoxSelGr->setEnabled(globals().DivGrup);
  l->addWidget(CLBoxSelGr);
  OptionsBox->addWidget(GroupBox3);
  // The name contains the object name, so it has to follow setObjectName.
  PrintFN = QStringLiteral("zitog-") + objectName() + QStringLiteral(".txt");
  // Leaving the conditions page makes the report.
  connect(PCReport, &QTabWidget::currentChanged, this, [this](int now) {
    const int before = lastPage_;
    // Stored before ButtonWorkClick, so a page change during the run does not see the conditions
    // page as the previous one and start a second run.
    lastPage_ = now;
    if (PCReport->widget(before) == SheetOptions && PCReport->widget(now) != SheetOptions) ButtonWorkClick();
  });
}

void TFormRepZItog::take() {
  Rep->ComponentName = objectName();
  // The set is emptied first, so groups unchecked since the last run do not linger in the core.
  Rep->SetSelGr.clear();
  if (CLBoxSelGr->isEnabled())
    for (int i = 0; i < CLBoxSelGr->count(); ++i)
      if (CLBoxSelGr->item(i)->checkState() == Qt::Checked) Rep->SetSelGr.insert(CheckListKod(CLBoxSelGr, i));
}

void TFormRepZItog::Work() {
  take();
  Rep->Work();
  PrintFN = Rep->PrintFN;
  LoadPrintFile();
  StGridData = Rep->StGrid;
  ShowStGrid();
}

TFormRepZakSaleIt::TFormRepZakSaleIt(QWidget* parent)
    : TFormRepZakSaleIt(parent, std::make_unique<TRepZakSaleIt>(), "FormRepZakSaleIt",
                        QStringLiteral("Отчет по заказам и отгрузке")) {
  // Replaces the "zitog-" name set by the base constructor, so the two reports do not share a
  // print file prefix.
  PrintFN = QStringLiteral("zs_itog-") + objectName() + QStringLiteral(".txt");
  FormCreate();
  setWindowTitle(ModeCaption(windowTitle()));
}

TFormRepZakSaleIt::TFormRepZakSaleIt(QWidget* parent, std::unique_ptr<TRepZItog> rep, const char* name,
                                     const QString& caption)
    : TFormRepZItog(parent, std::move(rep), name, caption) {
  auto* box = new QGroupBox(SheetOptions);
  box->setObjectName(QStringLiteral("GroupBox1"));
  auto* l = new QVBoxLayout(box);
  CBoxPlus = new QCheckBox(QStringLiteral("только невыполненные заказы"), box);
  CBoxPlus->setObjectName(QStringLiteral("CBoxPlus"));
  l->addWidget(CBoxPlus);
  OptionsBox->addWidget(box);
}

void TFormRepZakSaleIt::take() {
  TFormRepZItog::take();
  // The cast is unchecked: a core given to this class or its descendants must be a TRepZakCompare,
  // although the constructor accepts any TRepZItog.
  static_cast<TRepZakCompare&>(*Rep).CBoxPlus = CBoxPlus->isChecked();
}

TFormRepZakPr::TFormRepZakPr(QWidget* parent)
    : TFormRepZakSaleIt(parent, std::make_unique<TRepZakPr>(), "FormRepZakPr",
                        QStringLiteral("Отчет по заказам и приходу")) {
  // The inherited constructor that takes a core sets the "zitog-" name, not "zs_itog-"; this
  // window puts its own prefix in place before FormCreate.
  PrintFN = QStringLiteral("zsp-") + objectName() + QStringLiteral(".txt");
  FormCreate();
  setWindowTitle(ModeCaption(windowTitle()));
}

}  // namespace lmw::reports

namespace lmw::reports {

TFormRepZakazA::TFormRepZakazA(QWidget* parent) : TFormRepStandart(parent), Rep(std::make_unique<TRepZakazA>()) {
  setObjectName(QStringLiteral("FormRepZakazA"));
  setWindowTitle(QStringLiteral("Отчет о выполнении заказов"));
  for (QWidget* w : {static_cast<QWidget*>(BSh), static_cast<QWidget*>(LabSh)})
    if (w) w->setVisible(false);
  PrintFN = QStringLiteral("zitog_a-") + objectName() + QStringLiteral(".txt");
  connect(PCReport, &QTabWidget::currentChanged, this, [this](int now) {
    const int before = lastPage_;
    lastPage_ = now;
    if (PCReport->widget(before) == SheetOptions && PCReport->widget(now) != SheetOptions) ButtonWorkClick();
  });
  FormCreate();
  setWindowTitle(ModeCaption(windowTitle()));
}

void TFormRepZakazA::Work() {
  Rep->ComponentName = objectName();
  // When the core returns false, the window keeps its previous file name and text.
  if (!Rep->Work()) return;
  PrintFN = Rep->PrintFN;
  LoadPrintFile();
}

}  // namespace lmw::reports
