/*
 * Copies the window's controls into the report object Rep, has the stock storage run it, and shows
 * the result in a table whose model reads its cells straight from Rep. While the window is built,
 * data flows from the storage to Rep and then to the controls; a refresh goes the other way, from
 * the controls to Rep, then Run, then paint. A colour click repaints without a run. The exports
 * take Rep as it stands, so a name or account changed since the last refresh is not in them. The
 * first close saves the thresholds.
 */
#include "reports/stock/ui/stock/FormScanOst.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QAbstractTableModel>
#include <QTableView>
#include <QVBoxLayout>
#include <memory>

#include "reports/stock/StockRepStorage.h"
#include "reports/stock/ui/stock/StockNowVideo.h"
#include "base/SmallProcs.h"
#include "common/ui/windows/FormDuma.h"
#include "common/ui/grids/GridExport.h"
#include "platform/sys/Clock.h"
#include "reports/framework/RepGrid.h"

namespace lmw::reports {

// Row 0 holds the headings, as in the list the report describes.
class TFormScanOst::Model : public QAbstractTableModel {
 public:
  // Nothing is copied: the reference points to the window's Rep, so a change in Rep reaches the
  // view reliably only after reset().
  Model(const TRepScanOst& rep, QObject* parent) : QAbstractTableModel(parent), rep_(rep) {}
  int rowCount(const QModelIndex& = QModelIndex()) const override { return rep_.RowCount(); }
  int columnCount(const QModelIndex& = QModelIndex()) const override { return rep_.ColCount(); }
  QVariant data(const QModelIndex& i, int role) const override {
    if (!i.isValid()) return {};
    // Table row 0 is the heading, so table row 1 asks for report row 0. AsString takes the column
    // first, then the row.
    if (role == Qt::DisplayRole) return i.row() == 0 ? rep_.Heading(i.column()) : rep_.AsString(i.column(), i.row() - 1);
    // A colour of 0 means none and leaves the cell its usual background. Any other value is drawn
    // solid, as QColor built from a QRgb ignores the alpha byte.
    if (role == Qt::BackgroundRole && i.row() > 0)
      if (const uint32_t rgb = rep_.AsColorBk(i.column(), i.row() - 1)) return QColor(QRgb(rgb));
    return {};
  }
  // Row and column counts both come from Rep and may differ after a run, so the whole model is
  // reset instead of reporting changed cells. The view loses its selection by this.
  void reset() {
    beginResetModel();
    endResetModel();
  }

 private:
  const TRepScanOst& rep_;
};

TFormScanOst::TFormScanOst(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormScanOst"));
  setWindowTitle(QStringLiteral("Анализ остатков"));
  resize(1000, 600);
  auto* root = new QVBoxLayout(this);
  auto* panel = new QGridLayout;
  panel->addWidget(new QLabel(QStringLiteral("Наименование"), this), 0, 0);
  EdName = new QLineEdit(this);
  EdName->setObjectName(QStringLiteral("EdName"));
  panel->addWidget(EdName, 0, 1);
  CLBoxSh = new QListWidget(this);
  CLBoxSh->setObjectName(QStringLiteral("CLBoxSh"));
  CLBoxSh->setMaximumHeight(90);
  panel->addWidget(CLBoxSh, 1, 0, 3, 2);
  auto edit = [&](const char* name, const char* text, int row) {
    auto* e = new QLineEdit(QString::fromLatin1(text), this);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaximumWidth(50);
    panel->addWidget(e, row, 2);
    return e;
  };
  // These texts stand only until the end of the constructor, where the values LoadDays put into
  // Rep replace them.
  EdDay1 = edit("EdDay1", "30", 0);
  EdDay2 = edit("EdDay2", "60", 1);
  EdDay3 = edit("EdDay3", "90", 2);
  auto box = [&](const char* name, const QString& text, int row, int col) {
    auto* c = new QCheckBox(text, this);
    c->setObjectName(QString::fromLatin1(name));
    panel->addWidget(c, row, col);
    return c;
  };
  CBoxColor = box("CBoxColor", QStringLiteral("цвет"), 3, 2);
  CBoxName = box("CBoxName", QStringLiteral("Использовать наименования вместо кодов"), 0, 3);
  CBoxSumZ = box("CBoxSumZ", QStringLiteral("Показывать закупочные суммы"), 1, 3);
  CBoxSumR = box("CBoxSumR", QStringLiteral("Показывать розничные суммы"), 2, 3);
  CBoxDat = box("CBoxDat", QStringLiteral("Показывать даты"), 3, 3);
  CBoxProc = box("CBoxProc", QStringLiteral("Показывать процент наценки"), 4, 3);
  ButRef = new QPushButton(QStringLiteral("Обновить"), this);
  ButRef->setObjectName(QStringLiteral("ButRef"));
  panel->addWidget(ButRef, 0, 4);
  root->addLayout(panel);
  StGRep = new QTableView(this);
  StGRep->setObjectName(QStringLiteral("StGRep"));
  // Attached before Rep has its names and thresholds; the paint() at the end of the constructor
  // makes the view read it again.
  model_ = new Model(Rep, this);
  StGRep->setModel(model_);
  StGRep->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StGRep->horizontalHeader()->hide();
  StGRep->verticalHeader()->hide();
  StGRep->setContextMenuPolicy(Qt::CustomContextMenu);
  root->addWidget(StGRep, 1);
  PMenuRep = new QMenu(this);
  PMenuRep->setObjectName(QStringLiteral("PMenuRep"));
  connect(PMenuRep->addAction(QStringLiteral("Экспорт в Excel")), &QAction::triggered, this, [this] { MenuExcelClick(); });
  connect(PMenuRep->addAction(QStringLiteral("Экспорт в OpenOffice.org Calc")), &QAction::triggered, this,
          [this] { MenuOpenOfficeClick(); });
  connect(PMenuRep->addAction(QStringLiteral("Экспорт в файл с разделителями")), &QAction::triggered, this,
          [this] { MenuExportCSVClick(); });
  connect(StGRep, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PMenuRep->popup(StGRep->viewport()->mapToGlobal(p)); });
  connect(ButRef, &QPushButton::clicked, this, [this] { ButRefClick(); });
  // clicked, unlike toggled, does not fire on setChecked, so only an action of the operator
  // repaints through this handler.
  connect(CBoxColor, &QCheckBox::clicked, this, [this] { CBoxColorClick(); });

