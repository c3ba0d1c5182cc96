// The e-documents from the cash-mode invoice window offscreen: the window
// opened by its menu row through the registry, its "Экспорт XML" items with
// the folder dialog answered by the test, the settings windows and what the
// next export makes of them.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <pugixml.hpp>

#include "base/text/CodePage.h"
#include "base/messages/FileDialog.h"
#include "base/messages/MessageCatalog.h"
#include "clients/KlientDir.h"
#include "common/StGCollect.h"
#include "common/text/Xml1251.h"
#include "docs/DocsFixture.h"
#include "docs/cash/NalExport.h"
#include "docs/cash/journal/Edi.h"
#include "docs/cash/ui/CashWindows.h"
#include "docs/cash/ui/FormNaklNal.h"
#include "exchange/statesys/edoc/EdocWriters.h"
#include "exchange/statesys/ui/FormSBISOptions.h"
#include "model/clients/KlElem.h"
#include "model/docs/NkElem.h"
#include "platform/ini/IniFile.h"
#include "shell/Config.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenu.h"
#include "store/TypedFile.h"
#include "support/TestUtil.h"
#include "exchange/statesys/EdocCards.h"
#include "exchange/statesys/EdocKinds.h"

namespace lmw::test {
// The caller takes an empty answer as a file that fits the schema and prints anything else as the
// reason for the failure.
QString PublishedSchemaErrors(const QString& file, const QString& schema);
}

namespace lmw::test {
namespace {

// Each test starts with the invoice window open on a new document in edit mode. The usual path is
// saved() to fill and store the invoice, a queued folder answer, trigger() for the menu row, then
// files() and parsed() to look at what was written; messages are collected in boxes.
class EdocWindows : public DocsFile {
 protected:
  // The folder dialog is answered with out, while edi is the root for the exports that choose a
  // day folder themselves. Both vanish with the fixture.
  QTemporaryDir out, edi;
  QWidget mainWin;
  // Guarded pointers: a window that deletes itself on closing turns null here, so TearDown deletes
  // only those still alive.
  std::vector<QPointer<QObject>> shown;
  QPointer<TFormNaklNal> w;

