/*
 * Implements the numbered goods cards: a common base with the shared fields, and descendants that
 * add their own below them. A descendant's constructor runs after the base one and appends fields
 * to the second grid; the base FormCreate and ButtonSaveClick then call its AddCreate and AddSave
 * after the shared part. Everything is loaded from and stored to the one buffer RecPos(), whose
 * markup arrays mean different things from card to card. The entries at the end create a card,
 * load it, lock what must not be edited and show it modally.
 */
#include "goods/ui/card/FormNewPosST.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "base/Dates.h"
#include "base/text/Evaluator.h"
#include "base/messages/MessageBox.h"
#include "base/NumberText.h"
#include "base/Globals.h"
#include "base/Rounding.h"
#include "base/text/StrUtils.h"
#include "common/ui/fields/NamedListFill.h"
#include "goods/GoodsCardCalc.h"
#include "goods/GoodsDbValues.h"
#include "goods/RecPos.h"
#include "goods/ui/card/FormNewPos.h"
#include "goods/ui/card/FormSetAutoProc.h"
#include "goods/ui/card/GoodsCardUi.h"
#include "store/NamedLists.h"

namespace lmw::goods {

namespace {

// Put together at each call from the current separator. Dates entered through it have two digits
// each for day, month and year.
QString maskOfDate() { return (QStringLiteral("99") + globals().DateSeparator + QStringLiteral("99") + globals().DateSeparator + QStringLiteral("99; ")); }

// The brand, size or colour list: the entry of the code chosen, the first
// when none matches.
void fillNamed(QComboBox* box, const TGrupNameList& list, int32_t code) {
  FillComboGrup(box, list, QString());
  SetComboKod(box, code);
}

}  // namespace

// The position in this list is the stored value: loadMark and saveMark carry the index to and from
// art3. The order must therefore stay, and a new kind goes at the end, with the limit of 3 in both
// functions raised.
QComboBox* MarkCombo(QWidget* parent) {
  auto* c = new QComboBox(parent);
  c->addItems({QStringLiteral("(нет)"), QStringLiteral("табак"), QStringLiteral("молоко"), QStringLiteral("вода")});
  return c;
}

// The index 0, 1 or 2 is what the 05 card stores beside each extra price, so the order is fixed.
// The placeholder appears when nothing is selected, which is how a stored number outside 0..2 is
// shown.
QComboBox* KindCombo(QWidget* parent) {
  auto* c = new QComboBox(parent);
  c->addItems({QStringLiteral("фиксированная"), QStringLiteral("зак.цена + %"), QStringLiteral("учет.цена + %")});
  c->setPlaceholderText(QStringLiteral("фиксированная"));
  return c;
}

QString PackDateFieldText(int32_t key) { return PackDateToStr(key, false); }

// ---- The base ----

TFormNewPosST::TFormNewPosST(const QString& caption, QWidget* parent, const QKeySequence& runKey)
    : TFormFundament(parent) {
  setWindowTitle(caption);
  auto* top = new QVBoxLayout(this);
  auto* head = new QHBoxLayout;
  EdName = new QLineEdit(this);
  LabNN = new QLabel(this);
  head->addWidget(new QLabel(QStringLiteral("Наименование"), this));
  head->addWidget(EdName, 1);
  head->addWidget(LabNN);
  top->addLayout(head);
  grid_ = new QGridLayout;
  top->addLayout(grid_);
  // One counter serves both columns, so the left and right fields of a step share a line. Each
  // pair must be followed by its own step of row, or the next pair would land on it.
  int row = 0;
  auto add = [&](int col, QLabel* l, QWidget* w) {
    grid_->addWidget(l, row, col * 2);
    grid_->addWidget(w, row, col * 2 + 1);
  };
  auto ed = [this] { return new QLineEdit(this); };
  EdKol = ed();
  LabKol = new QLabel(QStringLiteral("Количество"), this);
  add(0, LabKol, EdKol);
  EdCom = ed();
  LabCom = new QLabel(QStringLiteral("Примечание(сертификат)"), this);
  add(1, LabCom, EdCom);
  ++row;
  EdZC = ed();
  add(0, new QLabel(QStringLiteral("Закупочная цена"), this), EdZC);
  EdName3 = ed();
  LabName3 = new QLabel(QStringLiteral("Страна"), this);
  add(1, LabName3, EdName3);
  ++row;
  EdRC = ed();
  EdRC->setToolTip(QStringLiteral("Для вычисления стандартной наценки используйте F11"));
  ButProc1 = new QPushButton(this);
  // Clicking the markup button must not pull the focus out of the field being edited.
  ButProc1->setFocusPolicy(Qt::NoFocus);
  {
    auto* w = new QWidget(this);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(EdRC, 1);
    h->addWidget(ButProc1);
    add(0, new QLabel(QStringLiteral("Учетная цена"), this), w);
  }
  EdName4 = ed();
  LabName4 = new QLabel(QStringLiteral("Номер ГТД"), this);
  add(1, LabName4, EdName4);
  ++row;
  EdMP = ed();
  add(0, new QLabel(QStringLiteral("Минимальная партия"), this), EdMP);
  EdName5 = ed();
  LabName5 = new QLabel(QStringLiteral("Код у производителя"), this);
  add(1, LabName5, EdName5);
  ++row;
  EdMip2 = ed();
  LabMip2 = new QLabel(QStringLiteral("Вес единицы товара"), this);
  add(0, LabMip2, EdMip2);
  EdName7 = ed();
  add(1, new QLabel(QStringLiteral("Ед.изм."), this), EdName7);
  ++row;
  CBoxGT = new QComboBox(this);
  CBoxGT->setFixedWidth(108);
  LabGT = new QLabel(QStringLiteral("Товарная группа"), this);
  add(0, LabGT, CBoxGT);
  EdPrv = ed();
  LabPrv = new QLabel(QStringLiteral("Приоритет"), this);
  add(1, LabPrv, EdPrv);
  ++row;
  MEdDat = ed();
  MEdDat->setInputMask(maskOfDate());
  LabDat = new QLabel(QStringLiteral("Дата реализации"), this);
  add(0, LabDat, MEdDat);
  EdNDS = ed();
  add(1, new QLabel(QStringLiteral("Ставка НДС"), this), EdNDS);
  ++row;
  EdSek = ed();
  LabSek = new QLabel(QStringLiteral("Номер секции"), this);
  add(0, LabSek, EdSek);
  ++row;
  // Still empty here: the descendants' constructors fill it later through addExtra. Being added
  // before the buttons, it keeps their fields above Save.
  extra_ = new QGridLayout;
  top->addLayout(extra_);
  // Both columns' fields share the width and hold a figure or a short text
  // whole, whatever the captions beside them take.
  for (QGridLayout* g : {grid_, extra_}) {
    // Grid columns 1 and 3 hold the fields, 0 and 2 the captions.
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
  }
  // Finds only the fields created so far. Those of the descendants do not exist yet, which is why
  // extraEdit sets the same width again.
  for (QLineEdit* e : findChildren<QLineEdit*>())
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 12);

