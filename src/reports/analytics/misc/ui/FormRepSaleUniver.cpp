/*
 * Adds the pivot's own choices to the standard report form, runs the calculation and exports its
 * grid to Excel. A click on the work button goes through runReport to Work, which copies the
 * controls and the shared ParamRec into Core, computes, and keeps the result in StGridData. Both
 * exports build their workbook from that stored grid, so they show the last run and not choices
 * changed since.
 */
#include "reports/analytics/misc/ui/FormRepSaleUniver.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/SmallProcs.h"
#include "common/logs/MenuLog.h"
#include "common/ui/fields/NamedListFill.h"
#include "platform/office/Handover.h"
#include "platform/office/FileOut.h"
#include "platform/office/Sheet.h"
#include "platform/office/XlsxWriter.h"
#include "platform/sys/Clock.h"
#include "reports/analytics/ui/PlanGrid.h"
#include "reports/framework/RepConditions.h"
#include "store/NamedLists.h"

namespace lmw::reports {

// The base constructor runs first and supplies SheetOptions, OptionsBox, PCReport and PMenuG,
// which are filled here. The new widgets have Qt parents, so they go with the form and need no
// delete.
TFormRepSaleUniver::TFormRepSaleUniver(QWidget* parent) : TFormRepStandart(parent) {
  setObjectName(QStringLiteral("FormRepSaleUniver"));
  setWindowTitle(QStringLiteral("Анализ продаж"));
  auto* row = new QHBoxLayout;
  auto* gr = new QGroupBox(QStringLiteral("Только выбранные тов.группы"), SheetOptions);
  auto* grl = new QVBoxLayout(gr);
  CLBoxGr = new QListWidget(gr);
  CLBoxGr->setObjectName(QStringLiteral("CLBoxGr"));
  FillCheckListGrup(CLBoxGr, namedLists().GrupNames);
  AttachClusterMenu(CLBoxGr);
  grl->addWidget(CLBoxGr);
  row->addWidget(gr, 2);
  auto* dims = new QGroupBox(QStringLiteral("Группировка"), SheetOptions);
  auto* dl = new QGridLayout(dims);
  for (int i = 0; i < 5; ++i) {
    dl->addWidget(new QLabel(QStringLiteral("Уровень %1").arg(i + 1), dims), i, 0);
    ComBoxG[size_t(i)] = new QComboBox(dims);
    ComBoxG[size_t(i)]->setObjectName(QStringLiteral("ComBoxG%1").arg(i + 1));
    FillDimCombo(ComBoxG[size_t(i)]);
    dl->addWidget(ComBoxG[size_t(i)], i, 1);
  }
  row->addWidget(dims, 1);
  auto* fields = new QGroupBox(QStringLiteral("Поля отчета"), SheetOptions);
  auto* fl = new QVBoxLayout(fields);
  CLBoxFields = new QListWidget(fields);
  CLBoxFields->setObjectName(QStringLiteral("CLBoxFields"));
  // Fields are numbered from 1. The number travels in the item's user data, and Work uses it as
  // the index into Core.Fields, so the order of the rows does not matter.
  for (int f = 1; f <= TRepSaleUniver::MaxFieldCount; ++f) {
    auto* it = new QListWidgetItem(TRepSaleUniver::FieldCaption(f), CLBoxFields);
    it->setData(Qt::UserRole, f);
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(Qt::Unchecked);
  }
  fl->addWidget(CLBoxFields);
  row->addWidget(fields, 1);
  OptionsBox->addLayout(row);

  // The result is the grid: no text page.
  if (const int i = PCReport->indexOf(SheetPrint); i >= 0) PCReport->setTabVisible(i, false);
  // Cuts every connection from the button to this form first, so that one click starts only the
  // handler connected next.
  disconnect(ButtonWork, nullptr, this, nullptr);
  connect(ButtonWork, &QPushButton::clicked, this, &TFormRepSaleUniver::ButtonWorkClickUniver);
  // Wraps an export so that its standard exceptions end in a message box instead of escaping from
  // a slot into the event loop. The returned path is dropped here; it serves direct callers.
  auto guarded = [this](QString (TFormRepSaleUniver::*f)()) {
    return [this, f] {
      try {
        (this->*f)();
      } catch (const std::exception& e) {
        ShowMessage({QStringLiteral("Ошибка"), QString::fromUtf8(e.what()), MsgIcon::Error});
      }
    };
  };
  QAction* zag = PMenuG->addAction(QStringLiteral("Экспорт в Excel с заголовком"));
  zag->setObjectName(QStringLiteral("MenuExpotExcelWithZag"));
  connect(zag, &QAction::triggered, this, guarded(&TFormRepSaleUniver::MenuExpotExcelWithZagClick));
  QAction* grp = PMenuG->addAction(QStringLiteral("Экспорт в Excel с группировкой"));
  grp->setObjectName(QStringLiteral("MenuExpotExcelWithGr"));
  connect(grp, &QAction::triggered, this, guarded(&TFormRepSaleUniver::MenuExpotExcelWithGrClick));
  FormCreate();
  setWindowTitle(ModeCaption(windowTitle()));
}

void TFormRepSaleUniver::FillDimCombo(QComboBox* box) {
  box->clear();
  // The items sorted by their text, each carrying its dimension code.
  QList<std::pair<QString, int>> items;
  for (int c = 0; c < TRepSaleUniver::DimCount; ++c) items.append({TRepSaleUniver::DimText(c), c});
  std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
    return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
  });
  for (const auto& [text, code] : items) box->addItem(text, code);
  // Code 0 is looked up by its data, because after the sort it can stand in any row.
  box->setCurrentIndex(box->findData(0));
}

