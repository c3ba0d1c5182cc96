#pragma once
// The cash-mode documents' tests, on the file store (CashFile) or on the
// embedded database (CashSql).
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "common/StGCollect.h"
#include "db/DataMod.h"
#include "docs/DocsFixture.h"
#include "docs/NaklTestData.h"
#include "docs/money/MoneySettle.h"
#include "docs/cash/DisCard.h"
#include "docs/cash/NaklNal.h"
#include "docs/cash/PlatDial.h"
#include "docs/cash/variants/NaklRet.h"
#include "model/docs/NkElem.h"
#include "platform/sys/Clock.h"
#include "store/FileTable.h"
#include "store/records/RecordsGoods.h"
#include "store/records/RecordsMoney.h"
#include "store/TypedFile.h"
#include "support/DocSqlFixture.h"

namespace lmw::test {

// The payment and card dialogs' hooks, none while a test runs and put back
// after it: a test that opens a window registers the real dialogs, which a
// later test's payment would show modally and wait on for ever.
struct ScopedCashDialogs {
  PlatDialHooks plat = std::exchange(platDialHooks(), {});
  CardUiHooks card = std::exchange(cardUiHooks(), {});
  std::function<bool(money::PayDialog&)> pay = std::exchange(money::payDialogHook(), nullptr);
  ScopedCashDialogs() = default;
  ScopedCashDialogs(const ScopedCashDialogs&) = delete;
  ScopedCashDialogs& operator=(const ScopedCashDialogs&) = delete;
  ~ScopedCashDialogs() {
    platDialHooks() = std::move(plat);
    cardUiHooks() = std::move(card);
    money::payDialogHook() = std::move(pay);
  }
};

// The data folder of the document tests in file mode, quantities checked,
// operator 2.
class CashFile : public DocsFile {
 protected:
  ScopedCashDialogs dialogs;
  void SetUp() override {
    DocsFile::SetUp();
    Globals& g = globals();
    g.FlagSQL = false;
    g.ControlKol = true;
    g.CurOperCode = 2;
  }
  // The money register with its one empty record: nothing paid yet.
  static void emptyMoneyRegister() {
    TypedFile<TAccountRec> f(fileTable().balans);
    f.rewrite();
    f.append(TAccountRec());
    f.close();
  }
  static Baz card(int i) {
    TypedFile<Baz> b(fileTable().baza);
    b.open();
    Baz r = b.read(i);
    b.close();
    return r;
  }
  // A cash sale of 5 of card 1 at 33 and 2 of card 2 at 55 to buyer 1005
  // from account 0, saved and, if asked, posted.
  static void sellFiveAndTwo(int32_t n, bool post) {
    TStGCollect baza, body;
    TNaklNal nk("FormNaklNal", &baza, &body);
    nk.zn = newInvoiceHeader(n, 1);
    nk.zn.setKod(1005);
    nk.zn.setH(0);
    nk.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create01(card(1), 5, 33, 0, 0, 0, QString())));
    nk.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create01(card(2), 2, 55, 0, 0, 0, QString())));
    nk.SaveClick();
    if (post) nk.WorkClick();
  }
  // A new return on the form, its source number answered with `a`, the
  // goods list filled from the source.
  template <class Return>
  std::unique_ptr<Return> openReturn(const char* form, TDNumAnswer a) {
    auto r = std::make_unique<Return>(form, &baza2, &body2);
    r->askNumber = [a] { return a; };
    r->RedNew();
    r->StGBazaSetData();
    return r;
  }
  // The goods list's row of the goods, -1 when it is not there.
  static int rowOf(const TDocStandart& d, double model) {
    for (int i = 0; i < d.StGBaza().Count(); ++i)
      if (d.BazaItem(i)->b.model() == model) return i;
    return -1;
  }
  // How often the catalogue's message was shown.
  int seen(int code) const {
    const QString t = QString::fromUtf16(FindMessage(code)->text);
    int c = 0;
    for (const MsgRequest& m : boxes.rec.journal) c += m.text == t;
    return c;
  }

  TStGCollect baza2, body2;  // the lists of the return opened
};

// The embedded database with the settings the cash-mode documents are
// written under in these tests: the working day 15.03.2024 at 10:00, no
// rights control, boxes recorded.
class CashSql : public DocSqlFixture {
 protected:
  ScopedCashDialogs dialogs;
  void SetUp() override {
    DocSqlFixture::SetUp();
    Globals& g = globals();
    g.ControlKol = false;
    g.CurOperCode = 3;
    g.DefShMoney = 100;
    g.UseRub = true;
    g.UseMark = false;
    g.ConfigCode.clear();
    g.WorkDay = 15, g.WorkMonth = 3, g.WorkYear = 2024;
  }
  // A goods card with 100 in stock on account 0.
  Baz goods(double code, double price, const QString& name = QString()) {
    const Baz b = addGoods({.code = code, .name = name, .price = price, .ps = 1002}, 0, 100);
    dm->DisConnectDB();
    return b;
  }
};

}  // namespace lmw::test
