/*
 * Builds the alcohol trade report's options on top of the standard report window and runs the
 * report. The constructor adds two checkable lists of document types and a price switch to the
 * options sheet. Work collects the base's period and the ticked options into one condition record,
 * gives it to Core and loads the file that Core names.
 */
#include "exchange/statesys/ui/FormRepAlco.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>

#include "base/Dates.h"
#include "base/SmallProcs.h"
#include "common/ui/fields/NamedListFill.h"
#include "reports/framework/RepConditions.h"
#include "store/NamedLists.h"

namespace lmw {

namespace {
QListWidget* typeList(QWidget* owner, QHBoxLayout* row, const QString& title, const char* name) {
  auto* box = new QGroupBox(title, owner);
  auto* lay = new QVBoxLayout(box);
  auto* list = new QListWidget(box);
  list->setObjectName(QLatin1String(name));
  // The fill must leave each row's integer type code in Qt::UserRole, because marked() reads it
  // back from there and not from the visible text.
  FillCheckListGrup(list, namedLists().ProvNames);
  lay->addWidget(list);
  row->addWidget(box);
  return list;
}

// Returns the codes of the ticked rows; with nothing ticked the set is empty. Two ticked rows with
// the same code give one entry.
std::set<int> marked(const QListWidget* list) {
  std::set<int> r;
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->checkState() == Qt::Checked) r.insert(list->item(i)->data(Qt::UserRole).toInt());
  return r;
}
}  // namespace

TFormRepAlco::TFormRepAlco(QWidget* parent) : TFormRepStandart(parent) {
  setObjectName(QStringLiteral("FormRepAlco"));
  setWindowTitle(QStringLiteral("Отчет по торговле алкоголем"));
  // Needs the object name set above: the result is "alco-FormRepAlco.txt". Work later replaces it
  // with the name the core returns.
  PrintFN = QStringLiteral("alco-") + objectName() + QStringLiteral(".txt");
  auto* row = new QHBoxLayout;
  CLBoxP = typeList(SheetOptions, row, QStringLiteral("Приход"), "CLBoxP");
  CLBoxR = typeList(SheetOptions, row, QStringLiteral("Расход"), "CLBoxR");
  OptionsBox->addLayout(row);
  CBoxMedCen = new QCheckBox(QStringLiteral("Средняя цена продажи"), SheetOptions);
  CBoxMedCen->setObjectName(QStringLiteral("CBoxMedCen"));
  OptionsBox->addWidget(CBoxMedCen);
  FormCreate();
  setWindowTitle(ModeCaption(windowTitle()));
}

void TFormRepAlco::Work() {
  const TParamRec& p = reports::ParamRec();
  alco::TRepAlcoCond c;
  c.datb = EncodeDateSafe(p.db, p.mb, p.gb);
  c.date = EncodeDateSafe(p.de, p.me, p.ge);
  c.start = StartTime;
  c.saleTypes = marked(CLBoxR);
  c.receiptTypes = marked(CLBoxP);
  c.medCen = CBoxMedCen->isChecked();
  c.componentName = objectName();
  // Must come before LoadPrintFile, which takes no argument and so depends on the name stored
  // here.
  PrintFN = Core.Work(c);
  LoadPrintFile();
}

}  // namespace lmw