  void SetUp() override {
    DocsFile::SetUp();
    globals().UseNal = true;
    writeGoods({{4601, QStringLiteral("Хлеб"), 10, 30}, {4602, QStringLiteral("Соль"), 10, 12}});
    ownOrganisation();
    Pk c;
    c.setKod(1005);
    c.setName(QStringLiteral("Покупатель"));
    c.setFullName(QStringLiteral("ООО \"Покупатель & сыновья\""));
    c.setInn(QStringLiteral("7701000002"));
    c.setKpp(QStringLiteral("770101001"));
    c.setAdress(QStringLiteral("Москва"));
    // Replaces the client's card in the source the windows read; tests change this entry later to
    // add a GLN or a group.
    source.cards[1005] = c;
    // The menu finds a window through the registry, so both groups have to be registered before
    // open() clicks a row.
    shell::WindowRegistry& reg = shell::windowRegistry();
    registerCashWindows(reg);
    registerStateSysWindows(reg);
    GlobalIni().writeString(QStringLiteral("EDI"), QStringLiteral("DirEDI"), edi.path());
    // The signer, which no e-document goes without.
    GlobalIni().writeString(QStringLiteral("UPD"), QStringLiteral("Фамилия"), QStringLiteral("Сидоров"));
    GlobalIni().writeString(QStringLiteral("UPD"), QStringLiteral("Имя"), QStringLiteral("Иван"));
    // open() gives null when nothing was shown, and the cast gives null for another window class;
    // the check below catches both. A fatal failure in SetUp keeps the test body from running.
    w = dynamic_cast<TFormNaklNal*>(open("MenuNaklad"));
    ASSERT_NE(w, nullptr);
    // Starts a new invoice; the lines and the client that saved() sets go into this open document.
    w->BitBtnNew->click();
    ASSERT_TRUE(w->Nal().FEdit);
  }
  void TearDown() override {
    // The windows go first, while the hooks, settings and store they may use on destruction are
    // still in place.
    for (auto& x : shown)
      if (x) delete x.data();
    // Hooks, ini sections and the organisation buffer outlive a fixture object, so they are
    // emptied here; otherwise a signer or a folder from one test would decide the outcome of the
    // next.
    nalXmlHooks() = {};
    naklNalHooks() = {};
    ediMilkWriter() = nullptr;
    GlobalIni().eraseSection(QStringLiteral("UPD"));
    GlobalIni().writeString(QStringLiteral("EDI"), QStringLiteral("DirEDI"), QString());
    WorkstationIni().eraseSection(QStringLiteral("Dirs"));
    KlientDir().StGBufOrg.FreeAll();
    DocsFile::TearDown();
  }
  // Organisation 1 (card 101) of the store, INN 3664000001.
  static void ownOrganisation() { WriteOwnOrganisation(QStringLiteral("3664000001"), QStringLiteral("ООО \"Ромашка\"")); }
  QObject* open(const char* item) {
    // Stands in for the shell: every right is granted, and a window is remembered before it is
    // shown. The cast in the show hook requires the object to be a widget.
    shell::MenuHooks h;
    h.right = [](int) { return true; };
    h.show = [this](QObject* x, bool) {
      shown.push_back(x);
      static_cast<QWidget*>(x)->show();
    };
    shell::TMainMenu menu(&mainWin, shell::windowRegistry(), std::move(h));
    auto* a = new QAction(QStringLiteral("item"), &mainWin);
    a->setObjectName(QLatin1String(item));
    // Click looks the row up by its name, so the action has to be in the menu's table first.
    menu.Actions()[a->objectName()] = a;
    menu.Click(a->objectName(), a);
    // Returns the window shown last. If a click shows nothing while an earlier window is listed,
    // that earlier one comes back, so the result proves a new window only on the first call.
    return shown.empty() ? nullptr : shown.back().data();
  }
  void trigger(const char* name) {
    QAction* a = w->findChild<QAction*>(QLatin1String(name));
    // A fatal check in a helper leaves only the helper: the test goes on, and its later checks
    // fail too when the row does not exist.
    ASSERT_NE(a, nullptr) << name;
    a->trigger();
  }
  // A saved invoice to client 1005 of the given lines.
  void saved(const std::vector<Prihod_2>& rows) {
    TNaklNal& nk = w->Nal();
    nk.zn.setKod(1005);
    // Code 0 stands for organisation 1, whose card is 101, the one ownOrganisation() fills.
    nk.zn.setOrg_code(0);
    // The old lines are freed first, so a second call replaces the invoice's body instead of
    // adding to it.
    nk.StGBody().FreeAll();
    for (const Prihod_2& t : rows) nk.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(t)));
    w->BitBtnSave->click();
  }
  // Sorted by name, which lets a test with two files know which index holds which format.
  static QStringList files(const QString& dir) { return QDir(dir).entryList(QDir::Files, QDir::Name); }
  static pugi::xml_document parsed(const QString& path) {
    const QByteArray utf8 = XmlAsUtf8(readFile(path));
    pugi::xml_document d;
    EXPECT_TRUE(d.load_buffer(utf8.constData(), size_t(utf8.size())));
    return d;
  }
  // The newest message, or an empty text when there was none, so a comparison fails cleanly
  // instead of reading past an empty journal.
  QString lastBox() const { return boxes.rec.journal.isEmpty() ? QString() : boxes.rec.journal.last().text; }
};

// Every row of the "Экспорт XML" menu is a writer of the tables of a kind
// or a settings row: a new writer the menu reaches fails here until it joins.
TEST_F(EdocWindows, EveryExportRowOfTheMenuIsInTheListsOfTheKind) {
  QMenu* m = w->findChild<QMenu*>(QStringLiteral("MenuExportXMLGroup"));
  ASSERT_NE(m, nullptr);
  QStringList rows;
  for (QAction* a : m->actions())
    if (!a->isSeparator()) rows << a->objectName();
  // Both lists are sorted before comparing, so the order in the menu is free, but a row missing
  // from the lists, left over in them or listed twice still fails.
  QStringList listed = EdocKindsOfTheTable() + EdocKindsWithMarkingCodes() + EdocMenuSettingsRows();
  rows.sort();
  listed.sort();
  EXPECT_EQ(rows, listed);
}

