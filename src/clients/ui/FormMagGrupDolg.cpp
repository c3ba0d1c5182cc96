/*
 * Shows client debts as an upper grid of group rows and two lower grids with the clients of the
 * chosen row, all drawn from the model M. RecalcDebts hands the dates to M, M.SumGroupDebts
 * follows, then ShowTeamRows has the upper rows prepared and painted, and ShowClientDebts does the
 * same for the lower grids; a refresh keeps that order. Edits go to M first, and the cells are
 * then painted from what M holds. The paint methods and the signal handlers share filling_, which
 * keeps painting from being taken for typing. Thresholds and colours are stored per operator.
 */
#include "clients/ui/FormMagGrupDolg.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "base/SmallProcs.h"
#include "clients/KlientDir.h"
#include "clients/KlientLookups.h"
#include "clients/ui/KlientWindows.h"
#include "clients/ui/TermsGrid.h"
#include "common/ui/grids/GridExport.h"
#include "shell/menu/MainMenu.h"
#include "shell/ParamRec.h"
#include "shell/WindowRegistry.h"
#include "model/journals/OperList.h"
#include "platform/ini/IniFile.h"
#include "shell/Config.h"
#include "platform/sys/Clock.h"

namespace lmw {

namespace {

// A date of 0 means no date and gives an empty cell.
QString dateText(TDateTime d) { return d == 0 ? QString() : ProgramDateText(d); }
// Two decimals, padded on the left to 12 characters: 1234.5 becomes "1234.50" after five spaces. A
// longer number is not cut.
QString amount(double v) { return QString::number(v, 'f', 2).rightJustified(12); }
// Red is in the low byte, so 0xC0DCC0 gives red 192, green 220, blue 192, and 0x00FFFF gives
// yellow.
QColor bgr(unsigned v) { return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF); }  // a Windows colour value
// The full name of the card, its name where that is empty.
QString fullName(int32_t kod) {
  const QString f = KlientDir().FullNameKS(kod).trimmed();
  return f.isEmpty() ? KlientDir().NameKS(kod) : f;
}
// Operator code 7 gives "FormMagGrupDolg_7", so operators do not overwrite each other's thresholds
// and colours.
QString section() { return QStringLiteral("FormMagGrupDolg_") + QString::number(globals().CurOperCode); }

}  // namespace

