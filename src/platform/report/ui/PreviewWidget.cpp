/*
 * Shows prepared pages in a window with paging, zoom, text search, printing, export and mail. The
 * widget holds a pointer to a page set and, when opened through setReport(), also to the report
 * behind it; it owns neither, so both must outlive their use here. Paging, zoom and search change
 * the state and then call refresh(), which draws the current page anew into an image. Printing
 * needs just the page set, while export, mail and the marking of found text need the report.
 */
#include "platform/report/ui/PreviewWidget.h"

#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>

#include "base/messages/FileDialog.h"
#include "base/messages/MessageBox.h"
#include "platform/ini/IniFile.h"
#include "platform/printer/Canvas.h"
#include "platform/printer/PageSet.h"
#include "platform/printer/ui/QtPrinters.h"
#include "platform/report/Report.h"

namespace lmw::report {

namespace {

// Pixels per inch at zoom 1: a sheet 210 mm wide is 210 * 96 / 25.4, rounded to 794 pixels.
constexpr double kScreenDpi = 96;

struct ExportChoice {
  const char* caption;
  ExportFormat format;
};
// The order here is the order in the export box, and exportClicked() uses the box's index to look
// up the format.
const ExportChoice kExports[] = {
    {"Экспорт в Excel", ExportFormat::Xlsx}, {"Экспорт в Calc", ExportFormat::Ods},
    {"Экспорт в PDF", ExportFormat::Pdf},    {"Экспорт в CSV", ExportFormat::Csv},
    {"Экспорт в RTF", ExportFormat::Rtf},    {"Экспорт в Excel XML", ExportFormat::SpreadsheetXml},
    {"Экспорт в PNG", ExportFormat::Png},    {"Экспорт в JPEG", ExportFormat::Jpeg},
    {"Экспорт в BMP", ExportFormat::Bmp},
};

QPushButton* addButton(QHBoxLayout* bar, const QString& text, const QString& hint) {
  auto* b = new QPushButton(text);
  b->setToolTip(hint);
  // As wide as its caption: the style's wide default for a push button
  // leaves a narrow window no room for the last captions of the bar.
  b->setFixedWidth(b->fontMetrics().horizontalAdvance(text) + 20);
  bar->addWidget(b);
  return b;
}

}  // namespace

// One set of hooks shared by every preview of the program, created at the first call. It is
// returned by reference, so a change takes effect at the next export or mail.
PreviewHooks& previewHooks() {
  static PreviewHooks h;
  return h;
}

void setPreviewHooks(PreviewHooks hooks) { previewHooks() = std::move(hooks); }

PreviewWidget::PreviewWidget(QWidget* parent) : QWidget(parent) {
  auto* top = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  top->addLayout(bar);
  connect(addButton(bar, QStringLiteral("|<"), QStringLiteral("Первая страница")), &QPushButton::clicked, this,
          &PreviewWidget::firstPage);
  connect(addButton(bar, QStringLiteral("<"), QStringLiteral("Предыдущая страница")), &QPushButton::clicked, this,
          &PreviewWidget::prevPage);
  pageLabel_ = new QLabel;
  bar->addWidget(pageLabel_);
  connect(addButton(bar, QStringLiteral(">"), QStringLiteral("Следующая страница")), &QPushButton::clicked, this,
          &PreviewWidget::nextPage);
  connect(addButton(bar, QStringLiteral(">|"), QStringLiteral("Последняя страница")), &QPushButton::clicked, this,
          &PreviewWidget::lastPage);
  connect(addButton(bar, QStringLiteral("+"), QStringLiteral("Увеличить")), &QPushButton::clicked, this,
          &PreviewWidget::zoomIn);
  connect(addButton(bar, QStringLiteral("-"), QStringLiteral("Уменьшить")), &QPushButton::clicked, this,
          &PreviewWidget::zoomOut);
  connect(addButton(bar, QStringLiteral("100%"), QStringLiteral("Масштаб 100%")), &QPushButton::clicked, this,
          &PreviewWidget::zoom100);
  search_ = new QLineEdit;
  search_->setPlaceholderText(QStringLiteral("Поиск"));
  bar->addWidget(search_);
  connect(search_, &QLineEdit::returnPressed, this, &PreviewWidget::findClicked);
  connect(addButton(bar, QStringLiteral("Найти"), QStringLiteral("Найти текст")), &QPushButton::clicked, this,
          &PreviewWidget::findClicked);
  connect(addButton(bar, QStringLiteral("Печать"), QStringLiteral("Напечатать отчет")), &QPushButton::clicked, this,
          [this] { print(true); });
  exportBox_ = new QComboBox;
  for (const ExportChoice& e : kExports) exportBox_->addItem(QString::fromUtf8(e.caption));
  bar->addWidget(exportBox_);
  connect(addButton(bar, QStringLiteral("Экспорт"), QStringLiteral("Экспорт отчета в файл")), &QPushButton::clicked,
          this, &PreviewWidget::exportClicked);
  connect(addButton(bar, QStringLiteral("Почта"), QStringLiteral("Отправить по почте")), &QPushButton::clicked, this,
          [this] { sendByMail(); });
  bar->addStretch();

  auto* split = new QSplitter;
  top->addWidget(split, 1);
  outline_ = new QTreeWidget;
  outline_->setHeaderHidden(true);
  split->addWidget(outline_);
  // setPages() adds one item per page in page order, so an item's index plus one is its page
  // number.
  connect(outline_, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* it) { setPageNumber(outline_->indexOfTopLevelItem(it) + 1); });
  scroll_ = new QScrollArea;
  scroll_->setAlignment(Qt::AlignCenter);
  scroll_->setBackgroundRole(QPalette::Dark);
  view_ = new QLabel;
  // A scroll area does not resize its widget by default, so refresh() has to size the label to the
  // image itself.
  scroll_->setWidget(view_);
  split->addWidget(scroll_);
  split->setStretchFactor(1, 1);
  split->setSizes({120, 700});
  refresh();
}

