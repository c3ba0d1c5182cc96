/*
 * Runs a general sales report and shows its result twice, as a printed text and as a table. The
 * constructor builds the controls, opens the conditions to every account and client with today as
 * the end date, and then fills the group and manager lists. Work reads the controls anew for each
 * run, so nothing entered is stored in Rep before that.
 */
#include "reports/sales/selections/ui/FormRepSaleUn.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include "base/Globals.h"
#include "base/SmallProcs.h"
#include "common/ui/fields/NamedListFill.h"
#include "platform/sys/Clock.h"
#include "reports/framework/RepConditions.h"
#include "reports/sales/ui/SalesControls.h"
#include "shell/WindowRegistry.h"
#include "store/NamedLists.h"

namespace lmw::reports {

TFormRepSaleUn::TFormRepSaleUn(QWidget* parent) : TFormRepStandart(parent) {
  setObjectName(QStringLiteral("FormRepSaleUn"));
  setWindowTitle(QStringLiteral("Отчет о продажах (универсальный)"));
  setAttribute(Qt::WA_DeleteOnClose);
  PrintFN = QStringLiteral("saleUn-FormRepSaleUn.txt");
  auto* grBox = new QGroupBox(QStringLiteral("Только выбранные тов.группы"), SheetOptions);
  auto* gl = new QVBoxLayout(grBox);
  CLBoxGr = named(new QListWidget(grBox), "CLBoxGr");
  gl->addWidget(CLBoxGr);
  OptionsBox->addWidget(grBox);
  auto* box = new QGroupBox(SheetOptions);
  auto* form = new QFormLayout(box);
  ComBoxMg = named(new QComboBox(box), "ComBoxMg");
  ComBoxMg->setMaxVisibleItems(16);
  form->addRow(QStringLiteral("Менеджер (продавец)"), ComBoxMg);
  CBoxNameOnly = named(new QCheckBox(QStringLiteral("Только выбранное наименование товара"), box), "CBoxNameOnly");
  EdName = named(new QLineEdit(box), "EdName");
  // The field starts disabled to match the unticked box; from then on the toggled signal keeps the
  // two in step.
  EdName->setEnabled(false);
  form->addRow(CBoxNameOnly, EdName);
  CBoxZeroPos =
      named(new QCheckBox(QStringLiteral("Показывать нулевые позиции по спецификации для сетей"), box), "CBoxZeroPos");
  form->addRow(CBoxZeroPos);
  OptionsBox->addWidget(box);
  connect(CBoxNameOnly, &QCheckBox::toggled, EdName, &QLineEdit::setEnabled);
  // A fresh window reports every account and client up to today.
  TParamRec& p = ParamRec();
  SetRepAccount(p, -1, {});
  p.k = -1;
  p.k_set.clear();
  const QDate today = sys::clock().today();
  // The parts of the date are one byte each. A full year such as 2024 is above the limit of 255,
  // so it is shortened first.
  p.de = uint8_t(today.day()), p.me = uint8_t(today.month()), p.ge = uint8_t(TwoDigitYear(today.year()));
  FormCreate();
  FillGroupList(CLBoxGr);
  // The number behind the text is what Work sends: 1000 for all managers and 0 for none.
  ComBoxMg->addItem(QStringLiteral("(все)"), 1000);
  ComBoxMg->addItem(QStringLiteral("(нет)"), 0);
  FillComboGrup(ComBoxMg, namedLists().ManagerNames, QString());
  ComBoxMg->setCurrentIndex(0);
  // The assortment list's zero positions only with the extra prices shown.
  if (!globals().VideoAddCen) {
    // Hiding is not enough, because Work reads the box whether it is visible or not; unticked, it
    // passes false.
    CBoxZeroPos->setChecked(false);
    CBoxZeroPos->hide();
  }
  setWindowTitle(ModeCaption(windowTitle()));
}

void TFormRepSaleUn::Work() {
  Rep.ComponentName = objectName();
  Rep.progress = RunProgress(this);
  Rep.Groups = CheckedGroups(CLBoxGr);
  Rep.MgCode = GetComboKod(ComBoxMg);
  Rep.MgName = ComBoxMg->currentText();
  // Text left in the field after the box is unticked must not narrow the report, so an empty name
  // is passed instead.
  Rep.NameText = CBoxNameOnly->isChecked() ? EdName->text() : QString();
  Rep.CBoxZeroPos = CBoxZeroPos->isChecked();
  Rep.Work();
  PrintFN = Rep.PrintFN;
  LoadPrintFile();
  // The text and the table come from the same run, so both are taken over only after Rep.Work has
  // returned.
  StGridData = Rep.Grid;
  ShowStGrid();
}

void registerRepSaleUnWindows(shell::WindowRegistry& r) {
  r.add(QStringLiteral("TFormRepSaleUn"), 24, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormRepSaleUn(qobject_cast<QWidget*>(owner));
  });
}

}  // namespace lmw::reports
