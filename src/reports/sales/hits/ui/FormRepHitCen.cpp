/*
 * Lets the user pick a manager and goods groups, runs the price structure report with them and
 * shows its text and table. The constructor builds and fills the controls; Work() copies the
 * conditions into Rep, runs it, then takes back the print file name and the grid.
 */
#include "reports/sales/hits/ui/FormRepHitCen.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QListWidget>
#include <QVBoxLayout>

#include "common/ui/fields/NamedListFill.h"
#include "reports/framework/RepConditions.h"
#include "reports/sales/ui/SalesControls.h"
#include "shell/WindowRegistry.h"
#include "store/NamedLists.h"

namespace lmw::reports {

TFormRepHitCen::TFormRepHitCen(QWidget* parent) : TFormRepStandart(parent) {
  setObjectName(QStringLiteral("FormRepHitCen"));
  setWindowTitle(QStringLiteral("Структура продаж по ценам"));
  // Closing the window destroys it together with Rep, so no pointer to either may be kept past
  // that.
  setAttribute(Qt::WA_DeleteOnClose);
  PrintFN = QStringLiteral("hitcen-FormRepHitCen.txt");
  auto* box = new QGroupBox(SheetOptions);
  auto* form = new QFormLayout(box);
  ComBoxMg = named(new QComboBox(box), "ComBoxMg");
  form->addRow(QStringLiteral("Менеджер"), ComBoxMg);
  OptionsBox->addWidget(box);
  auto* groups = new QGroupBox(QStringLiteral("Только выбр. товарные группы"), SheetOptions);
  auto* gl = new QVBoxLayout(groups);
  CLBoxSelGr = named(new QListWidget(groups), "CLBoxSelGr");
  gl->addWidget(CLBoxSelGr);
  OptionsBox->addWidget(groups);
  FormCreate();
  // Every account until one is chosen.
  SetRepAccount(ParamRec(), -1, {});
  // Added ahead of the named managers so that index 0, selected below, is the entry with code
  // 1000.
  ComBoxMg->addItem(QStringLiteral("(все)"), 1000);
  ComBoxMg->addItem(QStringLiteral("(нет)"), 0);
  FillComboGrup(ComBoxMg, namedLists().ManagerNames, QString());
  ComBoxMg->setCurrentIndex(0);
  FillGroupList(CLBoxSelGr);
}

void TFormRepHitCen::Work() {
  Rep.ComponentName = objectName();
  Rep.progress = RunProgress(this);
  Rep.sh = ParamRec().h;
  Rep.h_set = ParamRec().h_set;
  Rep.SelMCode = GetComboKod(ComBoxMg);
  Rep.MgName = ComBoxMg->currentText();
  Rep.SetSelGr = CheckedGroups(CLBoxSelGr);
  Rep.Work();
  // The run's file name replaces the constructor's before the printed text is loaded.
  PrintFN = Rep.PrintFN;
  LoadPrintFile();
  StGridData = Rep.Grid;
  ShowStGrid();
}

void registerRepHitCenWindows(shell::WindowRegistry& r) {
  r.add(QStringLiteral("TFormRepHitCen"), 24, [](QObject* owner, const QVariantList&) -> QObject* {
    // An owner that is not a widget casts to null, which gives a window without a parent.
    return new TFormRepHitCen(qobject_cast<QWidget*>(owner));
  });
}

}  // namespace lmw::reports
