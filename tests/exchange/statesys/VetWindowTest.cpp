// The veterinary window from its menu row: one instance that hides on
// close, the directory's modal run that a saved link ends with OK, the
// settings page read back after a restart, and the stock grid's actions.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <map>
#include <optional>

#include "base/Dates.h"
#include <QButtonGroup>
#include <QAbstractButton>
#include "platform/ini/IniFile.h"
#include "store/Documents.h"
#include "store/FileTable.h"
#include "store/records/RecordsDocs.h"
#include "store/TypedFile.h"
#include "common/ui/grids/StGGrid.h"
#include "exchange/statesys/StateSysStorage.h"
#include "exchange/statesys/VetFixture.h"
#include "exchange/statesys/ui/FormMercuryHub.h"
#include "exchange/statesys/ui/FormSBISOptions.h"
#include "exchange/statesys/vet/MercuryHub.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenu.h"
#include "support/HttpLoopback.h"

namespace lmw::test {
namespace {

// A look at a window as it stands, written when LMW_SHOTS names a folder.
void vetShot(QWidget* w, const QString& name) {
  // An unset variable and an empty one both read as an empty array, so an ordinary run makes no
  // pictures at all. The documents test reads the same variable to decide whether it may go on to
  // the print preview.
  const QByteArray folder = qgetenv("LMW_SHOTS");
  if (folder.isEmpty()) return;
  // The result of the save is dropped: a folder that does not exist gives no picture and no failed
  // test.
  w->grab().save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Fixture of the window tests in file mode. A test gets its window in one of three ways: through a
// menu click, from the registry by class name, or as a local object of its own.
class VetWindow : public VetFixture {
 protected:
  QWidget mainWin;
  // Filled only by the tests that send requests. It lives until the fixture is destroyed, after
  // the test body, so a window that is local to the body is gone before its server. A window from
  // the registry has to be deleted by the test itself.
  std::optional<LoopbackHttp> srv;
  // The mode is set before any window exists, since the window arranges its controls by it. The
  // registration lets the registry make the window from its class name, which both openMenu and
  // hubWindow rely on.
  void SetUp() override {
    globals().FlagSQL = false;
    registerStateSysWindows(shell::windowRegistry());
  }
  // Clicks the menu row and returns the window handed to the show hook, or null if the click never
  // came that far. The menu is a local built anew on each call, so when two calls give the same
  // window it is not this menu object that kept it.
  QObject* openMenu() {
    QObject* got = nullptr;
    shell::MenuHooks h;
    h.right = [](int) { return true; };
    // The hook holds a reference to the local result, which is sound because the click runs while
    // this function is still on the stack. The static cast relies on the registered object being a
    // widget.
    h.show = [&](QObject* x, bool) {
      got = x;
      static_cast<QWidget*>(x)->show();
    };
    shell::TMainMenu menu(&mainWin, shell::windowRegistry(), std::move(h));
    auto* a = new QAction(QStringLiteral("item"), &mainWin);
    a->setObjectName(QStringLiteral("MenuMercuryHub"));
    menu.Actions()[a->objectName()] = a;
    menu.Click(a->objectName(), a);
    return got;
  }
  // Takes the window straight from the registry, without menu or show hook. An object of another
  // class turns into null here, so the caller asserts the pointer before using it.
  TFormMercuryHub* hubWindow() {
    return qobject_cast<TFormMercuryHub*>(shell::windowRegistry().create({QStringLiteral("TFormMercuryHub"), 28, {}, nullptr, {}}));
  }
  // Gives the hub one firm with one site. The tests store their stock entries under the same "ent"
  // and "site"; the two sides must be changed together, or the hub looks for entries where none
  // are stored.
  void firm(vet::TMercuryHub& hub) {
    hub.S.OrgGUID = {QStringLiteral("1=ent")};
    hub.S.OrgShGUID = {QStringLiteral("1-0=site")};
    hub.OrgCode = 101;
    hub.Account = 0;
  }
};

// Opens the window twice through the menu with a close in between. The text put into the hub and
// the line added to the memo are the marks that show the second opening meets the same state.
TEST_F(VetWindow, FromItsMenuRowTheWindowHidesOnCloseAndKeepsItsState) {
  auto* w = qobject_cast<TFormMercuryHub*>(openMenu());
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Работа с системой Меркурий.ХС"));
  // The count takes in hidden tabs too, so the tab checked next as not visible is one of the six.
  EXPECT_EQ(w->PControl->count(), 6);
  EXPECT_FALSE(w->PControl->isTabVisible(w->PControl->indexOf(w->ShOutDocNotLink)));  // not Varnet
  // The test asks isHidden and not isVisible, because a control on a page that is not current is
  // invisible anyway. Only isHidden tells that the control itself was switched off.
  EXPECT_TRUE(w->GBoxFast->isHidden());
  EXPECT_FALSE(w->ButSendReqRegion->isHidden());  // file mode
  EXPECT_EQ(w->StGOst->ColCount(), 14);
  EXPECT_EQ(w->EdServerA->text(), QStringLiteral("https://api.vetrf.ru:8002/platform/services/2.0/ApplicationManagementService"));
  EXPECT_EQ(w->EdPassword->echoMode(), QLineEdit::Password);
  EXPECT_EQ(w->EdAPIKey->echoMode(), QLineEdit::Password);
  w->hub().OstReqGUID = QStringLiteral("kept");
  w->MemoInfo->appendPlainText(QStringLiteral("строка"));
  vetShot(w, QStringLiteral("mercury-hub"));
  for (QWidget* page : {w->ShOutDoc, w->ShFindKl, w->ShOptions}) {
    w->PControl->setCurrentWidget(page);
    vetShot(w, QStringLiteral("mercury-") + page->objectName());
  }
  w->PControl->setCurrentIndex(0);
  // If closing deleted the window, this pointer would turn null and the assert below would stop
  // the test before the plain pointer is used again.
  QPointer<TFormMercuryHub> alive(w);
  w->close();
  QApplication::processEvents();
  ASSERT_TRUE(alive);
  EXPECT_TRUE(w->isHidden());
  auto* again = qobject_cast<TFormMercuryHub*>(openMenu());
  EXPECT_EQ(again, w);
  EXPECT_TRUE(again->isVisible());
  EXPECT_EQ(again->hub().OstReqGUID, QStringLiteral("kept"));
  EXPECT_TRUE(again->MemoInfo->toPlainText().contains(QStringLiteral("строка")));
  again->hide();
}

// Runs one window modally three times: for the business entity, for the enterprise, and for a code
// that cannot be saved. The first two runs write to the same link of 1005, and the second must not
// wipe what the first has put there.
TEST_F(VetWindow, ASavedLinkEndsTheDirectorysModalRunWithOk) {
  // The replies are used up in order, the first by the organisation search and the second by the
  // enterprise search. In both the wanted record stands second, so a link to whatever came first
  // in the reply would be noticed.
  srv.emplace(std::vector<HttpReply>{
      {200,
       envelope("<dt:businessEntityList xmlns:dt=\"d\" xmlns:bs=\"b\" count=\"2\" total=\"2\" offset=\"0\">"
                "<dt:businessEntity><bs:guid>be-2</bs:guid><dt:type>2</dt:type><dt:fio>Иванов</dt:fio>"
                "</dt:businessEntity><dt:businessEntity><bs:guid>be-1</bs:guid><dt:type>1</dt:type><dt:name>ООО Ферма"
                "</dt:name></dt:businessEntity></dt:businessEntityList>"),
       kXml},
      {200,
       envelope("<dt:enterpriseList xmlns:dt=\"d\" xmlns:bs=\"b\" count=\"2\" total=\"2\" offset=\"0\">"
                "<dt:enterprise><bs:guid>e-2</bs:guid><dt:name>Ферма Б</dt:name><dt:address><dt:addressView>Адрес Б"
                "</dt:addressView></dt:address><dt:owner><bs:guid>o-2</bs:guid><dt:juridicalAddress><dt:addressView>"
                "Юр Б</dt:addressView></dt:juridicalAddress></dt:owner></dt:enterprise>"
                "<dt:enterprise><bs:guid>e-1</bs:guid><dt:name>Ферма А</dt:name></dt:enterprise></dt:enterpriseList>"),
       kXml}});
  TFormMercuryHub* w = hubWindow();
  ASSERT_NE(w, nullptr);
  // The address holds the loopback server's host, so the server has to be started before this
  // line.
  w->hub().S.ServerE = QStringLiteral("http://%1/EnterpriseService").arg(srv->host());
  // The business entity first, then the enterprise: each keeps the other.
  ASSERT_TRUE(shell::SetWindowProperty(w, "SelLocalCode", 1005));
  // Setting a search property also turns the window to the page of that search, as the check of
  // the current page shows. FindName below does the same for the enterprise page.
  ASSERT_TRUE(shell::SetWindowProperty(w, "FindOrg", QStringLiteral("Ферма")));
  ASSERT_TRUE(shell::SetWindowProperty(w, "FindOrgINN", QStringLiteral("3664")));
  EXPECT_EQ(w->PControl->currentWidget(), w->ShFindOrg);
  w->CBoxFL->setChecked(true);
  // Queued before the modal run, because ShowWindowModal does not return until the window ends.
  // The timer fires inside that run's event loop, and with the window as its context it is dropped
  // if the window goes first.
  QTimer::singleShot(0, w, [w] {
    w->ButOrgReq->click();
    w->StGListOrg->GoToHome();
    w->ButSetOrgLink->click();
    // 99 is neither Accepted nor Rejected, so a link that was not saved ends the run with a code
    // that fails the comparison below.
    if (w->isVisible()) w->done(99);  // the test fails instead of waiting
  });
  EXPECT_EQ(shell::ShowWindowModal(w), int(QDialog::Accepted)) << boxTexts().join('|').toStdString()
                                                               << w->hub().Memo.join('|').toStdString();
  // The memo counts both received entities, while the grid keeps one of them: the record of type 2
  // is left out.
  EXPECT_TRUE(w->hub().Memo.contains(QStringLiteral("Количество организаций 2")));
  EXPECT_EQ(w->StGListOrg->Count(), 1);  // the natural person is not listed
  EXPECT_TRUE(srv->seen()[0].body.contains("<v21:inn>3664</v21:inn>"));

  ASSERT_TRUE(shell::SetWindowProperty(w, "FindName", QStringLiteral("Ферма")));
  EXPECT_EQ(w->PControl->currentWidget(), w->ShFindKl);
  QTimer::singleShot(0, w, [w] {
    w->ButKlReq->click();
    w->StGListKl->GoToHome();  // ordered by name: "Ферма А" first
    w->ButSetLink->click();
    if (w->isVisible()) w->done(99);
  });
  EXPECT_EQ(shell::ShowWindowModal(w), int(QDialog::Accepted));
  EXPECT_EQ(w->StGListKl->Count(), 2);
  const auto link = vet::GetRecMercuryKl(1005);
  EXPECT_EQ(link->ItemsGUID, QStringLiteral("e-1"));
  EXPECT_EQ(link->ItemsName, QStringLiteral("Ферма А"));
  // The chosen enterprise e-1 came without an owner, so "be-1" can only be left from the first
  // run. The address text is that entity's type and name put together: 1 and "ООО Ферма" give "1
  // ООО Ферма".
  EXPECT_EQ(link->OwnerGUID, QStringLiteral("be-1"));
  EXPECT_EQ(link->OwnerAdres, QStringLiteral("1 ООО Ферма"));
  // A code without a link still gives a record that can be read, with an empty identifier, and
  // linking 1005 has not touched its neighbour.
  EXPECT_TRUE(vet::GetRecMercuryKl(1006)->ItemsGUID.isEmpty());

  // A code of no counterparty saves nothing: the window stays open.
  ASSERT_TRUE(shell::SetWindowProperty(w, "SelLocalCode", 5));
  // Visibility has to be noted inside the run, since after the close the window is hidden in
  // either case. The reference stays valid because the modal call returns before this variable
  // goes out of scope.
  bool stillOpen = false;
  QTimer::singleShot(0, w, [w, &stillOpen] {
    w->ButSetLink->click();
    stillOpen = w->isVisible();
    w->close();
  });
  EXPECT_EQ(shell::ShowWindowModal(w), int(QDialog::Rejected));
  EXPECT_TRUE(stillOpen);
  delete w;  // its connection closes before the server goes
}

// The inner block destroys the first window before the second is made, so what the second shows
// has come from the saved settings and not from a shared object.
TEST_F(VetWindow, SavedSettingsReadBackInANewWindow) {
  {
    TFormMercuryHub w;
    w.EdLogin->setText(QStringLiteral(" user "));
    w.EdPassword->setText(QStringLiteral("pw"));
    // Blanks go from the ends and from the middle as well: " 1 2 " reads back as "12". The login
    // above only shows the ends being cut.
    w.EdDayCount->setText(QStringLiteral(" 1 2 "));
    w.VEditOrg->item(0, 0)->setText(QStringLiteral("1"));
    // The comma and the quotes would break a list that is split or unquoted carelessly. The value
    // must come back whole behind its key, as 1=a, "b".
    w.VEditOrg->item(0, 1)->setText(QStringLiteral("a, \"b\""));
    // Asserted and not merely expected: without a second row the item calls below would work on a
    // null pointer.
    ASSERT_EQ(w.VEditOrg->rowCount(), 2);  // a row to add to
    w.VEditOrg->item(1, 0)->setText(QStringLiteral("2"));
    w.VEditOrg->item(1, 1)->setText(QStringLiteral("c"));
    w.CBoxServiceId21->setChecked(true);
    w.ButSave->click();
    EXPECT_TRUE(boxes.rec.journal.isEmpty()) << boxTexts().join('|').toStdString();
  }
  TFormMercuryHub again;
  EXPECT_EQ(again.EdLogin->text(), QStringLiteral("user"));
  EXPECT_EQ(again.EdPassword->text(), QStringLiteral("pw"));
  EXPECT_EQ(again.EdDayCount->text(), QStringLiteral("12"));
  EXPECT_EQ(again.hub().S.OrgGUID, QStringList({QStringLiteral("1=a, \"b\""), QStringLiteral("2=c")}));
  EXPECT_TRUE(again.CBoxServiceId21->isChecked());
  // The password field reads back as typed, yet the settings file does not hold it as plain text
  // after its key.
  EXPECT_FALSE(readAllOf(vet::HubIniPath()).contains("=pw"));
}

// Four entries cover the cases: g1 is ordinary, g2 has expired, g3 has no volume and g4 has no
// service identifier. The later steps build on the earlier ones, since the link and factor given
// to g1 are what the linking by identifier hands on.
TEST_F(VetWindow, TheStockGridLinksEditsAndStopsEntries) {
  TFormMercuryHub w;
  firm(w.hub());
  exchange::StateSysStorage& st = stateSysStorage();
  st.storeMercuryMera(QStringLiteral("u-kg"), QStringLiteral("кг"));
  auto entry = [&](const char* guid, const QString& name, double kol, TDateTime exp, const char* info) {
    TRecMercuryOst r = TRecMercuryOst::Create01();
    r.TovGUID = QString::fromLatin1(guid);
    r.TovName = name;
    r.TovMeraGUID = QStringLiteral("u-kg");
    r.Kol = kol;
    r.TovExpDat = exp;
    r.InfoGUID = QString::fromLatin1(info);
    st.storeMercuryTov(r, QStringLiteral("ent"), QStringLiteral("site"));
  };
  entry("g1", QStringLiteral("яблоки"), 12.5, EncodeDateSafe(1, 6, 24), "info-1");
  entry("g2", QStringLiteral("Баранина"), 3, EncodeDateSafe(14, 3, 24), "info-1");
  entry("g3", QStringLiteral("Баранина"), 0, EncodeDateSafe(1, 6, 24), "info-1");
  entry("g4", QStringLiteral("Ягоды"), 1, EncodeDateSafe(1, 6, 24), "");
  // The entries went to the storage behind the window's back, so the grid shows them only after
  // this reload.
  w.RefreshOst();
  ASSERT_EQ(w.StGOst->Count(), 4);
  // By the upper-cased name as Windows-1251 bytes, then the expiry date.
  QStringList order;
  for (int i = 0; i < 4; ++i) order << w.StGOst->As<TRecMercuryOst>(i)->TovGUID;
  // Upper-casing decides the last two places: "ЯБЛОКИ" comes before "ЯГОДЫ", while the small first
  // letter of g1 would otherwise sort after every capital one. The two equal names are ordered by
  // date, 14 March before 1 June.
  EXPECT_EQ(order, QStringList({"g2", "g3", "g1", "g4"}));
  // Cells and BackColor take the column and then the grid row, where the entries begin at row 1.
  // As, GoToInd and InGrid take the entry's index from 0, so entry 2 is grid row 3.
  EXPECT_EQ(w.StGOst->Cells(4, 1), QStringLiteral("14.03.24"));
  EXPECT_EQ(w.StGOst->BackColor(4, 1), TColor(255, 255, 0));  // expired
  EXPECT_EQ(w.StGOst->Cells(9, 1), QStringLiteral("Вентилируемый"));
  EXPECT_EQ(w.StGOst->Cells(11, 1), QStringLiteral("Штука (PP)"));
  // Grid row 2 is g3, the entry with zero volume.
  EXPECT_EQ(w.StGOst->Cells(5, 2).trimmed(), QStringLiteral("-"));

  // Linking the first apple row through the picker.
  w.PickGoods = [](double& code, QString& name) {
    code = 77.9;
    name = QStringLiteral("Яблоки свежие__  ");
    return true;
  };
  w.StGOst->GoToInd(2);
  w.ButSetLinkTov->click();
  // Points at the grid's own record, so the edits below show up in it without a reload. The test
  // stops using it before the grid is refreshed; after a refresh it would have to be taken anew.
  TRecMercuryOst* apples = w.StGOst->As<TRecMercuryOst>(2);
  EXPECT_EQ(apples->LocalCode, 77);
  EXPECT_EQ(apples->LocalName, QStringLiteral("Яблоки свежие"));
  // The factor typed with a comma, then a text that is no number.
  w.StGOst->InGrid(nullptr, 7, 2, QStringLiteral("2,5"));
  EXPECT_DOUBLE_EQ(apples->TovKf, 2.5);
  // A text that is no number leaves the factor as it was, at 2.5, instead of setting it to zero.
  w.StGOst->InGrid(nullptr, 7, 2, QStringLiteral("abc"));
  EXPECT_DOUBLE_EQ(apples->TovKf, 2.5);
  w.StGOst->InGrid(nullptr, 12, 2, QStringLiteral("  M-1 "));
  EXPECT_EQ(apples->InfoMark, QStringLiteral("M-1"));
  // The stop flag twice.
  w.hub().ToggleStop(*apples);
  EXPECT_EQ(w.StGOst->BackColor(1, 3), TColor(255, 99, 71));
  w.hub().ToggleStop(*apples);
  EXPECT_EQ(apples->FlagStop, 0);
  // By the service's identifier: the row with a volume is linked, the empty one not.
  boxes.rec.queueAnswer(MsgResult::Yes);
  w.MenuLinkGUIDClick();
  std::map<QString, TRecMercuryOst> byGuid;
  // Read from the storage and not from the grid, which proves that the link, the factor and the
  // mark were saved and not just shown.
  for (const TRecMercuryOst& e : st.mercuryTov(QStringLiteral("ent"), QStringLiteral("site"))) byGuid[e.TovGUID] = e;
  EXPECT_EQ(byGuid[QStringLiteral("g1")].LocalCode, 77);
  EXPECT_DOUBLE_EQ(byGuid[QStringLiteral("g1")].TovKf, 2.5);
  EXPECT_EQ(byGuid[QStringLiteral("g1")].InfoMark, QStringLiteral("M-1"));
  EXPECT_EQ(byGuid[QStringLiteral("g2")].LocalCode, 77);
  EXPECT_DOUBLE_EQ(byGuid[QStringLiteral("g2")].TovKf, 2.5);
  EXPECT_EQ(byGuid[QStringLiteral("g3")].LocalCode, 0);
  EXPECT_EQ(byGuid[QStringLiteral("g4")].LocalCode, 0);
  // The grid without empty entries, then the expired ones deleted.
  w.CBoxNotNul->setChecked(true);
  w.RefreshOst();
  EXPECT_EQ(w.StGOst->Count(), 3);
  boxes.rec.queueAnswer(MsgResult::Yes);
  w.MenuDelTovDatClick();
  EXPECT_EQ(w.StGOst->Count(), 2);
  vetShot(&w, QStringLiteral("mercury-stock"));
}


// Works on plain records without storage or window. The table mixes identifiers so that a source
// can stand after the row it serves, be one of several, or be missing.
TEST_F(VetWindow, ALinkByIdentifierTakesTheFirstLinkedRowOfItsIdentifier) {
  vet::TMercuryHub hub;
  firm(hub);
  struct Row {
    const char* info;
    int32_t code;
    double kol, kf;
    int32_t linked;  // the code after the run
  } cases[] = {
      {"A", 0, 1, 1, 10},   // A's first linked row is further down
      {"B", 0, 1, 1, 0},    // no row of B is linked
      {"A", 10, 1, 2, 10},  {"A", 20, 1, 3, 20},  // the second linked row of A is no source
      {"A", 0, 1, 1, 10},   // meets the first row, linked above from the same row
      {"C", 0, 0, 1, 0},    // no volume
      {"", 0, 1, 1, 0},     // no identifier
      {"B", 0, 1, 1, 0},    {"D", -5, 1, 1, -5}, {"D", 0, 1, 1, 0},  // a negative code links nothing
  };
  std::vector<TRecMercuryOst> rows;
  for (const Row& c : cases) {
    TRecMercuryOst r = TRecMercuryOst::Create01();
    r.TovGUID = QStringLiteral("t%1").arg(rows.size());
    r.InfoGUID = QString::fromLatin1(c.info);
    r.LocalCode = c.code;
    // The name carries the code, so a copied name tells which row served as the source. Rows
    // without a positive code start with an empty name.
    r.LocalName = c.code > 0 ? QStringLiteral("товар %1").arg(c.code) : QString();
    r.Kol = c.kol;
    r.TovKf = c.kf;
    rows.push_back(r);
  }
  // The result counts the newly linked rows only: the first row and the fifth, both of identifier
  // A. The rows that came with a code are not counted.
  EXPECT_EQ(hub.LinkByGuid(rows), 2);
  EXPECT_EQ(hub.GuidRowsLookedAt(), int64_t(rows.size()));  // each row once, not once an unlinked row
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].LocalCode, cases[i].linked) << i;
    // Picks out just those two rows. Factor 2 comes from the row with code 10; factor 3 would mean
    // that the later row with code 20 had been taken.
    if (cases[i].code == 0 && cases[i].linked == 10) {
      EXPECT_EQ(rows[i].LocalName, QStringLiteral("товар 10")) << i;
      EXPECT_DOUBLE_EQ(rows[i].TovKf, 2) << i;
    }
  }
}