TEST_F(EdocWindows, TheTransferDocumentGoesIntoTheChosenFolderAndCancelWritesNothing) {
  saved({line(4601, QStringLiteral("Хлеб"), 3, 10), line(4602, QStringLiteral("Соль"), 1, 12)});
  ScopedFileDialogRecorder dialogs;
  // The answer is queued before the click, because the export asks for the folder while trigger()
  // is still running.
  dialogs.rec.queueFile(out.path());
  // Saving may leave messages of its own; after this only those of the export count.
  boxes.rec.clear();
  trigger("MunuExpXMLUPD");
  const QStringList written = files(out.path());
  ASSERT_EQ(written.size(), 1);
  // The name carries the buyer's INN, the seller's INN and the date. The GUID after them is new on
  // every export, so only the start and the end can be checked.
  EXPECT_TRUE(written[0].startsWith(QStringLiteral("ON_NSCHFDOPPR_7701000002_3664000001_20240315_")));
  EXPECT_TRUE(written[0].endsWith(QStringLiteral(".xml")));
  // The chosen folder is remembered as the start for the next export.
  EXPECT_EQ(edoc::DirXMLUPD(), out.path());
  EXPECT_EQ(lastBox(), QString::fromUtf16(FindMessage(214)->text));
  const pugi::xml_document d = parsed(out.path() + QLatin1Char('/') + written[0]);
  EXPECT_EQ(d.select_nodes("//СведТов").size(), 2u);
  EXPECT_STREQ(d.select_node("//СвПокуп/ИдСв/СвЮЛУч").node().attribute("НаимОрг").value(),
               "ООО \"Покупатель & сыновья\"");
  EXPECT_STREQ(d.select_node("/Файл/Документ").node().attribute("НаимЭконСубСост").value(), "ООО \"Ромашка\"");
  ASSERT_EQ(dialogs.rec.journal.size(), 1);

  // Cancelled: no file, no message, the folder kept.
  dialogs.rec.queueCancel();
  // With the journal emptied, the success message of the first export cannot be taken for one of
  // the cancelled run.
  boxes.rec.clear();
  trigger("MunuExpXMLUPD");
  EXPECT_EQ(files(out.path()).size(), 1);
  EXPECT_TRUE(boxes.rec.journal.isEmpty());
  EXPECT_EQ(edoc::DirXMLUPD(), out.path());
}

TEST_F(EdocWindows, TheRetailChainDocumentListsEveryMissingItemAndWritesNothing) {
  saved({line(4601, QStringLiteral("Хлеб"), 1, 10), line(4602, QStringLiteral("Соль"), 1, 12)});
  ScopedFileDialogRecorder dialogs;
  boxes.rec.clear();
  trigger("MunuExpXMLUPDEuropa");
  // Three messages for the invoice itself and one for each of the two goods without a buyer's
  // code.
  ASSERT_EQ(boxes.rec.journal.size(), 5);
  EXPECT_TRUE(boxes.rec.journal[0].text.contains(QStringLiteral("GLN")));
  EXPECT_TRUE(boxes.rec.journal[1].text.contains(QStringLiteral("номер заказа")));
  EXPECT_TRUE(boxes.rec.journal[2].text.contains(QStringLiteral("дата заказа")));
  // The goods in the window's order of lines.
  for (int i = 0; i < 2; ++i) {
    // The name and number come from the window's own list, so the check holds whatever order the
    // window keeps. The message ends like "Хлеб [4601]".
    const Prihod_2& t = w->Nal().BodyItem(i)->tl;
    EXPECT_TRUE(boxes.rec.journal[3 + i].text.endsWith(
        t.name().trimmed() + QStringLiteral(" [") + QString::number(t.nn()) + QLatin1Char(']')));
  }
  EXPECT_EQ(boxes.rec.journal[0].caption, QStringLiteral("Сообщение"));
  // The checks run before the folder is asked for: with something missing the dialog is not even
  // opened.
  EXPECT_TRUE(dialogs.rec.journal.isEmpty());
  EXPECT_TRUE(files(out.path()).isEmpty());
}