  top->addWidget(AddSaveButtons(this, ButtonSave, ButtonNotSave, [this] { ButtonSaveClick(); }));
  connect(ButProc1, &QPushButton::clicked, this, [this] { ButProc1Click(); });
  // Both recalculation menus get the same key, chosen by the descendant; the 01 card passes F12.
  PMenuZC = AddRecalcMenu(EdZC, [this] { PMenuZCSetClick(); }, [this] { PMenuZCRunClick(); }, runKey);
  PMenuUC = AddRecalcMenu(EdRC, [this] { PMenuUCSetClick(); }, [this] { PMenuUCRunClick(); }, runKey);

  Keys = new CardKeys(this);
  WireCardKeys(Keys, this, EdKol, EdZC, EdRC, 4, [this] { ButtonSaveClick(); }, [this] { ButProc1Click(); });
  // This family checks with CardNumberLoose, while the other two cards use CardNumber; the readers
  // used at saving have to match the check.
  for (QLineEdit* e : {EdMP, EdNDS, EdMip2}) Keys->onExit(e, [e] { return CardNumberLoose(e->text()).has_value(); });
  for (QLineEdit* e : {EdSek, EdPrv})
    Keys->onExit(e, [e] { return CardInteger(e->text()).has_value(); }, CardInputError::Expect::Integer);
  for (QLineEdit* e : {EdKol, EdZC, EdRC, EdMP, EdNDS, EdMip2}) Keys->decimalKey(e);
  for (QLineEdit* e : {EdKol, EdRC, EdZC, EdMP, MEdDat, EdNDS}) Keys->selectAllOnEnter(e);
  // jampGroup_ is tested at each focus change. A descendant can therefore clear it in its own
  // constructor, after this handler is installed, and the group list then stays 108 wide.
  Keys->onFocusChange(CBoxGT, [this](bool in) {
    if (jampGroup_ && globals().Jamp) CBoxGT->setFixedWidth(in ? 250 : 108);
  });
}

TFormNewPosST::~TFormNewPosST() = default;

// Calls the QDialog handler directly, so a resize handler of the class in between would not run
// for these cards.
void TFormNewPosST::resizeEvent(QResizeEvent* e) { QDialog::resizeEvent(e); }

void TFormNewPosST::addExtra(const QString& label, QWidget* field, QLabel** labelOut) {
  // Fills the second grid from left to right, two fields to a line: with five fields already there
  // the next goes to row 2, right half, that is grid columns 2 and 3. The order of the calls is
  // thus the order on the screen.
  const int row = extraCount_ / 2, col = extraCount_ % 2;
  ++extraCount_;
  auto* l = new QLabel(label, this);
  if (labelOut) *labelOut = l;
  extra_->addWidget(l, row, col * 2);
  extra_->addWidget(field, row, col * 2 + 1);
}

// Repeats the width of twelve digits because the base constructor's loop ran before this field was
// created.
QLineEdit* TFormNewPosST::extraEdit(const QString& label, QLabel** labelOut) {
  auto* e = new QLineEdit(this);
  e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 12);
  addExtra(label, e, labelOut);
  return e;
}

