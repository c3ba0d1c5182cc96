// The portal's and the CRM exchange's windows offscreen on the embedded
// engine, each opened from its menu row through the registry: the goods
// groups added, renamed and deleted, the goods found and described, the
// buyers added from the directory with their access codes, the order
// journal drawn and marked.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <set>

#include "base/Globals.h"
#include "base/NumberText.h"
#include "db/DataMod.h"
#include "docs/cash/ui/CashWindows.h"
#include "docs/cash/ui/FormNaklNal.h"
#include "exchange/web/portal/ListsSI.h"
#include "exchange/web/portal/ui/FormBitrix.h"
#include "exchange/web/portal/ui/FormGetSI.h"
#include "exchange/web/portal/ui/FormListSI.h"
#include "exchange/web/portal/ui/FormSendSI.h"
#include "exchange/web/portal/ui/PortalWindows.h"
#include "model/ModelTestUtil.h"
#include "platform/ini/IniFile.h"
#include "shell/Config.h"
#include "shell/WindowRegistry.h"
#include "support/TestUtil.h"
#include "base/text/CodePage.h"
#include "shell/menu/MainMenu.h"
#include "shell/menu/MainMenuTable.h"
#include "store/FileTable.h"
#include "support/DocSqlFixture.h"

namespace lmw::test {
namespace {

// Pictures of the windows as the screen shows them, for a person to look at
// (written when LMW_WALK_SHOTS names a folder).
void shot(QWidget* w, const QString& name) {
  const QString folder = qEnvironmentVariable("LMW_WALK_SHOTS");
  if (folder.isEmpty()) return;
  QDir().mkpath(folder);
  // Lets pending layout and paint events run first, so the picture holds the window as it stands
  // after the last change and not a half-built one.
  QCoreApplication::processEvents();
  w->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Runs f on the next modal dialog once it is up.
void onModal(std::function<void(QWidget*)> f) {
  // The zero timer fires when an event loop next runs, which is the dialog's own loop. So onModal
  // must be called before the call that opens the dialog, and f has to close it, or that call does
  // not return. What f captures by reference must live until then.
  QTimer::singleShot(0, [f] {
    QWidget* w = QApplication::activeModalWidget();
    // ASSERT_NE here leaves only the lambda: the failure is recorded, but the test body goes on
    // after the dialog call.
    ASSERT_NE(w, nullptr);
    f(w);
  });
}

// Gives a test a registry with the portal's windows, one known buyer (1500) and a temporary
// folder, and opens windows by a click on a real menu row. The windows shown are remembered here
// and deleted in TearDown, so a test need not close them.
class PortalWindows : public DocSqlFixture {
 protected:
  shell::WindowRegistry reg;
  QWidget mainWin;
  // QPointer turns null when its window is destroyed, so a window that deletes itself on close is
  // not deleted a second time in TearDown.
  std::vector<QPointer<QObject>> shown;
  ScopedKlients klients;
  QTemporaryDir tmp;
  // ChooseClient gives a reference to a function shared by the whole program. Its value is taken
  // when the fixture is built, before a test can replace it, and put back in TearDown.
  std::function<int32_t(QWidget*)> keepChoose = web::TFormListKlientSI::ChooseClient();

  void SetUp() override {
    DocSqlFixture::SetUp();
    web::registerPortalWindows(reg);
    globals().DirCommon = globals().DirTemp = globals().DirMobSyn = tmp.path();
    AssignFileNames();  // the invoice editor's working files go to the temporary folder, not "/"
    // The buyer goes both into the directory held by klients and into the KLIENT table below,
    // under the same code 1500, so a lookup by either way finds the same name.
    klients.add(1500, QStringLiteral("Покупатель"));
    exec(QStringLiteral("INSERT INTO KLIENT (KLIENT_ID, KLIENT_TYPE_ID, KLIENT_KOD, KLIENT_NAME) VALUES (900, 2, 1500, 'Покупатель')"));
    dm->DisConnectDB();
  }
  void TearDown() override {
    // The windows go before the base fixture's TearDown, so none of them outlives the database
    // setup it was opened on.
    for (auto& w : shown)
      if (w) delete w.data();
    web::TFormListKlientSI::ChooseClient() = keepChoose;
    DocSqlFixture::TearDown();
  }
  // The window a click on the menu row shows.
  template <class W>
  W* open(const char* item) {
    const shell::MenuRow* row = shell::FindMenuRow(QString::fromLatin1(item));
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function returns a
    // pointer. The null check below does the leaving.
    EXPECT_NE(row, nullptr) << item;
    if (!row) return nullptr;
    shell::MenuHooks h;
    // Grants the right for whatever number the menu asks about, so the click is not held back by
    // the user's rights.
    h.right = [](int) { return true; };
    // Stands in for the shell's way of showing a window: records it first, then shows it as a
    // plain widget. The second argument is not used.
    h.show = [this](QObject* w, bool) {
      shown.push_back(w);
      static_cast<QWidget*>(w)->show();
    };
    // The menu lives only for this one click. The windows stay, since shown and not the menu keeps
    // track of them.
    shell::TMainMenu menu(&mainWin, reg, std::move(h));
    auto* a = new QAction(QString::fromUtf16(row->caption), &mainWin);
    a->setObjectName(QString::fromLatin1(item));
    menu.Actions()[a->objectName()] = a;
    menu.Click(a->objectName(), a);
    // The newest window is the one the click made. The cast gives null when it is of another
    // class, so a row bound to the wrong window is noticed by the caller's check.
    return shown.empty() ? nullptr : dynamic_cast<W*>(shown.back().data());
  }
};

TEST_F(PortalWindows, EveryWindowOpensFromItsMenuRow) {
  auto* send = open<web::TFormSendSI>("MenuLoadToIS");
  ASSERT_NE(send, nullptr);
  EXPECT_EQ(send->windowTitle(), QStringLiteral("Загрузка данных на сервер прямых заказов"));
  shot(send, QStringLiteral("portal-send"));
  auto* get = open<web::TFormGetSI>("MenuRunZ");
  ASSERT_NE(get, nullptr);
  // Twelve columns, so index 11 below is the last one.
  EXPECT_EQ(get->StGMag->columnCount(), 12);
  EXPECT_EQ(get->StGMag->horizontalHeaderItem(11)->text(), QStringLiteral("Информация об оплате"));
  auto* groups = open<web::TFormListSI>("MenuListGrIS");
  ASSERT_NE(groups, nullptr);
  EXPECT_EQ(groups->Core.CodeL, 1);
  EXPECT_EQ(groups->windowTitle(), QStringLiteral("Список товарных групп"));
  auto* goods = open<web::TFormListGoodsSI>("MenuListTovIS");
  ASSERT_NE(goods, nullptr);
  EXPECT_EQ(goods->windowTitle(), QStringLiteral("Список товаров"));
  auto* buyers = open<web::TFormListKlientSI>("MenuListKlientIS");
  ASSERT_NE(buyers, nullptr);
  EXPECT_EQ(buyers->windowTitle(), QStringLiteral("Список покупателей"));
  auto* crm = open<web::TFormBitrix>("MenuBitrix");
  ASSERT_NE(crm, nullptr);
  EXPECT_EQ(crm->windowTitle(), QStringLiteral("Объмен данными с Битрих.24 и Флорелла.Учет расходов"));
  EXPECT_EQ(crm->EdCodeGroup->text(), QStringLiteral("0;1;3;5;"));
  shot(crm, QStringLiteral("portal-bitrix"));
  // The trade marks have no menu row; the registry still makes them.
  QObject* marks = reg.create({QStringLiteral("TFormListSI"), 29, {}, &mainWin, {2}});
  ASSERT_NE(qobject_cast<web::TFormListSI*>(marks), nullptr);
  EXPECT_EQ(qobject_cast<web::TFormListSI*>(marks)->windowTitle(), QStringLiteral("Список торговых марок"));
  // Made by the registry directly and not through the show hook, so it is not in shown and has to
  // be deleted here.
  delete marks;
}

TEST_F(PortalWindows, TheCrmWindowSavesItsSettingsOnClose) {
  auto* w = open<web::TFormBitrix>("MenuBitrix");
  ASSERT_NE(w, nullptr);
  // The blanks around the code are there to be dropped: the ini file is expected to hold 1500
  // alone.
  w->EdCodeKl->setText(QStringLiteral(" 1500 "));
  w->CBoxDatBegin->setChecked(true);
  ASSERT_EQ(w->ValEdCode->rowCount(), 1);
  w->ValEdCode->setItem(0, 0, new QTableWidgetItem(QStringLiteral("Наличные")));
  w->ValEdCode->setItem(0, 1, new QTableWidgetItem(QStringLiteral("105")));
  EXPECT_EQ(w->ValEdCode->rowCount(), 2);  // a row to add the next line
  w->close();
  EXPECT_EQ(GlobalIni().readString(QStringLiteral("Bitrix"), QStringLiteral("CodeKl"), {}), QStringLiteral("1500"));
  EXPECT_TRUE(GlobalIni().readBool(QStringLiteral("Bitrix"), QStringLiteral("FlagDatBegin"), false));
  // One line of name=value in code page 1251, ended by CR LF. The empty row added for the next
  // entry leaves no line in the file.
  EXPECT_EQ(cp::fromCp1251(readFile(tmp.path() + QStringLiteral("/bitrix.txt"))), QStringLiteral("Наличные=105\r\n"));
  // Clears what the close has written, so that the settings saved here do not reach another test,
  // such as the one expecting the group codes 0;1;3;5;.
  GlobalIni().eraseSection(QStringLiteral("Bitrix"));
}

TEST_F(PortalWindows, GroupsAreAddedRenamedAndDeletedAtOnce) {
  auto* w = open<web::TFormListSI>("MenuListGrIS");
  ASSERT_NE(w, nullptr);
  w->ButIns->click();
  w->ButIns->click();
  ASSERT_EQ(w->StGList->rowCount(), 2);
  // Both new groups carry the same starting name, so only the code tells them apart; two clicks
  // must give two codes.
  EXPECT_EQ(scalar("SELECT COUNT(DISTINCT CODE) FROM SI_LIST_GR WHERE NAME = '*Новая группа'"), "2");
  // The name edited in the cell is stored trimmed.
  w->StGList->item(0, 1)->setText(QStringLiteral("  Соки  "));
  // No save button is pressed: the change of the cell itself writes the row, and the trimmed name
  // is put back into the cell.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM SI_LIST_GR WHERE NAME = 'Соки'"), "1");
  EXPECT_EQ(w->StGList->item(0, 1)->text(), QStringLiteral("Соки"));
  shot(w, QStringLiteral("portal-groups"));
  // "No" keeps it; "Yes" marks it deleted: gone from the list, kept in the table.
  w->StGList->setCurrentCell(1, 1);
  // The code is read before the deletion. The name finds a single row, because the other new group
  // has just been renamed.
  const QString code = scalar("SELECT CODE FROM SI_LIST_GR WHERE NAME = '*Новая группа'");
  // The answer is queued before the click, since the question is asked and answered inside it.
  boxes.rec.queueAnswer(MsgResult::No);
  w->ButDel->click();
  EXPECT_EQ(w->StGList->rowCount(), 2);
  boxes.rec.queueAnswer(MsgResult::Yes);
  w->ButDel->click();
  ASSERT_EQ(w->StGList->rowCount(), 1);
  EXPECT_EQ(boxes.rec.journal.back().text, QStringLiteral("Удалить текущую запись без возможности восстановления ?"));
  // The row is looked up by its code and is still there with FLAGDEL 1, so the deletion is a mark
  // and not a DELETE.
  EXPECT_EQ(scalar(QStringLiteral("SELECT FLAGDEL FROM SI_LIST_GR WHERE CODE = %1").arg(code)), "1");
  // Reopened: still gone, and absent from the goods editor's groups.
  auto* again = open<web::TFormListSI>("MenuListGrIS");
  EXPECT_EQ(again->StGList->rowCount(), 1);
  std::vector<TRecList> choices = web::TListGoodsSI::GroupChoices();
  // Two choices: the entry for no group and the one group left. The deleted group would make
  // three.
  ASSERT_EQ(choices.size(), 2u);
  EXPECT_EQ(choices[0].Name, QStringLiteral("(нет)"));
  EXPECT_EQ(choices[1].Name, QStringLiteral("Соки"));
}

TEST_F(PortalWindows, GoodsAreFoundByCodeOrNameAndDescribed) {
  addGoods({20123, QStringLiteral("Сок__  ")}, 0, 4);
  addGoods({20001, QStringLiteral("Чай 12 пакетов")}, 0, 2.5);
  addGoods({20002, QStringLiteral("Кофе")}, 0, 1);
  exec(QStringLiteral("INSERT INTO SI_LIST_GR (CODE, NAME, FLAGDEL) VALUES (7, 'Напитки', 0)"));
  dm->DisConnectDB();
  auto* w = open<web::TFormListGoodsSI>("MenuListTovIS");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->StGList->rowCount(), 3);
  w->EdFind->setText(QStringLiteral("12"));
  // Typing alone filters the list. "12" is found inside the code 20123 and inside the name "Чай 12
  // пакетов"; 20002 "Кофе" has it in neither and drops out.
  ASSERT_EQ(w->StGList->rowCount(), 2);
  EXPECT_EQ(w->StGList->item(0, 1)->text(), QStringLiteral("Сок   [20123]"));
  EXPECT_EQ(w->StGList->item(0, 4)->text(), QStringLiteral("Нет"));
  EXPECT_EQ(w->StGList->item(0, 5)->text(), QStringLiteral("4"));
  // A whole number is shown without decimals, 4 as "4", and a fraction with three, 2.5 as "2.500".
  EXPECT_EQ(w->StGList->item(1, 5)->text(), QStringLiteral("2.500"));
  // The editor: a name, a group, the use flag and a description of two lines.
  w->StGList->setCurrentCell(0, 1);
  onModal([](QWidget* d) {
    auto* e = qobject_cast<web::TFormEditGoodsSI*>(d);
    ASSERT_NE(e, nullptr);
    e->EdName->setText(QStringLiteral(" Сок яблочный "));
    e->ComBoxGr->setCurrentIndex(1);
    e->CBoxFlagUse->setChecked(true);
    e->MemoLongInfo->setPlainText(QStringLiteral("Свежий;отжатый сок\n\"Без\" сахара\nЛитр"));
    shot(e, QStringLiteral("portal-goods-editor"));
    e->ButSave->click();
  });
  w->EditRec();
  EXPECT_EQ(scalar("SELECT NAME FROM SI_GOODS WHERE CODE = 20123"), QStringLiteral("Сок яблочный"));
  // What is stored is the group's own code 7, not its place 1 in the combo box.
  EXPECT_EQ(scalar("SELECT GRCODE FROM SI_GOODS WHERE CODE = 20123"), "7");
  EXPECT_EQ(scalar("SELECT FLAGUSE FROM SI_GOODS WHERE CODE = 20123"), "1");
  // Three lines joined by semicolons. In the first the inner semicolon becomes a blank; in the
  // second both quotes become blanks, hence the leading one and the double one. Both contain
  // blanks and so are quoted, while "Литр" stays bare.
  EXPECT_EQ(scalar("SELECT LONGINFO FROM SI_GOODS WHERE CODE = 20123"),
            QStringLiteral("\"Свежий отжатый сок\";\" Без  сахара\";Литр"));
  EXPECT_EQ(w->StGList->item(0, 2)->text(), QStringLiteral("Сок яблочный"));
  EXPECT_EQ(w->StGList->item(0, 3)->text(), QStringLiteral("Напитки"));
  // Cancelled: nothing stored.
  onModal([](QWidget* d) {
    auto* e = qobject_cast<web::TFormEditGoodsSI*>(d);
    ASSERT_NE(e, nullptr);
    // The replaced semicolon and quotes do not come back: the editor shows the blanks that were
    // stored in their place.
    EXPECT_EQ(e->MemoLongInfo->toPlainText(), QStringLiteral("Свежий отжатый сок\n Без  сахара\nЛитр"));
    EXPECT_EQ(e->ComBoxGr->currentText(), QStringLiteral("Напитки"));
    e->EdName->setText(QStringLiteral("Другое"));
    e->ButNotSave->click();
  });
  w->EditRec();
  EXPECT_EQ(scalar("SELECT NAME FROM SI_GOODS WHERE CODE = 20123"), QStringLiteral("Сок яблочный"));
}

// Outside quotes a blank parts the lines just as a semicolon does, and a doubled quote inside
// quotes stands for one. A semicolon at the end adds an empty line, while an empty text gives no
// lines at all.
TEST(PortalLongInfo, DescriptionsSplitAndJoinAsDelimitedText) {
  struct Case {
    const char* text;
    QStringList lines;
  } cases[] = {
      {"один;два", {QStringLiteral("один"), QStringLiteral("два")}},
      {"\"два слова\";три", {QStringLiteral("два слова"), QStringLiteral("три")}},
      {"без кавычек", {QStringLiteral("без"), QStringLiteral("кавычек")}},
      {"\"с \"\"кавычкой\"\"\"", {QStringLiteral("с \"кавычкой\"")}},
      {"конец;", {QStringLiteral("конец"), QString()}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(web::SplitLongInfo(QString::fromUtf8(c.text)), c.lines) << c.text;
  EXPECT_EQ(web::JoinLongInfo({QStringLiteral("а;б"), QStringLiteral("в")}), QStringLiteral("\"а б\";в"));
  EXPECT_EQ(web::JoinLongInfo({QStringLiteral("a\"b")}), QStringLiteral("\"a b\""));
  // An empty line is written as a pair of quotes, because a bare empty text would be split into no
  // lines.
  EXPECT_EQ(web::JoinLongInfo({QString()}), QStringLiteral("\"\""));
}

TEST(PortalTokens, AccessCodesHaveTheirFormAndUseEveryCharacter) {
  // The buyer's code, a dash and seven characters out of twelve: the ten digits, @ and #.
  static const QRegularExpression form(QStringLiteral("^1500-[0-9@#]{7}$"));
  std::set<QString> seen;
  std::set<QChar> chars;
  for (int i = 0; i < 1000; ++i) {
    const QString t = web::NewToken(1500);
    ASSERT_TRUE(form.match(t).hasMatch()) << t.toStdString();
    seen.insert(t);
    // Skips the five characters of "1500-", so only the random part is counted.
    for (QChar c : t.mid(5)) chars.insert(c);
  }
  EXPECT_EQ(chars.size(), 12u);
  // Twelve characters in seven places give 35,831,808 codes, so a repeat among 1000 is rare but
  // possible. The bound leaves room for a few.
  EXPECT_GT(seen.size(), 990u);
}

TEST_F(PortalWindows, BuyersComeFromTheDirectoryWithTheirAccessCodes) {
  exec(QStringLiteral("INSERT INTO KLIENT (KLIENT_ID, KLIENT_TYPE_ID, KLIENT_KOD, KLIENT_NAME) VALUES (910, 1, 0, 'Склад')"));
  exec(QStringLiteral("INSERT INTO KLIENT (KLIENT_ID, KLIENT_TYPE_ID, KLIENT_KOD, KLIENT_NAME) VALUES (911, 1, 2, 'Магазин')"));
  dm->DisConnectDB();
  auto* w = open<web::TFormListKlientSI>("MenuListKlientIS");
  ASSERT_NE(w, nullptr);
  // A group or an account chosen: no buyer.
  web::TFormListKlientSI::ChooseClient() = [](QWidget*) { return 1000; };
  w->ButIns->click();
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM SI_KLIENTS"), "0");
  web::TFormListKlientSI::ChooseClient() = [](QWidget*) { return 1500; };
  w->ButIns->click();
  ASSERT_EQ(w->StGList->rowCount(), 1);
  EXPECT_EQ(w->StGList->item(0, 1)->text(), QStringLiteral("Покупатель"));
  // COALESCE is needed because joining a NULL token would make the whole result NULL. A new buyer
  // starts with no code, account 0 and not blocked.
  EXPECT_EQ(scalar("SELECT COALESCE(TOKEN, '') || '/' || SHCODE || '/' || FLAGBLOCK FROM SI_KLIENTS"),
            QStringLiteral("/0/0"));
  // A new code made and the editor cancelled: nothing stored.
  w->StGList->setCurrentCell(0, 1);
  onModal([this](QWidget* d) {
    auto* e = qobject_cast<web::TFormEditKlientsSI*>(d);
    ASSERT_NE(e, nullptr);
    boxes.rec.queueAnswer(MsgResult::Yes);
    e->ButNewToken->click();
    EXPECT_TRUE(e->LabToken->text().startsWith(QStringLiteral("1500-")));
    e->ButNotSave->click();
  });
  w->EditRec();
  EXPECT_EQ(scalar("SELECT COALESCE(TOKEN, '') FROM SI_KLIENTS"), QString());
  // Made and saved, the buyer blocked.
  QString token;
  // token is filled through the reference while EditRec runs; EditRec returns only after the
  // editor is closed, so the variable is still there.
  onModal([this, &token](QWidget* d) {
    auto* e = qobject_cast<web::TFormEditKlientsSI*>(d);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->ComBoxPrice->currentText(), QStringLiteral("Базовый"));
    // Only the two accounts of type 1 are offered; the buyer, of type 2 in the same table, is not.
    ASSERT_EQ(e->ComBoxSh->count(), 2);
    EXPECT_EQ(e->ComBoxSh->itemText(1), QStringLiteral("2 Магазин"));
    e->ComBoxSh->setCurrentIndex(1);
    boxes.rec.queueAnswer(MsgResult::Yes);
    e->ButNewToken->click();
    // The code is random, so it is taken from the label before saving and compared with the table
    // afterwards.
    token = e->LabToken->text();
    e->CBoxFlagBlock->setChecked(true);
    shot(e, QStringLiteral("portal-buyer-editor"));
    e->ButSave->click();
  });
  w->EditRec();
  EXPECT_EQ(boxes.rec.journal.back().text, QStringLiteral("Создать новый код доступа ?"));
  EXPECT_EQ(scalar("SELECT TOKEN FROM SI_KLIENTS"), token);
  EXPECT_EQ(scalar("SELECT FLAGBLOCK FROM SI_KLIENTS"), "1");
  // The account's number 2 is stored, not its index 1 in the combo box.
  EXPECT_EQ(scalar("SELECT SHCODE FROM SI_KLIENTS"), "2");
  // An account no longer listed shows the first; saving stores that one.
  exec(QStringLiteral("UPDATE SI_KLIENTS SET SHCODE = 5"));
  // The UPDATE went past the window, so the list is loaded again before the editor opens on the
  // row.
  w->LoadList();
  onModal([](QWidget* d) {
    auto* e = qobject_cast<web::TFormEditKlientsSI*>(d);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->ComBoxSh->currentText(), QStringLiteral("0 Склад"));
    EXPECT_TRUE(e->CBoxFlagBlock->isChecked());
    e->ButSave->click();
  });
  w->EditRec();
  EXPECT_EQ(scalar("SELECT SHCODE FROM SI_KLIENTS"), "0");
  // Saving without making a new code leaves the buyer's code as it was.
  EXPECT_EQ(scalar("SELECT TOKEN FROM SI_KLIENTS"), token);
}

TEST_F(PortalWindows, TheJournalShowsTheOrdersAndKeepsTheMarks) {
  exec(QStringLiteral("INSERT INTO SI_INV_Z (ID, ID_SERVER, CODE_KL, DOC_DATE, SHCODE, PRICECODE, DELIV_DATE, STATUS, "
                      "PRIM1, PRIM2, PRIM3, SEK, DOC_N, PAYCODE, PAY_DATE, FLAG_WORK) VALUES (41, 501, 1500, "
                      "CURRENT_DATE, 0, 0, CURRENT_DATE + 1, 4, 'к обеду', '', '', 0, 0, 1, CURRENT_DATE, 0)"));
  exec(QStringLiteral("INSERT INTO SI_INV_TL (ID, ID_Z, CODE, KOL, CEN, PCEN, PROCSALE, FACT_KOL) "
                      "VALUES (9001, 41, 20001, 3, 1000.5, 0, 0, 0)"));
  dm->DisConnectDB();
  auto* w = open<web::TFormGetSI>("MenuRunZ");
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->StGMag->rowCount(), 1);
  EXPECT_EQ(w->StGMag->item(0, 3)->text(), QStringLiteral("Покупатель"));
  EXPECT_EQ(w->StGMag->item(0, 4)->text(), QStringLiteral("получен"));
  // The order's sum comes from its line, 3 × 1000.5 = 3001.5. The next check repeats it with the
  // blanks between thousands removed, so it does not rest on the formatter alone.
  EXPECT_EQ(w->StGMag->item(0, 6)->text(), FmtNumN(1, 2, 3001.5).trimmed());
  EXPECT_EQ(w->StGMag->item(0, 6)->text().remove(QChar(0xA0)).remove(QLatin1Char(' ')), QStringLiteral("3001.50"));
  EXPECT_TRUE(w->StGMag->item(0, 11)->text().startsWith(QStringLiteral("оплата по безналичному расчету ")));
  w->StGMag->setCurrentCell(0, 0);
  w->ButReg->click();
  EXPECT_EQ(scalar("SELECT FLAG_WORK FROM SI_INV_Z"), "1");
  EXPECT_EQ(w->StGMag->item(0, 0)->background().color(), QColor(192, 220, 192));
  shot(w, QStringLiteral("portal-orders"));
  // No invoice number: "Показать документ" does nothing.
  const size_t before = shown.size();
  w->ButVideo->click();
  EXPECT_EQ(shown.size(), before);
  // The same button takes the mark off again: FLAG_WORK goes from 0 to 1 and back to 0.
  w->ButReg->click();
  EXPECT_EQ(scalar("SELECT FLAG_WORK FROM SI_INV_Z"), "0");

