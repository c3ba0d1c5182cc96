// "Загрузить в папку КПК" on a folder the program made itself: the first
// start leaves the handhelds' price-list form in the blank folder, so the
// package's price list carries the goods (read back by Python's XML parser
// as a handheld tool would); a folder without any price-list form gets no
// package and is told which form to make and where.
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>

#include "docs/StoredGoods.h"
#include "exchange/handhelds/packages/HandheldProfile.h"
#include "exchange/handhelds/packages/PackageRun.h"
#include "exchange/handhelds/packages/RepsEnv.h"
#include "platform/fs/Path.h"
#include "print/forms/BlankRegister.h"

namespace lmw::test {
namespace {

using namespace lmw::reps;

class FreshFolderPackage : public FreshFolderTest {
 protected:
  TProfTP t;
  QString dest;
  void SetUp() override {
    globals().FlagSQL = false;
    FreshFolderTest::SetUp();
    ASSERT_EQ(AddCardAsListDoes(QStringLiteral("Чай"), 100), 1001);
    ASSERT_EQ(AddCardAsListDoes(QStringLiteral("Кофе"), 250.5), 1002);
    ASSERT_EQ(ReceiveEveryCard(QStringLiteral("20"), 1001), 2);
    dest = globals().DirTemp + QStringLiteral("/kpk");
    QDir().mkpath(dest);
    // A representative's profile as a new one starts: no form chosen.
    HandheldProfile p = HandheldProfile::Defaults(5);
    p.MobDir = dest;
    t.FlagAuto = true;
    t.SelectProfile(p, QStringLiteral("Петров"));
  }
  QString priceZz() const { return dest + QStringLiteral("/FDAT/price.zz"); }
};

TEST_F(FreshFolderPackage, ThePriceListCarriesTheGoods) {
  const std::vector<print::TBlankRec> forms = print::LoadBlankEntries(5);
  ASSERT_EQ(forms.size(), 1u);
  EXPECT_EQ(forms[0].BRec.BName, QStringLiteral("Прайс-лист для КПК"));
  ASSERT_TRUE(t.LoadInPPC()) << t.MemoInfo.join('\n').toStdString();
  for (const MsgRequest& m : boxes.rec.journal) EXPECT_NE(m.icon, MsgIcon::Error) << m.text.toStdString();
  ASSERT_EQ(xmllintOk(priceZz()), 0);
  const QJsonArray rows = dataSetRows(priceZz(), QStringLiteral("Baza"));
  ASSERT_EQ(rows.size(), 2) << QJsonDocument(rows).toJson().toStdString();
  // Worked by hand: 20 of each received on the main account, at the cards'
  // prices (the list comes in name order).
  const QJsonObject coffee = rows[0].toObject(), tea = rows[1].toObject();
  EXPECT_EQ(tea[QStringLiteral("Name")].toString(), QStringLiteral("Чай"));
  EXPECT_EQ(tea[QStringLiteral("Code")].toString(), QStringLiteral("1001"));
  EXPECT_EQ(tea[QStringLiteral("OstKol")].toString(), QStringLiteral("20.000"));
  EXPECT_EQ(tea[QStringLiteral("Cen")].toString(), QStringLiteral("100.00"));
  EXPECT_EQ(tea[QStringLiteral("Kol")].toString(), QStringLiteral("0"));
  EXPECT_EQ(tea[QStringLiteral("Grup")].toString(), QStringLiteral("1"));
  EXPECT_EQ(coffee[QStringLiteral("Name")].toString(), QStringLiteral("Кофе"));
  EXPECT_EQ(coffee[QStringLiteral("Code")].toString(), QStringLiteral("1002"));
  EXPECT_EQ(coffee[QStringLiteral("Cen")].toString(), QStringLiteral("250.50"));
  EXPECT_EQ(coffee[QStringLiteral("Decl")].toString(), QString());
  EXPECT_EQ(dataSetRows(priceZz(), QStringLiteral("Info")).size(), 1);
}

TEST_F(FreshFolderPackage, WithoutAPriceListFormNoPackageIsWrittenAndTheFormIsNamed) {
  // An older folder's register, which lists no price-list form.
  print::TBlankRec e = print::LoadBlankEntries(5).at(0);
  print::CurBlankKind() = 5;
  print::ToggleBlankDeleted(e);
  ASSERT_TRUE(print::LoadBlankEntries(5).empty());
  boxes.rec.clear();
  EXPECT_FALSE(t.LoadInPPC());
  EXPECT_FALSE(QFileInfo::exists(priceZz()));
  ASSERT_FALSE(t.MemoInfo.isEmpty());
  EXPECT_EQ(t.MemoInfo.last(),
            QStringLiteral("Не найден бланк прайс-листа для КПК: добавьте бланк в список «Бланки для ... → отчета по "
                           "остаткам товаров» (папка бланков %1), или выберите другой бланк прайс-листа в профиле. "
                           "Пакет не создан.")
                .arg(QDir::toNativeSeparators(globals().DirFdir)));
  // A form the profile names whose file is gone.
  t.FlagAuto = false;
  ToggleBlankDeleted(e);
  QFile::remove(fs::resolveNoCase(e.BRec.FName));
  EXPECT_FALSE(t.LoadInPPC());
  EXPECT_FALSE(QFileInfo::exists(priceZz()));
  ASSERT_FALSE(boxes.rec.journal.isEmpty());
  EXPECT_TRUE(boxes.rec.journal.last().text.contains(QStringLiteral("файл бланка ") +
                                                       QDir::toNativeSeparators(e.BRec.FName) +
                                                       QStringLiteral(" не читается")))
      << boxes.rec.journal.last().text.toStdString();
  for (const MsgRequest& m : boxes.rec.journal)
    EXPECT_FALSE(m.text.startsWith(QStringLiteral("Не удается прочитать бланк"))) << m.text.toStdString();
}

}  // namespace
}  // namespace lmw::test