QLineEdit* TFormNewPosST::dateEdit(const QString& label, QLabel** labelOut) {
  QLineEdit* e = extraEdit(label, labelOut);
  e->setInputMask(maskOfDate());
  return e;
}

// The handler holds the bare field pointer, so the field has to live as long as the card, as its
// child widgets do.
void TFormNewPosST::numberField(QLineEdit* e, bool decimalKey) {
  Keys->onExit(e, [e] { return CardNumberLoose(e->text()).has_value(); });
  if (decimalKey) Keys->decimalKey(e);
}

// Loads the shared fields, then lets the descendant load its own, and only then starts watchAll.
// The descendant thus sees the shared fields filled and may overrule them.
void TFormNewPosST::FormCreate() {
  const Globals& g = globals();
  const TRecPos& r = RecPos();
  LabNN->setText(CardCodeText(r.nn));
  EdName->setText(TrimStrMode(r.name, 5));
  EdKol->setText(CardFmt(5, g.DigitsKol, r.KolSel));
  EdRC->setText(CardFmt(5, g.DigCen, r.p_c));
  EdZC->setText(CardFmt(5, g.DigCen, r.z_c));
  EdMP->setText(CardFmt(4, g.MPDigit, r.mip));
  CBoxGT->setEnabled(g.DivGrup);
  LabGT->setEnabled(g.DivGrup);
  if (g.DivGrup) fillNamed(CBoxGT, namedLists().GrupNames, r.s);
  MEdDat->setText(CardDateText(r.dat_real));
  EdCom->setText(r.name2);
  EdName3->setText(r.name3);
  EdName4->setText(r.name4);
  EdName5->setText(r.name5);
  EdName7->setText(r.name7);
  // Done before AddCreate on purpose of order: the 01 and 03 cards switch the sale date on again
  // there, whatever VideoDate says.
  if (!g.VideoDate) {
    MEdDat->setEnabled(false);
    LabDat->setEnabled(false);
  }
  EdNDS->setText(CardFmt(4, 2, r.pnds));
  LoadCommonFields({EdSek, LabSek, EdMip2, LabMip2, EdPrv, LabName5});
  // The constructor leaves this button without a caption; it gets the current percentage here.
  ShowProcButton(ButProc1, CardRecalc().ProcUC);
  AddCreate();
  Keys->watchAll();
}

// Only the input is locked. The quantity is still read at saving, with the buffer's value at hand.
void TFormNewPosST::SetNoKol() {
  EdKol->setEnabled(false);
  LabKol->setEnabled(false);
}

bool TFormNewPosST::ButtonSaveClick() {
  const Globals& g = globals();
  TRecPos& r = RecPos();
  return AcceptCard(this, EdName, [&] {
    r.name = CardNameToStore(EdName->text());
    // The OldValue readings are given the value now in the buffer along with the field, so
    // RecPos() must still hold the position that was loaded. The result is rounded to the
    // configured digits: with two for prices, 12.346 is stored as 12.35.
    r.KolSel = RoundDig(g.DigitsKol, OldValueNumber(EdKol, r.KolSel));
    r.p_c = RoundDig(g.DigCen, OldValueNumber(EdRC, r.p_c));
    r.z_c = RoundDig(g.DigCen, OldValueNumber(EdZC, r.z_c));
    r.mip = RoundDig(g.MPDigit, OldValueNumber(EdMP, r.mip));
    r.mip2 = RoundDig(g.DigitsKol, OldValueNumber(EdMip2, r.mip2));
    // Has to precede the section below, which may come from the name of the group stored here. An
    // empty list leaves the group unchanged.
    if (g.DivGrup && CBoxGT->count() > 0) r.s = static_cast<uint8_t>(GetComboKod(CBoxGT));
    if (g.DivDateReal) r.dat_r = StrToPackDate(MEdDat->text());
    r.dat_real = StrictDate(MEdDat);
    r.name2 = EdCom->text();
    r.name3 = EdName3->text();
    r.name4 = EdName4->text();
    r.name5 = EdName5->text();
    r.name7 = EdName7->text();
    r.pnds = OldValueNumber(EdNDS, r.pnds);
    // Section and priority are one byte each: a larger number is refused,
    // never stored cut.
    int64_t sek = r.sek;
    // sek starts with the section already stored, so a group name without a leading number keeps
    // it. The code is taken as a position from 1 and clamped, so 0 reads the first entry and
    // anything above 200 the last of the 200.
    if (g.FlagUseFastOpt) {
      if (const std::optional<int64_t> n = LeadingNumber(namedLists().GrupNames[static_cast<size_t>(
              std::clamp<int>(r.s, 1, 200) - 1)].Name()))
        sek = *n;
    } else {
      sek = OldValueInteger(EdSek, r.sek);
    }
    // Tested before the cast, which would turn 256 into 0. The error names the section field only
    // when the number was typed there; a number taken from a group name has no field to point at.
    if (sek < 0 || sek > 255) throw g.FlagUseFastOpt ? CardInputError() : CardInputError(EdSek, CardInputError::Expect::Byte);
    r.sek = static_cast<uint8_t>(sek);
    const int32_t prv = OldValueInteger(EdPrv, r.prv);
    if (prv < 0 || prv > 255) throw CardInputError(EdPrv, CardInputError::Expect::Byte);
    r.prv = static_cast<uint8_t>(prv);
    // Comes last, so a descendant's own date fields can replace the dates written above.
    AddSave();
  });
}

