/*
 * A modal dialog edits the codes of one plan, and for a sales plan its two sums as well. The
 * caller passes a record to SetRec, which copies it into Rec or RevRec and fills the fields; the
 * save button writes the fields back into that copy before the dialog is accepted, so the caller
 * reads the result from there. Cancelling leaves the copy as SetRec set it. The mode fixed at
 * construction decides which of the two records is saved, so the SetRec overload called must match
 * it.
 */
#include "reports/analytics/plans/ui/FormNewSPlan.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <cmath>
#include <limits>

#include "base/dates/FormatSettings.h"
#include "base/NumberText.h"
#include "base/Rounding.h"
#include "base/text/StrUtils.h"
#include "common/ui/windows/FormFind.h"
#include "common/ui/fields/NamedListFill.h"
#include "model/clients/KlientLookup.h"
#include "store/NamedLists.h"

namespace lmw::reports {

namespace {

void fillCodes(QComboBox* box, const TGrupNameList& list, bool none) {
  box->addItem(QStringLiteral("(все)"), 1000);
  if (none) box->addItem(QStringLiteral("(нет)"), 0);
  FillComboGrupTrim(box, list, QString());
}

// A code the list lacks selects the first entry, which fillCodes makes "(все)" with 1000. A plan's
// filter code is therefore found only if AddGr has run before SetRec.
void selectCode(QComboBox* box, int32_t code) {
  const int i = box->findData(code);
  box->setCurrentIndex(i >= 0 ? i : 0);
}

}  // namespace

TFormNewSPlan::TFormNewSPlan(QWidget* parent, bool bonus) : TFormFundament(parent), bonus_(bonus) {
  setObjectName(bonus ? QStringLiteral("FormNewRevPlan") : QStringLiteral("FormNewSPlan"));
  setWindowTitle(bonus ? QStringLiteral("План бонусов") : QStringLiteral("План продаж"));
  setModal(true);
  // Shown modally by the journal, which owns it for the call.
  setAttribute(Qt::WA_DeleteOnClose, false);
  auto* g = new QGridLayout(this);
  int row = 0;
  // Each call fills the next grid row; the label is returned so that the sum rows can be hidden
  // along with their fields.
  auto add = [&](const QString& label, QWidget* w, QWidget* extra = nullptr) {
    auto* l = new QLabel(label);
    g->addWidget(l, row, 0);
    g->addWidget(w, row, 1);
    if (extra) g->addWidget(extra, row, 2);
    ++row;
    return l;
  };
  ComBoxMg = new QComboBox;
  fillCodes(ComBoxMg, namedLists().ManagerNames, true);
  add(QStringLiteral("Менеджер"), ComBoxMg);
  EdKl = new QLineEdit;
  EdKl->setReadOnly(true);
  ButKl = new QPushButton(QStringLiteral("..."));
  add(QStringLiteral("Покупатель"), EdKl, ButKl);
  ComBoxGr = new QComboBox;
  fillCodes(ComBoxGr, namedLists().GrupNames, false);
  add(QStringLiteral("Товарная группа"), ComBoxGr);
  EdSumZ = new QLineEdit;
  LabSumZ = add(QStringLiteral("Сумма (ЗЦ)"), EdSumZ);
  EdSumR = new QLineEdit;
  LabSumR = add(QStringLiteral("Наценка (%)"), EdSumR);
  ComBoxNet = new QComboBox;
  fillCodes(ComBoxNet, namedLists().NetNames, true);
  add(QStringLiteral("Торговая сеть"), ComBoxNet);
  // The layout has already made these widgets children of the dialog; shown without a parent, they
  // would open as windows of their own.
  for (QWidget* w : {static_cast<QWidget*>(EdSumZ), static_cast<QWidget*>(EdSumR), static_cast<QWidget*>(LabSumZ),
                     static_cast<QWidget*>(LabSumR)})
    w->setVisible(!bonus);
  auto* b = new QHBoxLayout;
  ButSave = new QPushButton(QStringLiteral("Сохранить"));
  ButCancel = new QPushButton(QStringLiteral("Не сохранять"));
  b->addStretch();
  b->addWidget(ButSave);
  b->addWidget(ButCancel);
  g->addLayout(b, row, 0, 1, 3);
  EdSumZ->setObjectName(QStringLiteral("EdSumZ"));
  EdSumR->setObjectName(QStringLiteral("EdSumR"));
  ButSave->setObjectName(QStringLiteral("ButSave"));
  EdSumZ->installEventFilter(this);
  EdSumR->installEventFilter(this);
  connect(ButSave, &QPushButton::clicked, this, [this] {
    ButSaveClick();
    accept();
  });
  connect(ButCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ButKl, &QPushButton::clicked, this, [this] { ButKlClick(); });
  FormCreate();
}

bool TFormNewSPlan::eventFilter(QObject* o, QEvent* e) {
  // "," and "." both type the decimal separator.
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->text() == QLatin1String(",") || k->text() == QLatin1String(".")) {
      // The cast relies on the constructor installing this filter only on the two sum fields.
      // Returning true stops the typed character from being entered as well.
      static_cast<QLineEdit*>(o)->insert(QLocale().decimalPoint());
      return true;
    }
  }
  return TFormFundament::eventFilter(o, e);
}

