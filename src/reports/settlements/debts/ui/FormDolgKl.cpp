/*
 * Shows the debts of a group of clients as a print text and a grid, and lets the user act on the
 * grid's rows. Showing the window resets the shared ParamRec and the lists; Work then copies the
 * controls into Core, runs it and fills the views from its result. The grid's handlers afterwards
 * ask Core which client a row belongs to, so they depend on the last run. Core.PrimCol names the
 * one column that can be edited, and an edit there is saved at once as the client's note. The flag
 * filling_ tells the program's own cell changes during a show or a run from the user's.
 */
#include "reports/settlements/debts/ui/FormDolgKl.h"

#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "base/SmallProcs.h"
#include "clients/KlientDir.h"
#include "clients/KlientLookups.h"
#include "clients/ui/FormKlient.h"
#include "common/ui/fields/NamedListFill.h"
#include "model/clients/KlientLookup.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepOptions.h"
#include "reports/settlements/SettlementStorage.h"
#include "reports/settlements/ui/SettleUi.h"
#include "store/NamedLists.h"

namespace lmw::reports {

// The lowest byte is red, then green, then blue: 32768 is 0x008000 and gives green 128, 65535 is
// 0x00FFFF and gives red and green 255, that is yellow.
QColor TFormDolgKl::FromBgr(int v) { return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF); }
// The inverse of FromBgr, so a colour survives saving and loading; the alpha part is dropped.
int TFormDolgKl::ToBgr(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

TFormDolgKl::TFormDolgKl(QWidget* parent) : TFormRepStandart(parent) {
  setObjectName(QStringLiteral("FormDolgKl"));
  setWindowTitle(QStringLiteral("Долги клиентов"));
  PrintFN = QStringLiteral("dolgkl-FormDolgKl.txt");
  if (BSh) BSh->setVisible(false);
  if (LabSh) LabSh->setVisible(false);
  if (MEDataB) MEDataB->setEnabled(false);
  if (BKl) {
    BKl->setText(QStringLiteral("Группа клиентов"));
    // Drops all connections from the button to this window, so that a click runs BKlClickGroup
    // alone. That method calls BKlClick itself; with an older connection left, the choice could be
    // asked for twice.
    disconnect(BKl, nullptr, this, nullptr);
    connect(BKl, &QPushButton::clicked, this, &TFormDolgKl::BKlClickGroup);
  }
  // Two columns: the dealers' estimate and the orders on the left, the
  // print switches on the right.
  auto* columns = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  columns->addLayout(left, 1);
  columns->addLayout(right, 1);
  OptionsBox->addLayout(columns);
  auto* real = new QGroupBox(QStringLiteral("Оценка задолжности реализаторов"), SheetOptions);
  auto* rl = new QFormLayout(real);
  CBoxReal = new QCheckBox(QStringLiteral("Выполнить"), real);
  CBoxReal->setObjectName(QStringLiteral("CBoxReal"));
  rl->addRow(CBoxReal);
  EdDay = new QLineEdit(QStringLiteral("0"), real);
  EdDay->setObjectName(QStringLiteral("EdDay"));
  rl->addRow(QStringLiteral("Кол-во дней"), EdDay);
  CBoxIndCred = new QCheckBox(QStringLiteral("Индивидуальный срок реализации "), real);
  CBoxIndCred->setObjectName(QStringLiteral("CBoxIndCred"));
  rl->addRow(CBoxIndCred);
  EdDayInt = new QLineEdit(QStringLiteral("5"), real);
  EdDayInt->setObjectName(QStringLiteral("EdDayInt"));
  rl->addRow(QStringLiteral("Контрольный интервал (дней)"), EdDayInt);
  CBoxDolgOnly = new QCheckBox(QStringLiteral("Показывать только должников"), real);
  CBoxDolgOnly->setObjectName(QStringLiteral("CBoxDolgOnly"));
  rl->addRow(CBoxDolgOnly);
  left->addWidget(real);
  auto* orders = new QFormLayout;
  auto combo = [this, orders](const char* name, const QString& caption) {
    auto* c = new QComboBox(SheetOptions);
    c->setObjectName(QLatin1String(name));
    orders->addRow(caption, c);
    return c;
  };
  ComBoxSort = combo("ComBoxSort", QStringLiteral("Порядок сортировки"));
  // The order matters: Work hands Core the index, so 0 is no sorting, 1 by debt and 2 by name. A
  // new order must go at the end or be matched in the calculation.
  ComBoxSort->addItems({QStringLiteral("без сортировки"), QStringLiteral("по сумме долга"), QStringLiteral("по наименованию")});
  ComBoxMg = combo("ComBoxMg", QStringLiteral("Менеджер (продавец)"));
  ComBoxOrg = combo("ComBoxOrg", QStringLiteral("Организация"));
  left->addLayout(orders);
  left->addStretch(1);
  auto check = [this, right](const char* name, const QString& text) {
    auto* c = new QCheckBox(text, SheetOptions);
    c->setObjectName(QLatin1String(name));
    right->addWidget(c);
    return c;
  };
  CBoxPst = check("CBoxPst", QStringLiteral("Суммы к выплате поставщикам"));
  CBoxTel = check("CBoxTel", QStringLiteral("Добавить телефон в наименование"));
  CBoxDat = check("CBoxDat", QStringLiteral("Дата последней покупки"));
  CBoxGrup = check("CBoxGrup", QStringLiteral("Только итоги по подгруппам"));
  CBoxPrintDopForm = check("CBoxPrintDopForm", QStringLiteral("Акт сверки долгов"));
  CBoxMg = check("CBoxMg", QStringLiteral("Имена менеджеров"));
  CBoxDopInfo = check("CBoxDopInfo", QStringLiteral("Дополнительная информация"));
  right->addStretch(1);
  connect(CBoxReal, &QCheckBox::toggled, this, &TFormDolgKl::CBoxRealClick);
  connect(CBoxIndCred, &QCheckBox::toggled, this, &TFormDolgKl::CBoxRealClick);
  if (RGValRub)
    for (QRadioButton* b : RGValRub->findChildren<QRadioButton*>())
      connect(b, &QRadioButton::toggled, this, [this](bool on) {
        // A change of choice toggles two buttons, one off and one on; acting only on the one
        // switched on makes it a single call.
        if (on) RGValRubClick();
      });
  // The grid's menu.
  auto act = [this](const char* name, const QString& text) {
    auto* a = new QAction(text, this);
    a->setObjectName(QLatin1String(name));
    StGrid->addAction(a);
    return a;
  };
  MenuMoveKl = act("MenuMoveKl", QStringLiteral("Карточка взаиморасчетов"));
  MenuAkt = act("MenuAkt", QStringLiteral("Акт сверки взаиморасчетов"));
  MenuEditDopInfo = act("MenuEditDopInfo", QStringLiteral("Редактирование доп.информации"));
  auto* colors = new QMenu(QStringLiteral("Задать цвета"), this);
  MenuSetColorG = colors->addAction(QStringLiteral("зеленый"));
  MenuSetColorY = colors->addAction(QStringLiteral("желтый"));
  MenuSetColorR = colors->addAction(QStringLiteral("красный"));
  StGrid->addAction(colors->menuAction());
  // With this policy the grid shows its own actions as the context menu, in the order they were
  // added, so no handler opens it.
  StGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
  connect(MenuMoveKl, &QAction::triggered, this, &TFormDolgKl::MenuMoveKlClick);
  connect(MenuAkt, &QAction::triggered, this, &TFormDolgKl::MenuAktClick);
  connect(MenuEditDopInfo, &QAction::triggered, this, &TFormDolgKl::MenuEditDopInfoClick);
  connect(MenuSetColorG, &QAction::triggered, this, [this] { MenuSetColor(0); });
  connect(MenuSetColorY, &QAction::triggered, this, [this] { MenuSetColor(1); });
  connect(MenuSetColorR, &QAction::triggered, this, [this] { MenuSetColor(2); });
  connect(StGrid, &QTableWidget::cellDoubleClicked, this, [this](int, int) { MenuMoveKlClick(); });
  connect(StGrid, &QTableWidget::currentCellChanged, this, [this](int r, int c, int, int) { StGridSelectCell(r, c); });
  // cellChanged also comes when the program sets a cell's text or background, which is why the
  // slot checks filling_ and the column before it saves.
  connect(StGrid, &QTableWidget::cellChanged, this, &TFormDolgKl::StGridSetEditText);
  // Kept as a replaceable function so that the dialog can be swapped for another source of
  // colours. QColorDialog returns an invalid colour on cancel; the function then returns false and
  // leaves c as it was.
  askColor = [this](QColor& c) {
    const QColor chosen = QColorDialog::getColor(c, this);
    if (!chosen.isValid()) return false;
    c = chosen;
    return true;
  };
  FormCreate();
  // toggled comes only when a box changes, so the dependent controls are brought into line by hand
  // once the form is set up.
  CBoxRealClick();
  setWindowTitle(ModeCaption(windowTitle()));
}

void TFormDolgKl::showEvent(QShowEvent* e) {
  if (!e->spontaneous()) {
    filling_ = true;
    TParamRec& p = ParamRec();
    const TParamRec& start = ParamRecStart();
    p.h = -1;
    p.de = start.de, p.me = start.me, p.ge = start.ge;
    // The report works on a group. An unset code (-1) becomes 101, and a code above 1000 is
    // replaced by what GrupKl gives for it; codes up to 1000 stay as they are.
    if (p.k == -1) p.k = 101;
    else if (p.k > 1000) p.k = KlientDir().GrupKl(p.k);
    const Globals& g = globals();
    if (RGValRub) {
      RGValRub->setVisible(g.FlagUseVal || g.FlagUseVal2);
      // The currency choice must be set before enablePst below, which reads it to decide whether
      // CBoxPst is available.
      SetRadioIndex(RGValRub, g.FlagUseVal2 ? 1 : 0);
    }
    enablePst();
    CBoxPrintDopForm->setVisible(g.DopPrintForm);
    ComBoxMg->clear();
    // The fixed entries carry the codes Work hands on: 1000 for all managers and 0 for none. The
    // list is rebuilt at each show made by the program, so the choice goes back to "(все)".
    ComBoxMg->addItem(QStringLiteral("(все)"), 1000);
    ComBoxMg->addItem(QStringLiteral("(нет)"), 0);
    FillComboGrup(ComBoxMg, namedLists().ManagerNames, QString());
    ComBoxMg->setCurrentIndex(0);
    ComBoxOrg->clear();
    ComBoxOrg->addItem(QStringLiteral("(все)"), 1000);
    for (const auto& [name, code] : KlientDir().LoadOrgStrings()) ComBoxOrg->addItem(name, code);
    ComBoxOrg->setCurrentIndex(0);
    ColorG = LoadRepInt(objectName(), QStringLiteral("ColorG"), 32768);
    ColorY = LoadRepInt(objectName(), QStringLiteral("ColorY"), 65535);
    ColorR = LoadRepInt(objectName(), QStringLiteral("ColorR"), 255);
    filling_ = false;
  }
  // The base handles the event last, when the dates, the group and the lists are already reset.
  TFormRepStandart::showEvent(e);
}

// CBoxPst needs a storage that reads document lines, the DivPost setting and a currency choice
// other than 1. When one of them fails the box is also unchecked, so a disabled box doesn't keep a
// tick from before.
void TFormDolgKl::enablePst() {
  CBoxPst->setEnabled(settlementStorage().ReadsDocumentLines() && globals().DivPost && RadioIndex(RGValRub) != 1);
  if (!CBoxPst->isEnabled()) CBoxPst->setChecked(false);
}

void TFormDolgKl::CBoxRealClick() {
  const bool on = CBoxReal->isChecked();
  EdDay->setEnabled(on);
  EdDayInt->setEnabled(on);
  CBoxIndCred->setEnabled(on);
  CBoxDolgOnly->setEnabled(on);
  // Unchecking CBoxIndCred emits toggled, which calls this method again. The nested call finds
  // that box already clear, so the recursion ends there. The two edits keep their texts and are
  // only disabled.
  if (!on) {
    CBoxIndCred->setChecked(false);
    CBoxDolgOnly->setChecked(false);
  }
}

void TFormDolgKl::RGValRubClick() { enablePst(); }

// BKlClick lets a single client be chosen too. Its code is then replaced by its group's, and the
// label is written again so that it names what the report will cover.
void TFormDolgKl::BKlClickGroup() {
  BKlClick();
  TParamRec& p = ParamRec();
  if (!IsGrupKl(p.k)) {
    p.k = KlientDir().GrupKl(p.k);
    if (LabKl) LabKl->setText(KlientDir().NameKS(p.k));
  }
}

void TFormDolgKl::Work() {
  TDolgKl& c = Core;
  c.ComponentName = objectName();
  c.RGValRub = RGValRub && RGValRub->isVisible() ? RadioIndex(RGValRub) : 0;
  c.CBoxReal = CBoxReal->isChecked();
  c.CBoxIndCred = CBoxIndCred->isChecked();
  c.CBoxDolgOnly = CBoxDolgOnly->isChecked();
  c.CBoxPst = CBoxPst->isChecked() && CBoxPst->isEnabled();
  c.CBoxTel = CBoxTel->isChecked();
  c.CBoxDat = CBoxDat->isChecked();
  c.CBoxGrup = CBoxGrup->isChecked();
  c.CBoxPrintDopForm = CBoxPrintDopForm->isChecked() && globals().DopPrintForm;
  c.CBoxMg = CBoxMg->isChecked();
  c.CBoxDopInfo = CBoxDopInfo->isChecked();
  c.EdDay = EdDay->text();
  c.EdDayInt = EdDayInt->text();
  c.ComBoxSort = ComBoxSort->currentIndex();
  // The lists are filled when the window is shown; 1000, the code of "(все)", stands in for an
  // empty one.
  c.MgObj = ComBoxMg->count() > 0 ? ComBoxMg->currentData().toInt() : 1000;
  c.MgText = ComBoxMg->currentText();
  c.OrgObj = ComBoxOrg->count() > 0 ? ComBoxOrg->currentData().toInt() : 1000;
  c.OrgIndex = ComBoxOrg->currentIndex();
  c.OrgText = ComBoxOrg->currentText();
  c.progress = SettleProgress(this);
  if (!c.Work()) return;
  // Filling and painting the cells raises cellChanged. Without the flag, StGridSetEditText would
  // take the values being shown for notes typed by the user and save them.
  filling_ = true;
  ShowSettleViews(*this, c.PrintFN, c.StGrid);
  // Painting comes after the views are filled, as the colours are found from the text in the
  // grid's first column.
  PaintGrid();
  filling_ = false;
}

// Colours the rows whose first column holds a [G], [Y] or [R] mark. Row 0 is skipped, and the
// first two columns keep their look. Editing is switched off for the whole grid until
// StGridSelectCell allows it for a cell.
void TFormDolgKl::PaintGrid() {
  StGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  for (int r = 1; r < StGrid->rowCount(); ++r) {
    QTableWidgetItem* num = StGrid->item(r, 0);
    if (!num) continue;
    const QString t = num->text();
    int color = -1;
    // The checks run on without an else, so a later mark wins: a text with both [G] and [R] is
    // painted with ColorR. With no mark the colour stays -1 and the row is passed over.
    if (t.contains(QLatin1String("[G]"))) color = ColorG;
    if (t.contains(QLatin1String("[Y]"))) color = ColorY;
    if (t.contains(QLatin1String("[R]"))) color = ColorR;
    if (color < 0) continue;
    for (int c = 2; c < StGrid->columnCount(); ++c) {
      QTableWidgetItem* it = StGrid->item(r, c);
      // A background belongs to an item, so a cell that has none gets an empty one first; the grid
      // owns it from then on.
      if (!it) StGrid->setItem(r, c, it = new QTableWidgetItem);
      it->setBackground(FromBgr(color));
    }
  }
}

// Edit triggers apply to the whole grid, so they are switched each time the current cell moves: on
// in the note column, off elsewhere. A negative PrimCol means there is no such column.
void TFormDolgKl::StGridSelectCell(int, int col) {
  StGrid->setEditTriggers(Core.PrimCol >= 0 && col == Core.PrimCol
                              ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                    QAbstractItemView::AnyKeyPressed
                              : QAbstractItemView::NoEditTriggers);
}

void TFormDolgKl::StGridSetEditText(int row, int col) {
  if (filling_ || col != Core.PrimCol || Core.PrimCol < 0) return;
  const int32_t kod = Core.CodeOfRow(row);
  // Only codes above 1000 take a note, so an edit in any other row is not saved.
  if (kod <= 1000) return;
  QTableWidgetItem* it = StGrid->item(row, col);
  QString error;
  // The note is cut to 255 characters before saving, and a cell without an item counts as an empty
  // note. A failed save is reported, but the cell keeps the typed text.
  if (!Core.SetPayPrim(kod, it ? it->text().left(255) : QString(), &error))
    MesError(QStringLiteral("Примечание клиента ") + QString::number(kod) + QStringLiteral(" не сохранено: ") + error);
}

void TFormDolgKl::MenuMoveKlClick() {
  const int32_t kod = Core.CodeOfRow(StGrid->currentRow());
  if (kod < 0) return;
  OpenMoveKlModal(this, kod);
}

void TFormDolgKl::MenuAktClick() {
  const int r = StGrid->currentRow();
  // Row 0 and the -1 of no current row are both refused, as is a row beyond the grid Core made.
  if (r < 1 || r >= Core.StGrid.rows) return;
  if (!MesQuestion(QStringLiteral("Начать печать акта сверки взаиморасчетов ?"))) return;
  // The figures come from Core's grid, not from the table on screen, and cell takes the column
  // first and then the row.
  const RepGrid& g = Core.StGrid;
  if (!Core.PrintAkt(g.cell(2, r), g.cell(3, r), g.cell(4, r)))
    MesError(QStringLiteral("Принтер недоступен: акт сверки не напечатан."));
}

void TFormDolgKl::MenuEditDopInfoClick() {
  // A row without a client code opens nothing.
  const int32_t kod = Core.CodeOfRow(StGrid->currentRow());
  if (kod < 0) return;
  PickInDirectory(2, KlientDir().GrupKl(kod), this, kod);
}

void TFormDolgKl::MenuSetColor(int which) {
  // The number chooses both the colour here and its key in keys below, so the two orders must
  // agree: 0 green, 1 yellow, 2 red.
  int* target = which == 0 ? &ColorG : which == 1 ? &ColorY : &ColorR;
  QColor c = FromBgr(*target);
  if (!askColor || !askColor(c)) return;
  *target = ToBgr(c);
  static const char* keys[] = {"ColorG", "ColorY", "ColorR"};
  // Saved under the window's name and the same key showEvent loads, so the colour is found again
  // at the next show.
  SaveRepInt(objectName(), QLatin1String(keys[which]), *target);
  PaintGrid();
}

}  // namespace lmw::reports