bool TFormNewPosST::LeaveField(QWidget* field) { return Keys->leave(field); }

void TFormNewPosST::ButProc1Click() { MarkupButtonClick(EdZC, EdRC); }

void TFormNewPosST::PMenuUCSetClick() {
  TCardRecalc& c = CardRecalc();
  ShowSetAutoProc(c.ProcUC, c.RInd, this);
  // The percentage is shared by the cards and shown on the button, so the caption follows each
  // change.
  ShowProcButton(ButProc1, c.ProcUC);
}

void TFormNewPosST::PMenuUCRunClick() { RecalcField(EdRC, CardRecalc().ProcUC); }

void TFormNewPosST::PMenuZCSetClick() {
  TCardRecalc& c = CardRecalc();
  ShowSetAutoProc(c.ProcZC, c.RInd, this);
}

void TFormNewPosST::PMenuZCRunClick() { RecalcField(EdZC, CardRecalc().ProcZC); }

// ---- Shared readings of the descendants ----

namespace {

double strictLoose(QLineEdit* e) { return StrictNumberLoose(e); }

// Whole packs are shown without decimals: 12 stays 12, while 2.5 is formatted with MPDigit
// decimals.
QString mpText(double v) {
  return IsWholeNumber(v) ? CardFmt(0, 0, v) : CardFmt(0, globals().MPDigit, v);
}

// A stored value above 3 has no entry and is shown as the first one, "(нет)"; saving the card then
// writes 0.
void loadMark(QComboBox* c, uint8_t art3) { c->setCurrentIndex(art3 <= 3 ? art3 : 0); }
uint8_t saveMark(const QComboBox* c) {
  // With nothing selected the index is -1, which must not reach the unsigned byte; it becomes 0.
  const int i = c->currentIndex();
  return i >= 0 && i <= 3 ? static_cast<uint8_t>(i) : 0;
}

// The first of January of year 00 stands for "no change": with a dot as separator the text
// 01.01.00 leaves datR as it was, and any other text is converted and stored.
void saveFixDate(const QLineEdit* e, int32_t& datR) {
  if (e->text() != (QStringLiteral("01") + globals().DateSeparator + QStringLiteral("01") + globals().DateSeparator + QStringLiteral("00"))) datR = StrToPackDate(e->text());
}

}  // namespace

// ---- ST01 ----

TFormNewPosST01::TFormNewPosST01(QWidget* parent)
    : TFormNewPosST(QStringLiteral("01 Характеристики товара"), parent, QKeySequence(Qt::Key_F12)) {
  // Works although the focus handler is already installed, because the handler reads the flag at
  // each change.
  jampGroup_ = false;
  EdCBut = extraEdit(QStringLiteral("Закупочная цена (бух.)"));
  ButEqCBut = new QPushButton(QStringLiteral("="), this);
  // Both "=" buttons sit on row 0, right of the fields, because the two fields they fill are the
  // first pair added. Adding another field before them would separate the buttons from their
  // fields.
  extra_->addWidget(ButEqCBut, 0, 4);
  EdNDSPr = extraEdit(QStringLiteral("Ставка НДС (приход)"));
  ButEqNDS = new QPushButton(QStringLiteral("="), this);
  extra_->addWidget(ButEqNDS, 0, 5);
  EdMaxProc = extraEdit(QStringLiteral("Максималиный % скидки"));
  EdDutyProc = extraEdit(QStringLiteral("Обязательный % скидки"));
  CBoxArt1 = new QCheckBox(QStringLiteral("Контроль минимальных партий"), this);
  addExtra(QString(), CBoxArt1);
  EdName51 = extraEdit(QStringLiteral("Срок годности"));
  EdName6 = extraEdit(QStringLiteral("Штрих-код"));
  EdName61 = extraEdit(QStringLiteral("Штрих-код (блок/уп.1)"));
  EdMP61 = extraEdit(QStringLiteral("Упак."));
  EdVol = extraEdit(QStringLiteral("Объем единицы товара"));
  EdMinCount = extraEdit(QStringLiteral("Минимальный остаток"));
  CBoxGT2 = new QComboBox(this);
  addExtra(QStringLiteral("Производитель"), CBoxGT2);
  MEdDatFix = dateEdit(QStringLiteral("Дата реализации (фикс.)"));
  ComBoxMark = MarkCombo(this);
  addExtra(QStringLiteral("Маркировка"), ComBoxMark);
  for (QLineEdit* e : {EdMaxProc, EdDutyProc, EdMinCount, EdMP61, EdCBut, EdNDSPr, EdVol}) numberField(e);
  // Copies the text as typed, so the accounting purchase price follows what is on the screen and
  // not the value in the buffer.
  connect(ButEqCBut, &QPushButton::clicked, this, [this] { EdCBut->setText(EdZC->text()); });
  connect(ButEqNDS, &QPushButton::clicked, this, [this] { EdNDSPr->setText(EdNDS->text()); });
}