// Builds the widgets and connects the handlers first, then loads the teams and calculates the
// debts. The grids get their rows only in showEvent.
TFormMagGrupDolg::TFormMagGrupDolg(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormMagGrupDolg"));
  setWindowTitle(ModeCaption(QStringLiteral("Управление долгами клиентов")));
  auto* lay = new QVBoxLayout(this);
  auto* p = new QHBoxLayout;
  p->addWidget(new QLabel(QStringLiteral("Команда"), this));
  ComBoxTeam = new QComboBox(this);
  ComBoxTeam->setMaxVisibleItems(20);
  p->addWidget(ComBoxTeam);
  p->addWidget(new QLabel(QStringLiteral("Дата"), this));
  // Base of two defaults: the calculation date is tomorrow, and the payment date a week after
  // that, eight days from today.
  const QDate tomorrow = sys::clock().today().addDays(1);
  DTPSel = new QDateEdit(tomorrow, this);
  p->addWidget(DTPSel);
  p->addWidget(new QLabel(QStringLiteral("Кол-во дней"), this));
  EdDay = new QLineEdit(QStringLiteral("14"), this);
  p->addWidget(EdDay);
  p->addWidget(new QLabel(QStringLiteral("Цвета"), this));
  // The stored thresholds are read before the three boxes are made, because the boxes take their
  // first text from them.
  Day1 = ReadWinOpt(section(), QStringLiteral("Day1"), 14);
  Day2 = ReadWinOpt(section(), QStringLiteral("Day2"), 30);
  Day3 = ReadWinOpt(section(), QStringLiteral("Day3"), 40);
  EdDay1 = new QLineEdit(QString::number(Day1), this);
  EdDay2 = new QLineEdit(QString::number(Day2), this);
  EdDay3 = new QLineEdit(QString::number(Day3), this);
  for (QLineEdit* e : {EdDay1, EdDay2, EdDay3}) p->addWidget(e);
  ButRef = TermsButton(this, p, QStringLiteral("Обновить"));
  DTPPay = new QDateEdit(tomorrow.addDays(7), this);
  p->addWidget(DTPPay);
  ButPay = TermsButton(this, p, QStringLiteral("Установить дату оплаты"));
  ButDelPay = TermsButton(this, p, QStringLiteral("Удалить дату"));
  CBoxLimit = new QCheckBox(QStringLiteral("Дата отсечения"), this);
  CBoxLimit->setChecked(true);
  p->addWidget(CBoxLimit);
  // 1 January of the year 24 months back: on 15 May 2024 this gives 1 January 2022.
  DTPLimit = new QDateEdit(QDate(sys::clock().today().addMonths(-24).year(), 1, 1), this);
  p->addWidget(DTPLimit);
  CBoxAllDolg = new QCheckBox(QStringLiteral("Показывать все долги"), this);
  p->addWidget(CBoxAllDolg);
  lay->addLayout(p);
  auto* split = new QSplitter(Qt::Vertical, this);
  StGRep = TermsGrid(split,
                     {QStringLiteral(" Наименование"), QStringLiteral(" Долг(просроченный)"), QStringLiteral(" Оборот за месяц"),
                      QStringLiteral(" % от оборота"), QStringLiteral(" Лимит(%)"), QStringLiteral(" % от общего"),
                      QStringLiteral(" Лимит от общего(%)"), QStringLiteral(" Блокировка"), QStringLiteral(" Примечание"),
                      QStringLiteral(" Сред.долг(просроченный)"), QStringLiteral(" % от оборота")},
                     "StGRep", true);
  PCItems = new QTabWidget(split);
  StGItems = TermsGrid(PCItems,
                       {QStringLiteral(" Наименование"), QStringLiteral(" Долг(просроченный)"), QStringLiteral(" Общий долг"),
                        QStringLiteral(" Дата посл.покупки"), QStringLiteral(" Дата посл.оплаты"), QStringLiteral(" Просрочка(дней)"),
                        QStringLiteral(" Дата оплаты"), QStringLiteral(" Примечание"), QString(), QString(), QString()},
                       "StGItems", true);
  StGItemsDZ = TermsGrid(PCItems,
                         {QStringLiteral(" Наименование"), QStringLiteral(" Долг(просроченный)"), QStringLiteral(" Общий долг"),
                          QStringLiteral(" Дата посл.покупки"), QStringLiteral(" Просрочка(дней)"), QStringLiteral(" Номер документа")},
                         "StGItemsDZ");
  PCItems->addTab(StGItems, QStringLiteral("Долги"));
  PCItems->addTab(StGItemsDZ, QStringLiteral("Контроль \"ДЗ\""));
  lay->addWidget(split, 1);
  // Editing starts from the keyboard only. Double click is left out because it has its own
  // handlers in both grids.
  StGRep->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  StGItems->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  // Painting sets items too and raises the same signal; without the filling_ test each painted
  // cell would be sent to the model as an edit.
  connect(StGRep, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
    if (!filling_) StGRepInGrid(it->row(), it->column(), it->text());
  });
  // Only the payment note of a client is typed in the client grid.
  connect(StGItems, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
    if (filling_ || it->column() != 7) return;
    const int r = it->row();
    // The row number is checked against the model's rows before it is used as an index, and rows
    // with a code up to 1000 take no note.
    if (r < 0 || r >= static_cast<int>(M.ItemRows.size()) || M.ItemRows[size_t(r)].Rec.Kod <= 1000) return;
    const int32_t k = M.ItemRows[size_t(r)].Rec.Kod;
    // A note of nothing but spaces counts as a deletion, and the words of the refusal message
    // follow the same choice.
    const bool clear = it->text().trimmed().isEmpty();
    const QString refused = clear ? M.DeletePayNote(k) : M.SetPayNote(k, it->text());
    if (refused.isEmpty()) return;
    // Not kept: the cell shows the note that is, and the operator why.
    filling_ = true;
    // Setting the text raises itemChanged again, so filling_ is on around it; otherwise the
    // restored note would be saved as a new edit.
    it->setText(M.PayNoteOf(k));
    filling_ = false;
    refusedPromise(k, clear ? QStringLiteral("удалено") : QStringLiteral("сохранено"), QStringLiteral("Примечание"),
                   refused);
  });

  ColorG = bgr(unsigned(ReadWinOpt(section(), QStringLiteral("ColorG"), 0xC0DCC0)));
  ColorY = bgr(unsigned(ReadWinOpt(section(), QStringLiteral("ColorY"), 0x00FFFF)));
  ColorR = bgr(unsigned(ReadWinOpt(section(), QStringLiteral("ColorR"), 0x0000FF)));
  EndWinOptReads();
  paintDayBoxes();

  connect(ButRef, &QPushButton::clicked, this, &TFormMagGrupDolg::ButRefClick);
  // Filling the list changes its index as well, and filling_ keeps that from showing rows before
  // the debts are calculated.
  connect(ComBoxTeam, &QComboBox::currentIndexChanged, this, [this] {
    if (!filling_) ShowTeamRows();
  });
  connect(CBoxAllDolg, &QCheckBox::toggled, this, [this] {
    // currentRow is -1 when no cell is current; the first row is used then.
    if (StGRep->rowCount() > 0) ShowClientDebts(std::max(0, StGRep->currentRow()));
  });
  connect(StGRep, &QTableWidget::currentCellChanged, this, [this](int row, int, int prev) {
    // Moving sideways within a row keeps row equal to prev, so the clients are not built again for
    // a mere change of column.
    if (!filling_ && row != prev && row >= 0) ShowClientDebts(row);
  });
  connect(StGRep, &QTableWidget::cellDoubleClicked, this, &TFormMagGrupDolg::StGRepDblClick);
  connect(ButPay, &QPushButton::clicked, this, &TFormMagGrupDolg::ButPayClick);
  connect(ButDelPay, &QPushButton::clicked, this, &TFormMagGrupDolg::ButDelPayClick);
  // The pop-up menus of the grids.
  auto clientMenu = [this](QTableWidget* grid, bool dz) {
    auto* m = new QMenu(this);
    connect(m->addAction(QStringLiteral("Карточка взаиморасчетов")), &QAction::triggered, this, [this, grid, dz] {
      if (const int32_t k = clientOf(grid, dz); k > 1000) openWindow("TFormMoveKl", 21, k, false, true);
    });
    connect(m->addAction(QStringLiteral("Карточка клиента")), &QAction::triggered, this, [this, grid, dz] {
      if (const int32_t k = clientOf(grid, dz); k >= 1001) MenuKlClick(k);
    });
    connect(m->addAction(QStringLiteral("Журнал актов сверок")), &QAction::triggered, this, [this, grid, dz] {
      // From the client grid the client also becomes the program's current one.
      if (const int32_t k = clientOf(grid, dz); k > 1000) openWindow("TFormMagValid", 9, k, true, !dz);
    });
    m->addSeparator();
    connect(m->addAction(QStringLiteral("Экспорт в Excel")), &QAction::triggered, this,
            [this, grid] { ExportGridToExcel(grid, this); });
    connect(m->addAction(QStringLiteral("Экспорт в OpenOffice.org Calc")), &QAction::triggered, this,
            [this, grid] { ExportGridToCalc(grid, this); });
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports the point in viewport coordinates, so it is mapped through the
    // viewport and not through the grid.
    connect(grid, &QWidget::customContextMenuRequested, this,
            [m, grid](const QPoint& pt) { m->popup(grid->viewport()->mapToGlobal(pt)); });
  };
  clientMenu(StGItems, false);
  clientMenu(StGItemsDZ, true);
  {
    auto* m = new QMenu(this);
    connect(m->addAction(QStringLiteral("Экспорт в Excel")), &QAction::triggered, this, [this] { ExportGridToExcel(StGRep, this); });
    connect(m->addAction(QStringLiteral("Экспорт в OpenOffice.org Calc")), &QAction::triggered, this,
            [this] { ExportGridToCalc(StGRep, this); });
    StGRep->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(StGRep, &QWidget::customContextMenuRequested, this,
            [this, m](const QPoint& pt) { m->popup(StGRep->viewport()->mapToGlobal(pt)); });
  }
  connect(StGItems, &QTableWidget::cellDoubleClicked, this, [this] {
    if (const int32_t k = clientOf(StGItems, false); k > 1000) openWindow("TFormMoveKl", 21, k, false, true);
  });
  connect(StGItemsDZ, &QTableWidget::cellDoubleClicked, this, &TFormMagGrupDolg::StGItemsDZDblClick);
  // The colours of the thresholds, chosen from any of the three boxes.
  PMenuColor = new QMenu(this);
  QMenu* colours = PMenuColor->addMenu(QStringLiteral("Задать цвета"));
  connect(colours->addAction(QStringLiteral("зеленый")), &QAction::triggered, this, [this] { MenuSetColorClick(0); });
  connect(colours->addAction(QStringLiteral("желтый")), &QAction::triggered, this, [this] { MenuSetColorClick(1); });
  connect(colours->addAction(QStringLiteral("красный")), &QAction::triggered, this, [this] { MenuSetColorClick(2); });
  for (QLineEdit* e : {EdDay1, EdDay2, EdDay3}) {
    e->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(e, &QWidget::customContextMenuRequested, this, [this, e](const QPoint& pt) { PMenuColor->popup(e->mapToGlobal(pt)); });
  }
  resize(1100, 640);
  FormCreate();
  M.Init();
  M.LoadTeams();
  // Adding the first team moves the index from -1 to 0, which would otherwise run ShowTeamRows at
  // once.
  filling_ = true;
  ComBoxTeam->addItems(M.Teams);
  filling_ = false;
  // Only the calculation is done here; the summing and the painting wait for showEvent.
  RecalcDebts();
}