// The code is set before the window is built and cleared right after it. The checks still hold
// then, so the window has settled its layout while being constructed, and the global does not stay
// set for other tests.
TEST_F(VetWindow, UnderVarnetTheFastTransferAndTheDeliveryDateShow) {
  globals().ConfigCode = QStringLiteral("Varnet");
  {
    ini::IniFile f(vet::HubIniPath());
    f.writeString(QStringLiteral("Fast"), QStringLiteral("Name"), QStringLiteral("Магазин 1"));
    f.writeString(QStringLiteral("Fast2"), QStringLiteral("Name"), QStringLiteral("Магазин 3"));
  }
  TFormMercuryHub w;
  globals().ConfigCode.clear();
  EXPECT_FALSE(w.GBoxFast->isHidden());
  EXPECT_TRUE(w.PControl->isTabVisible(w.PControl->indexOf(w.ShOutDocNotLink)));
  EXPECT_FALSE(w.CBoxUseDD->isHidden());
  EXPECT_TRUE(w.CBoxUseDD->isChecked());
  ASSERT_EQ(w.ComBoxFast->count(), 2);
  // The number kept with an item is that of its section and not its place in the list: the second
  // item, from section Fast2, holds 2.
  EXPECT_EQ(w.ComBoxFast->itemData(1).toInt(), 2);
  EXPECT_EQ(w.EdCount->text(), QStringLiteral("0"));
}

