#pragma once
// The cash-mode invoice windows of packs and pieces (04) and of a currency
// (03) over their cores.
#include "docs/cash/NaklNal03.h"
#include "docs/cash/NaklNal04.h"
#include "docs/ui/cash/FormNaklNal.h"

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

// Moves the cursor of the invoice grids out of the hidden container columns
// (the currency and the consignment invoices).
void RedirectNalGridColumns(TFormNaklNal& w);

}  // namespace lmw
