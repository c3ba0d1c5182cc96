// The price-tag window's per-operator values in SQL mode: table OPTIONS on
// the embedded engine.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>

#include "base/messages/MessageBox.h"
#include "support/SqlFixture.h"
#include "print/tags/TagList.h"
#include "print/tags/ui/FormPrintCen.h"
#include "store/FileTable.h"
#include "support/StoreFixture.h"
#include "store/TypedFile.h"

using namespace lmw;
using namespace lmw::print;

class TagOptionsSql : public test::SqlFixture {
 protected:
  void TearDown() override { DataMod().DisConnectDB(); }
};

TEST_F(TagOptionsSql, OperatorValuesRoundTripThroughOptions) {
  // Taken before StoreFolder is built, so the fixture's server and database names can be put back
  // into the globals while the files stay those of the store.
  const Globals sql = globals();
  test::StoreFolder store;
  globals().FlagSQL = true;
  globals().SQLServerName = sql.SQLServerName;
  globals().SQLDBName = sql.SQLDBName;
  globals().CurOperCode = 7;
  ScopedRecordingPresenter msg;
  {
    TypedFile<TListCen> f(fileTable().lcen);
    f.rewrite();
    TListCen r;
    r.setName("Товар");
    f.append(r);
  }
  {
    TFormPrintCen w;
    // The window lives on the stack, so close() must not delete it.
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_EQ(w.EdDeltaX->text(), QStringLiteral("0"));  // the SQL default
    EXPECT_EQ(w.EdDeltaY->text(), QStringLiteral("21"));
    w.show();
    QApplication::processEvents();
    w.EdTM->setText("Марка");
    w.EdDeltaY->setText("-5");
    // Closing is what stores the fields; they go under FormPrintCen_7, a section name that ends in
    // the operator code set above.
    w.close();
  }
  EXPECT_EQ(DataMod().OptIniReadString("FormPrintCen_7", "EdTM", {}), QStringLiteral("Марка"));
  TFormPrintCen again;
  EXPECT_EQ(again.EdTM->text(), QStringLiteral("Марка"));
  EXPECT_EQ(again.EdDeltaY->text(), QStringLiteral("-5"));
  // Another operator has values of their own.
  globals().CurOperCode = 8;
  // Built after the code became 8, so the value stored for operator 7 does not show and EdTM stays
  // empty.
  TFormPrintCen other;
  EXPECT_EQ(other.EdTM->text(), QString());
}