  StockRepStorage& storage = stockRepStorage();
  Rep.ComponentName = objectName();
  Rep.ShName = storage.LoadShNames();
  // The item text is also the key: ButRefClick hands the ticked texts back as SelSh. Changing the
  // text for display alone would change what the report is asked for.
  for (const QString& n : TRepScanOst::ShItems(Rep.ShName)) {
    auto* it = new QListWidgetItem(n, CLBoxSh);
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(Qt::Unchecked);
  }
  storage.PublishShNames(Rep.ShName);
  // Has to come before the three setText calls, which show what it left in Rep.
  storage.LoadDays(Rep);
  EdDay1->setText(QString::number(Rep.Day1));
  EdDay2->setText(QString::number(Rep.Day2));
  EdDay3->setText(QString::number(Rep.Day3));
  // Taken once, when the window is built; ButRefClick does not set it again.
  Rep.SelDat = fromQDateTime(sys::clock().now());
  paint();
  FormCreate();
  setWindowTitle(ModeCaption(windowTitle()));
}

// The parsed numbers go only to Rep; the fields keep the text as typed. The second arguments are
// the numbers the fields are created with.
void TFormScanOst::readDays() {
  Rep.Day1 = TRepScanOst::ReadDay(EdDay1->text(), 30);
  Rep.Day2 = TRepScanOst::ReadDay(EdDay2->text(), 60);
  Rep.Day3 = TRepScanOst::ReadDay(EdDay3->text(), 90);
}

void TFormScanOst::ButRefClick() {
  readDays();
  Rep.EdName = EdName->text();
  // The loop below appends, so without the clear the accounts of earlier refreshes would stay
  // selected. With nothing ticked the list stays empty.
  Rep.SelSh.clear();
  for (int i = 0; i < CLBoxSh->count(); ++i)
    if (CLBoxSh->item(i)->checkState() == Qt::Checked) Rep.SelSh << CLBoxSh->item(i)->text();
  Rep.CBoxColor = CBoxColor->isChecked();
  Rep.CBoxName = CBoxName->isChecked();
  Rep.CBoxSumZ = CBoxSumZ->isChecked();
  Rep.CBoxSumR = CBoxSumR->isChecked();
  Rep.CBoxDat = CBoxDat->isChecked();
  Rep.CBoxProc = CBoxProc->isChecked();
  // Each run gets a fresh pair of hooks. The copies kept in Rep share the holder of the progress
  // window, so the local pair may go out of scope.
  const DumaHooks duma = MakeDumaHooks(this);
  Rep.video = duma.video;
  Rep.progress = duma.percent;
  stockRepStorage().Run(Rep);
  paint();
}

// Takes over the thresholds and the colour switch only, then repaints the rows already held.
// Example: a threshold changed from 30 to 45 counts at once, while a newly ticked sum switch waits
// for ButRefClick.
void TFormScanOst::CBoxColorClick() {
  readDays();
  Rep.CBoxColor = CBoxColor->isChecked();
  paint();
}

void TFormScanOst::paint() {
  model_->reset();
  // A column the reset adds would come with the default width, so all are set again: 40 for column
  // 0, 250 for column 1, 70 from column 2 on.
  for (int c = 0; c < Rep.ColCount(); ++c) StGRep->setColumnWidth(c, c == 0 ? 40 : c == 1 ? 250 : 70);
}

QString TFormScanOst::MenuExcelClick(const QString& file) {
  return ExportGridExcel(Rep.Grid(), GridWidthFactor(this), QString(), file);
}

// Whatever the export throws ends here as an empty string, so the caller gets no file name instead
// of an exception.
QString TFormScanOst::MenuOpenOfficeClick() {
  try {
    return ExportGridCalc(Rep.Grid(), GridWidthFactor(this), QString());
  } catch (...) {
    return {};
  }
}

// Also false when the chosen file cannot be opened; the result does not tell this from a cancelled
// choice. An existing file is emptied on opening.
bool TFormScanOst::MenuExportCSVClick() {
  const QString path = AskSaveFile(this, QStringLiteral("Отчет (текст с разделителями).csv"));
  if (path.isEmpty()) return false;
  // Lives on the stack, so the progress window goes away on each way out, the failed open
  // included.
  TFormDuma duma(this);
  duma.show();
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  f.write(Rep.CsvText());
  return true;
}

// The thresholds as the last refresh or colour click read them.
void TFormScanOst::FormClose() {
  stockRepStorage().SaveDays(Rep);
}

void TFormScanOst::closeEvent(QCloseEvent* e) {
  // A window can be closed, shown and closed again; the flag lets only the first close save the
  // thresholds.
  if (!closed_) {
    closed_ = true;
    FormClose();
  }
  TFormFundament::closeEvent(e);
}

}  // namespace lmw::reports