PreviewWidget::~PreviewWidget() = default;

// The outline is built at this point and not by refresh(), so after another prepare() the report
// has to be set again. A null report empties the preview.
void PreviewWidget::setReport(Report* report) {
  report_ = report;
  setPages(report ? &report->prepared() : nullptr, report ? report->title() : QString());
  // setPages() sets report_ to null, as it also serves page sets without a report. Without this
  // second assignment export and mail would refuse.
  report_ = report;
}

void PreviewWidget::setPages(const printer::PageSet* pages, const QString& title) {
  report_ = nullptr;
  pages_ = pages;
  title_ = title;
  page_ = 0;
  // A hit belongs to the old pages; kept, it would make the next search for the same text start in
  // the middle of the new ones.
  foundPage_ = -1;
  found_.clear();
  outline_->clear();
  for (int i = 0; i < pageCount(); ++i)
    outline_->addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("Страница %1").arg(i + 1)}));
  exportBox_->setEnabled(true);
  refresh();
}

int PreviewWidget::pageCount() const { return pages_ ? pages_->pageCount() : 0; }

// Pages count from 1 here and from 0 in page_. A number out of range or equal to the current page
// is ignored without a redraw or a signal, so the paging buttons need no checks at either end.
void PreviewWidget::setPageNumber(int n) {
  if (n < 1 || n > pageCount() || n == page_ + 1) return;
  page_ = n - 1;
  refresh();
  emit pageChanged(n);
}

void PreviewWidget::setZoom(double z) {
  // Rounding to hundredths keeps repeated steps of 0.1 from gathering floating-point error, so the
  // comparison below is reliable. A step down from 0.3 gives 0.2 and is held at 0.25.
  z = std::clamp(std::round(z * 100) / 100, 0.25, 4.0);
  if (z == zoom_) return;
  zoom_ = z;
  refresh();
}

