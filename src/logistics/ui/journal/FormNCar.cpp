/*
 * Shows the documents of a period with columns for cars, lets the operator give a document to a
 * car and opens a loading list. The data and the rules live in Core: the window copies its
 * controls into it, has it load Rows and then fills the grid with items that borrow those rows.
 * The grid callbacks find a row's index from its address inside Core.Rows, so the grid is emptied
 * before each load. Marks change Core at once and are stored through SaveData, called by the save
 * button and before a refresh.
 */
#include "logistics/ui/journal/FormNCar.h"

#include <QAction>
#include <algorithm>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "common/ui/windows/FormDuma.h"
#include "base/Dates.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "common/ui/grids/StGGrid.h"
#include "logistics/ui/PeriodRow.h"
#include "platform/sys/Clock.h"
#include "print/ui/EditForm.h"
#include "store/NamedLists.h"

namespace lmw {

TFormNCar::TFormNCar(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormNCar"));
  setWindowTitle(QStringLiteral("Журнал распределения заказов"));
  auto* vl = new QVBoxLayout(this);
  QHBoxLayout* top = periodRow(this, DTPBegin, DTPEnd);
  // The fraction of a TDateTime is the time of day, so truncating leaves midnight. Opened on the
  // 10th at 15:00, the window offers the 10th to the 11th.
  const TDateTime today = std::trunc(fromQDateTime(sys::clock().now()));
  DTPBegin->setDate(toQDate(today));
  DTPEnd->setDate(toQDate(today + 1));
  ComBoxProv = new QComboBox(this);
  ComBoxProv->addItem(QStringLiteral("(все)"), -1);
  const auto& kinds = namedLists().ProvNames;
  // The item data is the position in ProvNames counted from 1, not the position in the combo. An
  // entry whose Nom() is not positive is left out but keeps its number: if the second of three is
  // skipped, the list offers 1 and 3.
  for (size_t i = 0; i < kinds.size(); ++i)
    if (kinds[i].Nom() > 0) ComBoxProv->addItem(kinds[i].Name().trimmed(), int(i + 1));
  CBoxF4 = new QCheckBox(QStringLiteral("заказы"), this);
  CBoxF1 = new QCheckBox(QStringLiteral("проведенные накладные"), this);
  CBoxF2 = new QCheckBox(QStringLiteral("не проведенные накладные"), this);
  CBoxColor = new QCheckBox(QStringLiteral("выделять цветом пропущенные документы"), this);
  CBoxF4->setChecked(true);
  CBoxF1->setChecked(true);
  BRefresh = new QPushButton(QStringLiteral("Обновить"), this);
  BSave = new QPushButton(QStringLiteral("Сохранить"), this);
  BList = new QPushButton(QStringLiteral("Сформировать загрузочный лист"), this);
  top->addWidget(new QLabel(QStringLiteral("Тип документа"), this));
  top->addWidget(ComBoxProv);
  for (QWidget* w : std::initializer_list<QWidget*>{CBoxF4, CBoxF1, CBoxF2, BRefresh, BSave, BList}) top->addWidget(w);
  top->addStretch();
  vl->addLayout(top);
  auto* info = new QHBoxLayout;
  LabColorCount = new QLabel(this);
  LabName = new QLabel(this);
  LabSum = new QLabel(this);
  LabSumMip2 = new QLabel(this);
  for (QWidget* w : std::initializer_list<QWidget*>{CBoxColor, LabColorCount, LabName, LabSum, LabSumMip2}) info->addWidget(w);
  info->addStretch();
  vl->addLayout(info);
  StGNCar = new TStGGrid(this);
  StGNCar->SetDefaultRowHeight(15);
  vl->addWidget(StGNCar, 1);
  TNCar* m = &Core;
  // The subtraction gives the row index only because r is an element of Core.Rows itself; a copy
  // of the record would give a meaningless index.
  StGNCar->BindTexts<TRecNCar>([m](const TRecNCar& r, int col, int) -> QString {
    return m->CellText(col, static_cast<size_t>(&r - m->Rows.data()));
  });
  StGNCar->BindColorBk<TRecNCar>([this, m](const TRecNCar& r, int col) -> TColor {
    const QColor c = m->BackColor(col, static_cast<size_t>(&r - m->Rows.data()), CBoxColor->isChecked());
    return c.isValid() ? TColor(c) : TColor();
  });
  StGNCar->OnDblClick = [this] { StGNCarDblClick(); };
  // SetInfo reads the grid's current column, so it is queued to run after the selection event has
  // finished instead of inside it.
  StGNCar->OnSelectCell = [this](int, int) { QMetaObject::invokeMethod(this, [this] { SetInfo(); }, Qt::QueuedConnection); };
  auto* menu = new QMenu(this);
  QAction* on = menu->addAction(QStringLiteral("Установить отметку"));
  QAction* off = menu->addAction(QStringLiteral("Удалить отметку"));
  QAction* list = menu->addAction(QStringLiteral("Сформировать загрузочный лист"));
  // Setting a mark needs a car's column, where CarOfCol is not 0. Removing one passes car 0 and
  // works from whichever column is current.
  const auto mark = [this](bool set) {
    const int r = StGNCar->SelInd();
    if (r < 0 || r >= int(Core.Rows.size())) return;
    const int car = TNCar::CarOfCol(StGNCar->Col());
    if (set && car == 0) return;
    Core.SetCar(size_t(r), set ? car : 0);
    StGNCar->GridRefresh();
    SetInfo();
  };
  connect(on, &QAction::triggered, this, [mark] { mark(true); });
  connect(off, &QAction::triggered, this, [mark] { mark(false); });
  connect(list, &QAction::triggered, this, [this] { MenuRunListClick(); });
  StGNCar->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(StGNCar, &QWidget::customContextMenuRequested, this,
          [this, menu](const QPoint& p) { menu->popup(StGNCar->viewport()->mapToGlobal(p)); });
  connect(BRefresh, &QPushButton::clicked, this, [this] { BRefreshClick(); });
  connect(BSave, &QPushButton::clicked, this, [this] { BSaveClick(); });
  connect(BList, &QPushButton::clicked, this, [this] { MenuRunListClick(); });
  // The colour callback reads this box each time it is asked, so a repaint is enough and nothing
  // is loaded again.
  connect(CBoxColor, &QCheckBox::clicked, this, [this] { StGNCar->GridRefresh(); });
  resize(1000, 600);
  // The first load reads the period, the kind and the boxes and fills the grid, so it has to come
  // after all of them are made.
  SetData();
  FormCreate();
}

// The column count, widths and headings are asked from TNCar at every fill, before the rows go in.
void TFormNCar::fillGrid() {
  const int cols = TNCar::ColCount();
  StGNCar->FreeAll();
  StGNCar->SetColCount(cols);
  for (int c = 0; c < cols; ++c) {
    StGNCar->SetColWidth(c, TNCar::Width(c));
    StGNCar->SetCells(c, 0, TNCar::Header(c));
  }
  // The items hold addresses of elements of Core.Rows, which keeps the ownership. The vector must
  // not be resized while the grid still has them.
  for (size_t i = 0; i < Core.Rows.size(); ++i)
    StGNCar->AtInsert(static_cast<int>(i), TStGItem::Borrowed(&Core.Rows[i]));
  StGNCar->GridRefresh();
  SetInfo();
}

void TFormNCar::SetData() {
  Core.datb = fromQDate(DTPBegin->date());
  Core.date = fromQDate(DTPEnd->date());
  Core.Prov = ComBoxProv->currentData().toInt();
  Core.F4 = CBoxF4->isChecked();
  Core.F1 = CBoxF1->isChecked();
  Core.F2 = CBoxF2->isChecked();
  // The old items point at rows that the load replaces, so they go first.
  StGNCar->FreeAll();
  QString failure;
  {
    // The progress window and the core's hook go on every way out.
    TFormDuma duma(this);
    duma.show();
    // The hook refers to the local progress window. A maximum of 0 is raised to 1, so an empty
    // load still reports against a positive total.
    Core.Progress = [&duma](qint64 pos, qint64 max) {
      duma.SetGProcInt(int(pos), int(std::max<qint64>(max, 1)), 1, 1);
    };
    // Declared after the progress window and so destroyed before it: the hook is cleared while the
    // window it refers to still exists, also when an exception passes through.
    struct Unhook {
      TNCar& core;
      ~Unhook() { core.Progress = nullptr; }
    } unhook{Core};
    try {
      Core.SetData();
    } catch (const std::exception& e) {
      failure = QString::fromUtf8(e.what());
    }
  }
  // The message waits until the progress window is gone. The grid is filled after a failure too,
  // with whatever rows Core holds.
  if (!failure.isEmpty()) MesError(failure);
  fillGrid();
}

void TFormNCar::BRefreshClick() {
  // The choices made so far are stored without a question.
  if (Core.FlagEdit) Core.SaveData();
  // This must stay after the save, because it loads the rows anew.
  SetData();
}

void TFormNCar::BSaveClick() {
  // SaveData returns how many documents could not be written; 0 gives no message.
  const int failed = Core.SaveData();
  if (failed > 0) MesError(QStringLiteral("Не записано документов: %1 (их нет в базе)").arg(failed));
  StGNCar->GridRefresh();
}

void TFormNCar::StGNCarDblClick() {
  const int r = StGNCar->SelInd();
  if (r < 0 || r >= int(Core.Rows.size())) return;
  Core.DblClick(size_t(r), StGNCar->Col());
  StGNCar->GridRefresh();
  SetInfo();
}

// The counts are renewed for every column, the car's figures only on a car's column. Moving to
// another column therefore leaves the name, sum and weight of the last car on view.
void TFormNCar::SetInfo() {
  LabColorCount->setText(Core.CountText());
  const int car = TNCar::CarOfCol(StGNCar->Col());
  if (car == 0) return;
  LabName->setText(TNCar::Header(StGNCar->Col()));
  LabSum->setText(QStringLiteral("Сумма : ") + FmtNumDash(4, 2, Core.CarSum(car)));
  LabSumMip2->setText(QStringLiteral("Вес : ") + FmtNumDash(3, 1, Core.CarWeight(car)));
}

// RunList returns the path of the list it wrote. If it throws, the text of the exception is shown
// and no editor opens.
void TFormNCar::MenuRunListClick() {
  QString path;
  try {
    path = Core.RunList(fromQDateTime(sys::clock().now()));
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
    return;
  }
  auto* ed = new print::TEditForm(this);
  // The editor stays open after this method returns, so it deletes itself when closed.
  ed->setAttribute(Qt::WA_DeleteOnClose, true);
  ed->LoadFile(path);
  ed->show();
  ListWindow = ed;
}

// True lets the window close: at once when nothing is unsaved, otherwise by the operator's answer.
bool TFormNCar::FormCloseQuery() {
  if (!Core.FlagEdit) return true;
  return MesQuestionWarn(QStringLiteral("Выйти без сохранения изменений ?"));
}

void TFormNCar::closeEvent(QCloseEvent* e) {
  if (!FormCloseQuery()) {
    // Ignoring the event keeps the window open; the base handler runs only when closing is agreed.
    e->ignore();
    return;
  }
  TFormFundament::closeEvent(e);
}

}  // namespace lmw