TEST_F(EdocWindows, TheSettingsSavedForAnOrganisationSignItsNextDocument) {
  // Removes the signer SetUp wrote, so the names found in the document can only come from this
  // window.
  GlobalIni().eraseSection(QStringLiteral("UPD"));  // no signer yet
  trigger("MenuOptionsTobacco");
  auto* opt = qobject_cast<TFormSBISOptionsTobacco*>(shell::windowRegistry().current(QStringLiteral("TFormSBISOptionsTobacco")));
  ASSERT_NE(opt, nullptr);
  EXPECT_TRUE(opt->isVisible());
  EXPECT_FALSE(opt->isModal());
  // One row for the defaults and one for the only organisation, card 101.
  ASSERT_EQ(opt->ComBoxOrg->count(), 2);
  EXPECT_EQ(opt->ComBoxOrg->itemText(0), QStringLiteral("(по умолчанию)"));
  // Without a stored key this setting counts as on.
  EXPECT_TRUE(opt->CBoxUsePrim->isChecked());
  opt->ComBoxOrg->setCurrentIndex(1);
  EXPECT_EQ(opt->ComBoxOrg->currentData().toInt(), 101);
  // The blanks around the text are trimmed on saving; the key read below holds "Директор".
  opt->Signer.EdStatus->setText(QStringLiteral("  Директор "));
  opt->Signer.EdName1->setText(QStringLiteral("Петров"));
  opt->Signer.EdName2->setText(QStringLiteral("Пётр"));
  opt->Signer.EdName3->setText(QStringLiteral("Петрович"));
  opt->CBoxNotNDS->setChecked(true);
  opt->CBoxUseDog->setChecked(false);
  boxes.rec.clear();
  QPointer<QObject> alive(opt);
  opt->ButSave->click();
  EXPECT_EQ(lastBox(), QStringLiteral("Настройки успешно сохранены."));
  const QString sec = QStringLiteral("UPD");
  // Keys of one organisation end in its card code, here "-101".
  EXPECT_EQ(GlobalIni().readString(sec, QStringLiteral("Должность-101"), {}), QStringLiteral("Директор"));
  EXPECT_EQ(GlobalIni().readString(sec, QStringLiteral("Фамилия-101"), {}), QStringLiteral("Петров"));
  EXPECT_TRUE(GlobalIni().readBool(sec, QStringLiteral("NotNDS-101"), false));
  EXPECT_TRUE(GlobalIni().valueExists(sec, QStringLiteral("MainNum-101")));
  // The contract switch is stored once for everybody: the plain key exists and the one with a
  // suffix does not.
  EXPECT_FALSE(GlobalIni().readBool(sec, QStringLiteral("UseDog"), true));
  EXPECT_FALSE(GlobalIni().valueExists(sec, QStringLiteral("UseDog-101")));
  // Saving for an organisation leaves the default signer untouched; the same key without suffix is
  // still absent.
  EXPECT_FALSE(GlobalIni().valueExists(sec, QStringLiteral("Фамилия")));

  // The next transfer document of organisation 1 is signed so, without VAT.
  saved({line(4601, QStringLiteral("Хлеб"), 3, 10)});
  ScopedFileDialogRecorder dialogs;
  dialogs.rec.queueFile(out.path());
  trigger("MunuExpXMLUPD");
  const QStringList written = files(out.path());
  ASSERT_EQ(written.size(), 1);
  const pugi::xml_document d = parsed(out.path() + QLatin1Char('/') + written[0]);
  const pugi::xml_node ul = d.select_node("/Файл/Документ/Подписант/ЮЛ").node();
  EXPECT_STREQ(ul.attribute("Должн").value(), "Директор");
  EXPECT_STREQ(ul.child("ФИО").attribute("Отчество").value(), "Петрович");
  EXPECT_STREQ(d.select_node("//СведТов").node().attribute("НалСт").value(), "без НДС");

  // Choosing the default again shows the keys without suffix: none yet.
  trigger("MenuOptions");
  // The other settings row opens the same window class. Choosing an organisation in the list
  // reloads the fields from its keys.
  auto* again = qobject_cast<TFormSBISOptionsTobacco*>(shell::windowRegistry().current(QStringLiteral("TFormSBISOptionsTobacco")));
  ASSERT_NE(again, nullptr);
  again->ComBoxOrg->setCurrentIndex(1);
  EXPECT_EQ(again->Signer.EdName1->text(), QStringLiteral("Петров"));
  again->ComBoxOrg->setCurrentIndex(0);
  EXPECT_TRUE(again->Signer.EdName1->text().isEmpty());
  EXPECT_FALSE(again->CBoxNotNDS->isChecked());
  again->close();
}

