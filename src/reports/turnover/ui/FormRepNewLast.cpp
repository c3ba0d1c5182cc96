/*
 * Provides two statement windows, without and with prices, that open on the period from yesterday
 * to today and add a choice of report kind. Both reuse a base statement window, hide options that
 * do not apply and force their values in take(). The base constructor receives the matching core
 * and take() casts Ved back to it, so the two types must stay paired.
 */
#include "reports/turnover/ui/FormRepNewLast.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QVBoxLayout>

#include "platform/sys/Clock.h"
#include "reports/framework/RepConditions.h"
#include "shell/WindowRegistry.h"

namespace lmw::reports {

namespace {

QComboBox* addKindBox(QWidget* parent, QVBoxLayout* box) {
  box->addWidget(new QLabel(QStringLiteral("Вид отчета"), parent));
  auto* c = new QComboBox(parent);
  c->setObjectName(QStringLiteral("ComBoxType"));
  // take() passes the list index to the core as the kind, so the order of these items matters.
  for (int k = NewArrivals; k <= NoMovement; ++k) c->addItem(NewLastKindText(k));
  box->addWidget(c);
  return c;
}

// The period of the day before: from 24 hours before now to today.
void setYesterday() {
  // At 10:00 on 1 March 2025 this gives 28.02.25 to 01.03.25; month and year ends come out right
  // because whole dates are used. The shared period record keeps two-digit years.
  const QDateTime now = sys::clock().now();
  const QDate b = now.addSecs(-24 * 3600).date(), e = now.date();
  TParamRec& p = ParamRec();
  p.db = uint16_t(b.day()), p.mb = uint16_t(b.month()), p.gb = uint16_t(b.year() % 100);
  p.de = uint16_t(e.day()), p.me = uint16_t(e.month()), p.ge = uint16_t(e.year() % 100);
}

}  // namespace

TFormRepNewLast::TFormRepNewLast(QWidget* parent)
    : TFormRepObVedomDivSek(parent, std::make_unique<TRepNewLast>(), QStringLiteral("FormRepNewLast"),
                            QStringLiteral("Новые поступления и последние продажи")) {
  for (QWidget* w : std::initializer_list<QWidget*>{CBoxZC, CBoxRC, CBoxDopKol, CBoxFullName, CBoxPrintCode, EdSek,
                                                    Label3})
    w->setVisible(false);
  CBoxZC->setChecked(false);
  ComBoxType = addKindBox(SheetOptions, OptionsBox);
  ObHideGridPage(this);
  finishCreate();
}

void TFormRepNewLast::take() {
  // The base version fills the core first; the fixed values must follow, or it could overwrite
  // them.
  TFormRepObVedomDivSek::take();
  auto& c = static_cast<TRepNewLast&>(*Ved);
  c.CBoxZC = false;
  c.CBoxFullName = false;
  c.CBoxPrintCode = true;
  c.EdSek.clear();
  c.ComBoxType = ComBoxType->currentIndex();
}

void TFormRepNewLast::showEvent(QShowEvent* e) {
  // The period is set before the base handler runs, so that handler already sees it. Spontaneous
  // events come from the window system, such as restoring a minimized window, and must not reset
  // the user's choices.
  if (!e->spontaneous()) setYesterday();
  TFormRepObVedomDivSek::showEvent(e);
  if (!e->spontaneous()) ComBoxType->setCurrentIndex(0);
}

TFormRepNewLastCen::TFormRepNewLastCen(QWidget* parent)
    : TFormRepObVedomDivCenDivSek(parent, std::make_unique<TRepNewLastCen>(), QStringLiteral("FormRepNewLastCen"),
                                  QStringLiteral("Новые поступления и последние продажи с учетом цен")) {
  for (QWidget* w : std::initializer_list<QWidget*>{CBoxZC, CBoxRC, CBoxDopKol, CBoxFullName, CBoxPrintCode, EdSek,
                                                    Label3})
    w->setVisible(false);
  ComBoxType = addKindBox(SheetOptions, OptionsBox);
  // The run writes only the text: an empty table page would show whatever
  // the grid held before.
  ObHideGridPage(this);
  finishCreate();
}

void TFormRepNewLastCen::take() {
  // The hidden boxes are set before the base reads the conditions, and the core's fields are fixed
  // again afterwards.
  CBoxZC->setChecked(false);
  CBoxRC->setChecked(true);
  TFormRepObVedomDivCenDivSek::take();
  auto& c = static_cast<TRepNewLastCen&>(*Ved);
  c.CBoxZC = false;
  c.CBoxRC = true;
  c.CBoxFullName = false;
  c.CBoxPrintCode = true;
  c.EdSek.clear();
  c.ComBoxType = ComBoxType->currentIndex();
}

void TFormRepNewLastCen::showEvent(QShowEvent* e) {
  if (!e->spontaneous()) setYesterday();
  TFormRepObVedomDivCenDivSek::showEvent(e);
  if (!e->spontaneous()) {
    ComBoxType->setCurrentIndex(0);
    CBoxZC->setChecked(false);
    CBoxRC->setChecked(true);
  }
}

void registerNewLastWindows(shell::WindowRegistry& r) {
  // An owner that is not a widget casts to null, and the window is then created without a parent.
  r.add(QStringLiteral("TFormRepNewLast"), 26,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormRepNewLast(qobject_cast<QWidget*>(owner)); });
  r.add(QStringLiteral("TFormRepNewLastCen"), 26, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormRepNewLastCen(qobject_cast<QWidget*>(owner));
  });
}

}  // namespace lmw::reports