void TFormNewPosST01::AddCreate() {
  const Globals& g = globals();
  const TRecPos& r = RecPos();
  EdCBut->setText(CardFmt(4, g.DigCen, r.cbut));
  EdNDSPr->setText(CardFmt(4, g.DigCen, r.ppnds));
  // On this card elements 2 and 3 of the markup array hold the maximum and the obligatory
  // discount. The 03 card uses the same places for extra prices, so the meaning depends on the
  // card.
  EdMaxProc->setText(CardFmt(4, 2, r.StNac[2]));
  EdDutyProc->setText(CardFmt(4, 2, r.StNac[3]));
  CBoxArt1->setChecked(r.art1);
  EdName51->setText(r.name51);
  EdName6->setText(r.name6);
  EdName61->setText(r.name61);
  EdVol->setText(CardFmt(4, 2, r.vol));
  EdMinCount->setText(CardFmt(4, 2, r.min_kl));
  EdMP61->setText(mpText(r.mip61));
  fillNamed(CBoxGT2, namedLists().FacetNames, r.sub_gr);
  // Undoes the lock the base FormCreate may have set just before: here the sale date can be edited
  // regardless of VideoDate.
  MEdDat->setEnabled(true);
  LabDat->setEnabled(true);
  MEdDatFix->setText(PackDateFieldText(r.dat_r));
  MEdDat->setText(CardDateText(r.dat_real));
  loadMark(ComBoxMark, r.art3);
}

// Runs inside the base card's AcceptCard callback, when the shared fields are already in the
// buffer.
void TFormNewPosST01::AddSave() {
  TRecPos& r = RecPos();
  r.cbut = strictLoose(EdCBut);
  r.ppnds = strictLoose(EdNDSPr);
  r.StNac[2] = strictLoose(EdMaxProc);
  r.StNac[3] = strictLoose(EdDutyProc);
  r.art1 = CBoxArt1->isChecked();
  // Trimmed first and cut second, so outer spaces do not use up the 20 characters.
  r.name51 = EdName51->text().trimmed().left(20);
  r.name6 = EdName6->text().trimmed();
  r.name61 = EdName61->text().trimmed().left(30);
  r.vol = strictLoose(EdVol);
  r.min_kl = strictLoose(EdMinCount);
  r.mip61 = OldValueNumber(EdMP61, r.mip61);
  if (CBoxGT2->count() > 0) r.sub_gr = static_cast<uint8_t>(GetComboKod(CBoxGT2));
  // The base may have filled dat_r from the sale date when DivDateReal is set; the fixed date
  // takes its place here unless it reads 01.01.00.
  saveFixDate(MEdDatFix, r.dat_r);
  r.dat_real = StrictDate(MEdDat);
  r.art3 = saveMark(ComBoxMark);
}

// ---- ST03 ----

TFormNewPosST03::TFormNewPosST03(QWidget* parent) : TFormNewPosST(QStringLiteral("03 Характеристики товара"), parent) {
  jampGroup_ = false;
  // Fourteen fields numbered from 1 in their captions and from 0 in the array, so the caption
  // always runs one ahead of the index.
  for (int i = 0; i < 14; ++i) {
    EdDopCen[i] = extraEdit(QStringLiteral("Дополнительные цены %1").arg(i + 1));
    numberField(EdDopCen[i]);
  }
  EdMinKl = extraEdit(QStringLiteral("Минимальный остаток"));
  EdName8 = extraEdit(QStringLiteral("Код у покупателя"));
  EdName6 = extraEdit(QStringLiteral("Штрих-код"));
  EdVB = extraEdit(QStringLiteral("Вес единицы товара (брутто)"));
  MEdDatFix = dateEdit(QStringLiteral("Дата реализации (фикс.)"));
  MEdDatPr = dateEdit(QStringLiteral("Дата изготовления"), &LabDatPr);
  EdName61 = extraEdit(QStringLiteral("Штрих-код (упак.1)"));
  EdMP61 = extraEdit(QStringLiteral("Упаковка 1"));
  ComBoxMark = MarkCombo(this);
  addExtra(QStringLiteral("Маркировка"), ComBoxMark);
  CBoxActTov = new QCheckBox(QStringLiteral("Акция"), this);
  addExtra(QString(), CBoxActTov);
  for (QLineEdit* e : {EdMinKl, EdVB, EdMP61}) numberField(e);
}

// ShowCardOf calls FormCreate on the concrete card type, so this version is the one that runs. The
// promotion box is created in every configuration and shown in just one.
void TFormNewPosST03::FormCreate() {
  TFormNewPosST::FormCreate();
  CBoxActTov->setVisible(globals().ConfigCode == QLatin1String("Kamvel"));
}

