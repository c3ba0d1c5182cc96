// The goods card ST02: extra prices with their kinds, packages, codes, dates,
// marking, the extra information lines and the customer blocks.
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/Rounding.h"
#include "base/SmallProcs.h"
#include "base/text/StrUtils.h"
#include "common/ui/fields/NamedListFill.h"
#include "goods/GoodsDbValues.h"
#include "goods/GoodsCardCalc.h"
#include "goods/RecPos.h"
#include "goods/ui/card/FormNewPosST.h"
#include "goods/ui/card/FormSetAutoProc.h"
#include "goods/ui/card/GoodsCardUi.h"
#include "store/GoodsNumber.h"
#include "store/NamedLists.h"

namespace lmw::goods {

namespace {

// The three predicates read the global settings anew at each call, so FormCreate, AddCreate and
// AddSave must see the same configuration during one edit. If it changed in between, AddSave would
// store blocks that AddCreate had never filled.
bool isVarnet() { return globals().ConfigCode == QLatin1String("Varnet"); }
bool isBrosk() { return globals().ConfigCode == QLatin1String("Brosk"); }
bool bonusMode() { return globals().FlagCloud && globals().UseBonus; }

// The count is taken after TrimStrMode, while setMaxLength limits the raw text. The label can
// therefore show less than the maximum although the field accepts no more typing.
QString countText(const QString& text, int max) {
  return QStringLiteral("%1/%2").arg(TrimStrMode(text, 5).size()).arg(max);
}

// Drops the decimals of a whole value: with d = 1, a percent of 5 is formatted with 0 decimals and
// 2.5 with one.
QString wholeOrDigits(double v, int d) { return CardFmt(0, IsWholeNumber(v) ? 0 : d, v); }

}  // namespace

// Builds the widgets and their signal links without touching the goods record. AddCreate later
// fills them from RecPos() and AddSave reads them back, so a new stored field needs a line in all
// three places, and in both branches if it depends on currency().
TFormNewPosST02::TFormNewPosST02(QWidget* parent) : TFormNewPosST(QStringLiteral("02 Характеристики товара"), parent) {
  jampGroup_ = false;
  EdName->setMaxLength(120);
  EdCom->setMaxLength(156);
  LabNameCount = new QLabel(QStringLiteral("0/120"), this);
  LabComCount = new QLabel(QStringLiteral("0/156"), this);
  grid_->addWidget(LabNameCount, 20, 0);
  grid_->addWidget(LabComCount, 20, 2);
  connect(EdName, &QLineEdit::textChanged, this, [this](const QString& t) { LabNameCount->setText(countText(t, 120)); });
  connect(EdCom, &QLineEdit::textChanged, this, [this](const QString& t) { LabComCount->setText(countText(t, 156)); });
  ButSetProc = new QPushButton(QStringLiteral("%"), this);
  ButSetProc->setFocusPolicy(Qt::NoFocus);
  grid_->addWidget(ButSetProc, 20, 1);
  connect(ButSetProc, &QPushButton::clicked, this, [this] { PMenuUCSetClick(); });

  for (int i = 0; i < 3; ++i) {
    EdDopCen[i] = extraEdit(QStringLiteral("Доп. цена %1").arg(i + 1));
    CBDopCen[i] = KindCombo(this);
    addExtra(QString(), CBDopCen[i]);
  }
  for (int i = 0; i < 3; ++i) EdDopCen8[i] = extraEdit(i == 0 ? QStringLiteral("Доп.цены 8,9,10") : QString());
  EdQuantum = extraEdit(QStringLiteral("Мин.квант поставки"));
  EdReserv = extraEdit(QStringLiteral("Резервное кол-во"));
  EdDayCount = extraEdit(QStringLiteral("Нормальный срок реал."));
  EdProcSale = extraEdit(QStringLiteral("Скидка, %"));
  EdCenSale = extraEdit(QStringLiteral("Цена с учетом скидки"));
  EdCBut = extraEdit(QStringLiteral("Закупочная цена (бух.)"));
  ButEqCBut = new QPushButton(QStringLiteral("="), this);
  addExtra(QString(), ButEqCBut);
  // Copies the text and not a parsed number, so an unfinished entry in EdZC is carried over as it
  // stands. The record changes only in AddSave.
  connect(ButEqCBut, &QPushButton::clicked, this, [this] { EdCBut->setText(EdZC->text()); });
  EdName51 = extraEdit(QStringLiteral("Код у производителя(2)"));
  EdName6 = extraEdit(QStringLiteral("Штрих-код"));
  EdName8 = extraEdit(QStringLiteral("Дополнительный код"));
  EdNameFS = extraEdit(QStringLiteral("Код у производителя(3)"));
  EdVol = extraEdit(QStringLiteral("Объем единицы товара"));
  EdMinKl = extraEdit(QStringLiteral("Мин. остаток"));
  EdName61 = extraEdit(QStringLiteral("Штрих-код (упак.1)"));
  EdName62 = extraEdit(QStringLiteral("Штрих-код (упак.2)"));
  EdMP61 = extraEdit(QStringLiteral("Упаковка 1"));
  EdMP62 = extraEdit(QStringLiteral("Упаковка 2"));
  CBoxNet = new QCheckBox(QStringLiteral("Товар для торг. сетей"), this);
  addExtra(QString(), CBoxNet);
  CBoxGT2 = new QComboBox(this);
  addExtra(QStringLiteral("Фасет/бренд"), CBoxGT2);
  MEdDatFix = dateEdit(QStringLiteral("Дата реализ. (фикс.)"));
  MEdDatPr = dateEdit(QStringLiteral("Дата изготовления"), &LabDatPr);
  ComBoxMark = MarkCombo(this);
  addExtra(QStringLiteral("Маркировка"), ComBoxMark);
  CBoxAct = new QCheckBox(QStringLiteral("Акция/распродажа"), this);
  addExtra(QString(), CBoxAct);
  CBoxAkc = new QCheckBox(QStringLiteral("Акциз"), this);
  addExtra(QString(), CBoxAkc);
  CBoxControlBox = new QCheckBox(QStringLiteral("Контроль упаковок"), this);
  addExtra(QString(), CBoxControlBox);
  EdBoxCount = new QLineEdit(this);
  addExtra(QString(), EdBoxCount);
  CBoxBoxType = new QComboBox(this);
  addExtra(QStringLiteral("Тип упаковки"), CBoxBoxType, &LabBoxType);
  CBoxDK = new QCheckBox(QStringLiteral("ДК"), this);
  addExtra(QString(), CBoxDK);
  CBoxDM = new QCheckBox(QStringLiteral("ДМ"), this);
  addExtra(QString(), CBoxDM);
  CBoxBonus = new QCheckBox(QStringLiteral("Начислять бонусы"), this);
  addExtra(QString(), CBoxBonus);
  EdBonusProc = extraEdit(QStringLiteral("Скидка по бон.карте, %"), &LabBonusProc);

  PanelInfo = new QWidget(this);
  auto* iv = new QVBoxLayout(PanelInfo);
  iv->addWidget(new QLabel(QStringLiteral("Дополнительная информация"), PanelInfo));
  for (auto& e : EdDopInfo) {
    e = new QLineEdit(PanelInfo);
    iv->addWidget(e);
  }
  // The panel spans all four grid columns at row 100, far down so that it stays under the paired
  // fields; a grid layout gives the empty rows between no height.
  extra_->addWidget(PanelInfo, 100, 0, 1, 4);

  for (QLineEdit* e : {EdDopCen[0], EdDopCen[1], EdDopCen[2], EdDopCen8[0], EdDopCen8[1], EdDopCen8[2], EdVol,
                       EdMinKl, EdMP61, EdMP62, EdCenSale, EdCBut})
    numberField(e);
  numberField(EdProcSale, false);

  // For "Brosk" the ДК/ДМ boxes and the marking list share the byte art3:
  // each shows what the other sets, so the last change of either is stored.
  auto fromBoxes = [this] {
    // The two handlers trigger each other, and syncing_ breaks the loop. Without it, going from
    // index 0 to 3 would tick ДК first, and this handler would push the list back to 1 before ДМ
    // was set.
    if (syncing_ || !isBrosk()) return;
    syncing_ = true;
    // The index is a two-bit sum: ДК counts 1 and ДМ counts 2, so ДМ alone selects entry 2 and
    // both together entry 3. This relies on the order of the entries in MarkCombo.
    ComBoxMark->setCurrentIndex((CBoxDK->isChecked() ? 1 : 0) + (CBoxDM->isChecked() ? 2 : 0));
    syncing_ = false;
  };
  connect(CBoxDK, &QCheckBox::toggled, this, fromBoxes);
  connect(CBoxDM, &QCheckBox::toggled, this, fromBoxes);
  connect(ComBoxMark, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (syncing_ || !isBrosk()) return;
    syncing_ = true;
    // The reverse split of the index: 2 clears ДК and ticks ДМ. An empty selection gives -1, whose
    // bits are all set, so the test i >= 0 is needed to clear both boxes instead of ticking them.
    CBoxDK->setChecked(i >= 0 && (i & 1));
    CBoxDM->setChecked(i >= 0 && (i & 2));
    syncing_ = false;
  });
}