// Reads the thresholds and the cut-off date from the controls and has the model calculate the
// debts for the chosen date. It paints nothing, so a caller must sum and show afterwards. A
// failure ends in a message, and the caller goes on with what the model then holds.
void TFormMagGrupDolg::RecalcDebts() {
  bool ok = false;
  // Text that is not a whole number falls back to the fixed default, not to the stored value:
  // "abc" in the second box gives 30, while the box keeps its text.
  auto num = [&](QLineEdit* e, int def) {
    const int v = e->text().trimmed().toInt(&ok);
    return ok ? v : def;
  };
  Day1 = num(EdDay1, 14);
  Day2 = num(EdDay2, 30);
  Day3 = num(EdDay3, 40);
  // With the box unticked the model gets 0 in place of a cut-off date.
  M.LimitDat = CBoxLimit->isChecked() ? fromQDate(DTPLimit->date()) : 0;
  try {
    M.RecalcDebts(fromQDate(DTPSel->date()));
  } catch (const std::exception& e) {
    MesError(QString::fromLocal8Bit(e.what()));
  }
}

void TFormMagGrupDolg::showEvent(QShowEvent* e) {
  TFormFundament::showEvent(e);
  // Spontaneous events come from the window system, for example when a minimised window is
  // restored; they must not rebuild the rows and lose the operator's place.
  if (e->spontaneous()) return;
  M.SumGroupDebts();
  ShowTeamRows();
}

