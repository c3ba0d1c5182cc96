/*
 * Prepares posted invoices and named cars for tests of the forming windows, once on the store's
 * files and once on a database. Both fixtures run their base's SetUp first and then fill the
 * global car list through nameRouteCars(); on the way out they blank that list before the base is
 * torn down, so no names leak into other tests. Tests then add invoices with doc() or inv() and
 * open a window through the menu with openFrom().
 */
#pragma once
// The forming windows' fixtures: a data folder or a database with posted
// invoices delivered on 16.03.2024, and the cars 3 and 5 of the
// forwarders list.
#include "docs/DocsFixture.h"
#include "logistics/ui/routes/FormGML2017.h"
#include "logistics/ui/LogisticsWindows.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenu.h"
#include "store/NamedLists.h"
#include "support/DocSqlFixture.h"
#include "StepTestUtil.h"

namespace lmw::test {

// The window of a menu row, opened as the main menu opens it.
template <class Form>
Form* openFrom(const char* row, const char* cls) {
  // The menu can open only registered windows, so registration precedes the click. A window of
  // another class gives null.
  registerLogisticsWindows(shell::windowRegistry());
  shell::TMainMenu menu(nullptr, shell::windowRegistry());
  menu.Click(QString::fromLatin1(row));
  return dynamic_cast<Form*>(shell::windowRegistry().current(QString::fromLatin1(cls)));
}

inline void nameRouteCars() {
  auto& cars = namedLists().CarNames;
  for (auto& e : cars) e = TGrupName();
  for (int c : {3, 5}) {
    // A car's slot is its code less one: code 3 goes to slot 2.
    cars[size_t(c - 1)].setKod(c);
    cars[size_t(c - 1)].setNom(c);
    cars[size_t(c - 1)].setName(c == 3 ? QStringLiteral("Валдай [М]") : QStringLiteral("Камаз [М]"));
  }
}

class FormingFile : public DocsFile {
 protected:
  void SetUp() override {
    DocsFile::SetUp();
    globals().FlagSQL = false;
    nameRouteCars();
  }
  void TearDown() override {
    for (auto& e : namedLists().CarNames) e = TGrupName();
    DocsFile::TearDown();
  }
  // A posted invoice delivered on the 16th.
  static void doc(int32_t n, uint8_t car = 0, int32_t statusR = 0, int32_t statusD = 0, uint8_t prov = 0,
                  int32_t kod = 1001, std::vector<Prihod_2> lines = {}, int32_t boxes = 0) {
    Naklad_1 z;
    z.setN(n);
    z.setKod(kod);
    z.setPl(QStringLiteral("Разовый"));
    z.setBox_count(boxes);
    z.setD(15);
    z.setM(3);
    z.setG(24);
    z.setF1(true);
    z.setF2(true);
    z.setKurs(1);
    z.setDatR(at(16, 0));
    z.setCar_code(car);
    z.setStatusR(statusR);
    z.setStatusD(statusD);
    z.setProv(prov);
    z.setPrim(QStringLiteral("своё"));
    // An invoice given no lines gets one default line, so it is never stored empty.
    if (lines.empty()) lines.push_back(line(201, QStringLiteral("Сок"), 2, 10));
    appendStoredInvoice(z, lines);
  }
  TFormGML2017* open() { return openFrom<TFormGML2017>("MenuGML2017", "TFormGML2017"); }
};

class FormingSql : public DocSqlFixture {
 protected:
  void SetUp() override {
    DocSqlFixture::SetUp();
    nameRouteCars();
  }
  void TearDown() override {
    for (auto& e : namedLists().CarNames) e = TGrupName();
    DocSqlFixture::TearDown();
  }
  int inv(int32_t n, uint8_t prov, int32_t kod = 1001) {
    Naklad_1 z;
    z.setN(n);
    z.setD(15);
    z.setM(3);
    z.setG(24);
    z.setF1(true);
    z.setF2(true);
    z.setKod(kod);
    z.setProv(prov);
    z.setDatR(at(16, 0));
    const int id = dm->InsertNkl(z, 0, 0, 0, 10, true);
    // EXPECT is used because ASSERT cannot stand in a function that returns a value; on failure
    // the caller still receives the id.
    EXPECT_GT(id, 0) << dm->lastError().toStdString();
    return id;
  }
};

}  // namespace lmw::test
