/*
 * Builds two report windows on the shared report form, the turnover statement and the goods
 * turnover by sections, and runs their reports. Each constructor puts its own controls on the
 * conditions page, calls FormCreate and then takes the grid page out of the tabs. Work copies the
 * controls into the run object Rep, runs it, takes over the print file name from it and calls
 * LoadPrintFile, so PrintFN has to be set before that call.
 */
#include "reports/turnover/ui/FormRepOborot.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/SmallProcs.h"
#include "store/NamedLists.h"

namespace lmw::reports {

namespace {
// Either pointer may be null and is then skipped.
void hideClient(TFormRepStandart* w, QPushButton* b, QLabel* l) {
  for (QWidget* x : {static_cast<QWidget*>(b), static_cast<QWidget*>(l)})
    if (x) x->setVisible(false);
  Q_UNUSED(w);
}
}  // namespace

TFormRepOborot::TFormRepOborot(QWidget* parent) : TFormRepStandart(parent), Rep(std::make_unique<TRepOborotRun>()) {
  setObjectName(QStringLiteral("FormRepOborot"));
  setWindowTitle(QStringLiteral("Оборотная ведомость"));
  hideClient(this, BKl, LabKl);
  auto* box = new QGroupBox(SheetOptions);
  auto* l = new QVBoxLayout(box);
  l->addWidget(new QLabel(QStringLiteral("Только секция"), box));
  EdSek = new QLineEdit(box);
  EdSek->setObjectName(QStringLiteral("EdSek"));
  l->addWidget(EdSek);
  auto check = [&](const char* obj, const QString& text) {
    auto* c = new QCheckBox(text, box);
    c->setObjectName(QString::fromLatin1(obj));
    l->addWidget(c);
    return c;
  };
  CBoxP = check("CBoxP", QStringLiteral("Приход товаров"));
  CBoxR = check("CBoxR", QStringLiteral("Расход товаров"));
  CBoxMP = check("CBoxMP", QStringLiteral("кол-во в МП"));
  OptionsBox->addWidget(box);
  PrintFN = QStringLiteral("toborot-") + objectName() + QStringLiteral(".txt");
  FormCreate();
  // indexOf gives -1 when the page is not among the tabs. removeTab takes the page out of the tabs
  // without deleting the SheetGrid widget.
  const int grid = PCReport->indexOf(SheetGrid);
  if (grid >= 0) PCReport->removeTab(grid);
  setWindowTitle(ModeCaption(windowTitle()));
}

void TFormRepOborot::Work() {
  Rep->CBoxP = CBoxP->isChecked();
  Rep->CBoxR = CBoxR->isChecked();
  Rep->CBoxMP = CBoxMP->isChecked();
  Rep->EdSek = EdSek->text();
  Rep->ComponentName = objectName();
  Rep->Work();
  PrintFN = Rep->PrintFN;
  LoadPrintFile();
}

TFormRepTovOb::TFormRepTovOb(QWidget* parent) : TFormRepStandart(parent), Rep(std::make_unique<TRepTovObRun>()) {
  setObjectName(QStringLiteral("FormRepTovOb"));
  setWindowTitle(QStringLiteral("Товарный оборот по секциям"));
  hideClient(this, BKl, LabKl);
  auto* box = new QGroupBox(QStringLiteral("Только выбранные секции"), SheetOptions);
  auto* l = new QVBoxLayout(box);
  CLBoxSek = new QListWidget(box);
  CLBoxSek->setObjectName(QStringLiteral("CLBoxSek"));
  l->addWidget(CLBoxSek);
  OptionsBox->addWidget(box);
  PrintFN = QStringLiteral("tov_ob-") + objectName() + QStringLiteral(".txt");
  FormCreate();
  for (int s = 1; s <= 200; ++s) {
    // Sections count from 1 and the list from 0, so section 1 is read from index 0.
    const TGrupName& e = namedLists().SekNames[size_t(s - 1)];
    if (!e.inUse()) continue;
    auto* it = new QListWidgetItem(e.Name(), CLBoxSek);
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(Qt::Unchecked);
    // Unused sections are skipped, so a row does not tell the section: with section 2 unused,
    // section 3 stands in row 1. Work reads the number back from here.
    it->setData(Qt::UserRole, s);
  }
  const int grid = PCReport->indexOf(SheetGrid);
  if (grid >= 0) PCReport->removeTab(grid);
  setWindowTitle(ModeCaption(windowTitle()));
}

void TFormRepTovOb::Work() {
  // Rep lives as long as the window, so sections ticked for the previous run must be dropped
  // first. With nothing ticked the set stays empty.
  Rep->SetSelSek.clear();
  for (int i = 0; i < CLBoxSek->count(); ++i) {
    const QListWidgetItem* it = CLBoxSek->item(i);
    const int s = it->data(Qt::UserRole).toInt();
    if (it->checkState() == Qt::Checked && s <= 207) Rep->SetSelSek.insert(s);
  }
  Rep->ComponentName = objectName();
  Rep->Work();
  PrintFN = Rep->PrintFN;
  LoadPrintFile();
}

}  // namespace lmw::reports
