/*
 * Runs two supplier settlement windows, the second adding a split by receipt date. Showing a
 * window loads the default supplier and locks options by the DivPost setting. Work then copies the
 * controls into Core through takeConditions, runs it, and loads the print file and the grid from
 * it. The derived window shares that path and changes the core object, the conditions and the grid
 * step.
 */
#include "reports/settlements/debts/ui/FormRepPst.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/Globals.h"
#include "base/SmallProcs.h"
#include "clients/KlientDir.h"
#include "clients/ui/FormKlient.h"
#include "model/clients/KlientLookup.h"
#include "reports/framework/RepConditions.h"
#include "reports/settlements/ui/SettleUi.h"

namespace lmw::reports {

TFormRepPst::TFormRepPst(QWidget* parent)
    : TFormRepPst(parent, std::make_unique<TRepPst>(), QStringLiteral("FormRepPst"),
                  QStringLiteral("Отчет по расчетам с поставщиком")) {}

// Takes ownership of the core, so a derived window can hand in its own report object and still
// share this set-up.
TFormRepPst::TFormRepPst(QWidget* parent, std::unique_ptr<TRepPst> core, const QString& name, const QString& caption)
    : TFormRepStandart(parent), Core(std::move(core)) {
  setObjectName(name);
  setWindowTitle(caption);
  PrintFN = QStringLiteral("rep_pst-") + name + QStringLiteral(".txt");
  if (BKl) {
    BKl->setText(QStringLiteral("Поставщик"));
    // The base window may already have wired this button to a handler of its own; without the
    // disconnect one click could run both that and BKlClickPst.
    disconnect(BKl, nullptr, this, nullptr);
    connect(BKl, &QPushButton::clicked, this, &TFormRepPst::BKlClickPst);
  }
  if (BSh) BSh->setVisible(false);
  if (LabSh) LabSh->setVisible(false);
  auto box = [this](const char* objName, const QString& text, bool on) {
    auto* c = new QCheckBox(text, SheetOptions);
    c->setObjectName(QLatin1String(objName));
    c->setChecked(on);
    OptionsBox->addWidget(c);
    return c;
  };
  CBoxTv = box("CBoxTv", QStringLiteral("Обороты и остатки по товарам"), true);
  CBoxAc = box("CBoxAc", QStringLiteral("Обороты и остатки по деньгам"), true);
  CBoxItog = box("CBoxItog", QStringLiteral("Итоговый расчет"), true);
  CBoxMP = box("CBoxMP", QStringLiteral("Минимальные партии"), false);
  FormCreate();
  setWindowTitle(ModeCaption(windowTitle()));
}

TFormRepPst::~TFormRepPst() = default;

void TFormRepPst::showEvent(QShowEvent* e) {
  // A spontaneous event comes from the window system, as when a minimised window is restored;
  // resetting then would throw away the supplier the user has picked.
  if (!e->spontaneous()) FormShowPst();
  TFormRepStandart::showEvent(e);
}

void TFormRepPst::FormShowPst() {
  ParamRec().k = globals().DefKodPst;
  if (LabKl) LabKl->setText(NameKl(ParamRec().k, false));
  if (!globals().DivPost) {
    // Goods apart by supplier are off: only the money can be settled.
    CBoxTv->setChecked(false);
    CBoxTv->setEnabled(false);
    CBoxItog->setChecked(false);
    CBoxItog->setEnabled(false);
    CBoxAc->setChecked(true);
    CBoxAc->setEnabled(false);
    PCReport->setTabVisible(PCReport->indexOf(SheetGrid), false);
  }
}

void TFormRepPst::BKlClickPst() {
  TKlientDir& dir = KlientDir();
  const int32_t kod = ParamRec().k;
  const std::optional<Pk> r = PickInDirectory(2, dir.GrupKl(kod), this, kod);
  // No choice, or code -1, leaves the former supplier and its label in place.
  if (!r || r->kod() == -1) return;
  ParamRec().k = r->kod();
  if (LabKl) LabKl->setText(NameKl(r->kod(), false));
}

void TFormRepPst::takeConditions() {
  TRepPst& c = *Core;
  c.ComponentName = objectName();
  c.Pst = ParamRec().k;
  c.CBoxTvEnabled = CBoxTv->isEnabled();
  c.CBoxTv = CBoxTv->isChecked();
  c.CBoxAc = CBoxAc->isChecked();
  c.CBoxItog = CBoxItog->isChecked();
  c.CBoxMP = CBoxMP->isChecked();
}

void TFormRepPst::showGrid() {
  const int grid = PCReport->indexOf(SheetGrid);
  PCReport->setTabVisible(grid, Core->GridShown);
  if (Core->GridShown) {
    StGridData = Core->StGrid;
    ShowStGrid();
  }
}

void TFormRepPst::Work() {
  takeConditions();
  Core->progress = SettleProgress(this);
  // On false the window goes on showing the print file and the grid it had before.
  if (!Core->Work()) return;
  PrintFN = Core->PrintFN;
  LoadPrintFile();
  showGrid();
}

TFormRepPstDC::TFormRepPstDC(QWidget* parent)
    : TFormRepPst(parent, std::make_unique<TRepPstDC>(), QStringLiteral("FormRepPstDC"),
                  QStringLiteral("Отчет по расчетом с поставщиком (с ценами)")) {
  // Replaces the name the base constructor built, rep_pst-FormRepPstDC.txt, until a run sets it
  // from Core.
  PrintFN = QStringLiteral("rep_pst2-FormRepPstDC.txt");
  CBoxMP->setChecked(false);
  CBoxMP->setEnabled(false);
  CBoxMP->setVisible(false);
  GBoxDatPr = new QGroupBox(SheetOptions);
  GBoxDatPr->setObjectName(QStringLiteral("GBoxDatPr"));
  auto* l = new QVBoxLayout(GBoxDatPr);
  CBoxDatPr = new QCheckBox(QStringLiteral("Разделять по датам прихода"), GBoxDatPr);
  CBoxDatPr->setObjectName(QStringLiteral("CBoxDatPr"));
  l->addWidget(CBoxDatPr);
  OptionsBox->addWidget(GBoxDatPr);
}

void TFormRepPstDC::takeConditions() {
  TFormRepPst::takeConditions();
  // The cast holds because the constructor puts a TRepPstDC into Core; with another core type it
  // would be undefined behaviour.
  static_cast<TRepPstDC&>(*Core).CBoxDatPr = CBoxDatPr->isChecked();
  Core->CBoxMP = false;
}

}  // namespace lmw::reports
