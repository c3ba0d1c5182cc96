/*
 * Builds the import and export submenus of the sales invoice from two tables. Each table row
 * becomes a menu item that runs a named operation on the invoice core through RunNaklExchangeOp
 * and then refreshes the window's grids. The import submenu begins with the items AddDocFillItems
 * supplies, followed by those of the table.
 */
#include "docs/invoices/ui/NaklFillMenus.h"

#include <QMenu>

#include "docs/invoices/Nakl.h"
#include "docs/invoices/NaklFillOps.h"
#include "docs/ui/DocFillUi.h"
#include "docs/invoices/ui/FormNakl.h"

namespace lmw {

namespace {

// One menu item: its object name, its caption, the operation name handed to RunNaklExchangeOp, and
// the flag passed along with it. The strings are read as UTF-8.
struct NaklFillMenusItem {
  const char* object;
  const char* caption;
  const char* op;
  bool flag;
};

// The rows appear in the menu in this order. Two items may share an operation and differ only by
// the flag: SetOfExcel runs without prices on false and with prices on true.
const NaklFillMenusItem kImports[] = {
    {"MenuImportName6", "Ввести из файла по штрих-кодам", "SetOfFileOnName6", false},
    {"MenuImportTxtFile", "Ввести из текстового файла", "SetOfTxtFile", false},
    {"MenuImportTxtFileNotControl", "Ввести из текстового файла (без контроля остатков)", "SetOfTxtFileNotControl",
     false},
    {"MenuImportEFile", "Ввести из файла Excel (без цен)", "SetOfExcel", false},
    {"MenuImportEFileCen", "Ввести из файла Excel (с ценами)", "SetOfExcel", true},
    {"MenuImportEFileBarCode", "Ввести из файла Excel по штрих-кодам (без цен)", "SetOfExcelBarCode", false},
    {"MenuImportEFileBarCodeCen", "Ввести из файла Excel по штрих-кодам (с ценами)", "SetOfExcelBarCode", true},
    {"MenuImportEFileSaleCode", "Ввести из файла Excel по штрих-кодам упак.2 (без цен)", "SetOfExcelSaleCode", false},
    {"MenuImportEFileSaleCodeCen", "Ввести из файла Excel по штрих-кодам упак.2 (с ценами)", "SetOfExcelSaleCode",
     true},
    {"MenuImportName5", "Ввести из CSV файла (Вентрис 2006)", "SetOfFileOnName5", false},
    {"MenuImportName5Minus", "Ввести из CSV файла, без контроля кол-ва (Вентрис 2006)", "SetOfFileOnName5Minus",
     false},
};

// For SaveToFileOnName6 the flag true belongs to the plain item and false to the one without
// purchase prices.
const NaklFillMenusItem kExports[] = {
    {"MenuExpDBF2", "Экспорт в DBF (1)", "ExportToDBF1", false},
    {"MenuExpDBF222", "Экспорт в DBF (2)", "ExportToDBF2", false},
    {"MenuExpDBF3", "Экспорт для НК \"Петрокам\" (1)", "ExportToDBF3", false},
    {"MenuExpDBF4", "Экспорт для НК \"Петрокам\" (2)", "ExportToDBF4", false},
    {"MenuExpToTxt", "Экспорт в текстовый файл", "ExportToTxt", false},
    {"MenuExpEDI", "Экспорт в EDI", "ExportToEDI", false},
    {"MenuExpTorizel", "Экспорт (Торизель)", "ExportToTorizel", false},
    {"ExpDQV", "Экспорт (Дальфарм)", "ExportToDQV", false},
    {"ExpPelvar", "Экспорт (Zazed)", "ExportToPelvar", false},
    {"ExpQR", "Экспорт в QR-код", "ExportToQR", false},
    {"ExpKanta", "Экспорт (КАНТА)", "ExportToKanta", false},
    {"MenuSaveToFileOnName6", "Сохранить по штрих-кодам в файле", "SaveToFileOnName6", true},
    {"MenuSaveToFileNotZOnName6", "Сохранить по штрих-кодам в файле (без зак.цен)", "SaveToFileOnName6", false},
};

// Adds the rows from begin up to, but not including, end.
void addItems(TFormNakl& w, QMenu* menu, const NaklFillMenusItem* begin, const NaklFillMenusItem* end) {
  for (const NaklFillMenusItem* i = begin; i != end; ++i) {
    QAction* a = menu->addAction(QString::fromUtf8(i->caption));
    a->setObjectName(QString::fromUtf8(i->object));
    // The operation and flag are copied into the handler, so it does not depend on the loop
    // pointer. The window is captured by reference and is also the connection's context object, so
    // the connection ends when the window is destroyed.
    const QString op = QString::fromUtf8(i->op);
    const bool flag = i->flag;
    QObject::connect(a, &QAction::triggered, &w, [&w, op, flag] {
      RunNaklExchangeOp(w.Nakl(), op, flag);
      w.RefreshGrids();
    });
  }
}

}  // namespace

// Both menus must exist, and the window must already have its core, because the reference to it is
// taken here and kept in the handlers. The new submenus belong to the menus they are added to.
NaklExchangeMenus AddNaklExchangeMenus(TFormNakl& w, QMenu* PMSale, QMenu* PMCen) {
  NaklExchangeMenus m;
  m.MenuImport = PMSale->addMenu(QStringLiteral("Импорт"));
  m.MenuImport->setObjectName(QStringLiteral("MenuImport"));
  TNakl& nk = w.Nakl();
  // The code and the other zn value are passed as functions, so they are read from the invoice
  // when asked for and not fixed when the menu is built.
  AddDocFillItems(m.MenuImport, {&nk, [&nk] { return nk.zn.kod(); }, [&nk] { return int32_t(nk.zn.h()); },
                                 [&w] { w.RefreshGrids(); }});
  addItems(w, m.MenuImport, std::begin(kImports), std::end(kImports));
  m.MenuGroupExport = PMCen->addMenu(QStringLiteral("Экспорт"));
  m.MenuGroupExport->setObjectName(QStringLiteral("MenuGroupExport"));
  addItems(w, m.MenuGroupExport, std::begin(kExports), std::end(kExports));
  return m;
}

}  // namespace lmw
