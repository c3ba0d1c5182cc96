/*
 * Copies the shown texts and column widths of a Qt grid into a GridSnapshot and writes that
 * snapshot to Excel, to OpenOffice Calc or to a tab-separated file. The overloads that take a view
 * only make the snapshot and pass it on, and the context menu actions end in the same calls. Pixel
 * widths become inches through one factor, taken from the owner's screen unless the caller gives
 * it. A spreadsheet export that throws shows a message and returns an empty string, as does a text
 * file that cannot be written.
 */
#include "common/ui/grids/GridExport.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QSaveFile>
#include <QScreen>
#include <QTableView>
#include <cmath>

#include "base/text/CodePage.h"
#include "base/messages/FileDialog.h"
#include "base/messages/MessageBox.h"
#include "base/text/StrUtils.h"
#include "common/CellValueRule.h"
#include "common/office/OpenOfficeCalc.h"
#include "common/ui/windows/FormExcel2021.h"
#include "platform/office/Sheet.h"

namespace lmw {

namespace {

QString ownerTitle(const QWidget* owner) { return owner ? owner->window()->windowTitle() : QString(); }

void gridExportReportError(const std::exception& e) {
  ShowMessage({QStringLiteral("Ошибка"), QStringLiteral("Экспорт не выполнен: %1").arg(QString::fromUtf8(e.what())),
               MsgIcon::Error});
}

}  // namespace

// Model row r lands in snapshot row r + 1, because the titles take row 0. A model of 3 rows and 2
// columns gives 4 rows and 8 texts, and its last cell sits at index 3 * 2 + 1 = 7.
GridSnapshot SnapshotOfModel(const QAbstractItemModel& model, const std::vector<int>& widthsPx) {
  GridSnapshot g;
  g.cols = model.columnCount();
  g.rows = model.rowCount() + 1;
  g.texts.reserve(g.rows * g.cols);
  for (int c = 0; c < g.cols; ++c) g.texts << model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
  for (int r = 0; r + 1 < g.rows; ++r)
    for (int c = 0; c < g.cols; ++c) g.texts << model.data(model.index(r, c), Qt::DisplayRole).toString();
  for (int c = 0; c < g.cols; ++c)
    g.widthsPx.push_back(static_cast<size_t>(c) < widthsPx.size() ? widthsPx[static_cast<size_t>(c)] : 64);
  return g;
}

GridSnapshot SnapshotOfView(const QTableView& view) {
  const QAbstractItemModel* model = view.model();
  if (!model) return {};
  std::vector<int> widths;
  // A hidden column stays in the snapshot with width 0, so widths and texts keep the model's
  // column numbers; its texts are exported too.
  for (int c = 0; c < model->columnCount(); ++c) widths.push_back(view.isColumnHidden(c) ? 0 : view.columnWidth(c));
  GridSnapshot g = SnapshotOfModel(*model, widths);
  if (view.horizontalHeader()->isHidden()) {  // no title row on screen
    // The first cols texts are the titles; with them gone row 0 is the first data row, and rows
    // must drop by one to match.
    g.texts = g.texts.mid(g.cols);
    g.rows -= 1;
  }
  return g;
}

// At 96 dpi on a 1920 × 1080 screen the factor is 96 * 1080 / 1920 = 54, so a column of 108 pixels
// comes out as 2 inches.
double GridWidthFactor(double dpi, int screenWidth, int screenHeight) {
  if (screenWidth <= 0) return 1;
  return dpi * screenHeight / screenWidth;
}

double GridWidthFactor(const QWidget* owner) {
  const QScreen* s = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
  const double dpi = owner ? owner->logicalDpiX() : (s ? s->logicalDotsPerInchX() : 96);
  if (!s) return GridWidthFactor(dpi, 1920, 1080);
  return GridWidthFactor(dpi, s->geometry().width(), s->geometry().height());
}

QString ExportGridToExcel(const GridSnapshot& grid, QWidget* owner, double K) {
  // The whole grid is prepared first and goes into the sheet in one piece.
  VariantTable data(static_cast<size_t>(grid.rows));
  for (int r = 0; r < grid.rows; ++r) {
    auto& row = data[static_cast<size_t>(r)];
    row.reserve(static_cast<size_t>(grid.cols));
    for (int c = 0; c < grid.cols; ++c) row.push_back(CellValueOfText(grid.text(c, r)));
  }
  if (K <= 0) K = GridWidthFactor(owner);
  try {
    TFormExcel2021 excel(owner);
    excel.OpenNew(0);
    if (!excel.FlagOpen) return {};
    for (int c = 0; c < grid.cols; ++c) excel.SetWithInch(c + 1, grid.widthsPx[static_cast<size_t>(c)] / K);
    excel.InsertArray(data, 0);
    excel.FormClose();
    return excel.HandedOver;
  } catch (const std::exception& e) {
    gridExportReportError(e);
    return {};
  }
}

QString ExportGridToCalc(const GridSnapshot& grid, QWidget* owner, double K) {
  if (K <= 0) K = GridWidthFactor(owner);
  try {
    TOpenOfficeCalc calc;
    calc.Title = ownerTitle(owner);
    if (!calc.Connect() || !calc.CreateDocument()) return {};
    for (int c = 0; c < grid.cols; ++c) {
      // An inch is 2540 hundredths of a millimetre: 108 pixels at K = 54 give 2 * 2540 = 5080. The
      // fraction is cut off, not rounded.
      calc.ColumnWidth(c + 1, static_cast<int32_t>(std::trunc(grid.widthsPx[static_cast<size_t>(c)] / K * 2540)));
      for (int r = 0; r < grid.rows; ++r) calc.SetCellText(r + 1, c + 1, TrimCtl(grid.text(c, r)));
    }
    calc.Disconnect();
    return calc.HandedOver;
  } catch (const std::exception& e) {
    gridExportReportError(e);
    return {};
  }
}

QString CsvExportProposedName(const QWidget* owner) {
  return ownerTitle(owner) + QStringLiteral(" (текст с разделителями).csv");
}

QString ExportGridToCsv(const GridSnapshot& grid, QWidget* owner) {
  const QString path = AskSaveFile(owner, CsvExportProposedName(owner));
  if (path.isEmpty()) return {};
  QByteArray out;
  out.reserve(grid.rows * (grid.cols * 8 + 3));
  for (int r = 0; r < grid.rows; ++r) {
    QString line;
    // The tab follows the last cell too, so cells a and b give a, tab, b, tab, space, CR, LF.
    for (int c = 0; c < grid.cols; ++c) line += TrimCtl(grid.text(c, r)) + '\t';
    line += QStringLiteral(" \r\n");
    out += cp::toCp1251(line);
  }
  QSaveFile f(path);
  // QSaveFile replaces the target only in commit, so a failed or short write leaves an existing
  // file as it was.
  if (!f.open(QIODevice::WriteOnly) || f.write(out) != out.size() || !f.commit()) {
    ShowMessage({QStringLiteral("Ошибка"), QStringLiteral("Не удалось записать файл %1").arg(path), MsgIcon::Error});
    return {};
  }
  return path;
}

QString ExportStGToExcel(const QTableView* grid, QWidget* owner) {
  return ExportGridToExcel(SnapshotOfView(*grid), owner);
}
QString ExportGridToExcel(const QTableView* grid, QWidget* owner) { return ExportStGToExcel(grid, owner); }
QString ExportStGToCalc(const QTableView* grid, QWidget* owner) {
  return ExportGridToCalc(SnapshotOfView(*grid), owner);
}
QString ExportGridToCalc(const QTableView* grid, QWidget* owner) { return ExportStGToCalc(grid, owner); }
QString ExportStGToCsv(const QTableView* grid, QWidget* owner) { return ExportGridToCsv(SnapshotOfView(*grid), owner); }

QString AskSaveFile(QWidget* owner, const QString& proposed) {
  // A name typed without an extension takes the proposed name's.
  const QString suffix = QFileInfo(proposed).suffix();
  return AskSaveFileName(owner, QString(), proposed, QStringLiteral("*.*"),
                         suffix.isEmpty() ? QStringLiteral("csv") : suffix);
}

QList<QAction*> AddGridExportActions(QTableView* view, QWidget* owner, bool withCsv) {
  QList<QAction*> acts;
  auto add = [&](const QString& text, QString (*fn)(const QTableView*, QWidget*)) {
    auto* a = new QAction(text, view);
    // The view is the context object, so the connection ends with it; owner is held as a plain
    // pointer and must still exist when an action is triggered.
    QObject::connect(a, &QAction::triggered, view, [view, owner, fn] { fn(view, owner); });
    view->addAction(a);
    acts << a;
  };
  add(QStringLiteral("Экспорт в Excel"), &ExportStGToExcel);
  add(QStringLiteral("Экспорт в OpenOffice Calc"), &ExportStGToCalc);
  if (withCsv) add(QStringLiteral("Экспорт в текст с разделителями"), &ExportStGToCsv);
  // Without this policy Qt would not show the view's actions on a right click.
  view->setContextMenuPolicy(Qt::ActionsContextMenu);
  return acts;
}

}  // namespace lmw
