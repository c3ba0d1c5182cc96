/*
 * Builds the supplier variant of the sales structure window on top of TFormHitSaleGr, handing the
 * base a THitSalePst as its report object. Options that do not apply are unticked and hidden in
 * the constructor, and take() clears the same conditions again in the report, whatever the boxes
 * hold.
 */
#include "reports/sales/hits/ui/FormHitSalePst.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/SmallProcs.h"
#include "reports/sales/hits/HitSalePst.h"
#include "reports/sales/ui/SalesControls.h"

namespace lmw::reports {

TFormHitSalePst::TFormHitSalePst(QWidget* parent)
    : TFormHitSaleGr(parent, std::make_unique<THitSalePst>(), QStringLiteral("FormHitSalePst")) {
  setWindowTitle(ModeCaption(QStringLiteral("Структура продаж по поставщикам")));
  // No supplier condition, zero rows, orders by code or name, VAT or clusters here.
  for (QCheckBox* b : {CBoxSortCode, CBoxSortName, CBoxVideoNul, CBoxNDS, CBoxCluster, CBoxNotZeroCen, CBoxSelKl}) {
    b->setChecked(false);
    b->setVisible(false);
  }
  ButSelKl->setVisible(false);
  LabSelKl->setVisible(false);
  CBoxTPosCount = named(new QCheckBox(QStringLiteral("Количество товарных позиций"), SheetOptions), "CBoxTPosCount");
  OptionsBox->addWidget(CBoxTPosCount);
  PrintFN = QStringLiteral("hit_tg-") + objectName() + QStringLiteral(".txt");
  // Its own box was made after the options were restored.
  LoadOfFile(SheetOptions);
  // Cleared a second time because restoring the options can tick the hidden boxes again;
  // CBoxSelKl2 is unticked here without being hidden above.
  for (QCheckBox* b : {CBoxSortCode, CBoxSortName, CBoxVideoNul, CBoxNDS, CBoxCluster, CBoxNotZeroCen, CBoxSelKl,
                       CBoxSelKl2})
    b->setChecked(false);
}

void TFormHitSalePst::SetFlagL3() {
  TFormHitSaleGr::SetFlagL3();
  ReportCode = 10;
}

void TFormHitSalePst::take() {
  TFormHitSaleGr::take();
  THitSaleGr::Cond& c = Rep->C;
  c.CBoxSortCode = c.CBoxSortName = c.CBoxVideoNul = c.CBoxNDS = c.CBoxCluster = c.CBoxNotZeroCen = c.CBoxSelKl = false;
  // The constructor gave the base a THitSalePst, which is what makes this unchecked downcast
  // valid.
  static_cast<THitSalePst&>(*Rep).CBoxTPosCount = CBoxTPosCount->isChecked();
}

}  // namespace lmw::reports
