/*
 * Builds the base goods card, moves one position between the shared buffer RecPos() and the input
 * fields, and runs cards modally. The constructor only creates widgets, menus and key handling;
 * FormCreate then copies the buffer into the fields, and ButtonSaveClick reads them back inside
 * the callback it gives to AcceptCard. A card therefore edits whatever position RecPos() held when
 * it was loaded. The recalculation percentages live in CardRecalc(), outside the card, so what one
 * card sets there the next one finds. Derived cards join in at two points, AddCreate at the end of
 * loading and AddSave at the end of storing.
 */
#include "goods/ui/card/FormNewPos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/Dates.h"
#include "base/text/Evaluator.h"
#include "base/Globals.h"
#include "base/Rounding.h"
#include "common/ui/fields/NamedListFill.h"
#include "goods/GoodsCardCalc.h"
#include "goods/RecPos.h"
#include "goods/ui/card/FormSetAutoProc.h"
#include "goods/ui/card/GoodsCardUi.h"
#include "platform/fs/Path.h"
#include "store/NamedLists.h"

namespace lmw::goods {

namespace {

// Built at its first use, so a driver can be installed at any moment of start-up. It begins empty,
// which RunCard takes as "show the card".
CardDriver& cardDriver() {
  static CardDriver d;
  return d;
}

QLineEdit* formNewPosEdit(QWidget* parent) { return new QLineEdit(parent); }

// Looks for a numbered entry of that code first. Failing that, the code is taken as a position
// counted from 1, so code 5 reads index 4; this needs a list of at least 200 entries. Codes
// outside 1..200 that matched no entry give an empty string.
QString shortGroupName(int32_t code) {
  for (const auto& e : namedLists().GrupNames)
    if (e.Kod() == code && e.Nom() > 0) return e.Name();
  if (code >= 1 && code <= 200) return namedLists().GrupNames[static_cast<size_t>(code - 1)].Name();
  return QString();
}

}  // namespace

// Replaces the driver for every later RunCard call; passing an empty function brings exec() back.
void SetCardDriver(CardDriver d) { cardDriver() = std::move(d); }

int RunCard(QDialog* card) {
  // A card with WA_DeleteOnClose is deleted by exec() before it returns, so the pointer must not
  // be used after this line.
  const int r = cardDriver() ? cardDriver()(card) : card->exec();
  // Only 1 counts as accepted: a card closed by its title bar ends exec() with 0, and the caller
  // gets 2.
  return r == 1 ? 1 : 2;
}

// Reads no position here: during construction a virtual call would reach this class's empty
// AddCreate and not the derived one, which is why loading waits for FormCreate. The widgets are
// children of the card, so Qt frees them with it.
TFormNewPos::TFormNewPos(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Характеристики товара"));
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  auto* top = new QVBoxLayout(this);
  auto* head = new QHBoxLayout;
  EdName = formNewPosEdit(this);
  EdName->setToolTip(QStringLiteral("Наименование"));
  LabNN = new QLabel(this);
  head->addWidget(new QLabel(QStringLiteral("Наименование"), this));
  head->addWidget(EdName, 1);
  head->addWidget(LabNN);
  top->addLayout(head);
  grid_ = new QGridLayout;
  top->addLayout(grid_);

  EdKol = formNewPosEdit(this);
  LabKol = new QLabel(QStringLiteral("Количество"), this);
  // Rows are handed out in the order of the addField calls, separately for each column, so moving
  // a call moves its field on the screen.
  addField(0, LabKol, EdKol);
  EdZC = formNewPosEdit(this);
  addField(0, new QLabel(QStringLiteral("Закупочная цена"), this), EdZC);
  EdRC = formNewPosEdit(this);
  EdRC->setToolTip(QStringLiteral("Для вычисления стандартной наценки используйте F11"));
  ButProc1 = new QPushButton(QStringLiteral("25%"), this);
  ButProc1->setToolTip(QStringLiteral("Наценка 25%"));
  // Without focus of its own, the button leaves the focus in the field being typed in when it is
  // clicked.
  ButProc1->setFocusPolicy(Qt::NoFocus);
  {
    // A grid cell takes one widget, so the price and its markup button share a container; zero
    // margins keep it in line with the fields above and below.
    auto* w = new QWidget(this);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(EdRC, 1);
    h->addWidget(ButProc1);
    addField(0, new QLabel(QStringLiteral("Учетная цена"), this), w);
  }
  EdMP = formNewPosEdit(this);
  addField(0, new QLabel(QStringLiteral("Минимальная партия"), this), EdMP);
  EdMip2 = formNewPosEdit(this);
  LabMip2 = new QLabel(QStringLiteral("Вес единицы товара"), this);
  addField(0, LabMip2, EdMip2);
  CBoxGT = new QComboBox(this);
  CBoxGT->setMaxVisibleItems(10);
  CBoxGT->setFixedWidth(108);
  LabGT = new QLabel(QStringLiteral("Товарная группа"), this);
  addField(0, LabGT, CBoxGT);
  MEdDat = formNewPosEdit(this);
  // Six digit places; the character after the semicolon is the blank shown in an unfilled place.
  // With a dot as separator the mask reads "99.99.99; ", so the year has two digits.
  MEdDat->setInputMask((QStringLiteral("99") + globals().DateSeparator + QStringLiteral("99") + globals().DateSeparator + QStringLiteral("99; ")));
  LabDat = new QLabel(QStringLiteral("Дата реализации"), this);
  addField(0, LabDat, MEdDat);
  EdSek = formNewPosEdit(this);
  LabSek = new QLabel(QStringLiteral("Номер секции"), this);
  addField(0, LabSek, EdSek);
  const char* boxNames[3] = {"Тара Ж20", "Тара П20", "Тара П30"};
  for (int i = 0; i < 3; ++i) {
    EdBox[i] = formNewPosEdit(this);
    LabBox[i] = new QLabel(QString::fromUtf8(boxNames[i]), this);
    addField(0, LabBox[i], EdBox[i]);
  }
  EdCom = formNewPosEdit(this);
  addField(1, new QLabel(QStringLiteral("Примечание"), this), EdCom);
  EdName3 = formNewPosEdit(this);
  addField(1, new QLabel(QStringLiteral("Страна"), this), EdName3);
  EdName4 = formNewPosEdit(this);
  addField(1, new QLabel(QStringLiteral("Номер ГТД"), this), EdName4);
  EdName5 = formNewPosEdit(this);
  LabName5 = new QLabel(QStringLiteral("Код у производителя"), this);
  addField(1, LabName5, EdName5);
  EdName7 = formNewPosEdit(this);
  addField(1, new QLabel(QStringLiteral("Ед.изм."), this), EdName7);
  EdPrv = formNewPosEdit(this);
  addField(1, new QLabel(QStringLiteral("Приоритет"), this), EdPrv);

  GroupSN = new QGroupBox(this);
  auto* sg = new QGridLayout(GroupSN);
  LabSN = new QLabel(QStringLiteral("Стандартная наценка %"), GroupSN);
  sg->addWidget(LabSN, 0, 0, 1, 4);
  for (int i = 0; i < 7; ++i) {
    LabSNn[i] = new QLabel(QStringLiteral("Гр.%1").arg(i + 1), GroupSN);
    EdSN[i] = new QLineEdit(GroupSN);
    // Four markups to a line, with labels on rows 1 and 3 and fields beneath on rows 2 and 4. For
    // i = 5 the label goes to row 3, column 1 and the field to row 4, column 1. The seventh ends
    // at column 2, which leaves row 4, column 3 for the button.
    sg->addWidget(LabSNn[i], 1 + i / 4 * 2, i % 4);
    sg->addWidget(EdSN[i], 2 + i / 4 * 2, i % 4);
  }
  EdSN[0]->setToolTip(QStringLiteral("Для вычисления стандартной наценки используйте F12"));
  ButProc2 = new QPushButton(QStringLiteral("%"), GroupSN);
  ButProc2->setFocusPolicy(Qt::NoFocus);
  sg->addWidget(ButProc2, 4, 3);
  // Rows 40 and 41 lie far below the rows addField counts from 0, so fields added later, such as
  // the VAT rate, still land above the group. A column must stay under 40 rows for this to hold.
  grid_->addWidget(GroupSN, 40, 0, 1, 4);
  PanelExtra = new QVBoxLayout;
  grid_->addLayout(PanelExtra, 41, 0, 1, 4);

  EdNDS = formNewPosEdit(this);
  addField(1, new QLabel(QStringLiteral("Ставка НДС"), this), EdNDS);
  CBBox = new QCheckBox(QStringLiteral("Контроль тары"), this);
  // The check box carries its own caption, so the label is null and its cell stays empty.
  addField(1, nullptr, CBBox);
  EdCBut = formNewPosEdit(this);
  LabCBut = new QLabel(QStringLiteral("Залог. цена тары"), this);
  addField(1, LabCBut, EdCBut);
  // Hidden, yet FormCreate still fills the field and ButtonSaveClick still reads it, so the price
  // goes back to the buffer with two decimals.
  EdCBut->hide();
  LabCBut->hide();

  top->addWidget(AddSaveButtons(this, ButtonSave, ButtonNotSave, [this] { ButtonSaveClick(); }));
  connect(ButProc1, &QPushButton::clicked, this, [this] { ButProc1Click(); });
  connect(ButProc2, &QPushButton::clicked, this, [this] { ButProc2Click(); });

  PMenuZC = AddRecalcMenu(EdZC, [this] { PMenuZCSetClick(); }, [this] { PMenuZCRunClick(); },
                          QKeySequence(Qt::ALT | Qt::Key_Backspace));
  PMenuUC = AddRecalcMenu(EdRC, [this] { PMenuUCSetClick(); }, [this] { PMenuUCRunClick(); },
                          QKeySequence(Qt::ALT | Qt::Key_Backspace));
  PMenuDopCen = new QMenu(ButProc2);
  connect(PMenuDopCen->addAction(QStringLiteral("Задать процент пересчета")), &QAction::triggered, this,
          [this] { PMenuDopCenSetClick(); });
  AttachPopup(ButProc2, PMenuDopCen);
  MenuUd = new QMenu(EdName5);
  connect(MenuUd->addAction(QStringLiteral("Найти файл")), &QAction::triggered, this, [this] { MenuFindFileClick(); });
  connect(MenuUd->addAction(QStringLiteral("Создать файл")), &QAction::triggered, this,
          [this] { MenuCreateFileClick(); });
  AttachPopup(EdName5, MenuUd);

  // The key handling comes after all the fields exist, because the handlers below copy the field
  // pointers as they are at this moment.
  Keys = new CardKeys(this);
  WireCardKeys(Keys, this, EdKol, EdZC, EdRC, 5, [this] { ButtonSaveClick(); }, [this] { ButProc1Click(); });
  Keys->fieldKey(EdSN[0], Qt::Key_F12, [this] { ButProc2Click(); });
  // The quantity and both prices are missing from this list because WireCardKeys is given them
  // above.
  for (QLineEdit* e : {EdMP, EdCBut, EdNDS, EdMip2}) Keys->onExit(e, [e] { return CardNumber(e->text()).has_value(); });
  for (QLineEdit* e : EdSN) Keys->onExit(e, [e] { return CardNumber(e->text()).has_value(); });
  for (QLineEdit* e : {EdBox[0], EdBox[1], EdBox[2], EdSek, EdPrv})
    Keys->onExit(e, [e] { return CardInteger(e->text()).has_value(); }, CardInputError::Expect::Integer);
  for (QLineEdit* e : {EdKol, EdZC, EdRC, EdMP, EdMip2, EdCBut, EdNDS}) Keys->decimalKey(e);
  for (QLineEdit* e : EdSN) Keys->decimalKey(e);
  for (QLineEdit* e : {EdKol, EdZC, EdRC, EdMP, EdBox[0], EdBox[1], EdBox[2], MEdDat, EdCBut, EdNDS})
    Keys->selectAllOnEnter(e);
  for (QLineEdit* e : EdSN) Keys->selectAllOnEnter(e);
  // The group list is 250 pixels wide while it has the focus and 108 otherwise. Jamp is read at
  // each focus change, not once when the card is built.
  Keys->onFocusChange(CBoxGT, [this](bool in) {
    if (globals().Jamp) CBoxGT->setFixedWidth(in ? 250 : 108);
  });
}

TFormNewPos::~TFormNewPos() = default;

void TFormNewPos::addField(int column, QLabel* label, QWidget* field) {
  // Each card column covers two grid columns: column 1 puts the label in grid column 2 and the
  // field in 3. The row is used up even without a label. Only 0 and 1 are valid columns, as rows_
  // has two counters.
  const int row = rows_[column]++;
  if (label) grid_->addWidget(label, row, column * 2);
  grid_->addWidget(field, row, column * 2 + 1);
}

// To be called once the whole object is constructed, so that AddCreate reaches the derived card.
// watchAll comes last, when the derived card's fields hold their loaded text too.
void TFormNewPos::FormCreate() {
  const Globals& g = globals();
  const TRecPos& r = RecPos();
  LabNN->setText(CardCodeText(r.nn));
  EdName->setText(r.name);
  EdKol->setText(CardFmt(5, g.DigitsKol, r.KolSel));
  EdRC->setText(CardFmt(5, g.DigCen, r.p_c));
  EdZC->setText(CardFmt(5, g.DigCen, r.z_c));
  // With one price the field is locked, since ButtonSaveClick overwrites it with the purchase
  // price.
  if (g.FOneCen) EdRC->setEnabled(false);
  EdMP->setText(CardFmt(4, g.MPDigit, r.mip));
  CBoxGT->setEnabled(g.DivGrup);
  LabGT->setEnabled(g.DivGrup);
  if (g.DivGrup) {
    FillComboGrupLong(CBoxGT, namedLists().GrupNamesLong, QString());
    SetComboKod(CBoxGT, r.s);
  }
  EdBox[0]->setText(QString::number(r.Box1Sel));
  EdBox[1]->setText(QString::number(r.Box2Sel));
  EdBox[2]->setText(QString::number(r.Box3Sel));
  MEdDat->setText(CardDateText(r.dat_real));
  EdCBut->setText(CardFmt(4, 2, r.cbut));
  EdCom->setText(r.name2);
  EdName3->setText(r.name3);
  EdName4->setText(r.name4);
  EdName5->setText(r.name5);
  EdName7->setText(r.name7);
  // The markups are used from index 1: the field "Гр.1" shows StNac[1] and "Гр.7" StNac[7].
  // Element 0 is neither loaded nor stored here.
  for (int i = 0; i < 7; ++i) EdSN[i]->setText(CardFmt(4, 2, r.StNac[static_cast<size_t>(i + 1)]));

  if (!g.VideoBox) {
    for (int i = 0; i < 3; ++i) {
      EdBox[i]->setEnabled(false);
      LabBox[i]->setEnabled(false);
    }
    CBBox->setEnabled(false);
  }
  // Either switch alone is enough to keep the deposit price open.
  if (!g.VideoBut && !g.UseOptCen) {
    EdCBut->setEnabled(false);
    LabCBut->setEnabled(false);
  }
  ApplyMarkupSwitches({EdSN, LabSNn, LabSN, ButProc2, GroupSN});
  EdNDS->setText(CardFmt(4, 2, r.pnds));
  CBBox->setChecked(r.fbox);
  LoadCommonFields({EdSek, LabSek, EdMip2, LabMip2, EdPrv, LabName5});
  AddCreate();
  Keys->watchAll();
}

// Locks the fields but leaves their text, and ButtonSaveClick still reads them, so the amounts
// return to the buffer as they were shown.
void TFormNewPos::SetNoKol() {
  EdKol->setEnabled(false);
  LabKol->setEnabled(false);
  for (int i = 0; i < 3; ++i) {
    EdBox[i]->setEnabled(false);
    LabBox[i]->setEnabled(false);
  }
}

bool TFormNewPos::ButtonSaveClick() {
  const Globals& g = globals();
  TRecPos& r = RecPos();
  // One price only: the accounting price follows the purchase price.
  if (g.FOneCen) EdRC->setText(EdZC->text());
  // The callback writes straight into the shared buffer, field by field. The group has to be
  // stored before the section, which may be derived from it.
  return AcceptCard(this, EdName, [&] {
    r.name = CardNameToStore(EdName->text());
    ReadMainFieldsStrict(EdKol, EdRC, EdZC, EdMP, EdMip2);
    // With groups switched off or an empty list there is no choice to read, and the buffer keeps
    // its group.
    if (g.DivGrup && CBoxGT->count() > 0) r.s = static_cast<uint8_t>(GetComboKod(CBoxGT));
    r.Box1Sel = StrictInteger(EdBox[0]);
    r.Box2Sel = StrictInteger(EdBox[1]);
    r.Box3Sel = StrictInteger(EdBox[2]);
    if (g.DivDateReal) r.dat_r = StrToPackDate(MEdDat->text());
    r.dat_real = StrictDate(MEdDat);
    r.cbut = RoundDig(2, StrictNumber(EdCBut));
    r.name2 = EdCom->text();
    r.name3 = EdName3->text();
    r.name4 = EdName4->text();
    r.name5 = EdName5->text();
    r.name7 = EdName7->text();
    for (int i = 0; i < 7; ++i) r.StNac[static_cast<size_t>(i + 1)] = StrictNumber(EdSN[i]);
    r.pnds = StrictNumber(EdNDS);
    r.fbox = CBBox->isChecked();
    if (g.FlagUseFastOpt) {
      // The section comes from the digits the group's short name starts with.
      const std::optional<int64_t> n = LeadingNumber(shortGroupName(r.s));
      // Uses the group just stored above, not the one loaded. A short name starting with 12 gives
      // section 12; a name with no leading number, or one above 255, gives section 1.
      r.sek = n && *n <= 255 ? static_cast<uint8_t>(*n) : 1;
    } else {
      r.sek = StrictByte(EdSek);
    }
    r.prv = StrictByte(EdPrv);
    // Runs after all shared fields, so a derived card can replace a value stored above.
    AddSave();
  });
}

bool TFormNewPos::LeaveField(QWidget* field) { return Keys->leave(field); }

void TFormNewPos::ButProc1Click() { MarkupButtonClick(EdZC, EdRC); }

void TFormNewPos::ButProc2Click() { StdMarkupClick(EdZC, EdRC, EdSN); }

void TFormNewPos::PMenuUCSetClick() {
  TCardRecalc& c = CardRecalc();
  ShowSetAutoProc(c.ProcUC, c.RInd, this);
  // The caption is refreshed after the dialog, from the same percentage, so the button shows what
  // was just set.
  ShowProcButton(ButProc1, c.ProcUC);
}

void TFormNewPos::PMenuUCRunClick() { RecalcField(EdRC, CardRecalc().ProcUC); }

void TFormNewPos::PMenuZCSetClick() {
  TCardRecalc& c = CardRecalc();
  ShowSetAutoProc(c.ProcZC, c.RInd, this);
}

void TFormNewPos::PMenuZCRunClick() { RecalcField(EdZC, CardRecalc().ProcZC); }

void TFormNewPos::PMenuDopCenSetClick() {
  TCardRecalc& c = CardRecalc();
  ShowSetAutoProc3(c.ProcDop1, c.ProcDop2, c.ProcDop3, this);
}

static QString qmfFolder() {
  const QString dir = fs::joinPath(globals().DirBase, QStringLiteral("\\QMF"));
  // Creates the folder with any missing parents and does nothing when it is there already, so the
  // file dialog and the editor have a folder to start in.
  QDir().mkpath(dir);
  return dir;
}

void TFormNewPos::MenuFindFileClick() {
  const QString f = AskCardFile(this, qmfFolder(), QStringLiteral("Текстовые файлы (*.txt)"));
  // Only the bare file name is kept, without its folder. An empty answer leaves the field as it
  // was.
  if (!f.isEmpty()) EdName5->setText(QFileInfo(f).fileName());
}

void TFormNewPos::MenuCreateFileClick() { OpenTextEditor(this, qmfFolder()); }

int ShowNewPos() { return ShowCardOf<TFormNewPos>(false); }
int ShowNewPosNoKol() { return ShowCardOf<TFormNewPos>(true); }

}  // namespace lmw::goods