// The full chain: the sums need fresh debts, and the rows need fresh sums.
void TFormMagGrupDolg::ButRefClick() {
  RecalcDebts();
  M.SumGroupDebts();
  ShowTeamRows();
}

// Changing the team starts again at its first row, so the lower grids are loaded for row 0
// explicitly.
void TFormMagGrupDolg::ShowTeamRows() {
  M.ShowTeamRows(ComBoxTeam->currentText());
  paintRep();
  ShowClientDebts(0);
}

// Redraws the whole upper grid from M.RepRows with filling_ on. Grid row r is M.RepRows[r], and
// the edit and double-click handlers pass that row number straight to the model.
void TFormMagGrupDolg::paintRep() {
  filling_ = true;
  StGRep->setRowCount(static_cast<int>(M.RepRows.size()));
  for (int r = 0; r < StGRep->rowCount(); ++r) {
    // Code -100 is captioned as the total, -99 takes its caption from DopInfo, and other codes are
    // named by the client directory.
    const TRecGrupDolg& g = M.RepRows[size_t(r)];
    const TDolgInfo& e = g.Rec;
    const bool all = CBoxAllDolg->isChecked();
    const QString cells[] = {e.Kod == -100 ? QStringLiteral("Итого") : e.Kod == -99 ? e.DopInfo : KlientDir().NameKS(e.Kod),
                             FmtNumDash(12, 2, g.OldSum(all)), FmtNumDash(12, 2, e.SumTov), FmtNumDash(5, 1, g.Proc()),
                             FmtNumNZero(5, 1, QString(), e.LimitProc), FmtNumDash(5, 1, g.ProcFull()),
                             FmtNumNZero(5, 1, QString(), e.LimitFull), e.FlagB ? QStringLiteral("Да") : QString(), e.StInfo,
                             FmtNumDash(12, 2, e.OldDolgAvg), FmtNumDash(5, 1, g.ProcAvg())};
    for (int c = 0; c < 11; ++c) {
      auto* it = new QTableWidgetItem(cells[c]);
      // The total row is tested first, so it keeps its own colour whatever its limits. Elsewhere a
      // share and its limit turn red together, and only above the limit: with a limit of 20, 20.0
      // stays plain and 20.1 is red. A limit of 0 means none.
      if (e.Kod == -100) it->setBackground(bgr(0xF0FBFF));
      else if ((c == 3 || c == 4) && e.LimitProc > 0 && g.Proc() > e.LimitProc) it->setBackground(bgr(0x0000FF));
      else if ((c == 5 || c == 6) && e.LimitFull > 0 && g.ProcFull() > e.LimitFull) it->setBackground(bgr(0x0000FF));
      // Limits and notes are edited in a team's view, never on the total row.
      const bool editable = (c == 4 || c == 6 || c == 8) && ComBoxTeam->currentText() != QStringLiteral("(все)") &&
                            r != StGRep->rowCount() - 1;
      it->setFlags(editable ? it->flags() | Qt::ItemIsEditable : it->flags() & ~Qt::ItemIsEditable);
      StGRep->setItem(r, c, it);
    }
  }
  // Done while filling_ is still on, so the selection handler loads no clients; ShowTeamRows does
  // that itself.
  if (StGRep->rowCount() > 0) StGRep->setCurrentCell(0, 0);
  filling_ = false;
}