  // With its invoice number: the cash invoice opened modally on it.
  exec(QStringLiteral("INSERT INTO NZ (NZ_ID, NZ_N, NZ_H, NZ_KOD, NZ_DAT, NZ_F1, DOCS_CZG) "
                      "VALUES (1, 11, 0, 1500, CURRENT_DATE, 1, 100)"));
  // DOC_N 11 ties the order to the invoice with NZ_N 11, and status 8 is shown as "обработан"
  // where 4 was "получен".
  exec(QStringLiteral("UPDATE SI_INV_Z SET DOC_N = 11, STATUS = 8"));
  dm->DisConnectDB();
  // registerCashWindows adds to the registry shared by the program, so a whole copy is kept and
  // put back below. Nothing in between may leave the test early.
  shell::WindowRegistry keep = shell::windowRegistry();
  registerCashWindows(shell::windowRegistry());
  w->LoadMag();
  EXPECT_EQ(w->StGMag->item(0, 4)->text(), QStringLiteral("обработан"));
  // This column has the invoice's sum, 100, apart from the order's own 3001.50 in column 6.
  EXPECT_EQ(w->StGMag->item(0, 7)->text(), FmtNumN(1, 2, 100).trimmed());
  w->StGMag->setCurrentCell(0, 0);
  // Stays -1 if the dialog never comes up or is of another class, so the last check fails then
  // too.
  int32_t opened = -1;
  onModal([&opened](QWidget* d) {
    auto* inv = dynamic_cast<TFormNaklNal*>(d);
    ASSERT_NE(inv, nullptr);
    opened = inv->Nal().zn.n();
    inv->close();
  });
  // Returns only once the callback has closed the invoice, so opened is set by the time it is
  // checked.
  w->ButVideo->click();
  shell::windowRegistry() = keep;
  EXPECT_EQ(opened, 11);
}

}  // namespace
}  // namespace lmw::test
