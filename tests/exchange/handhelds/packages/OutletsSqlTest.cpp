// The outlets on the embedded engine: new outlets, typed coordinates, the
// filters, the client links, the geocoder over HTTPS with a throwaway
// certificate, the address register and the trade districts.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QUrl>

#include "base/messages/MessageBox.h"
#include "clients/KlientLookups.h"
#include "docs/MenuOpen.h"
#include "exchange/handhelds/packages/HandheldProfile.h"
#include "exchange/handhelds/packages/FieldShots.h"
#include "exchange/handhelds/packages/RepsSqlFixture.h"
#include "exchange/handhelds/routes/OutletBook.h"
#include "exchange/handhelds/packages/ui/FormListTorgT.h"
#include "exchange/handhelds/packages/ui/RepsWindows.h"
#include "model/journals/GrElem.h"
#include "platform/HttpLoopback.h"
#include "platform/ini/IniFile.h"
#include "platform/net/HttpClient.h"
#include "platform/proc/Launcher.h"
#include "shell/WindowRegistry.h"
#include "support/Certificates.h"

namespace lmw::test {

using namespace lmw::reps;

namespace {

// The position gives the longitude first and the latitude second, parted by a space. A reader that
// took them in the usual order would swap the two editors.
const QByteArray kAnswer = R"(<?xml version="1.0" encoding="utf-8"?>
<ymaps xmlns="http://maps.yandex.ru/ymaps/1.x" xmlns:gml="http://www.opengis.net/gml">
 <GeoObjectCollection>
  <gml:metaDataProperty><GeocoderResponseMetaData><found>1</found></GeocoderResponseMetaData></gml:metaDataProperty>
  <gml:featureMember>
   <GeoObject><gml:name>Тверская улица, 5</gml:name>
    <gml:Point><gml:pos>37.617635 55.755814</gml:pos></gml:Point>
   </GeoObject>
  </gml:featureMember>
 </GeoObjectCollection>
</ymaps>)";

}  // namespace

// Opens the reps windows from a registry of its own over the SQL fixture. Message boxes are
// answered from a queue and written to a journal, so a test queues its answer before the click
// that asks.
class OutletsSql : public RepsSql {
 protected:
  shell::WindowRegistry reg;
  QWidget mainWin;
  // Some windows free themselves when they close. A QPointer turns null then, and the delete in
  // TearDown does nothing for them.
  std::vector<QPointer<QObject>> shown;
  std::unique_ptr<ScopedRecordingPresenter> boxes;
  void SetUp() override {
    RepsSql::SetUp();
    registerRepsWindows(reg);
    boxes = std::make_unique<ScopedRecordingPresenter>();
  }
  void TearDown() override {
    // The windows go first, while the presenter and the base fixture they may still use are in
    // place; the base is torn down last.
    for (auto& w : shown) delete w.data();
    boxes.reset();
    RepsSql::TearDown();
  }
  template <class W>
  W* open(const char* item, const char* caption) {
    return OpenFromMenu<W>(reg, mainWin, shown, QString::fromLatin1(item), QString::fromUtf8(caption));
  }
};

