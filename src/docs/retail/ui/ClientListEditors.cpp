/*
 * Builds the editor windows of four client lists, which differ in list file, titles and value
 * format. Derived constructors pass an Unfinished tag, so the shared one only prepares the grid,
 * and then call Finish themselves with their own name and caption.
 */
#include "docs/retail/ui/ClientListEditors.h"

#include "base/NumberText.h"
#include "docs/retail/SaleLists.h"

namespace lmw {

TFormEdBlackList::TFormEdBlackList(QWidget* parent) : TFormEdBlackList(parent, Unfinished{}) {
  Finish(QStringLiteral("FormEdBlackList"), QStringLiteral("\"Черный список\" клиентов"));
}

TFormEdBlackList::TFormEdBlackList(QWidget* parent, Unfinished) : TFormSaleClients(parent) {
  StGEdit->SetColCount(3);
  StGEdit->SetColWidth(0, 18);
  StGEdit->SetColWidth(1, 55);
  StGEdit->SetColWidth(2, 249);
  StGEdit->BindTexts<TSaleElem>([](const TSaleElem& e, int col, int row) -> QString {
    switch (col) {
      case 0: return SaleMarkText(e.FDel, row);
      case 1: return QString::asprintf("%7d", e.Rec.Code());
      case 2: return e.Rec.Name();
    }
    return {};
  });
  SetUpEditing(QStringLiteral("Добавить клиента"), QStringLiteral("Удалить клиента"), {});
  resize(384, 400);
}

// Called from the outermost constructor on purpose: while a base constructor runs, virtual calls
// stop at that base, so ListFile would still name the black list's file in a white list window.
void TFormEdBlackList::Finish(const QString& objectName, const QString& caption) {
  setObjectName(objectName);
  setWindowTitle(caption);
  TestFile();
  SetTitles({QStringLiteral("  Код"), QStringLiteral("  Наименование")});
  FormCreate();
}

TFormEdWhiteList::TFormEdWhiteList(QWidget* parent) : TFormEdBlackList(parent, Unfinished{}) {
  Finish(QStringLiteral("FormEdWhiteList"), QStringLiteral("\"Белый список\" клиентов"));
}

TFormEditNac::TFormEditNac(QWidget* parent) : TFormEditSale(parent, Unfinished{}) {
  Finish(QStringLiteral("FormEditNac"), QStringLiteral("Наценки на закупочную цену для клиентов"));
}

TFormEditKred::TFormEditKred(QWidget* parent) : TFormEditSale(parent, Unfinished{}) {
  Finish(QStringLiteral("FormEditKred"), QStringLiteral("Отсрочка оплаты для клиентов"));
}

QString TFormEditKred::ValueText(double v) const { return FmtKolType(5, 0, QStringLiteral("n"), v); }

}  // namespace lmw