TEST_F(EdocWindows, TheChainsSettingsWindowKeepsTheCodeTable) {
  trigger("MenuOptionsEuropa");
  auto* opt = qobject_cast<TFormSBISOptions*>(shell::windowRegistry().current(QStringLiteral("TFormSBISOptions")));
  ASSERT_NE(opt, nullptr);
  EXPECT_EQ(opt->ValEdCode->rowCount(), 0);  // no file yet
  opt->ValEdCode->setRowCount(2);
  opt->ValEdCode->setItem(0, 0, new QTableWidgetItem(QStringLiteral("4601")));
  opt->ValEdCode->setItem(0, 1, new QTableWidgetItem(QStringLiteral("Х-1")));
  opt->ValEdCode->setItem(1, 0, new QTableWidgetItem(QStringLiteral("4602")));
  // The code itself contains "=", so reading the file back shows whether a line is split at the
  // first sign or at each one.
  opt->ValEdCode->setItem(1, 1, new QTableWidgetItem(QStringLiteral("С=2")));
  opt->Signer.EdName1->setText(QStringLiteral("Сидоров"));
  opt->ButSave->click();
  // One "number=code" line per row, in Windows-1251 with CRLF ends.
  EXPECT_EQ(readFile(edoc::EuropaCodesPath()), cp::toCp1251(QStringLiteral("4601=Х-1\r\n4602=С=2\r\n")));
  EXPECT_EQ(GlobalIni().readString(QStringLiteral("UPD"), QStringLiteral("Фамилия"), {}), QStringLiteral("Сидоров"));
  const edoc::TCodeList codes = edoc::LoadEuropaCodes();
  ASSERT_EQ(codes.size(), 2u);
  EXPECT_EQ(codes[1].second, QStringLiteral("С=2"));  // the first "=" splits

  // With the codes, a GLN and an order in the notes, the chain's file is written.
  source.cards[1005].setBarcode(QStringLiteral("4600000000017"));
  w->Nal().zn.setPrim(QStringLiteral("14.03.2024"));
  w->Nal().zn.setPrim2(QStringLiteral("З-7"));
  saved({line(4601, QStringLiteral("Хлеб"), 1, 10), line(4602, QStringLiteral("Соль"), 1, 12)});
  ScopedFileDialogRecorder dialogs;
  dialogs.rec.queueFile(out.path());
  trigger("MunuExpXMLUPDEuropa");
  const QStringList written = files(out.path());
  ASSERT_EQ(written.size(), 1);
  EXPECT_TRUE(written[0].startsWith(QStringLiteral("ON_SCHFDOPPR_")));
  const pugi::xml_document d = parsed(out.path() + QLatin1Char('/') + written[0]);
  // The line is found by its name, so its position in the document does not matter.
  const pugi::xml_node salt = d.select_node("//СведТов[@НаимТов='Соль']/ИнфПолФХЖ2").node();
  EXPECT_STREQ(salt.attribute("Значен").value(), "С=2");
}

