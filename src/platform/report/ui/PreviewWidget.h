#pragma once
// The preview of prepared pages: first, previous, next and last page, zoom
// (1, plus and minus 0.1), an outline of the pages, search, print and the
// exports. It shows a prepared report or any page set (the pages price tags
// and grid printing record).
#include <QWidget>
#include <functional>

#include "platform/report/Export.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QTreeWidget;

namespace lmw::ini {
class IniFile;
}
namespace lmw::printer {
class PageSet;
}

namespace lmw::report {

class Report;

// What the preview asks of the program around it: the mail window for "send
// by mail", the workstation settings where the export folder is remembered
// ([Dirs] DirExpDoc) and the export folder to fall back to. The file to
// export to comes from the program's file dialog procedure.
struct PreviewHooks {
  std::function<void(const QStringList& files, const QString& title)> sendMail;
  ini::IniFile* workstation = nullptr;
  QString exportFolder;
};
void setPreviewHooks(PreviewHooks hooks);
PreviewHooks& previewHooks();

// Prints pages on the current printer, after the print dialog when asked
// (false when the operator cancels it or the job fails).
bool printWithDialog(const printer::PageSet& pages, const QString& title, bool withDialog, QWidget* parent);
// A prepared report the same way, without a preview.
bool printReport(Report& report, bool withDialog, QWidget* parent = nullptr);
// A prepared report in a modal preview window; without a screen (offscreen
// runs) the window is made and not shown.
void showPreviewDialog(QWidget* parent, Report* report, const QString& title);

class PreviewWidget : public QWidget {
  Q_OBJECT

 public:
  explicit PreviewWidget(QWidget* parent = nullptr);
  ~PreviewWidget() override;

  void setReport(Report* report);  // not owned; prepared already
  void setPages(const printer::PageSet* pages, const QString& title);  // not owned
  int pageCount() const;
  int pageNumber() const { return page_ + 1; }  // 1-based
  void setPageNumber(int n);                    // ignored outside 1..pageCount
  double zoom() const { return zoom_; }
  void setZoom(double z);  // 0.25 .. 4

 public slots:
  void firstPage();
  void prevPage();
  void nextPage();
  void lastPage();
  void zoomIn();   // +0.1
  void zoomOut();  // -0.1
  void zoom100();
  // Finds text from the page after the last find (from the first page at
  // first); shows its page and marks it. False when no later page has it.
  bool find(const QString& text);
  bool print(bool withDialog);
  // Asks for a file (in the remembered export folder) and writes it; false
  // when cancelled or failed.
  bool exportAs(ExportFormat format);
  bool sendByMail();

 signals:
  void pageChanged(int pageNumber);

 private:
  void refresh();
  void findClicked();
  void exportClicked();
  const printer::PageSet* pages_ = nullptr;
  Report* report_ = nullptr;
  QString title_;
  int page_ = 0;
  double zoom_ = 1;
  int foundPage_ = -1;
  QString found_;
  QScrollArea* scroll_ = nullptr;
  QLabel* view_ = nullptr;
  QLabel* pageLabel_ = nullptr;
  QLineEdit* search_ = nullptr;
  QComboBox* exportBox_ = nullptr;
  QTreeWidget* outline_ = nullptr;
};

}  // namespace lmw::report
