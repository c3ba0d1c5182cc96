// The journal's outputs: the operation blank, the printed journal's text and
// table commands and the accounting export.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "base/text/TextConv.h"
#include "common/FileCopy.h"
#include "common/office/PrintForms.h"
#include "common/ui/grids/GridExport.h"
#include "common/ui/TextViewFont.h"
#include "docs/money/MoneyStorage.h"
#include "docs/money/MoneyOutputs.h"
#include "docs/money/MoneySettle.h"
#include "docs/money/ui/MoneyExtWindows.h"
#include "docs/money/ui/MoneyWindows.h"
#include "kkm/ui/KkmCallers.h"
#include "model/docs/NkElem.h"
#include "platform/fs/IoError.h"
#include "platform/fs/Path.h"
#include "platform/sys/Clock.h"
#include "shell/Insp.h"
#include "shell/WindowRegistry.h"

namespace lmw::money {

// Wires the journal window's output pages: the operation blank, the text of the printed journal
// and its table, with their menus, receipts and export. InstallOutputs makes the connections, and
// the functions before it do the work on the window passed to them. The pages communicate through
// files in the temporary folder: PrintBlank produces the blank's file, which the memo, the print
// button and the editor then use. The list of blanks comes from the hook defined here, which is
// empty until a list provider is installed. Row marks live in tabElems, and the export collects
// its operations from there.
std::function<std::vector<MoneyBlank>()>& moneyBlanksHook() {
  static std::function<std::vector<MoneyBlank>()> h;
  return h;
}

namespace {

QString temp(const QString& name) { return fs::joinPath(globals().DirTemp, QStringLiteral("\\") + name); }
// One fixed name shared by PrintBlank, the print button and the text editor, so an edited text is
// what gets printed until PrintBlank runs again.
QString blnFile() { return temp(QStringLiteral("account-FormAccount.bln")); }

// An unreadable register lists no blanks, and the operator is told why.
std::vector<MoneyBlank> blanks() {
  if (!moneyBlanksHook()) return {};
  try {
    // The first pair of parentheses fetches the stored function, the second calls it; calling an
    // empty std::function would throw, hence the test above.
    return moneyBlanksHook()();
  } catch (const fs::IoError& e) {
    MesError(e.text());
    return {};
  }
}

// The text editor of the printing windows on a file (created empty when
// missing), modal; the caption replaces the editor's own when given.
void editText(QWidget* owner, const QString& path, const QString& caption) {
  // The editor is given a path, so a file not yet produced is created empty first.
  if (!QFileInfo::exists(path)) WriteFileWhole(path, QByteArray());
  QObject* o = shell::windowRegistry().create({QStringLiteral("TEditForm"), 15, QString(), owner, {path}});
  if (!o) return;
  if (auto* ed = qobject_cast<QWidget*>(o); ed && !caption.isEmpty()) ed->setWindowTitle(caption);
  shell::ShowWindowModal(o);
}

void printFile(const QString& path) {
  try {
    TFormPrint::PrintFile(path, 0);
  } catch (const PrintNotAvailable& e) {
    MesError(e.text());
  }
}

// Reads the document number from column 1. No current row, no cell or a text that is not a number,
// such as a heading, all give 0, which noNumber turns into a message.
int32_t rowDocNumber(const QTableWidget* t) {
  const int r = t->currentRow();
  if (r < 0 || !t->item(r, 1)) return 0;
  bool ok = false;
  const int32_t v = t->item(r, 1)->text().trimmed().toInt(&ok);
  return ok ? v : 0;
}

// True means the caller must stop; the operator has then already been told.
bool noNumber(int32_t n) {
  if (n > 0) return false;
  ShowMessage({QStringLiteral("Сообщение !"), QStringLiteral("Отсутствует номер документа."), MsgIcon::Information});
  return true;
}

}  // namespace

void PrintInvoiceReceipt(int32_t nom) {
  int32_t kod = 0;
  TDateTime dat = 0;
  std::vector<TNkElem> elems;
  for (const Prihod_2& l : TMagKl::InvoiceLines(nom, kod, dat)) elems.push_back(TNkElem::Create02(l));
  if (elems.empty()) return;
  kkm::LineList lines;
  // Pointers are taken in a second pass, when elems has its final size. Taken while it was still
  // growing, they could dangle after a reallocation. elems must also outlive the dialog, which
  // works from these pointers.
  for (TNkElem& e : elems) lines.append(&e);
  if (auto* d = qobject_cast<QDialog*>(kkm::LoadListReceipt(nom, &lines, false, true, kod, dat))) d->exec();
}

void PrintBlank(TFormAccount& w) {
  const int i = w.Current();
  const int b = w.CBoxBlank->currentIndex();
  const std::vector<MoneyBlank> list = blanks();
  // The blanks are read afresh, so the list may be shorter than the one the box was filled from;
  // the index is checked against the new list. The box and the list match by position only.
  if (i < 0 || i >= int(w.j.StGList.size()) || b < 0 || b >= int(list.size())) return;
  try {
    // BlankBeginAc and BlankEndAc form a pair around the run. The handler repeats the closing
    // call, so the pair is also completed when printing is not available.
    BlankBeginAc(w.j.StGList[size_t(i)].bl);
    RunBlank(list[size_t(b)].path, blnFile());
    BlankEndAc();
  } catch (const PrintNotAvailable& e) {
    BlankEndAc();
    MesError(e.text());
  }
  w.MemoPrintBlank->clear();
  QFile f(blnFile());
  if (f.open(QIODevice::ReadOnly)) w.MemoPrintBlank->setPlainText(cp::fromCp1251(f.readAll()));
}

void PrintTabCheck(TFormAccount& w) {
  const int32_t n = rowDocNumber(w.StGridTab);
  // Without a receipt log the command prints nothing, as there would be no source for the result
  // column.
  if (noNumber(n) || !moneyStorage().HasReceiptLog()) return;
  const int r = w.StGridTab->currentRow();
  PrintInvoiceReceipt(n);
  // The receipt log tells whether the register took it.
  QTableWidgetItem* it = w.StGridTab->item(r, 3);
  // An empty table cell has no item, so one is created before its text is set. The text is also
  // cleared when the log shows no receipt.
  if (!it) w.StGridTab->setItem(r, 3, it = new QTableWidgetItem);
  it->setText(moneyStorage().ReceiptPrinted(n) ? QStringLiteral("да") : QString());
}

// Grid row 0 is the heading, so row 1 belongs to tabElems[0]. The flag in tabElems is what Exp1C
// reads; the text in column 0 only displays it.
void SelTabRec(TFormAccount& w, int row) {
  if (row < 1 || row - 1 >= int(w.tabElems.size())) return;
  TAccElem& e = w.tabElems[size_t(row - 1)];
  e.FlagSel = !e.FlagSel;
  QTableWidgetItem* it = w.StGridTab->item(row, 0);
  if (!it) return;
  const QString t = it->text();
  // Removing the mark drops its three characters and keeps up to 12 after them: ">> 15.03.24"
  // becomes "15.03.24".
  it->setText(e.FlagSel ? QStringLiteral(">> ") + t : t.mid(3, 12));
}

// Returns 0 when the folder choice is cancelled, the folder does not exist, no row is marked or
// the question is declined. The file name is fixed, so another export to the same folder goes to
// the same file.
int Exp1C(TFormAccount& w) {
  const QString folder = MoneyChooseFolder(&w);
  if (folder.isEmpty()) return 0;
  std::vector<TAccountRec> marked;
  for (const TAccElem& e : w.tabElems)
    if (e.FlagSel) marked.push_back(e.bl);
  if (!QFileInfo(folder).isDir() || marked.empty()) return 0;
  if (!MesQuestion(QStringLiteral("Продолжить экспорт %1 документов в папку %2").arg(marked.size()).arg(folder)))
    return 0;
  WriteFileWhole(QDir(folder).filePath(QStringLiteral("1sb-money.txt")),
                 Exp1CText(marked, fromQDateTime(sys::clock().now())));
  return int(marked.size());
}

// Expects the pages, buttons and views of w to exist already, and is meant for one call per
// window, as it gives ShPrint its layout and adds connections.
void InstallOutputs(TFormAccount& w) {
  // The operation blank page.
  auto* l = new QVBoxLayout(w.ShPrint);
  auto* top = new QHBoxLayout;
  w.CBoxBlank = new QComboBox;
  // Filled before currentIndexChanged is connected below; otherwise adding the first blank would
  // already start PrintBlank.
  for (const MoneyBlank& b : blanks()) w.CBoxBlank->addItem(b.name);
  w.ButRunPrint = new QPushButton(QStringLiteral("Начать печать документа"));
  top->addWidget(w.CBoxBlank, 1);
  top->addWidget(w.ButRunPrint);
  l->addLayout(top);
  w.MemoPrintBlank = new QPlainTextEdit;
  w.MemoPrintBlank->setReadOnly(true);
  w.MemoPrintBlank->setObjectName(QStringLiteral("MemoPrintBlank"));
  ApplyVideoFont(w.MemoPrintBlank);
  l->addWidget(w.MemoPrintBlank, 1);
  TFormAccount* self = &w;
  // The blank is produced anew whenever its page comes up, so it follows the operation selected in
  // the journal. With &w as context, the connection ends together with the window.
  QObject::connect(w.PCAccount, &QTabWidget::currentChanged, &w, [self](int) {
    if (self->PCAccount->currentWidget() == self->ShPrint) PrintBlank(*self);
  });
  QObject::connect(w.CBoxBlank, &QComboBox::currentIndexChanged, &w, [self] { PrintBlank(*self); });
  QObject::connect(w.ButRunPrint, &QPushButton::clicked, &w, [] { printFile(blnFile()); });
  QObject::connect(w.ButPrn, &QPushButton::clicked, &w, [] { printFile(temp(QStringLiteral("acc_mag.txt"))); });
  for (QPushButton* b : {w.ButRunPrint, w.ButPrn}) {
    b->setContextMenuPolicy(Qt::CustomContextMenu);
    // A right click on either print button opens the printer settings instead of printing.
    QObject::connect(b, &QWidget::customContextMenuRequested, &w, [] { TFormSetPrn::ShowModal(); });
  }
  auto* memoMenu = new QMenu(&w);
  memoMenu->addAction(QStringLiteral("Редактор текста"), &w, [self] { editText(self, blnFile(), QString()); });
  memoMenu->addAction(QStringLiteral("Редактирование бланка"), &w, [self] {
    const int b = self->CBoxBlank->currentIndex();
    const std::vector<MoneyBlank> list = blanks();
    if (b < 0 || b >= int(list.size())) return;
    const MoneyBlank& m = list[size_t(b)];
    editText(self, m.path,
             (m.common ? QStringLiteral("Редактирование общего бланка  ") : QStringLiteral("Редактирование локального бланка  ")) +
                 m.path);
    // Runs after the editor has been shown modally, so the memo reflects the changed blank.
    PrintBlank(*self);
  });
  w.MemoPrintBlank->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(w.MemoPrintBlank, &QWidget::customContextMenuRequested, &w,
                   [self, memoMenu](const QPoint& p) { memoMenu->popup(self->MemoPrintBlank->mapToGlobal(p)); });

  // The printed journal's text.
  auto* textMenu = new QMenu(&w);
  textMenu->addAction(QStringLiteral("Редактор текста"), &w,
                      [self] { editText(self, temp(QStringLiteral("acc_mag.txt")), QString()); });
  textMenu->addAction(QStringLiteral("Экспорт в текстовый файл"), &w, [self] {
    const MoneyState& st = moneyState();
    // The period goes into the proposed name: 1 to 31 March 2024 gives "01-03-24_31-03-24.txt"
    // after the title.
    const QString proposed = QStringLiteral("Список операций с деньгами ") + toQDate(st.RepDatB).toString(QStringLiteral("dd-MM-yy")) +
                             QLatin1Char('_') + toQDate(st.RepDatE).toString(QStringLiteral("dd-MM-yy")) +
                             QStringLiteral(".txt");
    const QString to = MoneySaveFile(self, proposed);
    if (to.isEmpty()) return;
    if (QFileInfo::exists(to)) QFile::remove(to);
    // The export copies exp_in_t.txt, while the editor and the print button use acc_mag.txt.
    // Changes made in the editor therefore do not reach the exported file.
    CopyFileKeepDate(temp(QStringLiteral("exp_in_t.txt")), to);
  });
  w.REPrint->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(w.REPrint, &QWidget::customContextMenuRequested, &w,
                   [self, textMenu](const QPoint& p) { textMenu->popup(self->REPrint->mapToGlobal(p)); });

  // The printed journal's table.
  auto* tabMenu = new QMenu(&w);
  tabMenu->addAction(QStringLiteral("Показать расходную накладную"), &w, [self] {
    const int32_t n = rowDocNumber(self->StGridTab);
    // The missing number is reported first; with UseNal off the command then ends without a
    // message.
    if (noNumber(n) || !globals().UseNal) return;
    shell::WindowRequest rq;
    rq.className = QStringLiteral("TFormNaklNal");
    rq.subsystem = 12;
    rq.owner = self;
    if (QObject* o = shell::windowRegistry().create(rq)) {
      // The number is looked up before the modal window is shown, so it opens on the invoice.
      QMetaObject::invokeMethod(o, "Find", Qt::DirectConnection, Q_ARG(int, 3), Q_ARG(int, n));
      shell::ShowWindowModal(o);
    }
  });
  tabMenu->addAction(QStringLiteral("Печать чека"), &w, [self] { PrintTabCheck(*self); });
  tabMenu->addAction(QStringLiteral("Отметить строку"), &w, [self] { SelTabRec(*self, self->StGridTab->currentRow()); });
  tabMenu->addAction(QStringLiteral("Экспорт в Excel"), &w,
                     [self] { ExportGridToExcel(SnapshotOfView(*self->StGridTab), self); });
  tabMenu->addAction(QStringLiteral("Экспорт в 1С"), &w, [self] { Exp1C(*self); });
  w.StGridTab->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(w.StGridTab, &QWidget::customContextMenuRequested, &w, [self, tabMenu](const QPoint& p) {
    tabMenu->popup(self->StGridTab->viewport()->mapToGlobal(p));
  });
  // Does the same as the menu command, but takes the row from the signal; a double click on the
  // heading row is turned away by SelTabRec.
  QObject::connect(w.StGridTab, &QTableWidget::cellDoubleClicked, &w, [self](int r, int) { SelTabRec(*self, r); });
}

}  // namespace lmw::money