void TFormRepSaleUniver::SetFlagL3() {
  // Only the goods-group list carries the menu of the tree here.
  FlagL3 = true;
  ReportCode = 28;
  // The chosen models stay: only their text is made anew by the tree.
  Models.StSelModel.clear();
}

// Spontaneous show events come from the window system, for instance on restoring a minimised
// window, and must not wipe the user's choices. Only a show made by the program resets the account
// and client and moves the end date to today. The year is kept in two digits, so 2031 becomes 31.
// This is done before the base handler, which thus finds the new values.
void TFormRepSaleUniver::showEvent(QShowEvent* e) {
  if (!e->spontaneous()) {
    TParamRec& p = ParamRec();
    SetRepAccount(p, -1, {});
    p.k = -1;
    p.k_set.clear();
    const QDate today = sys::clock().now().date();
    p.de = uint16_t(today.day()), p.me = uint16_t(today.month()), p.ge = uint16_t(today.year() % 100);
  }
  TFormRepStandart::showEvent(e);
}

void TFormRepSaleUniver::ButtonWorkClickUniver() {
  if (!TestWorkTimeAllowed()) return;
  // Starting the run need not take the focus off a date field, so the exit handler of a field
  // still being edited is called by hand before the dates are read.
  if (MEDataB->hasFocus()) MEDataBExit();
  if (MEDataE->hasFocus()) MEDataEExit();
  // The grid page comes to the front only if runReport reports success; otherwise the user stays
  // on the current page.
  if (runReport([this] { Work(); }, [this](int a) { InLog(a); })) PCReport->setCurrentWidget(SheetGrid);
}

void TFormRepSaleUniver::Work() {
  TRepSaleUniver& c = Core;
  const TParamRec& p = ParamRec();
  c.datb = EncodeDateSafe(p.db, p.mb, p.gb);
  c.date = EncodeDateSafe(p.de, p.me, p.ge);
  // Emptied on each run, since the loop below only sets bits and would keep groups unticked since
  // the last run.
  c.GrSet.fill(0);
  for (int i = 0; i < CLBoxGr->count(); ++i) {
    const int g = CLBoxGr->item(i)->data(Qt::UserRole).toInt();
    // One bit per goods group: group 13 is bit 5 of byte 1, that is 0x20. The limit of 207 keeps
    // the byte index within 0 to 25.
    if (CLBoxGr->item(i)->checkState() == Qt::Checked && g >= 0 && g <= 207) c.GrSet[size_t(g / 8)] |= uint8_t(1 << (g % 8));
  }
  // The levels in Core.Dim count from 1 while the combo boxes count from 0, so the first box fills
  // Dim[1].
  for (int i = 0; i < 5; ++i) c.Dim[size_t(i + 1)] = ComBoxG[size_t(i)]->currentData().toInt();
  for (int i = 0; i < CLBoxFields->count(); ++i) {
    const int f = CLBoxFields->item(i)->data(Qt::UserRole).toInt();
    c.Fields[size_t(f)] = CLBoxFields->item(i)->checkState() == Qt::Checked;
  }
  c.ListSelModel = Models.ListSelModel;
  c.sh = p.h;
  c.h_set = p.h_set;
  c.kl = p.k;
  c.k_set = p.k_set;
  {
    // The block ends the progress window's life before the grid is filled, and also when the
    // calculation throws.
    PercentProgressWindow progress(this, c.progress);
    c.Work();
  }
  // The grid has to be taken before the lists below are emptied.
  StGridData = c.FillGrid();
  // The run's lists live only for the run.
  c.ListRep.clear();
  c.L.clear();
  ShowStGrid();
}

// The workbook is written to disk before handOver gets its path, and the same path is returned to
// the caller.
QString TFormRepSaleUniver::MenuExpotExcelWithZagClick() {
  const office::Workbook book = Core.TitledBook(StGridData, WidthFactor(), Core.GroupsText());
  const QString path = office::uniqueFilePath(globals().DirTemp, QStringLiteral("Анализ продаж"), QStringLiteral(".xlsx"));
  office::writeXlsx(book, path);
  office::handOver(path);
  return path;
}

// Differs from the titled export only in the workbook: OutlineBook gets the grid alone, without
// width factor or group text.
QString TFormRepSaleUniver::MenuExpotExcelWithGrClick() {
  const office::Workbook book = Core.OutlineBook(StGridData);
  const QString path = office::uniqueFilePath(globals().DirTemp, QStringLiteral("Анализ продаж"), QStringLiteral(".xlsx"));
  office::writeXlsx(book, path);
  office::handOver(path);
  return path;
}

}  // namespace lmw::reports