// Both flags are required. This one test selects the branch in AddCreate and in AddSave, and the
// two must agree, because fields left unfilled on loading must not be written back.
bool TFormNewPosST02::currency() const { return globals().FlagUseVal && globals().UseRub; }

// Of the prices and kinds, the ones left enabled are price 3 and its kind, the same pair that the
// currency branches of AddCreate and AddSave handle. Change these sets together.
void TFormNewPosST02::DisableCurrencyFields() {
  for (QWidget* w : std::initializer_list<QWidget*>{EdDopCen[0], EdDopCen[1], EdDopCen8[0], EdDopCen8[1],
                                                    EdDopCen8[2], CBDopCen[0], CBDopCen[1]})
    w->setEnabled(false);
}

// The base form is set up first, then this card's height and visibility are applied over it. The
// information panel accounts for the 150 pixels between 710 and 860. The package type and bonus
// controls are not handled here; AddCreate shows or hides them.
void TFormNewPosST02::FormCreate() {
  TFormNewPosST::FormCreate();
  const bool info = globals().DopInfoTov;
  resize(width(), info ? 860 : 710);
  PanelInfo->setEnabled(info);
  PanelInfo->setVisible(info);
  for (QWidget* w :
       std::initializer_list<QWidget*>{CBoxNet, CBoxAct, CBoxAkc, CBoxControlBox, EdBoxCount})
    w->setVisible(isVarnet());
  CBoxDK->setVisible(isBrosk());
  CBoxDM->setVisible(isBrosk());
}

