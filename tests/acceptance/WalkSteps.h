#pragma once
// The steps of the main road, each done through the windows a person uses.
#include <QString>
#include <vector>

class QWidget;

namespace lmw {
class TStGGrid;
}
namespace lmw::shell {
class TMainF;
}

namespace lmw::test {

class Walk;

// The document grid of that name in the window.
TStGGrid* Grid(QWidget* w, const char* name);
// Types the value into the cell of the current row, as a person does: the
// typed character opens the cell's editor, Enter closes it.
void TypeCell(TStGGrid* g, int col, const QString& value);
// The grid's line of the goods `name` (in code order the cell starts with the
// code); -1 when none.
int LineRow(TStGGrid* g, const QString& name);

// Настройка › "Конфигурация программы (2)" (the key "MASTER" shows it): the
// check box of that object name ticked and saved.
void SwitchOnSpecial(Walk& walk, shell::TMainF& m, const QString& box);

// Настройка › Список учетных счетов: names the account of that code.
void NameAccount(Walk& walk, shell::TMainF& m, int code, const QString& name);
// Настройка › Список клиентов: a new group, then in it a new client; gives
// the client's code.
int AddGroup(Walk& walk, shell::TMainF& m, const QString& name);
int AddClient(Walk& walk, shell::TMainF& m, const QString& group, const QString& name);

// In an open counterparty picker: the client of that group, chosen.
void PickClient(QWidget* dir, const QString& group, const QString& name);
// In an open goods picker (FormListBz): the first row whose code or name
// cell holds `name`, chosen with "Выбор".
void ChooseGoods(QWidget* picker, const QString& name);

struct GoodsLine {
  QString name;
  double qty, purchase, price;
};
// Документы › Приходные накладные: a new receipt from the supplier onto the
// default account, a new goods card for each line (with its quantity),
// saved and posted. Gives the receipt's number.
int Receipt(Walk& walk, shell::TMainF& m, const QString& supplierGroup, const QString& supplier,
            const std::vector<GoodsLine>& lines);

// Отчеты › Остатки товаров на учетном счете: the account chosen in the
// accounts list, the printed view built; gives its text.
QString StockList(Walk& walk, shell::TMainF& m, const QString& account);

struct SaleLine {
  QString code;  // typed into the goods list in code order: the goods found by its code
  QString name;  // the goods the code must find
  QString qty;
};
struct LineChange {
  QString name;  // the line of these goods
  QString qty, price;
};
// Документы › Расходные накладные: a new invoice to the buyer from the
// default account, the goods typed into the goods list with their
// quantities, then in the document's lines a quantity and a price changed;
// saved and posted. The window stays open (for its print); gives it.
QWidget* Invoice(Walk& walk, shell::TMainF& m, const QString& buyerGroup, const QString& buyer,
                 const std::vector<SaleLine>& lines, const LineChange& change);
// The document lines as the window shows them: name, quantity, price, sum.
QStringList InvoiceLines(QWidget* invoice);
// Редактирование › Список товаров: the goods cards as the list shows them,
// one line per card, its cells joined by '|' (fill signs removed).
QStringList GoodsList(Walk& walk, shell::TMainF& m);
// Документы › Журнал приходных накладных over today, "Обновить": a line per
// receipt, its number, supplier and sum joined by '|'.
QStringList ReceiptJournal(Walk& walk, shell::TMainF& m);
// Документы › Журнал расходных накладных, the same: number, buyer, sum.
QStringList InvoiceJournal(Walk& walk, shell::TMainF& m);
// The invoice's page "Печатный вид (бланк)": the first shipped form, "Печать";
// with no printer the program offers a PDF file, answered Да and saved as
// `file`. Gives the PDF's text (pdftotext), empty when nothing was saved.
QString PrintInvoiceToPdf(Walk& walk, QWidget* invoice, const QString& file);

// Документы › Журнал операций с деньгами: "Добавить", no typical operation,
// the client pays the sum for the invoice into the cash desk; gives the
// journal's rows as the window lists them.
QStringList Payment(Walk& walk, shell::TMainF& m, const QString& group, const QString& client, const QString& sum,
                    int invoice);

}  // namespace lmw::test