void TFormNewSPlan::AddGr(const std::vector<std::pair<QString, int32_t>>& filters) {
  for (const auto& [name, code] : filters) ComBoxGr->addItem(name, code);
}

// The client's code is kept in kl_, since the read-only field holds just the name and saving can't
// recover a code from it.
void TFormNewSPlan::showCodes(int32_t mg, int32_t gr, int32_t kl, int32_t net) {
  selectCode(ComBoxMg, mg);
  selectCode(ComBoxGr, gr);
  selectCode(ComBoxNet, net);
  kl_ = kl;
  EdKl->setText(NameKl(kl, false));
}

void TFormNewSPlan::SetRec(const TRecSPlan& r) {
  Rec = r;
  showCodes(r.MgCode(), r.GrCode(), r.KlCode(), r.NetCode());
  EdSumZ->setText(FmtKolType(1, 2, QStringLiteral("f"), r.ZPlan()).trimmed());
  // The field holds the markup in percent, not the sum: plans of 200 and 250 show 25. A zero
  // purchase plan shows 0, which avoids dividing by it.
  EdSumR->setText(r.ZPlan() == 0 ? QStringLiteral("0")
                                 : FormatFixed(1, 2, (r.RPlan() - r.ZPlan()) * 100 / r.ZPlan(), DefaultFormatSettings()));
}

void TFormNewSPlan::SetRec(const TRecRevPlan& r) {
  RevRec = r;
  showCodes(r.MgCode(), r.GrCode(), r.KlCode(), r.NetCode());
}

void TFormNewSPlan::ButKlClick() {
  TFindCounterparties* dir = FindCounterparties();
  if (!dir) return;
  const int32_t code = dir->ChooseCode(3);
  // A negative code keeps the client chosen before.
  if (code < 0) return;
  kl_ = code;
  EdKl->setText(NameKl(code, false));
}

void TFormNewSPlan::ButSaveClick() {
  const int32_t mg = GetComboKod(ComBoxMg), gr = GetComboKod(ComBoxGr), net = GetComboKod(ComBoxNet);
  if (bonus_) {
    // The amounts of a bonus plan are edited in the journal's grid.
    RevRec.setMgCode(mg);
    RevRec.setGrCode(gr);
    RevRec.setNetCode(net);
    RevRec.setKlCode(kl_);
    return;
  }
  Rec.setMgCode(mg);
  Rec.setGrCode(gr);
  Rec.setNetCode(net);
  Rec.setKlCode(kl_);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double z = StrToFloatDefDot(EdSumZ->text(), nan);
  // Text that isn't a number leaves the record's plan as it was. This sum goes first because the
  // next one is computed from it: 200 with a markup of 25 gives 200 * 125 / 100 = 250.
  if (!std::isnan(z)) Rec.setZPlan(z);
  const double p = StrToFloatDefDot(EdSumR->text(), nan);
  if (!std::isnan(p)) Rec.setRPlan(RoundDig(2, Rec.ZPlan() * (p + 100) / 100));
}

}  // namespace lmw::reports