// The tax invoice and TORG-12 are written at each line's own rate, and the
// open invoice keeps it, so a later save stores what the operator entered.
// Without the entrepreneur's names and the group card's INN nothing is
// written, and the message says which card lacks what.
TEST_F(EdocWindows, TheTaxInvoiceAndTorg12TakeTheLinesRatesAndLeaveTheOpenInvoiceAlone) {
  Prihod_2 t = line(4601, QStringLiteral("Хлеб"), 2, 120);
  t.setPnds(10);
  // 120 with 10 % VAT inside is 109.09 without it, so both prices describe the same sale.
  t.setSnac(3, 109.09);  // the price without VAT of the second variant
  // The buyer of these two formats is the card of the client's group, so the client is put into
  // group 150, whose card has no INN yet.
  source.cards[1005].setGrKod(150);
  Pk group = Pk::empty();
  group.setKod(150);
  group.setName(QStringLiteral("Сеть"));
  source.cards[150] = group;
  // The entrepreneur's card: a 12-digit INN.
  TypedFile<Pk> pk(fileTable().bz_pk);
  pk.open();
  // The card is read, changed and written back, so its other fields, the name among them, stay as
  // ownOrganisation() left them.
  Pk org = pk.read(101);
  org.setInn(QStringLiteral("366400000012"));
  org.setAdress(QStringLiteral("Воронеж, ул. Мира, 1"));
  pk.write(101, org);
  pk.close();
  saved({t});
  ScopedFileDialogRecorder dialogs;
  boxes.rec.clear();
  trigger("ExpXMLSF");
  // Everything missing is gathered into one message, unlike the chain's document, which gives one
  // message per item.
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  const QString said = boxes.rec.journal[0].text;
  EXPECT_TRUE(said.contains(QStringLiteral("Не заполнены фамилия и имя продавца-предпринимателя"))) << said.toStdString();
  EXPECT_TRUE(said.contains(QStringLiteral("Не заполнен ИНН покупателя в карточке группы клиента «Сеть» (код 150)")))
      << said.toStdString();
  EXPECT_TRUE(said.endsWith(QStringLiteral("Файл не записан.")));
  EXPECT_TRUE(dialogs.rec.journal.isEmpty());
  EXPECT_TRUE(files(out.path()).isEmpty());

  // The entrepreneur's names and the group's INN: both files.
  writeFile(edoc::CommonFile(QStringLiteral("ip.ini")),
            cp::toCp1251(QStringLiteral("[ИП]\r\nФамилия=Петров\r\nИмя=Пётр\r\nСвГосРегИП=50 № 001\r\n")));
  source.cards[150].setInn(QStringLiteral("7802000003"));
  source.cards[150].setAdress(QStringLiteral("Санкт-Петербург"));
  // Each export asks for the folder once, so an answer is queued before each click.
  dialogs.rec.queueFile(out.path());
  trigger("ExpXMLSF");
  dialogs.rec.queueFile(out.path());
  trigger("ExpXMLTORG12v1");
  // The document on screen must still hold the operator's 10 % after both exports.
  EXPECT_DOUBLE_EQ(w->Nal().BodyItem(0)->tl.pnds(), 10);
  EXPECT_EQ(edoc::DirXML(), out.path());
  const QStringList written = files(out.path());
  ASSERT_EQ(written.size(), 2);
  // "DP_" sorts before "ON_", so TORG-12 is the first file and the tax invoice the second.
  EXPECT_TRUE(written[0].startsWith(QStringLiteral("DP_OTORG12_7802000003_366400000012_")));
  EXPECT_TRUE(written[1].startsWith(QStringLiteral("ON_SFAKT_")));
  const pugi::xml_document sf = parsed(out.path() + QLatin1Char('/') + written[1]);
  EXPECT_STREQ(sf.select_node("//СведТов").node().attribute("НалСт").value(), "10%");
  EXPECT_STREQ(sf.select_node("//СведТов").node().attribute("ЦенаТов").value(), "109.09");
  // Two at 109.09 are 218.18 without VAT, and a tenth of that is 21.82 after rounding.
  EXPECT_STREQ(sf.select_node("//СведТов/СумНал/СумНДС").node().text().get(), "21.82");
  EXPECT_STREQ(sf.select_node("//СвПрод/ИдСв/СвФЛ/ФИОИП").node().attribute("Фамилия").value(), "Петров");
  EXPECT_STREQ(sf.select_node("//СвПокуп/Адрес/АдрИно").node().attribute("АдрТекст").value(), "Санкт-Петербург");
  for (const QString& f : written) {
    const QString errors = PublishedSchemaErrors(out.path() + QLatin1Char('/') + f,
                                                 f.startsWith(QStringLiteral("ON_SFAKT_"))
                                                     ? QStringLiteral("ON_SFAKT_1_897_01_05_02_02.xsd")
                                                     : QStringLiteral("DP_OTORG12_1_986_00_05_01_02.xsd"));
    EXPECT_TRUE(errors.isEmpty()) << errors.toStdString();
  }
}

TEST_F(EdocWindows, TheCorrectionGoesIntoTheDayFolderOrIsRefusedWithoutItsSource) {
  boxes.rec.clear();
  // The open invoice names no source document yet, so the correction has nothing to be compared
  // with and is refused.
  trigger("MunuExpXMLUKDMilk");
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  EXPECT_EQ(boxes.rec.journal[0].text,
            QStringLiteral("Исходный документ отсутствует либо в нем товарных позиций для коррекции !"));

  writeInvoice(1, {line(4601, QStringLiteral("Хлеб"), 10, 120)}, 1005, 1, true);
  TNaklNal& nk = w->Nal();
  nk.zn.setKod(1005);
  // Ties the open correction to the invoice stored just above.
  nk.zn.setDop_na(1);
  nk.StGBody().FreeAll();
  // A correction line holds the change and not the new quantity: -2 takes two of the ten back.
  nk.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(line(4601, QStringLiteral("Хлеб"), -2, 120))));
  boxes.rec.clear();
  trigger("MunuExpXMLUKDMilk");
  // This export puts its file into the folder of the invoice's day under the EDI root and asks for
  // no folder.
  const QString day = EdiOutDir(fromQDate(QDate(2024, 3, 15)));
  const QStringList written = files(day);
  ASSERT_EQ(written.size(), 1) << day.toStdString();
  EXPECT_TRUE(written[0].startsWith(QStringLiteral("ON_KORSCHFDOPPR_7701000002_3664000001_")));
  EXPECT_EQ(lastBox(), QString::fromUtf16(FindMessage(214)->text));
  const pugi::xml_document d = parsed(day + QLatin1Char('/') + written[0]);
  // The cost goes down by two at 120, which is 240.00.
  EXPECT_STREQ(d.select_node("//СведТов/СтТовУчНал").node().attribute("СтоимУм").value(), "240.00");
}

}  // namespace
}  // namespace lmw::test