TEST_F(OutletsSql, NewOutletsTypedCoordinatesFiltersAndLinks) {
  auto* w = open<TFormListTorgT>("MenuListTorgT", "Список торговых точек");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Список торговых точек"));
  EXPECT_EQ(w->SelInd, -1);
  // Each press makes an outlet with its own positive number, and the number is also part of the
  // name it starts with, so two new outlets never look alike in the list.
  w->ButAddF->click();
  w->ButAddF->click();
  ASSERT_EQ(w->Items.size(), 2u);
  EXPECT_NE(w->Items[0].ID, w->Items[1].ID);
  EXPECT_GT(w->Items[0].ID, 0);
  EXPECT_EQ(w->StGListKl->item(0, 1)->text(),
            QStringLiteral("Новая торговая точка (%1)").arg(w->Items[0].ID));
  EXPECT_EQ(w->StGListKl->item(0, 1)->foreground().color(), QColor(255, 0, 0));  // no coordinates
  // A comma latitude is stored; a word keeps the longitude.
  w->StGListKl->setCurrentCell(1, 1);
  const int id = w->Items[1].ID;
  // The editors hold what a user may type: spaces around the name are trimmed, the comma in "55,5"
  // is taken as the decimal point, and a word in the longitude leaves the stored 0.0 as it was.
  w->EditName->setText(QStringLiteral(" Киоск у вокзала "));
  w->EdLat->setText(QStringLiteral("55,5"));
  w->EdLon->setText(QStringLiteral("восток"));
  // The box's index is the number in the column's name: box 2 is stored in D2.
  w->CBoxDay[2]->setChecked(true);
  w->ButSaveRec->click();
  EXPECT_EQ(scalar(QStringLiteral("SELECT LAT FROM TT_LIST WHERE ID = %1").arg(id)).toDouble(), 55.5);
  EXPECT_EQ(scalar(QStringLiteral("SELECT LON FROM TT_LIST WHERE ID = %1").arg(id)).toDouble(), 0.0);
  EXPECT_EQ(scalar(QStringLiteral("SELECT NAME FROM TT_LIST WHERE ID = %1").arg(id)), QStringLiteral("Киоск у вокзала"));
  EXPECT_EQ(scalar(QStringLiteral("SELECT D2 FROM TT_LIST WHERE ID = %1").arg(id)), QStringLiteral("1"));
  // The search keeps the outlet by its name.
  w->EdFind->setText(QStringLiteral("киоск"));
  // The lower-case "киоск" finds "Киоск у вокзала", so this search ignores case, Cyrillic
  // included. Setting the text is enough to run it.
  ASSERT_EQ(w->Items.size(), 1u);
  EXPECT_EQ(w->EdLat->text(), QStringLiteral("55.500000"));
  // Links: the marked clients above 1000, groups left out.
  klientPicker() = [](int view, int32_t) {
    EXPECT_EQ(view, 3);
    // Stands in for the user's marks in the client picker. Of the three codes 102 is not above
    // 1000 and is passed over, which leaves two links.
    globals().ListSelKl = QStringList{QStringLiteral("1001"), QStringLiteral("102"), QStringLiteral("1003")};
    return int32_t(1001);
  };
  w->ButFindLink->click();
  klientPicker() = nullptr;
  ASSERT_EQ(w->StGLink->rowCount(), 2);
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TT_LIST_LINK WHERE TT_ID = %1").arg(id)), QStringLiteral("2"));
  boxes->rec.queueAnswer(MsgResult::Yes);
  w->StGLink->setCurrentCell(0, 1);
  w->ButDelLink->click();
  EXPECT_EQ(w->StGLink->rowCount(), 1);
  // A filter without a match clears the editors and the links.
  w->ComBoxTypeF->setCurrentIndex(1);  // "(нет)" still matches type 0
  // The search for the name is still on, so the type filter is laid over it and the same single
  // outlet remains.
  EXPECT_EQ(w->Items.size(), 1u);
  w->EdFind->setText(QStringLiteral("нет такой"));
  EXPECT_TRUE(w->Items.empty());
  EXPECT_EQ(w->SelInd, -1);
  EXPECT_EQ(w->EditName->text(), QString());
  EXPECT_EQ(w->StGLink->rowCount(), 0);
  // Deleting asks with "No" as the default; the outlet and its links go.
  w->EdFind->clear();
  // Clearing the search brought both outlets back, and the answer "No" must leave them both.
  boxes->rec.queueAnswer(MsgResult::No);
  w->ButDelF->click();
  EXPECT_EQ(w->Items.size(), 2u);
  w->StGListKl->setCurrentCell(0, 1);
  // The number is read before the press, because the deletion changes both the items and the
  // selection.
  const int gone = w->Items[size_t(w->SelInd)].ID;
  boxes->rec.queueAnswer(MsgResult::Yes);
  w->ButDelF->click();
  EXPECT_EQ(w->Items.size(), 1u);
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TT_LIST_LINK WHERE TT_ID = %1").arg(gone)), QStringLiteral("0"));
  EXPECT_EQ(boxes->rec.journal.back().text, QStringLiteral("Продолжить удаление ?"));
  EXPECT_EQ(boxes->rec.journal.back().defaultButton, MsgResult::No);
  // The map pages go through the map server's setting.
  ini::IniFile(MobIniPath()).writeString(QStringLiteral("MapServer"), QStringLiteral("Server"), QStringLiteral("maps.test"));
  // The launches are read from this journal, in the order of the presses.
  proc::ScopedJournalLauncher browser;
  w->ButVideoGPS->click();
  w->EdFind->setText(QStringLiteral("a&b"));
  w->ButVideoListGPS->click();
  ASSERT_EQ(browser.journal.journal.size(), 2);
  EXPECT_TRUE(browser.journal.journal[0].path.startsWith(QStringLiteral("http://maps.test/one-pos.html?lat=")));
  // The query repeats the filters as they stand: the type is still at "(нет)", which goes as 0,
  // and the untouched ones go as -1. The ampersand of "a&b" has to go as %26, or it would start
  // another parameter.
  EXPECT_EQ(browser.journal.journal[1].path,
            QStringLiteral("http://maps.test/list-pos.html?codetype=0&codedistrict=-1&codemg=-1&codegrk=-1&name=a%26b"));
  fieldShot(w, "outlets");
}

