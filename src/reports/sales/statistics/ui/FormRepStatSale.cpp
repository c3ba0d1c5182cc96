/*
 * Gathers the conditions for the sales and the purchase statistics and runs the statistics object
 * the form owns. Work copies the controls into Rep->C, calls the virtual Rep->Work and hands the
 * printed file name and the grid to ShowRunResults. The purchase form reuses this path with
 * another object and hides the boxes it has no use for.
 */
#include "reports/sales/statistics/ui/FormRepStatSale.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/SmallProcs.h"
#include "model/clients/KlientLookup.h"
#include "model/journals/OperList.h"
#include "reports/sales/ui/SalesControls.h"

namespace lmw::reports {

// Takes ownership of rep, or creates a plain TStatSale when it is null, so Work can use Rep
// without a check.
TFormRepStatSale::TFormRepStatSale(QWidget* parent, std::unique_ptr<TStatSale> rep)
    : TFormRepStandart(parent), Rep(rep ? std::move(rep) : std::make_unique<TStatSale>()) {
  setObjectName(QStringLiteral("FormRepStatSale"));
  setWindowTitle(QStringLiteral("Статистика продаж"));
  BKl->setVisible(false);
  LabKl->setVisible(false);
  auto* own = new QWidget(SheetOptions);
  auto* g = new QHBoxLayout(own);
  GroupBox1 = named(new QGroupBox(own), "GroupBox1");
  auto* l1 = new QVBoxLayout(GroupBox1);
  // The pointer comes in by reference, so the call sets the form's member as well as adding the
  // box to the group.
  auto check = [&](QCheckBox*& b, const char* name, const char* text) {
    l1->addWidget(b = named(new QCheckBox(QString::fromUtf8(text), GroupBox1), name));
  };
  check(CBoxTime, "CBoxTime", "Статистика по времени");
  check(CBoxOper, "CBoxOper", "Статистика по операторам");
  check(CBoxCar, "CBoxCar", "Статистика по экспедиторам");
  check(CBoxNab, "CBoxNab", "Статистика по кладовщикам (наборщикам)");
  CBoxTime->setChecked(true);
  g->addWidget(GroupBox1);
  GroupBox2 = named(new QGroupBox(own), "GroupBox2");
  auto* l2 = new QGridLayout(GroupBox2);
  l2->addWidget(named(new QLabel(QStringLiteral("Только секция "), GroupBox2), "LabSek"), 0, 0);
  l2->addWidget(EdSek = named(new QLineEdit(GroupBox2), "EdSek"), 0, 1);
  l2->addWidget(named(new QLabel(QStringLiteral("Только группа клиентов"), GroupBox2), "Label4"), 1, 0);
  l2->addWidget(ComBoxGrK = named(new QComboBox(GroupBox2), "ComBoxGrK"), 1, 1);
  g->addWidget(GroupBox2);
  OptionsBox->addWidget(own);

  PrintFN = QStringLiteral("stat_sl-") + objectName() + QStringLiteral(".txt");
  FormCreate();
  // Without operators the box is disabled, and Work then counts it as unchecked even if it carries
  // a tick.
  CBoxOper->setEnabled(operList().Count() > 0);
  ComBoxGrK->addItem(QStringLiteral("(все)"), -1);
  for (int32_t code = 101; code <= 999; ++code) {
    const QString name = NameKl(code, false).trimmed();
    // Codes with an empty name, or with the name NameKl gives for -1, are left out. A kept item
    // shows code and name, such as 105 and its name, and carries 105 as data for Work.
    if (!name.isEmpty() && name != NameKl(-1, false)) ComBoxGrK->addItem(QString::number(code) + QLatin1Char(' ') + name, code);
  }
  ComBoxGrK->setCurrentIndex(0);
  setWindowTitle(ModeCaption(windowTitle()));
}

void TFormRepStatSale::Work() {
  TStatSale::Cond& c = Rep->C;
  c.CBoxTime = CBoxTime->isChecked();
  c.CBoxOper = CBoxOper->isEnabled() && CBoxOper->isChecked();
  c.CBoxCar = CBoxCar->isVisible() && CBoxCar->isChecked();
  c.CBoxNab = !CBoxNab->isHidden() && CBoxNab->isChecked();
  c.EdSek = EdSek->text();
  // Both "(все)" and no choice at all give -1, which the conditions take as no group.
  c.GrK = ComBoxGrK->currentIndex() < 0 ? -1 : ComBoxGrK->currentData().toInt();
  c.GrKText = ComBoxGrK->currentText();
  Rep->ComponentName = objectName();
  Rep->progress = RunProgress(this);
  // The call is virtual, so the purchase form runs TStatPok::Work from here. The conditions, name
  // and progress must be set before it.
  Rep->Work();
  ShowRunResults(*this, Rep->PrintFN, Rep->StGrid, nullptr);
}

// The base constructor has already run in full, FormCreate included, under the sales name; the
// name, title and print file are replaced here afterwards.
TFormRepStatPok::TFormRepStatPok(QWidget* parent) : TFormRepStatSale(parent, std::make_unique<TStatPok>()) {
  setObjectName(QStringLiteral("FormRepStatPok"));
  setWindowTitle(ModeCaption(QStringLiteral("Статистика покупок")));
  CBoxCar->setEnabled(false);
  // Hiding the boxes also settles the run: Work reads both the forwarder and the storekeeper
  // condition as false while they are hidden.
  CBoxCar->setHidden(true);
  CBoxNab->setHidden(true);
  GroupBox2->setHidden(true);
  PrintFN = QStringLiteral("stat_pk-") + objectName() + QStringLiteral(".txt");
}

}  // namespace lmw::reports