// Tested from the highest threshold down, each one exclusive. With 14, 30 and 40, day 14 has the
// ordinary background, 15 is green, 31 yellow and 41 red. The thresholds are not sorted here, so
// they have to rise from the first box to the third.
QColor TFormMagGrupDolg::overdueColor(const TDolgInfo& e) const {
  const int days = M.OverdueDays(e);
  if (days > Day3) return ColorR;
  if (days > Day2) return ColorY;
  if (days > Day1) return ColorG;
  return palette().color(QPalette::Base);
}

// Has the model build the clients of one upper row, then paints both lower grids. The ini name is
// read on each call, so a changed setting works without reopening the form; if the key is missing
// or the read fails, the default name stays.
void TFormMagGrupDolg::ShowClientDebts(int row) {
  QString stCommon = QStringLiteral("Общие");
  try {
    stCommon = GlobalIni().readString(QStringLiteral("ControlDolg"), QStringLiteral("StCommon"), stCommon).trimmed();
  } catch (...) {
  }
  M.ShowClientDebts(row, CBoxAllDolg->isChecked(), ComBoxTeam->currentText(), stCommon);
  paintItems();
}

// Redraws both lower grids from the model without rebuilding its rows, which is enough after a
// change of payment date, note or colour.
void TFormMagGrupDolg::paintItems() {
  const bool all = CBoxAllDolg->isChecked();
  filling_ = true;
  // Grid row r is M.ItemRows[r]. The note handler, clientOf and selectedClient find the client by
  // that index, so the grid must keep the model's order.
  StGItems->setRowCount(static_cast<int>(M.ItemRows.size()));
  for (int r = 0; r < StGItems->rowCount(); ++r) {
    const TRecGrupDolg& g = M.ItemRows[size_t(r)];
    const TDolgInfo& e = g.Rec;
    const int days = M.OverdueDays(e);
    // The steps of overdueColor as a digit for the last column: 35 days with thresholds 14, 30 and
    // 40 give "2".
    const QString mark = days > Day3 ? "3" : days > Day2 ? "2" : days > Day1 ? "1" : "";
    // The ninth cell of a client row joins two tags: Tag1 with its dot is cut to 31 characters,
    // then the whole to 61. A Tag1 of 31 characters loses the dot and leaves 30 for Tag2.
    QStringList cells;
    if (g.FlagItog)
      cells = {QStringLiteral("Итого"), amount(g.OldSum(all)), amount(e.Sum), {}, {}, {}, {}, {}, {}, {}, {}};
    else
      cells = {fullName(e.Kod), amount(g.OldSum(all)), amount(e.Sum), dateText(e.LastDat),
               dateText(e.LastDatMoney), days < 0 ? QString() : QString::number(days), dateText(M.PayDateOf(e.Kod)),
               M.PayNoteOf(e.Kod), ((e.Tag1 + QLatin1Char('.')).left(31) + e.Tag2).left(61),
               KlientDir().NameKS(e.RootGrKod), mark};
    for (int c = 0; c < 11; ++c) {
      auto* it = new QTableWidgetItem(cells.value(c));
      if (!g.FlagItog) it->setBackground(overdueColor(e));
      // Column 7, the note, stays editable in client rows; the total row has no editable cell.
      if (c != 7 || g.FlagItog) it->setFlags(it->flags() & ~Qt::ItemIsEditable);
      StGItems->setItem(r, c, it);
    }
  }
  StGItemsDZ->setRowCount(static_cast<int>(M.DZRows.size()));
  for (int r = 0; r < StGItemsDZ->rowCount(); ++r) {
    const TDolgInfo& e = M.DZRows[size_t(r)].Rec;
    // A document number of 0 means none and leaves the last cell empty.
    const int32_t n = M.DZDocOf(e.Kod);
    const QString cells[] = {KlientDir().NameKS(e.Kod), amount(M.DZRows[size_t(r)].OldSum(false)), amount(e.Sum),
                             dateText(e.LastDat), QString::number(M.OverdueDays(e)), n == 0 ? QString() : QString::number(n)};
    for (int c = 0; c < 6; ++c) {
      auto* it = new QTableWidgetItem(cells[c]);
      it->setBackground(overdueColor(e));
      StGItemsDZ->setItem(r, c, it);
    }
  }
  filling_ = false;
}