void PreviewWidget::firstPage() { setPageNumber(1); }
// page_ counts from 0, so its value is already the number of the previous page; the next one is
// page_ + 2. On the first page this asks for page 0, which is refused.
void PreviewWidget::prevPage() { setPageNumber(page_); }
void PreviewWidget::nextPage() { setPageNumber(page_ + 2); }
void PreviewWidget::lastPage() { setPageNumber(pageCount()); }
void PreviewWidget::zoomIn() { setZoom(zoom_ + 0.1); }
void PreviewWidget::zoomOut() { setZoom(zoom_ - 0.1); }
void PreviewWidget::zoom100() { setZoom(1); }

void PreviewWidget::refresh() {
  pageLabel_->setText(pageCount() ? QStringLiteral("%1 из %2").arg(page_ + 1).arg(pageCount()) : QString());
  if (!pages_ || pageCount() == 0) {
    view_->clear();
    view_->resize(1, 1);
    return;
  }
  const double dpi = kScreenDpi * zoom_;
  const QSizeF mm = pages_->pageSizeMm(page_);
  // At least one pixel each way, since a painter cannot work on an empty image.
  QImage img(std::max(1, static_cast<int>(std::lround(mm.width() * dpi / 25.4))),
             std::max(1, static_cast<int>(std::lround(mm.height() * dpi / 25.4))), QImage::Format_RGB32);
  img.fill(Qt::white);
  {
    // The enclosing braces end the painter before the image is converted and shown.
    QPainter p(&img);
    printer::PainterCanvas canvas(p, dpi, dpi);
    pages_->paint(page_, canvas);
    // A page set offers just the text of a page; the rectangles to mark come from the report's
    // items. The marks are drawn after the page and are partly transparent, so the text stays
    // readable under them.
    if (report_ && foundPage_ == page_ && !found_.isEmpty()) {
      // Marks the found text.
      for (const Item& it : report_->prepared().pages[static_cast<size_t>(page_)].items) {
        if (it.kind != Item::Text || !it.text.contains(found_, Qt::CaseInsensitive)) continue;
        const double s = dpi / 25.4;
        p.fillRect(QRectF(it.rect.left() * s, it.rect.top() * s, it.rect.width() * s, it.rect.height() * s),
                   QColor(255, 255, 0, 90));
      }
    }
  }
  view_->setPixmap(QPixmap::fromImage(img));
  view_->resize(img.size());
  // Selecting the item from code does not raise itemClicked, so this does not lead back into
  // setPageNumber().
  if (outline_->topLevelItemCount() > page_) outline_->setCurrentItem(outline_->topLevelItem(page_));
}

bool PreviewWidget::find(const QString& text) {
  if (!pages_ || text.isEmpty()) return false;
  // A new text starts from the first page, while the same text goes on after the last hit. The
  // comparison heeds case though the search does not, so retyping in another case also starts
  // anew.
  if (text != found_) foundPage_ = -1;
  found_ = text;
  // With hits on pages 2 and 5, the first call stops at index 1, the second starts at 2 and stops
  // at 4, and the third returns false. The search does not wrap round, and the last hit stays
  // shown.
  for (int i = foundPage_ + 1; i < pageCount(); ++i) {
    if (pages_->pageText(i).contains(text, Qt::CaseInsensitive)) {
      foundPage_ = i;
      // Set directly because setPageNumber() returns early when the hit is on the current page,
      // and the mark would not be drawn.
      page_ = i;
      refresh();
      emit pageChanged(i + 1);
      return true;
    }
  }
  return false;
}

void PreviewWidget::findClicked() {
  if (!find(search_->text()))
    ShowMessage(MsgRequest{QStringLiteral("Поиск"), QStringLiteral("Текст \"%1\" не найден.").arg(search_->text()),
                           MsgIcon::Information, MsgButtons::Ok});
}

