/*
 * Holds the steps the supplier order windows have in common around their second print page:
 * building it, printing and saving it, its context menus, and reading a table back as a RepGrid.
 * The functions keep no state; widgets they create belong to Qt parents, and the windows connect
 * the signals they need.
 */
#include "reports/stock/ui/orders/OrderPages.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/messages/MessageBox.h"
#include "common/office/PrintForms.h"
#include "common/ui/windows/FormDuma.h"
#include "common/ui/grids/GridExport.h"
#include "reports/framework/RunLog.h"
#include "reports/framework/ui/FormRepStandart.h"
#include "reports/framework/ui/RepUi.h"

namespace lmw::reports {

namespace {
// The print layer's mode that asks "Начать печать документа ?" first.
constexpr int kPrintAsking = 1;
}  // namespace

// The button is created but not put in the layout: the caller places it, alone or in a row with
// other controls, and connects it.
OrderPrintPage MakeOrderPrintPage(QTabWidget* pages, const QString& caption, const QString& sheetName,
                                  const QString& memoName, const QString& buttonName) {
  OrderPrintPage p;
  p.sheet = new QWidget(pages);
  p.sheet->setObjectName(sheetName);
  p.layout = new QVBoxLayout(p.sheet);
  p.memo = new QPlainTextEdit(p.sheet);
  p.memo->setObjectName(memoName);
  p.memo->setReadOnly(true);
  p.memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  ApplyVideoFont(p.memo);
  p.button = new QPushButton(QStringLiteral("Начать печать документа"), p.sheet);
  p.button->setObjectName(buttonName);
  p.layout->addWidget(p.memo, 1);
  pages->addTab(p.sheet, caption);
  return p;
}

// A missing print facility becomes a warning; other exceptions go on to the caller.
void PrintOrderFile(const QString& path) {
  try {
    TFormPrint::PrintFile(path, kPrintAsking);
  } catch (const PrintNotAvailable& e) {
    ShowMessage({QStringLiteral("Сообщение"), e.text(), MsgIcon::Warning});
  }
}

// This policy shows the memo's own actions in place of the standard text menu. The caller connects
// the returned action.
QAction* AddRefreshItem(QPlainTextEdit* memo, const QString& name) {
  memo->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* a = new QAction(QStringLiteral("Обновить"), memo);
  a->setObjectName(name);
  memo->addAction(a);
  return a;
}

void AttachPrinterSetup(QPushButton* button) {
  button->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(button, &QWidget::customContextMenuRequested, button, [] { ShowPrinterSettings(); });
}

void SaveOrderPage(TFormRepStandart* w, QPlainTextEdit* memo, const QString& proposed) {
  try {
    const QString path = AskSaveFile(w, proposed);
    // An empty path means no file was chosen: nothing is logged or written.
    if (path.isEmpty()) return;
    w->InLog(LogSave);
    // The progress window closes with its scope, also when the write throws.
    TFormDuma duma(w);
    duma.show();
    WriteTextLines(path, PrintViewLines(memo));
  } catch (const std::exception& e) {
    ShowMessage({QStringLiteral("Ошибка"), QString::fromUtf8(e.what()), MsgIcon::Error});
  }
}

// RepGrid takes the column first, QTableWidget the row first. A cell without an item stays as
// resize left it.
RepGrid TableGrid(const QTableWidget* t) {
  RepGrid g;
  g.resize(t->rowCount(), t->columnCount());
  for (int r = 0; r < g.rows; ++r)
    for (int c = 0; c < g.cols; ++c)
      if (const QTableWidgetItem* it = t->item(r, c)) g.cell(c, r) = it->text();
  return g;
}

}  // namespace lmw::reports