// A double click in any column loads the row's clients. Column 7 also toggles the block, provided
// the operator has extra right 101, and the grid is repainted only when the model reports a
// change.
void TFormMagGrupDolg::StGRepDblClick(int row, int col) {
  ShowClientDebts(row);
  if (col != 7 || !operList().IsDopRight(101, false)) return;
  try {
    if (M.ToggleBlock(row)) paintRep();
  } catch (...) {
    // a failed toggle leaves the grid as it was
  }
}

// Receives the limits and notes typed in the upper grid; the model decides by the column number
// what the text means. An exception it throws is shown as a message.
void TFormMagGrupDolg::StGRepInGrid(int row, int col, const QString& text) {
  try {
    if (M.SetGroupLimit(row, col, text)) paintRep();
  } catch (const std::exception& e) {
    MesError(QString::fromLocal8Bit(e.what()));
  }
}

// Client code of the grid's current row, or -1 when there is no current row, the index is past the
// model's rows, or the row is a total. The dz flag must match the grid, or the index would be
// looked up in the wrong list.
int32_t TFormMagGrupDolg::clientOf(QTableWidget* grid, bool dz) const {
  const auto& rows = dz ? M.DZRows : M.ItemRows;
  const int r = grid->currentRow();
  return r >= 0 && r < static_cast<int>(rows.size()) && !rows[size_t(r)].FlagItog ? rows[size_t(r)].Rec.Kod : -1;
}

