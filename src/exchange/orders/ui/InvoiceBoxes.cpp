/*
 * Builds the account, document type and organisation boxes and selects the given values. A box
 * whose source yields nothing gets one substitute item carrying the given value, so none stays
 * empty.
 */
#include "exchange/orders/ui/InvoiceBoxes.h"

#include <QComboBox>

#include "clients/KlientLookups.h"
#include "model/clients/KlientLookup.h"
#include "store/NamedLists.h"

namespace lmw::orders {

InvoiceBoxes MakeInvoiceBoxes(QWidget* parent, int shCode, int docType, int orgCode) {
  InvoiceBoxes b;
  b.sh = new QComboBox(parent);
  // The directory's accounts that have a name.
  for (const auto& [text, code] : LoadShCombo()) b.sh->addItem(text, code);
  if (b.sh->count() == 0) b.sh->addItem(QString::number(shCode), shCode);
  b.docType = new QComboBox(parent);
  // The named document types in use.
  for (const TGrupName& e : namedLists().ProvNames)
    if (e.Nom() > 0) b.docType->addItem(e.Name().trimmed(), int(e.Kod()));
  if (b.docType->count() == 0) b.docType->addItem(QString::number(docType), docType);
  b.org = new QComboBox(parent);
  // The item data is the number plus 100: organisation 3 is stored as 103, and orgCode must come
  // in that form to be found.
  for (int o = 1; o <= 50; ++o) {
    const QString n = NameOrg(o);
    if (!n.trimmed().isEmpty()) b.org->addItem(n, o + 100);
  }
  if (b.org->count() == 0) b.org->addItem(QStringLiteral("*"), orgCode);
  // Falling back to item 0 relies on the substitutes above.
  auto select = [](QComboBox* c, int v) {
    const int i = c->findData(v);
    c->setCurrentIndex(i < 0 ? 0 : i);
  };
  select(b.sh, shCode);
  select(b.docType, docType);
  select(b.org, orgCode);
  return b;
}

}  // namespace lmw::orders
