// The EDI document takes its room at once: a document of 2,000 lines asks
// the heap for as many blocks as one of 20 (a room grown on the way copies
// every byte written before, a megabyte and more).
#include "InvoiceFixture.h"
#include "exchange/files/invoice/InvoiceTexts.h"
#include "support/HeapMallocs.h"

namespace lmw::test {

class InvoiceEdiHeap : public InvoiceEnv {};
INSTANTIATE_TEST_SUITE_P(Modes, InvoiceEdiHeap, ::testing::Values(false), modeName);

TEST_P(InvoiceEdiHeap, ADocumentsBlocksDoNotGrowWithItsLines) {
  const auto addLines = [&](int upTo) {
    for (int i = nk->StGBody().Count(); i < upTo; ++i) {
      TNkElem& e = line(1 + i * 3, QStringLiteral("Товар %1 «Сорт» & Ко").arg(i * 3), 1 + i % 5, 10.5 + i % 9);
      e.tl.setName6(QString::number(4600000000000LL + i * 3));
      e.tl.setName7(QStringLiteral("шт"));
    }
  };
  const auto blocks = [&](int lines) {
    addLines(lines);
    InvoiceEdiBytes(*nk);  // the lookups' caches filled
    QByteArray doc;
    const long n = heap::mallocsOf([&] { doc = InvoiceEdiBytes(*nk); });
    EXPECT_GT(doc.size(), lines * 700) << lines;
    return n;
  };
  const long few = blocks(20);
  EXPECT_EQ(blocks(2000), few);
}

}  // namespace lmw::test