// The last argument chooses the list: 2 edits the packing code and 0 the storage kind. Each dialog
// holds the entry by reference and writes to it on saving.
TEST_F(VetWindow, ThePickListsWriteTheChosenItemBack) {
  TRecMercuryOst e = TRecMercuryOst::Create01();
  e.InfoPack = QStringLiteral("BX");
  e.InfoTST = 9;  // unknown: shown as the first
  TFormSelectM pack(nullptr, e, 2);
  ASSERT_NE(pack.RGroup->checkedButton(), nullptr);
  EXPECT_EQ(pack.RGroup->checkedButton()->text(), QStringLiteral("Коробка (BX)"));
  pack.RGroup->button(13)->setChecked(true);
  pack.ButSave->click();
  EXPECT_EQ(pack.result(), int(QDialog::Accepted));
  EXPECT_EQ(e.InfoPack, QStringLiteral("TW"));
  TFormSelectM storage(nullptr, e, 0);
  EXPECT_EQ(storage.RGroup->checkedId(), 0);
  storage.RGroup->button(3)->setChecked(true);
  storage.ButSave->click();
  EXPECT_EQ(e.InfoTST, 3);
  // An empty packing code checks no button, unlike the unknown storage kind above, which falls
  // back to the first one. Saving without a choice ends as Rejected.
  e.InfoPack.clear();
  TFormSelectM none(nullptr, e, 2);
  EXPECT_EQ(none.RGroup->checkedButton(), nullptr);
  none.ButSave->click();  // nothing chosen: the entry stays
  EXPECT_EQ(none.result(), int(QDialog::Rejected));
  EXPECT_TRUE(e.InfoPack.isEmpty());
  e.ProducerName = QStringLiteral("Мясокомбинат");
  TFormInfoM info(nullptr, e);
  EXPECT_EQ(info.SGInfo->item(5, 0)->text(), QStringLiteral("Производитель"));
  EXPECT_EQ(info.SGInfo->item(5, 1)->text(), QStringLiteral("Мясокомбинат"));
}