// False means no pages, a cancelled dialog or a failed print; the caller cannot tell which.
bool printWithDialog(const printer::PageSet& pages, const QString& title, bool withDialog, QWidget* parent) {
  if (pages.pageCount() == 0) return false;
  if (withDialog) {
    printer::installSystemPrinters();
    if (!printer::showPrintDialog(parent, pages.pageCount())) return false;
  }
  // Asked for after the dialog, so that a printer switched there is the one that gets the title
  // and the pages.
  printer::Printer& p = printer::currentPrinter();
  p.settings.title = title;
  return printer::printPages(pages, p);
}

// Does not lay the report out: without an earlier prepare() there are no pages and the result is
// false. lastError() is not set on this way.
bool printReport(Report& report, bool withDialog, QWidget* parent) {
  return printWithDialog(report.prepared(), report.title(), withDialog, parent);
}

bool PreviewWidget::print(bool withDialog) { return pages_ && printWithDialog(*pages_, title_, withDialog, this); }

bool PreviewWidget::exportAs(ExportFormat format) {
  if (!report_ || pageCount() == 0) return false;
  PreviewHooks& h = previewHooks();
  // With a workstation the folder comes from its settings, with the hook's folder passed along;
  // without one the hook's folder is used directly. If the result is empty, the home folder is
  // suggested.
  const QString folder = h.workstation ? exportFolder(*h.workstation, h.exportFolder) : h.exportFolder;
  const QString suggested = QDir(folder.isEmpty() ? QDir::homePath() : folder)
                                .filePath((title_.isEmpty() ? QStringLiteral("Отчет") : title_) + exportExtension(format));
  QString file = AskSaveFileName(this, QStringLiteral("Экспорт отчета"), suggested, exportFilter(format));
  if (file.isEmpty()) return false;
  // A name typed without a suffix gets that of the chosen format.
  if (QFileInfo(file).suffix().isEmpty()) file += exportExtension(format);
  if (h.workstation) rememberExportFolder(*h.workstation, file);
  if (!report_->exportTo(format, file)) {
    ShowMessage(MsgRequest{QStringLiteral("Ошибка !"), report_->lastError(), MsgIcon::Error, MsgButtons::Ok});
    return false;
  }
  return true;
}

void PreviewWidget::exportClicked() {
  const int i = exportBox_->currentIndex();
  // The index is -1 when nothing is selected.
  if (i >= 0 && i < static_cast<int>(std::size(kExports))) exportAs(kExports[i].format);
}

bool PreviewWidget::sendByMail() {
  PreviewHooks& h = previewHooks();
  if (!report_ || pageCount() == 0 || !h.sendMail) return false;
  // The title becomes a file name: it is cut to 60 characters and its slashes are replaced, as
  // they would be read as folders. "Акт 5/7" gives "Акт 5_7.pdf" in the temporary folder.
  const QString file = QDir(QDir::tempPath()).filePath(
      (title_.isEmpty() ? QStringLiteral("Отчет") : title_.left(60)).replace(QLatin1Char('/'), QLatin1Char('_')) +
      QStringLiteral(".pdf"));
  if (!report_->exportTo(ExportFormat::Pdf, file)) {
    ShowMessage(MsgRequest{QStringLiteral("Ошибка !"), report_->lastError(), MsgIcon::Error, MsgButtons::Ok});
    return false;
  }
  // The file is not deleted here after the hook returns.
  h.sendMail(QStringList{file}, title_);
  return true;
}

void showPreviewDialog(QWidget* parent, Report* report, const QString& title) {
  QDialog d(parent);
  d.setWindowTitle(title);
  auto* lay = new QVBoxLayout(&d);
  auto* view = new PreviewWidget(&d);
  view->setReport(report);
  lay->addWidget(view);
  d.resize(900, 700);
  // On the offscreen platform nobody could close a modal dialog and exec() would not return, so
  // there the preview is built and drawn but not run.
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) d.exec();
}

}  // namespace lmw::report
