/*
 * Adds price, money and filter switches to the options page of the standard report window and
 * turns them into the fields of Rep for each run. Work copies the switches, sets the progress and
 * copy callbacks, runs one of two variants through the report storage and loads the text file the
 * report named. Leaving the options page starts a run by itself. Showing the window applies the
 * global settings and drops the group filter.
 */
#include "reports/stock/ui/stock/FormVideoDolg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>

#include "reports/framework/RepStorage.h"
#include "reports/stock/ui/stock/StockNowVideo.h"
#include "base/Globals.h"
#include "base/SmallProcs.h"
#include "common/ui/windows/FormDuma.h"
#include "common/ui/fields/NamedListFill.h"
#include "reports/framework/RepConditions.h"
#include "store/NamedLists.h"

namespace lmw::reports {

TFormVideoDolg::TFormVideoDolg(QWidget* parent) : TFormRepStandart(parent) {
  setObjectName(QStringLiteral("FormVideoDolg"));
  setWindowTitle(QStringLiteral("Остатки товаров и денег на учетных счетах"));
  auto mk = [&](const char* name, const QString& text, bool on) {
    auto* c = new QCheckBox(text, SheetOptions);
    c->setObjectName(QString::fromLatin1(name));
    c->setChecked(on);
    OptionsBox->addWidget(c);
    return c;
  };
  CBoxZC = mk("CBoxZC", QStringLiteral("Закупочные цены"), true);
  CBoxUC = mk("CBoxUC", QStringLiteral("Учетные цены"), true);
  CBoxNac = mk("CBoxNac", QStringLiteral("Ожидаемая наценка"), false);
  CBoxD = mk("CBoxD", QStringLiteral("Деньги"), true);
  CBoxOpt = mk("CBoxOpt", QStringLiteral("Оптовые цены"), false);
  CBoxOpt2 = mk("CBoxOpt2", QStringLiteral("Оптовые цены 2"), false);
  CBoxTK = mk("CBoxTK", QStringLiteral("Тара по количеству"), false);
  CBoxGT = mk("CBoxGT", QStringLiteral("Только выбранная группа товаров"), false);
  ComBoxGT = new QComboBox(SheetOptions);
  ComBoxGT->setObjectName(QStringLiteral("ComBoxGT"));
  ComBoxGT->setEnabled(false);
  OptionsBox->addWidget(ComBoxGT);
  CBoxPst = mk("CBoxPst", QStringLiteral("Только товары выбранного поставщика"), false);
  // toggled also fires when showEvent unticks the box, so the group list is disabled along with
  // it.
  connect(CBoxGT, &QCheckBox::toggled, this, [this] { CBoxGTClick(); });
  // Fires while the list is being filled too, so SelGr can change without any choice by the
  // operator; showEvent zeroes it after the fill.
  connect(ComBoxGT, &QComboBox::currentIndexChanged, this, [this] { Rep.SelGr = GetComboKod(ComBoxGT); });
  connect(CBoxPst, &QCheckBox::toggled, this, [this](bool on) {
    // Both controls come from the base window and are tested for null here and in showEvent before
    // use.
    if (BKl) BKl->setEnabled(on);
    if (LabKl) LabKl->setEnabled(on);
  });
  connect(PCReport, &QTabWidget::currentChanged, this, [this](int now) {
    const int before = lastPage_;
    // Stored before ButtonWorkClick, so that a page switch made during the run finds the right
    // previous page. With the options page at index 0, going from 0 to 1 starts a run, going from
    // 1 to 2 does not.
    lastPage_ = now;
    if (PCReport->widget(before) == SheetOptions && PCReport->widget(now) != SheetOptions) ButtonWorkClick();
  });
  PrintFN = QStringLiteral("dolg-") + objectName() + QStringLiteral(".txt");
  FormCreate();
  setWindowTitle(ModeCaption(windowTitle()));
}

void TFormVideoDolg::showEvent(QShowEvent* e) {
  TFormRepStandart::showEvent(e);
  // A spontaneous show comes from the window system, for instance on restoring a minimised window.
  // Without this return it would reset the group filter.
  if (e->spontaneous()) return;
  const Globals& g = globals();
  CBoxTK->setVisible(g.VideoBox);
  CBoxOpt->setVisible(g.UseOptCen);
  CBoxOpt2->setVisible(g.UseOptCen);
  if (ComBoxGT->count() == 0) FillComboGrup(ComBoxGT, namedLists().GrupNames, QString());
  CBoxGT->setChecked(false);
  // Must follow setChecked: unticking a ticked box runs CBoxGTClick, which puts the code of the
  // first group into SelGr.
  Rep.SelGr = 0;
  if (BKl) BKl->setEnabled(CBoxPst->isChecked());
  if (LabKl) LabKl->setEnabled(CBoxPst->isChecked());
}

void TFormVideoDolg::CBoxGTClick() {
  ComBoxGT->setEnabled(CBoxGT->isChecked());
  if (ComBoxGT->count() > 0) {
    ComBoxGT->setCurrentIndex(0);
    // Set by hand because setCurrentIndex(0) sends no signal when the first entry is already
    // current.
    Rep.SelGr = GetComboKod(ComBoxGT);
  }
}

void TFormVideoDolg::Work() {
  StGridData.clear();
  Rep.CBoxZC = CBoxZC->isChecked();
  Rep.CBoxUC = CBoxUC->isChecked();
  Rep.CBoxNac = CBoxNac->isChecked();
  Rep.CBoxD = CBoxD->isChecked();
  // showEvent hides this switch when the setting is off, but a hidden box can still be ticked; the
  // setting is therefore tested again. The same holds for the next two switches with a setting.
  Rep.CBoxOpt = CBoxOpt->isChecked() && globals().UseOptCen;
  Rep.CBoxOpt2 = CBoxOpt2->isChecked() && globals().UseOptCen;
  Rep.CBoxTK = CBoxTK->isChecked() && globals().VideoBox;
  Rep.CBoxGT = CBoxGT->isChecked();
  Rep.CBoxPst = CBoxPst->isChecked();
  Rep.SelPst = ParamRec().k;
  Rep.StartTime = StartTime;
  Rep.ComponentName = objectName();
  const DumaHooks duma = MakeDumaHooks(this);
  Rep.video = duma.video;
  Rep.useCopy = [this] { UseCopy(); };
  Rep.unUseCopy = [this] { UnUseCopy(); };
  // The storage gets both variants, which differ only in the flag passed to Rep.Work. The lines
  // below read the file name the run leaves in Rep, so the run has to be over when RunTwin
  // returns.
  repStorage().RunTwin([&] { Rep.Work(false); }, [&] { Rep.Work(true); });
  PrintFN = Rep.PrintFN;
  LoadPrintFile();
}

}  // namespace lmw::reports