// Fills the card from the current record. The blocks for package flags and bonuses, and the
// information lines, come from their own loaders keyed by the goods number, not from the record
// itself.
void TFormNewPosST02::AddCreate() {
  const Globals& g = globals();
  const TRecPos& r = RecPos();
  // Kinds are kept as doubles in the price array, so the value is truncated to a list index: 2.0
  // selects entry 2, while 3.0 or a negative kind such as -1 leaves the list without a selection.
  auto kind = [](QComboBox* c, double v) {
    const int k = static_cast<int>(std::trunc(v));
    c->setCurrentIndex(k >= 0 && k <= 2 ? k : -1);
  };
  // In currency mode only price 3 and its kind are loaded from these arrays. Quantity limits, day
  // count and discount stay unfilled, and AddSave skips the same elements.
  if (currency()) {
    EdDopCen[2]->setText(CardFmt(4, 2, r.StNac[3]));
    kind(CBDopCen[2], r.StNac[6]);
  } else {
    // Array layout, counted from 1: StNac holds prices 1 to 3 in elements 1 to 3 and their kinds
    // in 4 to 6; StNac2 holds prices 8 to 10 in elements 1 to 3. For i = 2 this reads StNac[3],
    // StNac[6] and StNac2[3].
    for (int i = 0; i < 3; ++i) {
      EdDopCen[i]->setText(CardFmt(4, 2, r.StNac[static_cast<size_t>(i + 1)]));
      kind(CBDopCen[i], r.StNac[static_cast<size_t>(i + 4)]);
      EdDopCen8[i]->setText(CardFmt(4, 2, r.StNac2[static_cast<size_t>(i + 1)]));
    }
    EdQuantum->setText(CardFmt(0, g.DigitsKol, r.StNac2[4]));
    EdReserv->setText(CardFmt(0, g.DigitsKol, r.StNac2[5]));
    EdDayCount->setText(QString::number(static_cast<qlonglong>(std::trunc(r.StNac2[6]))));
    EdProcSale->setText(CardFmt(4, 1, r.StNac2[7]));
  }
  EdCBut->setText(FloatToShortStrEn(r.cbut));
  EdCenSale->setText(CardFmt(4, 2, r.opt2));
  EdName51->setText(r.name51);
  EdName6->setText(r.name6);
  EdName8->setText(r.name8);
  EdNameFS->setText(r.name_fs);
  EdVol->setText(CardFmt(8, 6, r.vol));
  EdMinKl->setText(CardFmt(0, g.DigitsKol, r.min_kl));
  EdName61->setText(r.name61);
  EdName62->setText(r.name62);
  EdMP61->setText(CardFmt(4, g.MPDigit, r.mip61));
  EdMP62->setText(CardFmt(4, g.MPDigit, r.mip62));
  CBoxNet->setChecked(r.flag_price);
  FillComboGrup(CBoxGT2, namedLists().FacetNames, QString());
  SetComboKod(CBoxGT2, r.sub_gr);

  // The lines are cleared before the store is opened, so with the option off or a failed open they
  // are empty and show nothing from an earlier load.
  for (auto& e : EdDopInfo) e->clear();
  if (g.DopInfoTov && info_.OpenDopTovInfo()) {
    const DopInfoLines l = info_.LoadDopTovInfo(static_cast<int32_t>(r.nn));
    for (int i = 0; i < 5; ++i) EdDopInfo[static_cast<size_t>(i)]->setText(l[static_cast<size_t>(i)]);
  }

  CBoxBoxType->setVisible(isVarnet());
  LabBoxType->setVisible(isVarnet());
  if (isVarnet()) {
    const auto code = static_cast<int32_t>(r.nn);
    NetGoodsFlags net;
    // The flags are keyed by the goods number, so an item without one has nothing to load. Its
    // controls are disabled, and net keeps its defaults for the package type selected below.
    if (r.nn > 0) {
      net = LoadNetGoodsFlags(code);
      CBoxAct->setChecked(net.act);
      CBoxAkc->setChecked(net.akc);
      CBoxControlBox->setChecked(net.controlBox);
      EdBoxCount->setText(wholeOrDigits(net.boxCount, g.DigitsKol));
    } else {
      for (QWidget* w : std::initializer_list<QWidget*>{CBoxAct, CBoxAkc, CBoxControlBox, EdBoxCount})
        w->setEnabled(false);
    }
    CBoxBoxType->addItem(QStringLiteral("(нет)"), 0);
    // Only codes 1 to 32 are offered; 0 is taken by the "(нет)" entry added before the loop.
    for (const PackType& p : PackTypeList())
      if (p.code >= 1 && p.code <= 32) CBoxBoxType->addItem(p.name, p.code);
    SetComboKod(CBoxBoxType, net.boxType);
  }

  MEdDat->setEnabled(true);
  LabDat->setEnabled(true);
  MEdDatFix->setText(PackDateFieldText(r.dat_r));
  MEdDat->setText(CardDateText(r.dat_real));
  MEdDatPr->setText(PackDateFieldText(r.dt_pr));
  MEdDatPr->setEnabled(!g.DivDate);
  LabDatPr->setEnabled(!g.DivDate);
  // The boxes and the list are set separately from art3, and syncing_ keeps their handlers from
  // overwriting each other halfway. It must be reset afterwards, or later clicks would no longer
  // be mirrored.
  syncing_ = true;
  if (isBrosk()) {
    CBoxDK->setChecked(r.art3 & 1);
    CBoxDM->setChecked(r.art3 & 2);
  }
  // A byte above 3 has no entry here and selects entry 0; AddSave then stores the index of the
  // list, not the former byte.
  ComBoxMark->setCurrentIndex(r.art3 <= 3 ? r.art3 : 0);
  syncing_ = false;

  const bool bonus = bonusMode();
  CBoxBonus->setVisible(bonus);
  EdBonusProc->setVisible(bonus);
  LabBonusProc->setVisible(bonus);
  if (bonus) {
    const auto code = static_cast<int32_t>(r.nn);
    if (r.nn > 0) {
      const BonusGoodsFlags f = LoadBonusGoodsFlags(code);
      CBoxBonus->setChecked(f.bonusBox);
      EdBonusProc->setText(wholeOrDigits(f.proc, 1));
    } else {
      CBoxBonus->setEnabled(false);
      EdBonusProc->setEnabled(false);
    }
  }
  // textChanged fires only when the text really changes, so the counters are also set directly
  // once the card is loaded.
  LabNameCount->setText(countText(EdName->text(), 120));
  LabComCount->setText(countText(EdCom->text(), 156));
}

