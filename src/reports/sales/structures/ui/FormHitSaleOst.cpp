/*
 * Builds the options of the goods sales and stock analysis on top of the turnover sheet's window
 * and hands them to the report object. The constructor hides inherited controls, adds its own and
 * links those that depend on each other. Nothing typed here reaches the report until take() copies
 * the states over; the supplier is the exception, since its button works directly on the report's
 * KodPst.
 */
#include "reports/sales/structures/ui/FormHitSaleOst.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "common/ui/fields/NamedListFill.h"
#include "model/clients/KlientLookup.h"
#include "reports/sales/ui/SalesControls.h"
#include "shell/WindowRegistry.h"
#include "store/NamedLists.h"

namespace lmw::reports {

TFormHitSaleOst::TFormHitSaleOst(QWidget* parent)
    : TFormRepObVedom(parent, std::make_unique<THitSaleOst>(), QStringLiteral("FormHitSaleOst"),
                      QStringLiteral("Анализ продажи и остатков товаров"), false) {
  setAttribute(Qt::WA_DeleteOnClose);
  // The base constructor has already made the inherited controls, so the ones this analysis does
  // not use are hidden rather than left out.
  GridPage = false;
  PrintFN = QStringLiteral("hitso-FormHitSaleOst.txt");
  BKl->hide();
  LabKl->hide();
  for (QCheckBox* c : {CBoxZC, CBoxRC, CBoxDopKol}) c->hide();
  auto* box = new QGroupBox(SheetOptions);
  auto* g = new QGridLayout(box);
  // The grid row advances only with the last widget placed in it, so a label or check box shares
  // its row with the field beside it.
  int row = 0;
  CBoxSale = named(new QCheckBox(QStringLiteral("Проданные товары"), box), "CBoxSale");
  CBoxNotSale = named(new QCheckBox(QStringLiteral("Не проданные товары"), box), "CBoxNotSale");
  CBoxZakaz = named(new QCheckBox(QStringLiteral("Заказ на закупку"), box), "CBoxZakaz");
  CBoxDivGr = named(new QCheckBox(QStringLiteral("Разделение по тов. группам"), box), "CBoxDivGr");
  for (QCheckBox* c : {CBoxSale, CBoxNotSale, CBoxZakaz, CBoxDivGr}) g->addWidget(c, row++, 0, 1, 2);
  auto* sortBox = named(new QGroupBox(QStringLiteral("Порядок сортировки"), box), "RGCode");
  auto* sl = new QVBoxLayout(sortBox);
  // The order is tied to the numbers take() stores: 0, 1 and 2.
  const char16_t* sorts[3] = {u"Валовая выручка", u"Наценка", u"Количество"};
  for (int i = 0; i < 3; ++i) {
    RGCode[i] = new QRadioButton(QString::fromUtf16(sorts[i]), sortBox);
    RGCode[i]->setObjectName(QStringLiteral("RGCode%1").arg(i));
    sl->addWidget(RGCode[i]);
  }
  // Radio buttons under one parent exclude each other in Qt, so from here on one of the three
  // stays checked.
  RGCode[0]->setChecked(true);
  g->addWidget(sortBox, row++, 0, 1, 2);
  g->addWidget(new QLabel(QStringLiteral("Максимальное кол-во строк"), box), row, 0);
  EdKolStr = named(new QLineEdit(QStringLiteral("100"), box), "EdKolStr");
  // Routes the field's focus events through eventFilter, which checks the number.
  EdKolStr->installEventFilter(this);
  g->addWidget(EdKolStr, row++, 1);
  CBoxSelGT = named(new QCheckBox(QStringLiteral("Только выбранная тов. группа"), box), "CBoxSelGT");
  CBoxGT = named(new QComboBox(box), "CBoxGT");
  g->addWidget(CBoxSelGT, row, 0);
  g->addWidget(CBoxGT, row++, 1);
  CBoxSelPst = named(new QCheckBox(QStringLiteral("Только выбранный  поставщик"), box), "CBoxSelPst");
  ButSelPst = named(new QPushButton(QStringLiteral("Поставщик"), box), "ButSelPst");
  LabPst = named(new QLabel(QStringLiteral("***"), box), "LabPst");
  g->addWidget(CBoxSelPst, row, 0);
  g->addWidget(ButSelPst, row, 1);
  g->addWidget(LabPst, row++, 2);
  CBoxName = named(new QCheckBox(QStringLiteral("Полные наименования"), box), "CBoxName");
  CBoxName5 = named(new QCheckBox(QStringLiteral("Коды производителя"), box), "CBoxName5");
  g->addWidget(CBoxName, row++, 0, 1, 2);
  g->addWidget(CBoxName5, row++, 0, 1, 2);
  OptionsBox->addWidget(box);
  if (CBoxGT->count() == 0) FillComboGrup(CBoxGT, namedLists().GrupNames, QString());
  // Matches the unchecked state of the two "only selected" boxes; their toggled handlers enable
  // these controls later.
  CBoxGT->setEnabled(false);
  ButSelPst->setEnabled(false);
  LabPst->setEnabled(false);
  // Turning the order proposal on presets sold goods only. Turning it off restores nothing, and
  // both boxes can still be changed by hand afterwards.
  connect(CBoxZakaz, &QCheckBox::toggled, this, [this](bool on) {
    if (!on) return;
    CBoxSale->setChecked(true);
    CBoxNotSale->setChecked(false);
  });
  connect(CBoxSelGT, &QCheckBox::toggled, this, [this](bool on) {
    CBoxGT->setEnabled(on);
    // Each switch-on starts again at the first group instead of the one picked before.
    if (on && CBoxGT->count() > 0) CBoxGT->setCurrentIndex(0);
  });
  connect(CBoxSelPst, &QCheckBox::toggled, this, [this](bool on) {
    ButSelPst->setEnabled(on);
    LabPst->setEnabled(on);
    // The supplier code lives in the report object, so the label is refreshed from there when the
    // choice is switched on.
    if (on) LabPst->setText(NameKl(Rep().KodPst, false));
  });
  connect(ButSelPst, &QPushButton::clicked, this, [this] { ButSelPstClick(); });
  finishCreate();
}

void TFormHitSaleOst::ButSelPstClick() { ChooseSupplier(Rep().KodPst, LabPst); }

// Leaving the line limit with a text that is no whole number keeps the
// focus in it.
bool TFormHitSaleOst::eventFilter(QObject* o, QEvent* e) {
  if (o == EdKolStr && e->type() == QEvent::FocusOut) {
    bool ok = false;
    // Blanks around the number are accepted, but an empty field or "12.5" is not.
    EdKolStr->text().trimmed().toInt(&ok);
    if (!ok) {
      EdKolStr->setFocus();
      // Returning true stops the event before the field handles it.
      return true;
    }
  }
  return TFormRepObVedom::eventFilter(o, e);
}

// The base options are taken first, then those of this window. The line limit is passed on as
// text.
void TFormHitSaleOst::take() {
  TFormRepObVedom::take();
  THitSaleOst& r = Rep();
  r.CBoxSale = CBoxSale->isChecked();
  r.CBoxNotSale = CBoxNotSale->isChecked();
  r.CBoxZakaz = CBoxZakaz->isChecked();
  r.CBoxDivGr = CBoxDivGr->isChecked();
  r.CBoxSelGT = CBoxSelGT->isChecked();
  r.CBoxSelPst = CBoxSelPst->isChecked();
  r.CBoxName = CBoxName->isChecked();
  r.CBoxName5 = CBoxName5->isChecked();
  r.RGCode = RGCode[1]->isChecked() ? 1 : RGCode[2]->isChecked() ? 2 : 0;
  r.EdKolStr = EdKolStr->text();
  // -1 stands for no group restriction; the combo box is read only when its check box is on.
  r.KodGr = r.CBoxSelGT ? GetComboKod(CBoxGT) : -1;
}

void registerHitSaleOstWindows(shell::WindowRegistry& r) {
  // An owner that is not a widget casts to null, and the window is then created without a parent.
  r.add(QStringLiteral("TFormHitSaleOst"), 24, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormHitSaleOst(qobject_cast<QWidget*>(owner));
  });
}

}  // namespace lmw::reports
