/*
 * Makes an invoice whose lines come from an order workbook. The workbook is written first, then
 * the invoice window is opened, a buyer is picked, and the import action reads the file through a
 * queued file dialog and the order parameters window. The columns and first row chosen there have
 * to agree with the layout written at the top of the function. The document lines are read before
 * saving and returned after the invoice is posted.
 */
#include "acceptance/WalkInvoiceFiles.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include "acceptance/Walk.h"
#include "acceptance/WalkSteps.h"
#include "base/messages/FileDialog.h"
#include "common/ui/grids/StGGrid.h"
#include "exchange/files/ui/FormEZDial.h"
#include "platform/office/Sheet.h"
#include "platform/office/XlsxWriter.h"
#include "shell/ui/main/MainF.h"

namespace lmw::test {

QStringList InvoiceFromWorkbook(Walk& walk, shell::TMainF& m, const QString& buyerGroup, const QString& buyer,
                                const QString& file, const std::vector<std::pair<int, double>>& order) {
  office::Workbook book;
  office::Sheet& s = book.sheet(0);
  s.setText(0, 0, QStringLiteral("Код"));
  s.setText(0, 1, QStringLiteral("Наименование"));
  s.setText(0, 2, QStringLiteral("Заказ"));
  for (size_t i = 0; i < order.size(); ++i) {
    // Row 0 holds the headings, so order[0] goes to row 1, which a spreadsheet shows as row 2. The
    // goods code is written as an integer and the quantity as a number, not as text.
    s.setInteger(int(i) + 1, 0, order[i].first);
    s.setText(int(i) + 1, 1, QStringLiteral("позиция заказа"));
    s.setNumber(int(i) + 1, 2, order[i].second);
  }
  office::writeXlsx(book, file);

  Trigger(m, "MenuNaklad");
  QWidget* w = nullptr;
  Walk::until([&] { return (w = TopWindow(QStringLiteral("Расходные накладные"))) != nullptr; }, 500);
  if (!w) {
    ADD_FAILURE() << "the invoice window did not open";
    return {};
  }
  Click(w, QStringLiteral("BitBtnNew"));
  // The one-off client button is clicked only when it is checked, since a click toggles it; it is
  // cleared before the buyer picker is opened.
  if (QAbstractButton* once = Button(w, QStringLiteral("Разовый клиент")); once && once->isChecked()) once->click();
  walk.onModal({QStringLiteral("the buyer picker"),
                [](QWidget* d) { return d->objectName() == QLatin1String("FormKlient") && d->isVisible(); },
                [&](QWidget* d) { PickClient(d, buyerGroup, buyer); }});
  Click(w, QStringLiteral("BitBtnPl"));
  Child<QTabWidget>(w, QStringLiteral("PCDoc"))->setCurrentIndex(1);
  ScopedFileDialogRecorder files;
  // The file name is queued ahead of the import action, which asks for it; the recorder stays in
  // force until the function ends.
  files.rec.queueFile(file);
  bool asked = false;
  walk.onModal({QStringLiteral("the order parameters"),
                [](QWidget* d) { return d->isModal() && d->windowTitle() == QStringLiteral("Параметры заказа"); },
                [&asked](QWidget* d) {
                  // Set before the assertion: ASSERT_NE leaves just this lambda, and the wait
                  // below should still end when the cast fails.
                  asked = true;
                  auto* e = dynamic_cast<exchange::TFormEZDial*>(d);
                  ASSERT_NE(e, nullptr);
                  // The indexes start at 0 and follow the workbook written above: code, name and
                  // quantity in A, B and C, with data from row 2 because row 1 is the heading.
                  e->ComBoxCode->setCurrentIndex(0);  // A
                  e->ComBoxName->setCurrentIndex(1);  // B
                  e->ComBoxZ->setCurrentIndex(2);     // C
                  e->ComBoxFirst->setCurrentIndex(1);  // from row 2
                  Shot(d, QStringLiteral("invoice-import-order-parameters"));
                  Click(d, QStringLiteral("Продолжить"));
                }});
  QAction* item = nullptr;
  for (QAction* a : w->findChildren<QAction*>())
    if (a->objectName() == QStringLiteral("MenuImportEFile")) item = a;
  EXPECT_NE(item, nullptr) << "no \"Ввести из файла Excel (без цен)\" in the goods list's \"Импорт\"";
  // A missing action is already recorded as a failure; the guard keeps the null pointer from being
  // used.
  if (item) item->trigger();
  Walk::until([&] { return asked; }, 500);
  EXPECT_TRUE(asked) << "the order parameters were not asked";
  Shot(w, QStringLiteral("invoice-import-filled"));
  Click(w, QStringLiteral("BitBtn1"));  // "Перейти к содержанию документа"
  const QStringList lines = InvoiceLines(w);
  // Counted before saving, so the error check below covers both saving and posting.
  const int before = walk.boxes().shown.size();
  Click(w, QStringLiteral("BitBtnSave"));
  // The answer is queued before the posting click, which is when the question comes up.
  walk.boxes().answer(QStringLiteral("расход"), MsgResult::Yes);
  Click(w, QStringLiteral("BitBtnWork"));
  EXPECT_TRUE(walk.boxes().errorsSince(before).isEmpty()) << walk.boxes().errorsSince(before).join('|').toStdString();
  EXPECT_EQ(Child<QLabel>(w, QStringLiteral("LabFlag1"))->text(), QStringLiteral("Расход сделан"));
  w->close();
  return lines;
}

}  // namespace lmw::test