// Creates a window by class name and shows it modally. With acts set the client is handed over as
// the property SelCodeKl, before the window is shown; with current set it also becomes the menu's
// current client, which is not put back. For the settlement card current has no effect.
void TFormMagGrupDolg::openWindow(const char* cls, int subsystem, int32_t kod, bool acts, bool current) {
  // The settlement card reports on the report client: preset for the card,
  // put back when it closes.
  const bool card = qstrcmp(cls, "TFormMoveKl") == 0;
  TParamRec& p = CurParamRec();
  // Read before the assignment below, so that Restore holds the earlier client and not the new
  // one.
  const int32_t keptKl = p.k;
  struct Restore {
    bool on;
    TParamRec& p;
    int32_t k;
    // Runs on every way out: after the window closes, when none was created, and after an
    // exception.
    ~Restore() {
      if (on) p.k = k;
    }
  } restore{card, p, keptKl};
  try {
    // The journal starts from the program's current client.
    if (card)
      p.k = kod;
    else if (current)
      shell::menuState().CurKl = kod;
    QObject* w = shell::windowRegistry().create({QLatin1String(cls), subsystem, QString(), this, {}});
    if (!w) return;
    if (acts) shell::SetWindowProperty(w, "SelCodeKl", kod);
    shell::ShowWindowModal(w);
  } catch (...) {
    // a window that cannot open leaves the debts as they are
  }
}

// The same rule as clientOf for the first client grid: -1 for no row or the total, which the
// payment buttons then turn away with their test for codes below 1001.
int32_t TFormMagGrupDolg::selectedClient() const {
  const int r = StGItems->currentRow();
  return r >= 0 && r < static_cast<int>(M.ItemRows.size()) && !M.ItemRows[size_t(r)].FlagItog ? M.ItemRows[size_t(r)].Rec.Kod
                                                                                                  : -1;
}

void TFormMagGrupDolg::ButPayClick() {
  const int32_t k = selectedClient();
  if (k < 1001) return;
  const QString refused = M.SetPayDate(k, fromQDate(DTPPay->date()));
  // Painted before the message, so that behind it the grid already shows the date the model really
  // holds, even after a refusal.
  paintItems();
  if (!refused.isEmpty()) refusedPromise(k, QStringLiteral("сохранена"), QStringLiteral("Дата оплаты"), refused);
}

// Mirrors ButPayClick: the model answers with an empty text on success or with the reason for a
// refusal.
void TFormMagGrupDolg::ButDelPayClick() {
  const int32_t k = selectedClient();
  if (k < 1001) return;
  const QString refused = M.DeletePayDate(k);
  paintItems();
  if (!refused.isEmpty()) refusedPromise(k, QStringLiteral("удалена"), QStringLiteral("Дата оплаты"), refused);
}

// The parts join into one sentence, such as "Дата оплаты клиента 1234 не сохранена: " and the
// reason. The word in done must agree in gender with what, hence "сохранена" for a date and
// "сохранено" for a note.
void TFormMagGrupDolg::refusedPromise(int32_t kod, const QString& done, const QString& what, const QString& why) {
  MesError(what + QStringLiteral(" клиента ") + QString::number(kod) + QStringLiteral(" не ") + done +
           QStringLiteral(": ") + why);
}