void TFormNewPosST03::AddCreate() {
  const Globals& g = globals();
  const TRecPos& r = RecPos();
  // The first seven fields map to StNac[1..7], the other seven to StNac2[1..7]. The tenth price,
  // index 9, is therefore StNac2[3]; AddSave must keep the same mapping.
  for (int i = 0; i < 7; ++i) {
    EdDopCen[i]->setText(CardFmt(4, 2, r.StNac[static_cast<size_t>(i + 1)]));
    EdDopCen[i + 7]->setText(CardFmt(4, 2, r.StNac2[static_cast<size_t>(i + 1)]));
  }
  EdMinKl->setText(CardFmt(0, g.DigitsKol, r.min_kl));
  EdName6->setText(r.name6);
  EdName8->setText(r.name8);
  EdVB->setText(CardFmt(4, 3, r.vb));
  MEdDat->setEnabled(true);
  LabDat->setEnabled(true);
  MEdDatFix->setText(PackDateFieldText(r.dat_r));
  MEdDat->setText(CardDateText(r.dat_real));
  // With DivDate on, the production date is only displayed. AddSave skips dt_pr under the same
  // condition, and the two tests have to agree.
  MEdDatPr->setEnabled(!g.DivDate);
  LabDatPr->setEnabled(!g.DivDate);
  MEdDatPr->setText(PackDateFieldText(r.dt_pr));
  EdName61->setText(r.name61);
  EdMP61->setText(mpText(r.mip61));
  loadMark(ComBoxMark, r.art3);
  if (g.ConfigCode == QLatin1String("Kamvel")) {
    // The promotion mark is looked up by goods code, so a position that has no code yet cannot
    // carry one and the box is locked.
    if (r.nn > 0) CBoxActTov->setChecked(IsPromotionGoods(static_cast<int32_t>(r.nn)));
    else CBoxActTov->setEnabled(false);
  }
}

void TFormNewPosST03::AddSave() {
  const Globals& g = globals();
  TRecPos& r = RecPos();
  for (int i = 0; i < 7; ++i) r.StNac[static_cast<size_t>(i + 1)] = strictLoose(EdDopCen[i]);
  for (int i = 0; i < 7; ++i) r.StNac2[static_cast<size_t>(i + 1)] = strictLoose(EdDopCen[i + 7]);
  r.min_kl = RoundDig(g.DigitsKol, strictLoose(EdMinKl));
  r.name6 = EdName6->text().trimmed();
  r.name8 = EdName8->text();
  r.vb = strictLoose(EdVB);
  saveFixDate(MEdDatFix, r.dat_r);
  r.dat_real = StrictDate(MEdDat);
  if (!g.DivDate) r.dt_pr = StrToPackDate(MEdDatPr->text());
  r.name61 = EdName61->text().trimmed().left(30);
  r.mip61 = OldValueNumber(EdMP61, r.mip61);
  r.art3 = saveMark(ComBoxMark);
  // The mark is not part of RecPos(): it is set at once for the goods code. It stands last, after
  // all the readings that can refuse the input. The conditions match those that made the box
  // usable in AddCreate.
  if (g.ConfigCode == QLatin1String("Kamvel") && r.nn > 0) {
    SetPromotionGoods(static_cast<int32_t>(r.nn), CBoxActTov->isChecked());
  }
}

// ---- ST05 ----

TFormNewPosST05::TFormNewPosST05(QWidget* parent) : TFormNewPosST(QStringLiteral("05 Характеристики товара"), parent) {
  // Each extra price is followed by its kind, so the two stand side by side or on neighbouring
  // places in the second grid.
  for (int i = 0; i < 3; ++i) {
    EdDopCen[i] = extraEdit(QStringLiteral("Доп. цена %1").arg(i + 1));
    CBDopCen[i] = KindCombo(this);
    addExtra(QString(), CBDopCen[i]);
    numberField(EdDopCen[i]);
  }
  EdName51 = extraEdit(QStringLiteral("Код у производителя(2)"));
  EdName6 = extraEdit(QStringLiteral("Штрих-код"));
  EdVol = extraEdit(QStringLiteral("Объем единицы товара"));
  EdMinKl = extraEdit(QStringLiteral("Минимальный остаток"));
  EdName61 = extraEdit(QStringLiteral("Штрих-код (упак.1)"));
  EdName62 = extraEdit(QStringLiteral("Штрих-код (упак.2)"));
  EdMP61 = extraEdit(QStringLiteral("Упаковка 1"));
  EdMP62 = extraEdit(QStringLiteral("Упаковка 2"));
  EdDopCen08 = extraEdit(QStringLiteral("Цена в гривнах"));
  EdDopCen09 = extraEdit(QStringLiteral("Коэффициент"));
  LabInfo = new QLabel(QStringLiteral("Курс руб./гр. ="), this);
  ButRun = new QPushButton(QStringLiteral("Пересчет"), this);
  addExtra(QString(), LabInfo);
  addExtra(QString(), ButRun);
  CBoxR = new QCheckBox(QStringLiteral("окр. до 1 руб."), this);
  addExtra(QString(), CBoxR);
  for (QLineEdit* e : {EdVol, EdMinKl, EdDopCen08, EdDopCen09, EdMP61, EdMP62}) numberField(e);
  connect(ButRun, &QPushButton::clicked, this, [this] { ButRunClick(); });
}

