// The invoice files of thousands of lines are written while they are made,
// each block by the caller's own thread as soon as it is made, while its
// bytes are in that core's cache (a kept thread wrote them no sooner): seen
// by the kernel's count of the bytes each thread gives to write calls. The
// file holds what the export makes.
#include <QFile>

#include "InvoiceFixture.h"
#include "base/text/TextConv.h"
#include "exchange/files/invoice/InvoiceTexts.h"
#include "platform/sys/KeptThreads.h"
#include "support/ProcIo.h"

namespace lmw::test {

class InvoiceSavedWhileMade : public InvoiceEnv {};
INSTANTIATE_TEST_SUITE_P(Modes, InvoiceSavedWhileMade, ::testing::Values(false), modeName);

TEST_P(InvoiceSavedWhileMade, TheCallerWritesEveryBlockOfAFileItself) {
  for (int i = 0; i < 2000; ++i) {
    TNkElem& e = line(1 + i * 3, QStringLiteral("Товар %1 «Сорт» & Ко").arg(i * 3), 1 + i % 5, 10.5 + i % 9);
    e.tl.setName6(QString::number(4600000000000LL + i * 3));
    e.tl.setName7(QStringLiteral("шт"));
  }
  const struct {
    const char* what;
    QByteArray (*made)(const TNakl&);
    void (*save)(const TNakl&, const QString&);
  } files[] = {{"Torizel", InvoiceTorizelText, SaveInvoiceTorizel}, {"EDI", InvoiceEdiBytes, SaveInvoiceEdi},
                 {"Kanta", [](const TNakl& n) { return InvoiceKantaPacket(n).bytes; }, SaveInvoiceKanta}};
  for (const auto& f : files) {
    const QByteArray want = f.made(*nk);
    ASSERT_GT(want.size(), FileWrittenWhole::kBlock) << f.what;  // more than one block
    const QString path = out + QStringLiteral("/") + QLatin1String(f.what);
    long long here;
    {
      // A block handed to a kept thread would be written there, not taken back.
      sys::PartsKeepToTheirThreads kept;
      const long long before = threadBytesWrittenSoFar();
      f.save(*nk, path);
      here = threadBytesWrittenSoFar() - before;
    }
    EXPECT_EQ(here, want.size()) << f.what;
    QFile back(path);
    ASSERT_TRUE(back.open(QIODevice::ReadOnly)) << f.what;
    EXPECT_EQ(back.readAll(), want) << f.what;
  }
}

}  // namespace lmw::test
