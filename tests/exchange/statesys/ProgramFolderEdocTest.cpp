// The tax e-documents of an invoice on a data folder the program made
// itself (goods from 1001, the first card in stock, documents of yesterday
// and today, a second account): the firm's organisation and the buyer's
// details entered through the directory's editor as a user completes them,
// the signer through the settings' save, today's invoice to the buyer
// opened in the editor's core as its journal opens it; the transfer document
// passes the tax service's published schema (xmllint) and the receiver's
// recount of its sums, and Python's XML reader finds the invoice's goods
// and sums worked by hand, in both storage modes. (The tax invoice and
// TORG-12 files are written for an entrepreneur seller only.)
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <functional>

#include "base/FileDialog.h"
#include "docs/invoices/Nakl.h"
#include "exchange/ProgramFolderEnv.h"
#include "exchange/statesys/ProgramFolderParties.h"
#include "exchange/statesys/edoc/EdocFrame.h"
#include "exchange/statesys/edoc/EdocOptions.h"
#include "exchange/statesys/edoc/EdocWriters.h"
#include "platform/ini/IniFile.h"
#include "shell/Config.h"
#include "support/TestUtil.h"

namespace lmw::test {

void ExpectReceiverTakes(const QString& file, const QString& schema, const QString& what);

namespace {

class ProgramFolderEdoc : public ProgramFolderExchange {
 protected:
  ScopedFileDialogRecorder dialogs;
  QString out;
  void SetUp() override {
    ProgramFolderExchange::SetUp();
    if (HasFatalFailure()) return;
    out = tmp.path() + QStringLiteral("/edoc");
    QDir().mkpath(out);
    orgKod = EnterFirmAndBuyerDetails();
    ASSERT_NE(orgKod, 0);
    // The signer, saved as the settings window saves it.
    edoc::TSbisOptions o;
    o.signer = {QStringLiteral("Директор"), QStringLiteral("Петров"), QStringLiteral("Пётр"), QString()};
    edoc::SaveSbisOptions(edoc::SuffixOfCode(orgKod), o);
    edoc::SaveSbisOptions(QString(), o);
  }
  void TearDown() override {
    GlobalIni().eraseSection(QStringLiteral("UPD"));
    ProgramFolderExchange::TearDown();
  }
  void check(bool sql);
  int32_t orgKod = 0;
};

void ProgramFolderEdoc::check(bool sql) {
  const int32_t n = todaysInvoiceToBuyer(sql);
  ASSERT_FALSE(HasFailure());
  TNakl nk(QStringLiteral("FormNakl"));
  nk.CreateCore();
  nk.Find(3, n);
  ASSERT_EQ(nk.StGBody().Count(), 2);
  struct Run {
    const char* what;
    std::function<QString()> write;
    const char* schema;
    const char* buyer;
  };
  const Run runs[] = {
      {"УПД", [&] { return edoc::ExpUPDXML(nk); }, "ON_NSCHFDOPPR_1_997_01_05_01_03.xsd", "7705000005"},
  };
  for (const Run& r : runs) {
    SCOPED_TRACE(r.what);
    boxes.rec.clear();
    dialogs.rec.queueFile(out);
    const QString path = r.write();
    ASSERT_FALSE(path.isEmpty()) << (boxes.rec.journal.isEmpty() ? std::string()
                                                                 : boxes.rec.journal.last().text.toStdString());
    ExpectReceiverTakes(path, QString::fromLatin1(r.schema), QString::fromUtf8(r.what));
    // Python's reading of the goods and the parties (read_goods.py).
    const QByteArray text = runFixture({fixturePath(QStringLiteral("exchange/statesys/read_goods.py")), path});
    const QJsonObject o = QJsonDocument::fromJson(text).object();
    // By hand: 3 teas at 100 and 2 coffees at 200, 700 in all, no VAT.
    QStringList goods;
    for (const QJsonValue& v : o["goods"].toArray()) goods << v.toString();
    EXPECT_EQ(goods, (QStringList{QStringLiteral("Кофе 2.000 200.00 400.00"), QStringLiteral("Чай 3.000 100.00 300.00")}))
        << text.toStdString();
    EXPECT_EQ(o["total"].toArray().first().toString(), QStringLiteral("700.00"));
    EXPECT_EQ(o["seller"].toString(), QStringLiteral("3664000001"));
    EXPECT_EQ(o["buyer"].toString(), QString::fromLatin1(r.buyer));
  }
}

TEST_F(ProgramFolderEdoc, TodaysInvoiceAsTheTransferDocument) { check(false); }
TEST_F(ProgramFolderEdoc, TodaysInvoiceFromTheDatabase) { check(true); }

}  // namespace
}  // namespace lmw::test