namespace lmw::test {
namespace {

// A code table that cannot be written is told, and the window stays open
// with what was typed.
TEST_F(EdocWindows, ASettingsWriteThatFailsKeepsTheWindowOpen) {
  // Saving writes to a ".part" name and renames it afterwards. A folder of that name makes opening
  // the temporary file fail.
  ASSERT_TRUE(QDir().mkpath(edoc::EuropaCodesPath() + QStringLiteral(".part")));  // in the way of the new file
  trigger("MenuOptionsEuropa");
  // Guarded, because a window that closed itself after saving might be deleted; the test checks
  // for null before it touches the window again.
  QPointer<TFormSBISOptions> opt =
      qobject_cast<TFormSBISOptions*>(shell::windowRegistry().current(QStringLiteral("TFormSBISOptions")));
  ASSERT_NE(opt, nullptr);
  opt->ValEdCode->setRowCount(1);
  opt->ValEdCode->setItem(0, 0, new QTableWidgetItem(QStringLiteral("4601")));
  boxes.rec.clear();
  opt->ButSave->click();
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  EXPECT_EQ(boxes.rec.journal[0].icon, MsgIcon::Error);
  EXPECT_TRUE(boxes.rec.journal[0].text.contains(QStringLiteral("EuropaCode.txt")));
  ASSERT_FALSE(opt.isNull());
  EXPECT_TRUE(opt->isVisible());
  // The typed row is still there, so the operator can save again without entering it anew.
  EXPECT_EQ(opt->ValEdCode->item(0, 0)->text(), QStringLiteral("4601"));
  opt->close();
}

}  // namespace
}  // namespace lmw::test

namespace lmw::test {
namespace {

// The milk and water document names the invoice's organisation as the
// seller (organisation 1 of org_code 0 is card 101, not card 100).
TEST_F(EdocWindows, TheMilkDocumentNamesTheInvoicesOrganisation) {
  Prihod_2 t = line(4601, QStringLiteral("Молоко"), 4, 55.5);
  t.setArt3(2);
  // The backslash inside the barcode must not reach the package code: without it the text is the
  // 13 digits 4600000000017.
  t.setName6(QStringLiteral("4600000\\000017"));
  saved({t});
  boxes.rec.clear();
  trigger("MunuExpXMLUPDMilk");
  const QString day = EdiOutDir(fromQDate(QDate(2024, 3, 15)));
  const QStringList written = files(day);
  ASSERT_EQ(written.size(), 1);
  EXPECT_TRUE(written[0].startsWith(QStringLiteral("ON_NSCHFDOPPRMARK_7701000002_3664000001_")));
  const pugi::xml_document d = parsed(day + QLatin1Char('/') + written[0]);
  EXPECT_STREQ(d.select_node("//СвПрод/ИдСв/СвЮЛУч").node().attribute("ИННЮЛ").value(), "3664000001");
  EXPECT_STREQ(d.select_node("/Файл/Документ/Подписант/ЮЛ").node().attribute("НаимОрг").value(), "ООО \"Ромашка\"");
  // Built from 02, the barcode padded to 14 digits as 04600000000017, then 37 and the quantity 4.
  EXPECT_STREQ(d.select_node("//НомУпак").node().text().get(), "0204600000000017374");
  EXPECT_EQ(lastBox(), QString::fromUtf16(FindMessage(214)->text));
}

}  // namespace
}  // namespace lmw::test