void TFormMagGrupDolg::MenuKlClick(int32_t kod) {
  try {
    // The card needs the client's group as well, which is looked up in the directory first; that
    // lookup is inside the try too.
    ShowKlientCard(KlientDir().GrupKl(kod), kod);
  } catch (...) {
    // a directory that cannot open leaves the debts as they are
  }
}

void TFormMagGrupDolg::StGItemsDZDblClick() {
  if (M.DZRows.empty()) return;
  const int32_t k = clientOf(StGItemsDZ, true);
  // The total row and an empty selection give -1 and open nothing.
  if (k < 0) return;
  const int32_t n = M.DZDocOf(k);
  const Globals& g = globals();
  if (!g.UseNal) return;
  // With FlagVideoS set, one of the extra rights 2 and 42 is enough; without both the double click
  // does nothing.
  if (g.FlagVideoS && !operList().IsDopRight(2, false) && !operList().IsDopRight(42, false)) return;
  try {
    ShowInvoiceFound(this, QStringLiteral("TFormNaklNal"), 12, n);
  } catch (const std::exception& e) {
    MesError(QString::fromLocal8Bit(e.what()));
  }
}

// Returns a reference to one static function shared by all instances of the form, so assigning to
// it replaces the colour dialog for each of them. A replacement must return an invalid colour for
// a cancelled choice.
std::function<QColor(QWidget*, const QColor&)>& TFormMagGrupDolg::ColorD() {
  static std::function<QColor(QWidget*, const QColor&)> f = [](QWidget* parent, const QColor& initial) {
    return QColorDialog::getColor(initial, parent);
  };
  return f;
}

// The number indexes both the colour members and their ini keys, so it must be 0, 1 or 2 and the
// two arrays must keep the same order. The choice is stored at once, in the form bgr reads back:
// 192, 220, 192 becomes 0xC0DCC0.
void TFormMagGrupDolg::MenuSetColorClick(int which) {
  QColor* target[3] = {&ColorG, &ColorY, &ColorR};
  static const char* keys[3] = {"ColorG", "ColorY", "ColorR"};
  const QColor c = ColorD()(this, *target[which]);
  // An invalid colour means the dialog was cancelled; the old one stays and nothing is written.
  if (!c.isValid()) return;
  *target[which] = c;
  // Kept as a Windows colour value: red in the low byte.
  WriteWinOpt(section(), QLatin1String(keys[which]), int(unsigned(c.red()) | unsigned(c.green()) << 8 | unsigned(c.blue()) << 16));
  paintDayBoxes();
  paintRep();
  paintItems();
}

void TFormMagGrupDolg::paintDayBoxes() {
  const QColor colours[3] = {ColorG, ColorY, ColorR};
  QLineEdit* boxes[3] = {EdDay1, EdDay2, EdDay3};
  for (int i = 0; i < 3; ++i) {
    // Starts from the box's own palette and changes only the background, so its text and selection
    // colours remain.
    QPalette p = boxes[i]->palette();
    p.setColor(QPalette::Base, colours[i]);
    boxes[i]->setPalette(p);
  }
}

// An exception becomes a message here and there is no return value, so a caller cannot tell
// whether the save succeeded.
void TFormMagGrupDolg::SaveToDB() {
  try {
    M.SaveToDB();
  } catch (const std::exception& e) {
    MesError(QString::fromLocal8Bit(e.what()));
  }
}

void TFormMagGrupDolg::closeEvent(QCloseEvent* e) {
  // Stores the thresholds of the last RecalcDebts. A number typed since then without a refresh is
  // not in Day1 to Day3 and is not kept.
  WriteWinOpt(section(), QStringLiteral("Day1"), Day1);
  WriteWinOpt(section(), QStringLiteral("Day2"), Day2);
  WriteWinOpt(section(), QStringLiteral("Day3"), Day3);
  TFormFundament::closeEvent(e);
}

}  // namespace lmw
