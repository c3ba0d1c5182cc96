#pragma once
// The cash-mode invoice windows of packs and pieces (04) and of a currency
// (03) over their cores.
#include "docs/cash/variants/NaklNal03.h"
#include "docs/cash/variants/NaklNal04.h"
#include "docs/cash/ui/FormNaklNal.h"

namespace lmw {

class TFormNaklNal04 : public TFormNaklNal {
 public:
  explicit TFormNaklNal04(QWidget* parent = nullptr, const QString& name = QString());
  TNaklNal04& Nal04() const { return static_cast<TNaklNal04&>(Nakl()); }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
};

class TFormNaklNal03 : public TFormNaklNal {
 public:
  explicit TFormNaklNal03(QWidget* parent = nullptr, const QString& name = QString());
  TNaklNal03& Nal03() const { return static_cast<TNaklNal03&>(Nakl()); }
};

// The currency and the consignment invoices: column 12 of the goods grid
// is a price (second title row given), column 8 of the lines grid its
// title, no bonus column, and the cursor leaves the hidden container
// columns.
void SetupNalPriceColumn(TFormNaklNal& w, const QString& secondTitle, const QString& bodyTitle);

}  // namespace lmw