// Writes the card into the current record, and the information lines, package flags and bonus
// flags into their own stores. The order matters: the goods number may be assigned midway, and the
// later blocks test it.
void TFormNewPosST02::AddSave() {
  const Globals& g = globals();
  TRecPos& r = RecPos();
  // Passes the present value as the fallback and writes the result into the same variable, so a
  // text that is no number leaves the record's value as it was.
  auto old = [](QLineEdit* e, double& v) { v = OldValueNumber(e, v); };
  if (currency()) {
    old(EdDopCen[2], r.StNac[3]);
    // A list without a selection stores -1, which AddCreate shows as no selection again.
    r.StNac[6] = CBDopCen[2]->currentIndex();
  } else {
    for (int i = 0; i < 3; ++i) {
      old(EdDopCen[i], r.StNac[static_cast<size_t>(i + 1)]);
      r.StNac[static_cast<size_t>(i + 4)] = CBDopCen[i]->currentIndex();
      old(EdDopCen8[i], r.StNac2[static_cast<size_t>(i + 1)]);
    }
    // The sign is dropped for the quantum, the reserve and the day count: an entry of -5 is stored
    // as 5.
    r.StNac2[4] = std::fabs(OldValueNumber(EdQuantum, r.StNac2[4]));
    r.StNac2[5] = std::fabs(OldValueNumber(EdReserv, r.StNac2[5]));
    r.StNac2[6] = std::fabs(static_cast<double>(
        OldValueInteger(EdDayCount, static_cast<int32_t>(std::trunc(r.StNac2[6])))));
    old(EdProcSale, r.StNac2[7]);
  }
  old(EdCBut, r.cbut);
  old(EdCenSale, r.opt2);
  r.name51 = EdName51->text().trimmed().left(20);
  r.name6 = EdName6->text().trimmed();
  r.name8 = EdName8->text().trimmed();
  r.name_fs = EdNameFS->text().trimmed();
  old(EdVol, r.vol);
  // Rounded to the quantity digits of the settings, the same precision AddCreate uses to display
  // it.
  r.min_kl = RoundDig(g.DigitsKol, OldValueNumber(EdMinKl, r.min_kl));
  r.name61 = EdName61->text().trimmed().left(30);
  r.name62 = EdName62->text().trimmed().left(30);
  old(EdMP61, r.mip61);
  old(EdMP62, r.mip62);
  r.flag_price = CBoxNet->isChecked();
  // An empty facet list has no code to offer, so the stored group is kept. The field is one byte,
  // so facet codes have to stay within 0 to 255.
  if (CBoxGT2->count() > 0) r.sub_gr = static_cast<uint8_t>(GetComboKod(CBoxGT2));

  // Numbers below 1000 count as not yet assigned. A number drawn here also satisfies the r.nn > 0
  // tests of the package and bonus blocks below, so they must stay after this one.
  if (g.DopInfoTov) {
    // An item without a number gets it now (the counter takes the store's
    // write lock), so its information row has a key.
    if (r.nn < 1000) r.nn = GetNextLNN();
    if (info_.OpenDopTovInfo()) {
      DopInfoLines l;
      for (int i = 0; i < 5; ++i) l[static_cast<size_t>(i)] = EdDopInfo[static_cast<size_t>(i)]->text();
      info_.SaveDopTovInfo(static_cast<int32_t>(r.nn), l);
    }
  }

  if (isVarnet() && r.nn > 0) {
    const auto code = static_cast<int32_t>(r.nn);
    NetGoodsFlags f;
    f.act = CBoxAct->isChecked();
    f.akc = CBoxAkc->isChecked();
    f.controlBox = CBoxControlBox->isChecked();
    // The count is read only while package control is ticked; otherwise the default of
    // NetGoodsFlags is saved. Unlike the record's numbers, an unreadable text becomes 0 here and
    // does not keep the old value.
    if (f.controlBox) f.boxCount = CardNumberLoose(EdBoxCount->text()).value_or(0);
    f.boxType = GetComboKod(CBoxBoxType);
    SaveNetGoodsFlags(code, f);
  }

  // A field showing the first of January of year 00, for example 01.01.00 with a dot as separator,
  // leaves r.dat_r untouched; any other text is converted and stored.
  if (MEdDatFix->text() != (QStringLiteral("01") + g.DateSeparator + QStringLiteral("01") + g.DateSeparator + QStringLiteral("00"))) r.dat_r = StrToPackDate(MEdDatFix->text());
  r.dat_real = StrictDate(MEdDat);
  // With DivDate set the production date field is disabled on the card, and the record keeps its
  // date.
  if (!g.DivDate) r.dt_pr = StrToPackDate(MEdDatPr->text());
  // The marking list mirrors the ДК/ДМ boxes for "Brosk" (see the constructor).
  const int mark = ComBoxMark->currentIndex();
  r.art3 = mark >= 0 && mark <= 3 ? static_cast<uint8_t>(mark) : 0;

  // An item still without a number is skipped, since the bonus flags are stored by goods number.
  // An unreadable percent is saved as 0.
  if (bonusMode() && r.nn > 0) {
    const auto code = static_cast<int32_t>(r.nn);
    BonusGoodsFlags f;
    f.bonusBox = CBoxBonus->isChecked();
    f.proc = CardNumberLoose(EdBonusProc->text()).value_or(0);
    SaveBonusGoodsFlags(code, f);
  }
}

}  // namespace lmw::goods
