// The transfer document in SQL mode on the embedded engine: an invoice saved
// into the database and found again, the organisation card from the
// database, and the contract of the client group (configuration "Varnet")
// read through the state systems' storage.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <pugixml.hpp>

#include "base/dates/DateTime.h"
#include "base/messages/FileDialog.h"
#include "clients/KlientDir.h"
#include "common/StGCollect.h"
#include "common/text/Xml1251.h"
#include "db/dm/Clients.h"
#include "db/dm/Trade.h"
#include "docs/DocsFixture.h"
#include "docs/NaklTestData.h"
#include "docs/cash/NaklNal.h"
#include "exchange/statesys/StateSysStorage.h"
#include "exchange/statesys/edoc/EdocWriters.h"
#include "model/docs/NkElem.h"
#include "shell/Config.h"
#include "support/DocSqlFixture.h"
#include "support/TestUtil.h"
#include "support/ScopedKlientDir.h"

namespace lmw::test {
namespace {

// Each test gets an SQL database holding the seller's card, plus a directory installed as the
// global one with buyer 1005 supplied from memory. The directory and the card source are members,
// so they outlive every use within a test, and TearDown unhooks the directory before they are
// destroyed.
class EdocSql : public DocSqlFixture {
 protected:
  CardsSource source;
  TKlientDir dir;
  QTemporaryDir out;
  void SetUp() override {
    DocSqlFixture::SetUp();
    globals().ControlKol = true;
    globals().WorkDay = 15, globals().WorkMonth = 3, globals().WorkYear = 2024;
    Pk org = Pk::empty();
    org.setKod(101);
    org.setHh(101);
    org.setName(QStringLiteral("Ромашка"));
    org.setFullName(QStringLiteral("ООО \"Ромашка\""));
    org.setInn(QStringLiteral("3664000001"));
    ASSERT_TRUE(dm->InsertKlient(4, org, true));
    // The signer's surname and first name: the transfer document is refused with a message when
    // the signer is not filled in, and the export below would return an empty path.
    GlobalIni().writeString(QStringLiteral("UPD"), QStringLiteral("Фамилия"), QStringLiteral("Петров"));
    GlobalIni().writeString(QStringLiteral("UPD"), QStringLiteral("Имя"), QStringLiteral("Пётр"));
    source.add(1005, QStringLiteral("Покупатель"));
    source.cards[1005].setInn(QStringLiteral("7701000002"));
    // Group 3 links the buyer to the contract, which the test stores and looks up under the same
    // number.
    source.cards[1005].setGrKod(3);
    dir.Init();
    SetKlientDir(&dir);
    setKlientSource(&source);  // the client cards of the test, after the directory took its place
  }
  void TearDown() override {
    test::uninstallKlientDir();
    // The configuration code and the ini sections are process-wide, so what one test sets would
    // otherwise carry over to the next.
    globals().ConfigCode.clear();
    WorkstationIni().eraseSection(QStringLiteral("Dirs"));
    GlobalIni().eraseSection(QStringLiteral("UPD"));
    DocSqlFixture::TearDown();
  }
};

TEST_F(EdocSql, ASavedInvoiceIsWrittenWithItsGroupContract) {
  const Baz b = addGoods({.code = 501, .name = QStringLiteral("Хлеб"), .price = 10, .zc = 5}, 0, 10);
  dm->DisConnectDB();
  {
    // This form lives only inside the block; the export later works on a second form, filled by
    // Find from what was saved.
    TNaklNal nk(QStringLiteral("FormNaklNal"));
    nk.zn = newInvoiceHeader(5);
    nk.zn.setKod(1005);
    nk.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create01(b, 3, 10, 0, 0, 0, QString())));
    nk.SaveClick();
  }
  TRecDogovor dg;
  // A contract is keyed by client group and goods group together, so it takes the group of the
  // very goods on the invoice line.
  dg.CodeGr = b.s();
  dg.DogN = QStringLiteral("В-1");
  dg.DogDat = fromQDate(QDate(2022, 2, 2));
  ASSERT_TRUE(DataModTrade().ReplaceDogovor(3, {dg}));
  globals().ConfigCode = QStringLiteral("Varnet");
  // Checked on its own first, so a failed lookup can be told from a writer that drops the
  // contract.
  EXPECT_EQ(stateSysStorage().groupContract(3, b.s()).DogN, QStringLiteral("В-1"));

  TNaklNal found(QStringLiteral("FormNaklNal"));
  found.Find(3, 5);
  ASSERT_EQ(found.zn.n(), 5);
  ScopedFileDialogRecorder dialogs;
  // The folder answer has to be queued before the export runs.
  dialogs.rec.queueFile(out.path());
  const QString path = edoc::ExpUPDXML(found);
  ASSERT_FALSE(path.isEmpty());
  // The XPath and attribute names here are UTF-8 literals, so the Windows-1251 file is converted
  // before parsing.
  const QByteArray utf8 = XmlAsUtf8(readFile(path));
  pugi::xml_document d;
  ASSERT_TRUE(d.load_buffer(utf8.constData(), size_t(utf8.size())));
  // Quantity 3 at price 10 gives 30.00.
  EXPECT_STREQ(d.select_node("//СведТов").node().attribute("СтТовУчНал").value(), "30.00");
  // A ten-digit INN belongs to an organisation, hence this node and not the entrepreneur's.
  EXPECT_STREQ(d.select_node("//СвПрод/ИдСв/СвЮЛУч").node().attribute("ИННЮЛ").value(), "3664000001");
  const pugi::xml_node osn = d.select_node("//СвПер/ОснПер").node();
  EXPECT_STREQ(osn.attribute("НаимОсн").value(), "Договор");
  EXPECT_STREQ(osn.attribute("НомОсн").value(), "В-1");
  EXPECT_STREQ(osn.attribute("ДатаОсн").value(), "02.02.2022");
}

// The file store keeps no contracts by goods group: none is found there.
TEST(EdocFileSide, TheFileStoreHasNoGroupContracts) {
  globals().FlagSQL = false;
  // A zero contract date stands for no contract.
  EXPECT_EQ(stateSysStorage().groupContract(3, 0).DogDat, 0);
}

}  // namespace
}  // namespace lmw::test