// Both switches are needed. showST tests the same pair before it locks the currency fields, so a
// change here has to be made there too.
bool TFormNewPosST05::currency() const { return globals().FlagUseVal && globals().UseRub; }

// Locks the first two prices and their kinds; the third stays open. This matches AddCreate and
// AddSave, which start at index 2 in currency mode.
void TFormNewPosST05::DisableCurrencyFields() {
  for (int i = 0; i < 2; ++i) {
    EdDopCen[i]->setEnabled(false);
    CBDopCen[i]->setEnabled(false);
  }
}

void TFormNewPosST05::AddCreate() {
  const Globals& g = globals();
  const TRecPos& r = RecPos();
  // The kind is kept as a number in the markup array: 1.0 selects "зак.цена + %", while 5 is out
  // of range, selects nothing and leaves the placeholder visible.
  auto kind = [](QComboBox* c, double v) {
    const int k = static_cast<int>(std::trunc(v));
    c->setCurrentIndex(k >= 0 && k <= 2 ? k : -1);
  };
  // Prices lie in StNac[1..3] and their kinds in StNac[4..6]. In currency mode only i = 2 is
  // handled, that is elements 3 and 6, and the first two pairs stay out of the card.
  const int from = currency() ? 2 : 0;
  for (int i = from; i < 3; ++i) {
    EdDopCen[i]->setText(CardFmt(4, 2, r.StNac[static_cast<size_t>(i + 1)]));
    kind(CBDopCen[i], r.StNac[static_cast<size_t>(i + 4)]);
  }
  EdName51->setText(r.name51);
  EdName6->setText(r.name6);
  EdVol->setText(CardFmt(8, 6, r.vol));
  EdMinKl->setText(CardFmt(0, g.DigitsKol, r.min_kl));
  // In currency mode the fields below stay empty. AddSave returns at the same point, so these
  // blanks never overwrite the buffer; a new field belongs on the same side of the return in both
  // methods.
  if (currency()) return;
  EdName61->setText(r.name61);
  EdName62->setText(r.name62);
  EdMP61->setText(CardFmt(4, g.MPDigit, r.mip61));
  EdMP62->setText(CardFmt(4, g.MPDigit, r.mip62));
  EdDopCen08->setText(CardFmt(4, g.DigCen, r.StNac2[1]));
  EdDopCen09->setText(CardFmt(4, g.DigCen, r.StNac2[2]));
  LabInfo->setText(QStringLiteral("Курс руб./гр. = ") + CardFmt(6, 4, g.CurKursG));
}

void TFormNewPosST05::AddSave() {
  const Globals& g = globals();
  TRecPos& r = RecPos();
  const int from = currency() ? 2 : 0;
  for (int i = from; i < 3; ++i) r.StNac[static_cast<size_t>(i + 1)] = strictLoose(EdDopCen[i]);
  // The list index goes into the array as a number, -1 when nothing is selected; loading it again
  // gives an unselected list once more.
  for (int i = from; i < 3; ++i) r.StNac[static_cast<size_t>(i + 4)] = CBDopCen[i]->currentIndex();
  r.name51 = EdName51->text().trimmed().left(20);
  r.name6 = EdName6->text().trimmed();
  r.vol = strictLoose(EdVol);
  r.min_kl = RoundDig(g.DigitsKol, strictLoose(EdMinKl));
  if (currency()) return;
  r.name61 = EdName61->text().trimmed().left(30);
  r.name62 = EdName62->text().trimmed().left(30);
  r.mip61 = strictLoose(EdMP61);
  r.mip62 = strictLoose(EdMP62);
  r.StNac2[1] = strictLoose(EdDopCen08);
  r.StNac2[2] = strictLoose(EdDopCen09);
}

// Recalculates both prices from the hryvnia price and the coefficient. It writes to RecPos() at
// once and does not wait for Save, so a later cancel of the card does not take these values back
// here.
bool TFormNewPosST05::ButRunClick() {
  const Globals& g = globals();
  TRecPos& r = RecPos();
  const std::optional<double> grn = CardNumberLoose(EdDopCen08->text());
  if (grn) r.StNac2[1] = *grn;
  // The coefficient is read only after a valid price. A bad price therefore leaves both stored
  // numbers alone, while a bad coefficient comes after the price has been stored.
  const std::optional<double> coef = grn ? CardNumberLoose(EdDopCen09->text()) : std::nullopt;
  if (coef) r.StNac2[2] = *coef;
  if (!grn || !coef) {
    ShowMessage({QStringLiteral("Внимание !"), QStringLiteral("Цена в гривнах и коэффициент должны быть числами"),
                 MsgIcon::Error});
    return false;
  }
  // A rate that is zero or negative is replaced by 1, so the recalculation still gets a positive
  // rate.
  const double rate = g.CurKursG > 0 ? g.CurKursG : 1;
  const HryvniaResult h = HryvniaRecalc(*grn, *coef, rate, CBoxR->isChecked(), g.DigCen);
  // Buffer and fields are changed together, because ButtonSaveClick passes the buffer's prices to
  // its readers along with these same fields.
  r.z_c = h.purchase;
  r.p_c = h.accounting;
  EdZC->setText(CardFmt(5, g.DigCen, h.purchase));
  EdRC->setText(CardFmt(5, g.DigCen, h.accounting));
  return true;
}

