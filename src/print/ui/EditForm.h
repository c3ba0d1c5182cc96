#pragma once
// "Редактор текстов": the plain-text editor of print forms, print texts and
// logs. Files are read and written in Windows-1251 with CR LF; the keywords
// of the print-form language are coloured once a file has been loaded.
#include <QSet>
#include <QString>
#include <QSyntaxHighlighter>
#include <functional>

#include "common/ui/FormFundament.h"

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QStatusBar;

namespace lmw::print {

// The colours of the keywords: statement words, procedures, functions.
class BlankHighlighter : public QSyntaxHighlighter {
 public:
  explicit BlankHighlighter(QTextDocument* doc);
  bool enabled = false;
  QSet<QString> ListW, ListP, ListF;

 protected:
  void highlightBlock(const QString& text) override;
};

class TEditForm : public TFormFundament {
  Q_OBJECT
 public:
  explicit TEditForm(QWidget* parent = nullptr);

  QPlainTextEdit* REdit = nullptr;
  QStatusBar* StatBar = nullptr;
  QLabel *panel0 = nullptr, *panel1 = nullptr;
  QMenuBar* MainMenu1 = nullptr;
  QMenu* PMenu = nullptr;
  QAction *MenuConvertToOEM = nullptr, *MenuConvertToANSI = nullptr;

  QString FName;
  bool FModifi = false;
  bool FLoad = false;
  QString DefDir;
  BlankHighlighter* highlighter = nullptr;

  Q_INVOKABLE void LoadFile(const QString& fileName);
  // The commands of the menus; Save answers whether the text was written.
  void MenuNewClick();
  void MenuOpenClick();
  bool MenuSaveClick();
  bool MenuSaveAsClick();
  void MenuPrintClick();
  void MenuPrintParamClick();
  void MenuConvertToOEMClick();   // DOS letters to Windows ones
  void MenuConvertToANSIClick();  // Windows letters to DOS ones
  void MenuFontClick();

  // The printer settings window, shown modally (the registry gives it).
  static void setPrintParams(std::function<void()> f);

 protected:
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  bool askSaveChanges();  // false: the operator cancelled
  bool writeFile(const QString& path);
  bool readFile(const QString& path);  // the text, name and status panel
  void showCaret();
  void convert(bool toWindows);
};

}  // namespace lmw::print