// Follows one document through the page: built from a file invoice, sent, answered, printed and
// deleted. The first reply answers the sending and the second the asking for the result, so the
// buttons must be pressed in this order.
TEST_F(VetWindow, TheDocumentsPageBuildsSendsReceivesAndPrints) {
  srv.emplace(std::vector<HttpReply>{
      {200, submitReply("req-1", "ACCEPTED"), kXml},
      {200,
       resultReply("COMPLETED", "<merc:vetDocument xmlns:merc=\"m\" xmlns:bs=\"b\"><bs:uuid>aa-01</bs:uuid>"
                                "</merc:vetDocument>"),
       kXml}});
  TFormMercuryHub w;
  firm(w.hub());
  w.hub().S.ServerA = QStringLiteral("http://%1/a").arg(srv->host());
  exchange::StateSysStorage& st = stateSysStorage();
  st.storeMercuryMera(QStringLiteral("u-kg"), QStringLiteral("кг"));
  TRecMercuryKl k = TRecMercuryKl::Create01();
  k.LocalCode = 1005;
  k.ItemsGUID = QStringLiteral("buyer-site");
  st.saveMercuryKl(k);
  TRecMercuryOst e = TRecMercuryOst::Create01();
  e.TovGUID = QStringLiteral("entry");
  e.TovMeraGUID = QStringLiteral("u-kg");
  e.Kol = 10;
  e.TovExpDat = EncodeDateSafe(1, 6, 24);
  st.storeMercuryTov(e, QStringLiteral("ent"), QStringLiteral("site"));
  // The entry is stored first, and its link to goods 7 follows in a second call on the same
  // record. The invoice line below carries the same goods code and its header the linked buyer
  // 1005, which together let a document be built.
  e.LocalCode = 7;
  e.TovKf = 1;
  st.storeMercuryTovLocal(e, QStringLiteral("ent"), QStringLiteral("site"));
  {
    TypedFile<Naklad_1> z(fileTable().nz_a.path);
    TypedFile<Prihod_2> t(fileTable().nt_a.path);
    z.rewrite();
    t.rewrite();
    Naklad_1 h;
    h.setN(5);
    h.setKod(1005);
    h.setD(15), h.setM(3), h.setG(24);
    h.setF1(true);
    h.setF2(true);
    Prihod_2 p;
    p.setNn(7);
    p.setKol(4);
    p.setName(QStringLiteral("Колбаса"));
    std::vector<Prihod_2> rows{p};
    AppendDocument(z, t, h, rows);
  }
  w.PControl->setCurrentWidget(w.ShOutDoc);
  w.ButGetNewDoc->click();
  ASSERT_EQ(w.StGDocOut->Count(), 1);
  EXPECT_EQ(w.StGDocOut->Cells(1, 1), QStringLiteral("5"));
  EXPECT_EQ(w.StGDocOut->Cells(2, 1), QStringLiteral("15.03.24"));
  ASSERT_EQ(w.StGDocOutItems->Count(), 1);
  EXPECT_EQ(w.StGDocOutItems->Cells(2, 1), QStringLiteral("Колбаса"));
  w.EdCarNum->setText(QStringLiteral("к777кк36"));
  w.ButSendReqDoc->click();
  EXPECT_EQ(w.StGDocOut->Cells(3, 1), QStringLiteral("ACCEPTED"));
  w.ButRefDocResult->click();
  EXPECT_EQ(w.StGDocOut->Cells(3, 1), QStringLiteral("COMPLETED"));
  // The identifier from the second reply has reached the document's line, and the picture checked
  // below takes its file name from it.
  EXPECT_EQ(w.StGDocOutItems->As<TRecMercuryDocItem>(0)->DocGUID, QStringLiteral("aa-01"));
  EXPECT_TRUE(w.MemoInfo->toPlainText().contains(QStringLiteral("Вет.документ - aa-01")));
  vetShot(&w, QStringLiteral("mercury-docs"));
  if (!qgetenv("LMW_SHOTS").isEmpty()) return;  // with a screen the preview would wait for a person
  w.ButPrint->click();  // the preview, made and not shown without a screen
  EXPECT_TRUE(QFile::exists(vetFile(QStringLiteral("aa-01.bmp"))));
  // Nothing up to here has asked or warned. The check stands before the deletion, which brings up
  // a box of its own.
  EXPECT_TRUE(boxes.rec.journal.isEmpty()) << boxTexts().join('|').toStdString();
  boxes.rec.queueAnswer(MsgResult::Yes);
  w.ButDelDoc->click();
  EXPECT_EQ(w.StGDocOut->Count(), 0);
  // The grid of lines must empty together with the documents, or it would go on showing lines of a
  // deleted one.
  EXPECT_EQ(w.StGDocOutItems->Count(), 0);
}

}  // namespace
}  // namespace lmw::test