TEST_F(OutletsSql, TheGeocoderAnswersOverHttpsWithATrustedCertificate) {
  QTemporaryDir tmp;
  makeSelfSigned(tmp.path(), QStringLiteral("geo"), QStringLiteral("/CN=127.0.0.1"), {}, 2,
                 {QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1")});
  // Two answers for two presses: the first gives a position, the second fails with 500. The
  // connection refused later must not use up any.
  LoopbackHttp srv({{200, kAnswer}, {500, "down"}}, tmp.path() + "/geo.crt", tmp.path() + "/geo.key");
  ini::IniFile(MobIniPath()).writeString(QStringLiteral("Geocoder"), QStringLiteral("Server"),
                                         QStringLiteral("https://") + srv.host());
  auto* w = open<TFormListTorgT>("MenuListTorgT", "Список торговых точек");
  ASSERT_NE(w, nullptr);
  // The certificate signs itself, so the window's client accepts it only once it is given as a
  // trusted root.
  w->IdHTTPReq->setCaFile(tmp.path() + "/geo.crt");
  w->ButAddF->click();
  w->EditAdres->setText(QStringLiteral("г.Москва, ул.Тверская"));
  w->EditBild->setText(QStringLiteral(" 5 "));
  w->EditSubBild->setText(QStringLiteral("2"));
  w->ButGetGPS->click();
  EXPECT_EQ(w->EdLat->text(), QStringLiteral("55.755814"));
  EXPECT_EQ(w->EdLon->text(), QStringLiteral("37.617635"));
  ASSERT_EQ(srv.seen().size(), 1u);
  // The address is joined from three editors: the house " 5 " is trimmed to "д.5" and the block
  // becomes "корп.2". The whole is percent-encoded as UTF-8.
  EXPECT_EQ(srv.seen()[0].target,
            QByteArray("/1.x/?geocode=") + QUrl::toPercentEncoding(QStringLiteral("г.Москва, ул.Тверская, д.5, корп.2")));
  EXPECT_TRUE(QFile::exists(globals().DirTemp + QStringLiteral("/RespGPS.xml")));
  // Not saved until "Сохранить запись".
  EXPECT_EQ(scalar("SELECT MAX(LAT) FROM TT_LIST").toDouble(), 0.0);
  // A failing server leaves the editors and says why.
  w->EdLat->setText(QStringLiteral("1"));
  w->ButGetGPS->click();
  EXPECT_EQ(w->EdLat->text(), QStringLiteral("1"));
  ASSERT_FALSE(boxes->rec.journal.isEmpty());
  EXPECT_TRUE(boxes->rec.journal.back().text.contains(QStringLiteral("500")));
  // A certificate nobody vouches for is refused.
  net::HttpClient plain;
  // This client was not given the certificate, so the handshake fails before a request is sent.
  const GeoAnswer refused = RequestGPS(plain, QStringLiteral("https://") + srv.host(), QStringLiteral("x"));
  EXPECT_FALSE(refused.ok);
  EXPECT_FALSE(refused.error.isEmpty());
  // Without the setting nothing is asked.
  EXPECT_FALSE(RequestGPS(plain, QString(), QStringLiteral("x")).error.isEmpty());
  // Still the two requests of the window: neither the refused connection nor the empty server
  // setting added one.
  EXPECT_EQ(srv.seen().size(), 2u);
  // An answer without a position changes nothing.
  EXPECT_FALSE(ReadGeocoderAnswer("<ymaps><GeoObjectCollection/></ymaps>").ok);
}

TEST_F(OutletsSql, TheAddressRegisterAndTheTradeDistricts) {
  // The last value ties a row to its parent: both streets point to 'r1', and that is how
  // "г.Москва" gets in front of "ул.Ленина" in the found line.
  exec("INSERT INTO FIAS_ADDROBJ VALUES ('r1', 'Москва', 'Москва', 'г', 1, '')");
  exec("INSERT INTO FIAS_ADDROBJ VALUES ('s1', 'Ленина', 'Ленина', 'ул', 7, 'r1')");
  exec("INSERT INTO FIAS_ADDROBJ VALUES ('s2', 'Ленинградская', 'Ленинградская', 'ул', 7, 'r1')");
  auto* d = open<TFormEditAdrObj>("MenuFindAdrObj", "Поиск адресов");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->windowTitle(), QStringLiteral("Адрес"));
  EXPECT_TRUE(d->CBoxReg->isChecked());
  // The case is right here and both streets begin so, yet two letters find nothing: the search
  // waits for a longer text.
  d->EdFind->setText(QStringLiteral("Ле"));
  EXPECT_EQ(d->LBoxFind->count(), 0);
  d->EdFind->setText(QStringLiteral("лен"));
  EXPECT_EQ(d->LBoxFind->count(), 0);  // case kept
  // Clearing the box runs the search again by itself; the text "лен" is not touched.
  d->CBoxReg->setChecked(false);
  ASSERT_EQ(d->LBoxFind->count(), 2);
  EXPECT_EQ(d->LBoxFind->item(0)->text(), QStringLiteral("г.Москва, ул.Ленина"));
  d->LBoxFind->setCurrentRow(0);
  // Setting the current row does not send itemClicked, so the click is sent by hand.
  emit d->LBoxFind->itemClicked(d->LBoxFind->item(0));
  fieldShot(d, "address");
  d->ButSave->click();  // the dialog closes and frees itself
  // The result is asked of the class and not of the window, which must not be touched after the
  // save.
  EXPECT_EQ(TFormEditAdrObj::Result(), QStringLiteral("г.Москва, ул.Ленина"));

  // Districts: the database's kind 20, edited and saved back.
  makeListRows(20);
  // The list is loaded from the database before the window opens, since the window edits the list
  // already in memory.
  LoadDistrictList(true);
  auto* e = open<TFormEditDistrict>("MenuEditDistrict", "Список торговых округов");
  ASSERT_NE(e, nullptr);
  // Two hundred districts; the titles are read with the column first and the row second.
  ASSERT_EQ(e->StGEdit->Count(), 200);
  EXPECT_EQ(e->StGEdit->Cells(0, 0), QStringLiteral("Код"));
  EXPECT_EQ(e->StGEdit->Cells(1, 0), QStringLiteral("        Наименование"));
  // Entry 2: switched on with its own number, renamed in its cell.
  e->StGEdit->setCurrentIndex(e->StGEdit->model()->index(1, 2));
  e->ChAkt();
  // Rows count from 0 and districts from 1: row 1 is district 2, and switching it on gives it its
  // own number, 2.
  EXPECT_EQ(e->StGEdit->As<TGrElem>(1)->RecGr.Nom(), 2);
  EXPECT_EQ(e->StGEdit->model()->index(1, 2).data().toString(), QStringLiteral("Акт."));
  e->StGEdit->setCurrentIndex(e->StGEdit->model()->index(1, 1));
  // The grid takes text only when editing is allowed for the current cell, so this is checked
  // before the editor is opened on the name.
  ASSERT_TRUE(e->FEdit);
  e->StGEdit->OpenEditor(QStringLiteral("Северный"), true);
  e->StGEdit->EndEdit();
  fieldShot(e, "districts");
  EXPECT_TRUE(e->BSaveClick());  // saved, closed and freed
  EXPECT_EQ(scalar("SELECT LIST_NAME FROM LIST WHERE LIST_TYPE_ID = 20 AND LIST_KOD = 2"), QStringLiteral("Северный"));
  EXPECT_EQ(scalar("SELECT LIST_NOM FROM LIST WHERE LIST_TYPE_ID = 20 AND LIST_KOD = 2"), QStringLiteral("2"));
}

TEST(OutletsFile, DistrictDefaultsAndTheDataFolderRefusal) {
  const DistrictList l = DefaultDistricts();
  EXPECT_EQ(l[0].Name(), QStringLiteral("торговый округ 1"));
  EXPECT_EQ(l[0].Nom(), 1);
  EXPECT_EQ(l[199].Name(), QStringLiteral("торговый округ 200"));
  EXPECT_EQ(l[199].Nom(), -1);
  TGrupName x = l[5];
  // The switch goes between the district's own number and -1. District 6, at index 5, starts
  // switched off, so it becomes 6 and then -1 again.
  ToggleDistrict(x, 6);
  EXPECT_EQ(x.Nom(), 6);
  ToggleDistrict(x, 6);
  EXPECT_EQ(x.Nom(), -1);
  RepsEnv env;
  LoadDistrictList(false);
  // With false the list comes from the data folder, and with nothing saved there the default names
  // are given.
  EXPECT_EQ(TradeDistricts()[1].Name(), QStringLiteral("торговый округ 2"));
  shell::WindowRegistry reg;
  registerRepsWindows(reg);
  QWidget mainWin;
  std::vector<QPointer<QObject>> shown;
  ScopedRecordingPresenter boxes;
  // Without the database the menu item opens no window: the call gives null and the user is told
  // that the operation is not supported.
  EXPECT_EQ(OpenFromMenu<QObject>(reg, mainWin, shown, QStringLiteral("MenuListTorgT"), QStringLiteral("Список торговых точек")),
            nullptr);
  EXPECT_EQ(boxes.rec.journal.back().text, QStringLiteral("В данной версии программы операция не поддерживается !"));
}

}  // namespace lmw::test
