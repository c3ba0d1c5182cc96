/*
 * Builds three variants of the goods card on top of the base card: tax rates, four accounting
 * prices and a wholesale layout. Each constructor puts its own controls into PanelExtra and
 * registers exit checks with Keys; AddCreate then fills the controls from RecPos(), and AddSave
 * reads them back into it. The percents and roundings behind the recalculation buttons live in
 * CardRecalc(), outside the form, so the click handlers read and change that shared state. AddSave
 * uses the strict readers, which throw CardInputError on unreadable text, so it has to run where
 * that exception is caught.
 */
#include "goods/ui/card/FormNewPosVariants.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/Globals.h"
#include "base/Rounding.h"
#include "goods/GoodsCardCalc.h"
#include "goods/RecPos.h"
#include "goods/ui/card/FormSetAutoProc.h"
#include "goods/ui/card/GoodsCardUi.h"

namespace lmw::goods {

namespace {

void hideStandardMarkups(TFormNewPos& w) {
  for (int i = 0; i < 7; ++i) {
    w.EdSN[i]->hide();
    w.LabSNn[i]->hide();
  }
  w.LabSN->hide();
  w.ButProc2->hide();
  w.GroupSN->hide();
}

// A check that returns false makes CardKeys report the error and put the focus back. AddSave still
// parses strictly, because these checks run on a focus change and Ctrl+Enter accepts the card
// without one.
void formNewPosVariantsNumberField(CardKeys* keys, QLineEdit* e) {
  keys->onExit(e, [e] { return CardNumber(e->text()).has_value(); });
  keys->decimalKey(e);
}

}  // namespace

// ---- Receipt tax rates ----

TFormNewPosDopNal::TFormNewPosDopNal(QWidget* parent) : TFormNewPos(parent) {
  auto* box = new QGroupBox(QStringLiteral("Ставки налогов по приходу"), this);
  auto* g = new QGridLayout(box);
  EdPNds = new QLineEdit(box);
  EdPAkc = new QLineEdit(box);
  EdPNsp = new QLineEdit(box);
  g->addWidget(new QLabel(QStringLiteral("Ставка НДС"), box), 0, 0);
  g->addWidget(EdPNds, 0, 1);
  g->addWidget(new QLabel(QStringLiteral("Ставка акциза"), box), 1, 0);
  g->addWidget(EdPAkc, 1, 1);
  g->addWidget(new QLabel(QStringLiteral("Ставка НСП"), box), 2, 0);
  g->addWidget(EdPNsp, 2, 1);
  PanelExtra->addWidget(box);
  for (QLineEdit* e : {EdPNds, EdPAkc, EdPNsp}) formNewPosVariantsNumberField(Keys, e);
}

void TFormNewPosDopNal::AddCreate() {
  const TRecPos& r = RecPos();
  EdPNds->setText(CardFmt(4, 2, r.ppnds));
  EdPAkc->setText(CardFmt(4, 2, r.ppakc));
  EdPNsp->setText(CardFmt(4, 2, r.ppnsp));
  // The rates take the place of the standard markups, which keep their values.
  hideStandardMarkups(*this);
}

void TFormNewPosDopNal::AddSave() {
  TRecPos& r = RecPos();
  // The rates are stored as typed, with no rounding here, unlike the prices of TFormNewPosDopCen.
  r.ppnds = StrictNumber(EdPNds);
  r.ppakc = StrictNumber(EdPAkc);
  r.ppnsp = StrictNumber(EdPNsp);
}

// ---- Accounting prices 1..4 ----

TFormNewPosDopCen::TFormNewPosDopCen(QWidget* parent) : TFormNewPos(parent) {
  // The base controls are hidden, not deleted, so the EdBox and LabBox pointers stay valid.
  for (int i = 0; i < 3; ++i) {
    EdBox[i]->hide();
    LabBox[i]->hide();
  }
  hideStandardMarkups(*this);
  auto* panel = new QWidget(this);
  auto* g = new QGridLayout(panel);
  g->setContentsMargins(0, 0, 0, 0);
  for (int k = 0; k < 4; ++k) {
    EdOpt[k] = new QLineEdit(panel);
    ButProcOpt[k] = new QPushButton(QStringLiteral("0%"), panel);
    // Without a focus policy a click leaves the focus in the field being edited, so it does not
    // set off that field's exit check.
    ButProcOpt[k]->setFocusPolicy(Qt::NoFocus);
    g->addWidget(new QLabel(QStringLiteral("Учетная цена %1").arg(k + 1), panel), k, 0);
    g->addWidget(EdOpt[k], k, 1);
    g->addWidget(ButProcOpt[k], k, 2);
    // k is captured by value: each row keeps its own index after the loop has ended.
    connect(ButProcOpt[k], &QPushButton::clicked, this, [this, k] { ButProcOptClick(k); });
    // The menu's second action does the same as the row's button. The four fields can share
    // Alt+Backspace because AddRecalcMenu limits the shortcut to the focused field.
    PMenuUCOpt[k] = AddRecalcMenu(EdOpt[k], [this, k] { PMenuOptSetClick(k); }, [this, k] { ButProcOptClick(k); },
                                  QKeySequence(Qt::ALT | Qt::Key_Backspace));
    formNewPosVariantsNumberField(Keys, EdOpt[k]);
  }
  EdName6 = new QLineEdit(panel);
  g->addWidget(new QLabel(QStringLiteral("Штрих-код"), panel), 4, 0);
  g->addWidget(EdName6, 4, 1, 1, 2);
  PanelExtra->addWidget(panel);
  // Here the deposit price field is the purchase price for accounting.
  LabCBut->setText(QStringLiteral("Зак.цена для бух."));
  EdCBut->show();
  LabCBut->show();
  PMenuBuhC = AddRecalcMenu(EdCBut, [this] { PMenuBuhCSetClick(); }, [this] { PMenuBuhCRunClick(); },
                            QKeySequence(Qt::ALT | Qt::Key_Backspace));
}

void TFormNewPosDopCen::AddCreate() {
  const TRecPos& r = RecPos();
  const TCardRecalc& c = CardRecalc();
  // The record holds the prices in separate members; this copy gives them the index of EdOpt and
  // ProcOpt, so k = 0 is opt and k = 3 is opt4.
  const double opt[4] = {r.opt, r.opt2, r.opt3, r.opt4};
  for (int k = 0; k < 4; ++k) {
    EdOpt[k]->setText(CardFmt(4, 2, opt[k]));
    ShowProcButton(ButProcOpt[k], c.ProcOpt[static_cast<size_t>(k)]);
  }
  ShowProcButton(ButProc1, c.ProcUC);
  EdName6->setText(r.name6);
}

void TFormNewPosDopCen::AddSave() {
  TRecPos& r = RecPos();
  // Rounded to two decimals, the same number that AddCreate shows.
  r.opt = RoundDig(2, StrictNumber(EdOpt[0]));
  r.opt2 = RoundDig(2, StrictNumber(EdOpt[1]));
  r.opt3 = RoundDig(2, StrictNumber(EdOpt[2]));
  r.opt4 = RoundDig(2, StrictNumber(EdOpt[3]));
  r.name6 = EdName6->text().trimmed();
}

// Starts from the purchase price now typed in EdZC, not from the one in the record. When OptPrice
// gives no value, the field keeps its text.
void TFormNewPosDopCen::ButProcOptClick(int k) {
  const TCardRecalc& c = CardRecalc();
  const size_t i = static_cast<size_t>(k);
  if (const std::optional<double> v = OptPrice(CardNumber0(EdZC->text()), c.ProcOpt[i], c.RIndOpt[i]))
    EdOpt[i]->setText(CardFmt(4, 2, *v));
}

void TFormNewPosDopCen::PMenuOptSetClick(int k) {
  TCardRecalc& c = CardRecalc();
  const size_t i = static_cast<size_t>(k);
  // Both values go by reference, so the dialog's result lands directly in CardRecalc(). The price
  // itself changes only when the recalculation is run; until then just the caption shows the new
  // percent.
  ShowSetAutoProc(c.ProcOpt[i], c.RIndOpt[i], this);
  ShowProcButton(ButProcOpt[i], c.ProcOpt[i]);
}

void TFormNewPosDopCen::PMenuBuhCSetClick() {
  TCardRecalc& c = CardRecalc();
  // The percent belongs to this field alone, but RInd is also the rounding that MarkupButtonClick
  // uses, so a change made here affects that markup too.
  ShowSetAutoProc(c.ProcBuh, c.RInd, this);
}

void TFormNewPosDopCen::PMenuBuhCRunClick() {
  // Also with a zero percent: the field then takes the purchase price.
  EdCBut->setText(EdZC->text());
  // RecalcField works on the field's own text, so the purchase price has to be copied in first. A
  // second run then starts from the purchase price again and does not add the percent twice.
  RecalcField(EdCBut, CardRecalc().ProcBuh);
}

// ---- Wholesale form ----

TFormNewPosFO::TFormNewPosFO(QWidget* parent) : TFormNewPos(parent) {
  // The first two markups become the policy and the discount limit, with
  // the VAT rate between them; they leave the markup group.
  auto* g = new QGridLayout;
  // Once reparented, the two fields are no longer hidden along with GroupSN. setParent() also
  // hides a widget, which is one reason AddCreate calls show() on them.
  EdSN[0]->setParent(this);
  EdSN[1]->setParent(this);
  g->addWidget(new QLabel(QStringLiteral("Учетная политика"), this), 0, 0);
  g->addWidget(EdSN[0], 0, 1);
  g->addWidget(new QLabel(QStringLiteral("Макс. процент скидки"), this), 1, 0);
  g->addWidget(EdSN[1], 1, 1);
  EdDSert = new QLineEdit(this);
  // With "." as the separator the mask is "99.99.99; ": two digits each for day, month and year,
  // and a space as the blank character.
  EdDSert->setInputMask((QStringLiteral("99") + globals().DateSeparator + QStringLiteral("99") + globals().DateSeparator + QStringLiteral("99; ")));
  g->addWidget(new QLabel(QStringLiteral("Дата сертификата"), this), 2, 0);
  g->addWidget(EdDSert, 2, 1);
  PanelExtra->addLayout(g);
  Keys->onExit(EdSN[0], [this] { return ApplyPolicyField(); });
  // "|| true" applies the policy but never refuses the exit: a bad policy value holds the focus in
  // its own field, not in a price field.
  Keys->onExit(EdZC, [this] { return ApplyPolicyField() || true; });
  Keys->onExit(EdRC, [this] { return ApplyPolicyField() || true; });
}

void TFormNewPosFO::AddCreate() {
  EdDSert->setText(CardDateText(RecPos().dsert));
  GroupSN->hide();
  for (QWidget* w : {static_cast<QWidget*>(EdSek), static_cast<QWidget*>(LabSek), static_cast<QWidget*>(CBBox),
                     static_cast<QWidget*>(ButProc1), static_cast<QWidget*>(ButProc2)})
    w->hide();
  for (int i = 0; i < 3; ++i) {
    EdBox[i]->hide();
    LabBox[i]->hide();
  }
  // ApplyMarkupSwitches can disable or hide these two along with the other markups, so their state
  // is set explicitly.
  for (int i = 0; i < 2; ++i) {
    EdSN[i]->setEnabled(true);
    EdSN[i]->show();
  }
}

void TFormNewPosFO::AddSave() { RecPos().dsert = StrictDate(EdDSert); }

void TFormNewPosFO::SetNoKol() {
  EdKol->setEnabled(false);
  LabKol->setEnabled(false);
}

// Both prices are read before either is written, so the policy sees the pair as typed. An
// unreadable policy is applied as 0, yet the result is false, which keeps the focus in the policy
// field.
bool TFormNewPosFO::ApplyPolicyField() {
  const std::optional<double> p = CardNumber(EdSN[0]->text());
  const PolicyResult r = ApplyPolicy(p.value_or(0), CardNumber0(EdZC->text()), CardNumber0(EdRC->text()));
  if (r.accounting) EdRC->setText(CardFmt(4, 2, *r.accounting));
  if (r.purchase) EdZC->setText(CardFmt(4, 2, *r.purchase));
  return p.has_value();
}

int ShowNewPosDopNal() { return ShowCardOf<TFormNewPosDopNal>(false); }
int ShowNewPosDopNalNoKol() { return ShowCardOf<TFormNewPosDopNal>(true); }
int ShowNewPosDopCen() { return ShowCardOf<TFormNewPosDopCen>(false); }
int ShowNewPosDopCenNoKol() { return ShowCardOf<TFormNewPosDopCen>(true); }

int ShowNewPosFO() { return ShowCardOf<TFormNewPosFO>(false); }
int ShowNewPosFONoKol() { return ShowCardOf<TFormNewPosFO>(true); }

}  // namespace lmw::goods