// ---- ST06 ----

TFormNewPosST06::TFormNewPosST06(QWidget* parent) : TFormNewPosST(QStringLiteral("06 Характеристики товара"), parent) {
  CBoxSize = new QComboBox(this);
  addExtra(QStringLiteral("Размер"), CBoxSize);
  CBoxColor = new QComboBox(this);
  addExtra(QStringLiteral("Цвет"), CBoxColor);
  // The size and colour lists widen the group list as the group list does.
  for (QComboBox* c : {CBoxSize, CBoxColor})
    Keys->onFocusChange(c, [this](bool in) {
      if (globals().Jamp) CBoxGT->setFixedWidth(in ? 250 : 108);
    });
}

// Runs after the base has filled the sale date, so hiding the field does not lose it: the date is
// still read back and stored at saving.
void TFormNewPosST06::AddCreate() {
  const TRecPos& r = RecPos();
  fillNamed(CBoxSize, namedLists().SizeNames, r.size_code);
  fillNamed(CBoxColor, namedLists().ColorNames, r.color_code);
  MEdDat->hide();
  LabDat->hide();
}

void TFormNewPosST06::AddSave() {
  TRecPos& r = RecPos();
  // An empty list has no code to offer, so the position keeps its size, and likewise its colour
  // below.
  if (CBoxSize->count() > 0) r.size_code = GetComboKod(CBoxSize);
  if (CBoxColor->count() > 0) r.color_code = GetComboKod(CBoxColor);
}

// ---- ST07 ----

TFormNewPosST07::TFormNewPosST07(QWidget* parent) : TFormNewPosST(QStringLiteral("07 Характеристики товара"), parent) {
  EdName6 = extraEdit(QStringLiteral("Штрих-код"));
}

// Leaves the name, quantity, prices, minimum batch, unit, group and VAT rate in view. The element
// type of the list is spelled out because it mixes edits and labels, from which the compiler could
// not deduce one common type.
void TFormNewPosST07::AddCreate() {
  EdName6->setText(RecPos().name6);
  // A reduced card: the hidden fields still load and store their values.
  for (QWidget* w : std::initializer_list<QWidget*>{EdCom, LabCom, MEdDat, LabDat, EdName3, LabName3, EdName4,
                                                    LabName4, EdSek, LabSek, EdMip2, LabMip2, EdName5, LabName5,
                                                    EdPrv, LabPrv})
    w->hide();
}

// The barcode is the only value this card adds; the hidden fields are stored by the base part
// before this call.
void TFormNewPosST07::AddSave() { RecPos().name6 = EdName6->text().trimmed(); }

// ---- Entries ----

namespace {

template <class T>
int showST(bool noKol) {
  // The lambda runs after FormCreate and SetNoKol and before the card is shown, so the currency
  // lock is the last change. The compile-time test discards the call for card types without
  // DisableCurrencyFields, which would not compile otherwise.
  return ShowCardOf<T>(noKol, [](T& w) {
    if constexpr (std::is_same_v<T, TFormNewPosST05> || std::is_same_v<T, TFormNewPosST02>)
      if (globals().FlagUseVal && globals().UseRub) w.DisableCurrencyFields();
  });
}

}  // namespace

int ShowNewPosST01() { return showST<TFormNewPosST01>(false); }
// The NoKol entries load the same card and then lock its quantity through SetNoKol; the result is
// 1 or 2 as with the plain ones.
int ShowNewPosST01NoKol() { return showST<TFormNewPosST01>(true); }
int ShowNewPosST02() { return showST<TFormNewPosST02>(false); }
int ShowNewPosST02NoKol() { return showST<TFormNewPosST02>(true); }
int ShowNewPosST03() { return showST<TFormNewPosST03>(false); }
int ShowNewPosST03NoKol() { return showST<TFormNewPosST03>(true); }
int ShowNewPosST05() { return showST<TFormNewPosST05>(false); }
int ShowNewPosST05NoKol() { return showST<TFormNewPosST05>(true); }
int ShowNewPosST06() { return showST<TFormNewPosST06>(false); }
int ShowNewPosST06NoKol() { return showST<TFormNewPosST06>(true); }
int ShowNewPosST07() { return showST<TFormNewPosST07>(false); }
int ShowNewPosST07NoKol() { return showST<TFormNewPosST07>(true); }

}  // namespace lmw::goods
