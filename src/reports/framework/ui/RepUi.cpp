/*
 * Builds and drives the screen parts that report windows share, with the report text passing
 * through a file. A run calls the report's work and then turns to the print page; the text reaches
 * that page when LoadPrintFile reads the Windows-1251 file in the temporary folder into the
 * read-only view. Printing and editing take a file path, while mailing and saving take lines such
 * as those PrintViewLines reads back from the view. The data mode and the parameter record live
 * outside the windows, so a change made here is seen by other users of them.
 */
#include "reports/framework/ui/RepUi.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QFile>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextBlock>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "common/office/PrintForms.h"
#include "common/ui/FormFundament.h"
#include "common/ui/TextViewFont.h"
#include "base/dates/DateTime.h"
#include "platform/sys/Clock.h"
#include "common/ui/windows/FormDuma.h"
#include "common/ui/windows/FormSendMail.h"
#include "common/ui/grids/GridExport.h"
#include "platform/fs/Path.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepGrid.h"
#include "reports/framework/RepSend.h"
#include "shell/WindowRegistry.h"

namespace lmw::reports {

QString PrintFilePath(const QString& printFN) { return fs::joinPath(globals().DirTemp, printFN); }

// Carriage returns and one final line feed are dropped so that the view has one block per line:
// "A\r\nB\r\n" becomes "A\nB", two blocks rather than three. A file that can't be opened clears
// the view, so the text of an earlier run doesn't stay there.
void LoadPrintView(QPlainTextEdit* memo, const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    memo->clear();
    return;
  }
  QString text = cp::fromCp1251(f.readAll());
  text.remove(QLatin1Char('\r'));
  if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
  memo->setPlainText(text);
}

QStringList PrintViewLines(const QPlainTextEdit* memo) {
  QStringList out;
  const QTextDocument* d = memo->document();
  out.reserve(d->blockCount());
  for (QTextBlock b = d->begin(); b.isValid(); b = b.next()) out << b.text();
  // An empty document still has one empty block, so a single empty line counts as no lines at all.
  if (out.size() == 1 && out.first().isEmpty()) out.clear();
  return out;
}

// The lmw:: qualifier is needed: without it the name would resolve to this same function and
// recurse endlessly.
void ApplyVideoFont(QPlainTextEdit* memo) { lmw::ApplyVideoFont(memo); }

DataModeMenu MakeDataModeMenu(QWidget* owner) {
  DataModeMenu m;
  m.PMenuMode = new QMenu(owner);
  m.PMenuMode->setObjectName(QStringLiteral("PMenuMode"));
  // An action group is exclusive by default, which makes the two checkable items behave as radio
  // items.
  auto* grp = new QActionGroup(m.PMenuMode);
  m.MenuModeSQL = m.PMenuMode->addAction(QStringLiteral("Режим SQL"));
  m.MenuModeSQL->setObjectName(QStringLiteral("MenuModeSQL"));
  m.MenuModeFile = m.PMenuMode->addAction(QStringLiteral("Обычный режим"));
  m.MenuModeFile->setObjectName(QStringLiteral("MenuModeFile"));
  for (QAction* a : {m.MenuModeSQL, m.MenuModeFile}) {
    a->setCheckable(true);
    grp->addAction(a);
  }
  QAction* sql = m.MenuModeSQL;
  QAction* file = m.MenuModeFile;
  // The mode is read again at each opening because it is kept outside the menu. setChecked doesn't
  // emit triggered, so syncing the mark never writes the mode back.
  QObject::connect(m.PMenuMode, &QMenu::aboutToShow, m.PMenuMode, [sql, file] {
    (RepDataModeSQL() ? sql : file)->setChecked(true);
  });
  QObject::connect(sql, &QAction::triggered, sql, [] { SetRepDataModeSQL(true); });
  QObject::connect(file, &QAction::triggered, file, [] { SetRepDataModeSQL(false); });
  return m;
}

