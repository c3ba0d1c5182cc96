/*
 * Edits one position of goods divided by size, moving it between RecPos() and a form of its own.
 * It is no descendant of the base card but follows the same course: the constructor builds,
 * FormCreate loads and ends with AddCreate, ButtonSaveClick stores through AcceptCard and ends
 * with AddSave. The markup and recalculation actions share CardRecalc() with the other cards.
 * Certificate files are gathered by name into one text field and reach the buffer only when the
 * card is saved.
 */
#include "goods/ui/card/FormNewPosSC.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "base/text/Evaluator.h"
#include "base/Globals.h"
#include "base/Rounding.h"
#include "common/ui/fields/NamedListFill.h"
#include "goods/GoodsCardCalc.h"
#include "goods/RecPos.h"
#include "goods/ui/card/FormNewPos.h"
#include "goods/ui/card/FormSetAutoProc.h"
#include "goods/ui/card/GoodsCardUi.h"
#include "platform/fs/Path.h"
#include "store/NamedLists.h"

namespace lmw::goods {

TFormNewPosSC::TFormNewPosSC(QWidget* parent) : TFormFundament(parent) {
  setWindowTitle(QStringLiteral("Характеристики товара"));
  auto* top = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  top->addLayout(g);
  int row = 0;
  auto add = [&](const QString& label, QWidget* w, QLabel** out = nullptr) {
    auto* l = new QLabel(label, this);
    if (out) *out = l;
    g->addWidget(l, row / 2, (row % 2) * 2);
    g->addWidget(w, row / 2, (row % 2) * 2 + 1);
    ++row;
  };
  auto ed = [this] { return new QLineEdit(this); };
  EdName = ed();
  add(QStringLiteral("Наименование"), EdName);
  LabNN = new QLabel(this);
  // The code label is placed by hand in the right half of the first line; the extra step of row
  // marks that half as taken, otherwise the size field would land on top of it.
  g->addWidget(LabNN, 0, 2);
  ++row;
  CBoxSize = new QComboBox(this);
  add(QStringLiteral("Размер"), CBoxSize);
  EdKol = ed();
  add(QStringLiteral("Количество"), EdKol, &LabKol);
  EdZC = ed();
  add(QStringLiteral("Закупочная цена"), EdZC);
  EdRC = ed();
  add(QStringLiteral("Учетная цена"), EdRC);
  ButProc1 = new QPushButton(QStringLiteral("25%"), this);
  ButProc1->setFocusPolicy(Qt::NoFocus);
  add(QString(), ButProc1);
  EdMP = ed();
  add(QStringLiteral("Минимальная партия"), EdMP);
  EdMip2 = ed();
  add(QStringLiteral("Вес единицы товара"), EdMip2, &LabMip2);
  CBoxGT = new QComboBox(this);
  add(QStringLiteral("Товарная группа"), CBoxGT, &LabGT);
  EdNDS = ed();
  add(QStringLiteral("Ставка НДС"), EdNDS);
  EdSek = ed();
  add(QStringLiteral("Номер секции"), EdSek, &LabSek);
  EdCom = ed();
  add(QStringLiteral("Примечание"), EdCom);
  EdName3 = ed();
  add(QStringLiteral("Страна"), EdName3);
  EdName7 = ed();
  add(QStringLiteral("Ед.изм."), EdName7);
  EdName5 = ed();
  add(QStringLiteral("Код производителя"), EdName5, &LabName5);
  EdPrv = ed();
  add(QStringLiteral("Приоритет"), EdPrv);
  EdName51 = ed();
  add(QStringLiteral("Код производителя (2)"), EdName51);
  EdName8 = ed();
  add(QStringLiteral("Список размеров"), EdName8);
  EdName4 = ed();
  add(QStringLiteral("Номер ГТД"), EdName4);
  EdNameFS = ed();
  add(QStringLiteral("Файл сертификата"), EdNameFS);
  ButOpen = new QPushButton(QStringLiteral("..."), this);
  add(QString(), ButOpen);
  EdName6 = ed();
  add(QStringLiteral("Штрих-код"), EdName6);
  LabSN = new QLabel(QStringLiteral("Стандартная наценка %"), this);
  // Row 100 keeps the heading under the fields added above, which take two to a line from row 0.
  // The markups themselves stand in a separate grid below it.
  g->addWidget(LabSN, 100, 0, 1, 4);
  auto* sn = new QGridLayout;
  for (int i = 0; i < 7; ++i) {
    LabSNn[i] = new QLabel(QStringLiteral("Гр.%1").arg(i + 1), this);
    EdSN[i] = ed();
    sn->addWidget(LabSNn[i], 0, i);
    sn->addWidget(EdSN[i], 1, i);
  }
  ButProc2 = new QPushButton(QStringLiteral("%"), this);
  ButProc2->setFocusPolicy(Qt::NoFocus);
  // Column 7 is the first one free after the seven markups in columns 0 to 6.
  sn->addWidget(ButProc2, 1, 7);
  top->addLayout(sn);
  top->addWidget(AddSaveButtons(this, ButtonSave, ButtonNotSave, [this] { ButtonSaveClick(); }));
  connect(ButOpen, &QPushButton::clicked, this, [this] { ButOpenClick(); });
  connect(ButProc1, &QPushButton::clicked, this, [this] { ButProc1Click(); });
  connect(ButProc2, &QPushButton::clicked, this, [this] { ButProc2Click(); });
  // The menu actions fetch CardRecalc() when they are triggered, so they work with the percentages
  // in force then, not with those at construction.
  AddRecalcMenu(
      EdZC, [this] { ShowSetAutoProc(CardRecalc().ProcZC, CardRecalc().RInd, this); },
      [this] { RecalcField(EdZC, CardRecalc().ProcZC); },
      QKeySequence(Qt::ALT | Qt::Key_Backspace));
  AddRecalcMenu(
      EdRC,
      [this] {
        ShowSetAutoProc(CardRecalc().ProcUC, CardRecalc().RInd, this);
        // The percentage may have changed in the dialog, so the caption of the markup button is
        // renewed from it.
        ShowProcButton(ButProc1, CardRecalc().ProcUC);
      },
      [this] { RecalcField(EdRC, CardRecalc().ProcUC); },
      QKeySequence(Qt::ALT | Qt::Key_Backspace));

  auto* dopCen = new QMenu(ButProc2);
  connect(dopCen->addAction(QStringLiteral("Задать процент пересчета")), &QAction::triggered, this, [this] {
    TCardRecalc& c = CardRecalc();
    ShowSetAutoProc3(c.ProcDop1, c.ProcDop2, c.ProcDop3, this);
  });
  AttachPopup(ButProc2, dopCen);

  Keys = new CardKeys(this);
  WireCardKeys(Keys, this, EdKol, EdZC, EdRC, 5, [this] { ButtonSaveClick(); }, [this] { ButProc1Click(); });
  Keys->fieldKey(EdSN[0], Qt::Key_F12, [this] { ButProc2Click(); });
  // All of these take fractions and get both the number check and the decimal key. The quantity
  // and the prices get only the key further down, since WireCardKeys receives them above.
  for (QLineEdit* e : {EdMP, EdNDS, EdMip2, EdSN[0], EdSN[1], EdSN[2], EdSN[3], EdSN[4], EdSN[5], EdSN[6]}) {
    Keys->onExit(e, [e] { return CardNumber(e->text()).has_value(); });
    Keys->decimalKey(e);
  }
  for (QLineEdit* e : {EdSek, EdPrv})
    Keys->onExit(e, [e] { return CardInteger(e->text()).has_value(); }, CardInputError::Expect::Integer);
  for (QLineEdit* e : {EdKol, EdZC, EdRC}) Keys->decimalKey(e);
}

// Call after construction and before the card is shown. watchAll has to follow AddCreate, so that
// a derived card's fields are already filled.
void TFormNewPosSC::FormCreate() {
  const Globals& g = globals();
  const TRecPos& r = RecPos();
  LabNN->setText(CardCodeText(r.nn));
  EdName->setText(r.name);
  EdKol->setText(CardFmt(5, g.DigitsKol, r.KolSel));
  EdRC->setText(CardFmt(5, g.DigCen, r.p_c));
  EdZC->setText(CardFmt(5, g.DigCen, r.z_c));
  EdMP->setText(CardFmt(4, g.MPDigit, r.mip));
  CBoxGT->setEnabled(g.DivGrup);
  LabGT->setEnabled(g.DivGrup);
  if (g.DivGrup) {
    // This card offers the short group names, where the base card offers the long ones.
    FillComboGrup(CBoxGT, namedLists().GrupNames, QString());
    SetComboKod(CBoxGT, r.s);
  }
  // The size list selects nothing when the item's size is not in it.
  FillComboGrup(CBoxSize, namedLists().SizeNames, QString());
  // findData answers -1 for an unknown code, and index -1 clears the selection. ButtonSaveClick
  // stores no size in that state, so the unknown code stays in the buffer.
  CBoxSize->setCurrentIndex(CBoxSize->findData(r.size_code));
  EdCom->setText(r.name2);
  EdName3->setText(r.name3);
  EdName4->setText(r.name4);
  EdName5->setText(r.name5);
  EdName7->setText(r.name7);
  EdName51->setText(r.name51);
  EdName6->setText(r.name6);
  EdName8->setText(r.name8);
  EdNameFS->setText(r.name_fs);
  for (int i = 0; i < 7; ++i) EdSN[i]->setText(CardFmt(4, 2, r.StNac[static_cast<size_t>(i + 1)]));
  // The last member is null because no group box surrounds the markups on this card.
  ApplyMarkupSwitches({EdSN, LabSNn, LabSN, ButProc2, nullptr});
  EdNDS->setText(CardFmt(4, 2, r.pnds));
  LoadCommonFields({EdSek, LabSek, EdMip2, LabMip2, EdPrv, LabName5});
  AddCreate();
  Keys->watchAll();
}

// The locked quantity keeps its loaded text and is still read at saving. There are no container
// fields to lock here.
void TFormNewPosSC::SetNoKol() {
  EdKol->setEnabled(false);
  LabKol->setEnabled(false);
}

bool TFormNewPosSC::ButtonSaveClick() {
  const Globals& g = globals();
  TRecPos& r = RecPos();
  return AcceptCard(this, EdName, [&] {
    // The values go into the shared buffer one after another; the group comes before the section
    // because the section may be worked out from it.
    r.name = CardNameToStore(EdName->text());
    ReadMainFieldsStrict(EdKol, EdRC, EdZC, EdMP, EdMip2);
    if (g.DivGrup && CBoxGT->count() > 0) r.s = static_cast<uint8_t>(GetComboKod(CBoxGT));
    if (CBoxSize->count() > 0 && CBoxSize->currentIndex() >= 0) r.size_code = GetComboKod(CBoxSize);
    r.name2 = EdCom->text();
    r.name3 = EdName3->text();
    r.name4 = EdName4->text();
    r.name5 = EdName5->text();
    r.name7 = EdName7->text();
    // Holds at most 20 characters: of a text of 25 the last five are dropped.
    r.name51 = EdName51->text().left(20);
    r.name6 = EdName6->text();
    r.name8 = EdName8->text();
    r.name_fs = EdNameFS->text();
    for (int i = 0; i < 7; ++i) r.StNac[static_cast<size_t>(i + 1)] = StrictNumber(EdSN[i]);
    r.pnds = StrictNumber(EdNDS);
    // This card has no check box for container control, so saving clears the flag even if the
    // position came with it set.
    r.fbox = false;
    if (g.FlagUseFastOpt) {
      // The group code is used directly as a position counted from 1, without a search by code.
      // Clamping keeps the index within 0..199: code 0 reads the first entry, code 250 the
      // two-hundredth.
      const std::optional<int64_t> n =
          LeadingNumber(namedLists().GrupNames[static_cast<size_t>(std::clamp<int>(r.s, 1, 200) - 1)].Name());
      // A group name that yields no section stops the saving here, before r.sek is touched. The
      // base card falls back to section 1 in the same case.
      if (!n || *n > 255) throw CardInputError();
      r.sek = static_cast<uint8_t>(*n);
    } else {
      r.sek = StrictByte(EdSek);
    }
    r.prv = StrictByte(EdPrv);
    AddSave();
  });
}

void TFormNewPosSC::ButOpenClick() {
  const QString dir = fs::joinPath(globals().DirBase, QStringLiteral("\\Sert"));
  // The folder is made on demand, so the dialog has a place to open even before the first
  // certificate is stored.
  QDir().mkpath(dir);
  const QString f = AskCardFile(this, dir, QStringLiteral("All (*.bmp);;Bitmaps (*.bmp)"));
  if (f.isEmpty()) return;
  const QString name = QFileInfo(f).fileName();
  // Names are collected with semicolons: "a.bmp" followed by a choice of "b.bmp" becomes
  // "a.bmp;b.bmp". A field that is empty or holds only spaces is replaced, which avoids a leading
  // semicolon. Repeated choices are not filtered out.
  EdNameFS->setText(EdNameFS->text().trimmed().isEmpty() ? name : EdNameFS->text() + QLatin1Char(';') + name);
}

void TFormNewPosSC::ButProc1Click() { MarkupButtonClick(EdZC, EdRC); }

void TFormNewPosSC::ButProc2Click() { StdMarkupClick(EdZC, EdRC, EdSN); }

bool TFormNewPosSC::LeaveField(QWidget* field) { return Keys->leave(field); }

// ShowCardOf needs no common card class, only a type with FormCreate and SetNoKol that can be
// built from a null parent, so it serves this form as well.
int ShowNewPosSC() { return ShowCardOf<TFormNewPosSC>(false); }
int ShowNewPosSCNoKol() { return ShowCardOf<TFormNewPosSC>(true); }

}  // namespace lmw::goods