// PCReport and SheetOptions must already exist, and the conditions layout should belong to
// SheetOptions. The stretch added after OptionsBox keeps the report's controls at the top and the
// run button at the bottom.
void RepViews::addRunAndPrintPages(QWidget* owner, QVBoxLayout* conditions) {
  OptionsBox = new QVBoxLayout;
  conditions->addLayout(OptionsBox);
  conditions->addStretch(1);
  ButtonWork = new QPushButton(QStringLiteral("Показать печатный вид"), SheetOptions);
  ButtonWork->setObjectName(QStringLiteral("ButtonWork"));
  ButtonWork->setToolTip(QStringLiteral("Составить отчет и показать печатный вид"));
  const DataModeMenu dm = MakeDataModeMenu(owner);
  PMenuMode = dm.PMenuMode;
  MenuModeSQL = dm.MenuModeSQL;
  MenuModeFile = dm.MenuModeFile;
  QPushButton* run = ButtonWork;
  QMenu* popup = PMenuMode;
  // Qt emits customContextMenuRequested only under this policy.
  run->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(run, &QWidget::customContextMenuRequested, run,
                   [run, popup](const QPoint& p) { popup->popup(run->mapToGlobal(p)); });
  conditions->addWidget(ButtonWork, 0, Qt::AlignRight);
  PCReport->addTab(SheetOptions, QStringLiteral("Условия составления отчета "));

  SheetPrint = new QWidget(PCReport);
  SheetPrint->setObjectName(QStringLiteral("SheetPrint"));
  auto* pl = new QVBoxLayout(SheetPrint);
  MemoPrint = new QPlainTextEdit(SheetPrint);
  MemoPrint->setObjectName(QStringLiteral("MemoPrint"));
  MemoPrint->setReadOnly(true);
  MemoPrint->setLineWrapMode(QPlainTextEdit::NoWrap);
  pl->addWidget(MemoPrint, 1);
  auto* pb = new QHBoxLayout;
  ButtonPrint = new QPushButton(QStringLiteral("Начать печать документа"), SheetPrint);
  ButtonPrint->setObjectName(QStringLiteral("ButtonPrint"));
  ButtonPrint->setToolTip(QStringLiteral("Вывести отчет на печать"));
  ButtonPrint->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(ButtonPrint, &QWidget::customContextMenuRequested, ButtonPrint, [] { ShowPrinterSettings(); });
  ButtonNewOptions = new QPushButton(QStringLiteral("Задать новые условия"), SheetPrint);
  ButtonNewOptions->setObjectName(QStringLiteral("ButtonNewOptions"));
  ButtonNewOptions->setToolTip(QStringLiteral("Задать новые условия для составления отчета"));
  pb->addWidget(ButtonPrint);
  pb->addWidget(ButtonNewOptions);
  pb->addStretch(1);
  pl->addLayout(pb);
  PCReport->addTab(SheetPrint, QStringLiteral("Печатный вид"));
}

bool RepViews::runReport(const std::function<void()>& work, const std::function<void(int)>& log) {
  // Taking the focus makes the field being edited lose it, so a date edit runs its leave handler
  // before work reads the conditions.
  ButtonWork->setFocus();
  StartTime = fromQDateTime(sys::clock().now());
  try {
    work();
  } catch (const std::exception& e) {
    ShowMessage({QStringLiteral("Ошибка"), QString::fromUtf8(e.what()), MsgIcon::Error});
    return false;
  }
  log(0);
  PCReport->setCurrentWidget(SheetPrint);
  return true;
}

// Esc is handled first and counts as taken even if the window refuses to close; other keys go to
// FormKeyDown, whose answer is returned.
bool RepWindowKey(TFormFundament* w, int key) {
  if (key == Qt::Key_Escape) {
    w->close();
    return true;
  }
  return w->FormKeyDown(key);
}

QString RepViews::PrintPath() const { return PrintFilePath(PrintFN); }
void RepViews::LoadPrintFile() { LoadPrintView(MemoPrint, PrintPath()); }

void PrintTextFile(const QString& path) {
  try {
    TFormPrint::PrintFile(path, 0);
  } catch (const PrintNotAvailable& e) {
    ShowMessage({QStringLiteral("Сообщение"), e.text(), MsgIcon::Warning});
  }
}

void ShowPrinterSettings() {
  try {
    TFormSetPrn::ShowModal();
  } catch (const PrintNotAvailable& e) {
    ShowMessage({QStringLiteral("Сообщение"), e.text(), MsgIcon::Warning});
  }
}

void EditTextFile(QWidget* owner, const QString& path) { shell::EditTextFileModal(owner, path); }

void MailPrintText(QWidget* owner, const QStringList& lines, const QString& caption) {
  MailFiles files;
  {
    TFormDuma duma(owner);
    duma.show();
    files = WriteMailFiles(lines, globals().DirTemp);
  }
  auto* mail = new TFormSendMail(owner);
  // The window is deleted once closed, so mail must not be used after exec().
  mail->setAttribute(Qt::WA_DeleteOnClose);
  mail->SetFile(QStringList{files.text, files.html}, caption, QString());
  mail->exec();
}

bool SaveLinesAs(QWidget* owner, const QStringList& lines, const QString& proposedName) {
  const QString path = AskSaveFile(owner, proposedName);
  // An empty path means the operator cancelled; nothing is written.
  if (path.isEmpty()) return false;
  TFormDuma duma(owner);
  duma.show();
  WriteTextLines(path, lines);
  return true;
}

}  // namespace lmw::reports

namespace lmw::reports {

void ShowMoveKlCard(QWidget* owner, int32_t code) {
  TParamRec& p = ParamRec();
  // The record is shared, so its value is put back on both ways out. With 15 in it and code 42, it
  // holds 42 while the card is open and 15 afterwards, also when no window could be created.
  const int32_t kept = p.k;
  p.k = code;
  try {
    shell::WindowRequest req;
    req.className = QStringLiteral("TFormMoveKl");
    req.subsystem = 21;
    req.owner = owner;
    if (QObject* w = shell::windowRegistry().create(req)) {
      // The code must be set before the modal show, which returns only after the card is closed.
      shell::SetWindowProperty(w, "SelKodKl", code);
      shell::ShowWindowModal(w);
    }
  } catch (...) {
    p.k = kept;
    throw;
  }
  p.k = kept;
}

}  // namespace lmw::reports
