// The acts' numbering, the save dialog's rules, the checks before posting
// (a table of what each finds) and a header lost before its posting.
#include <QDir>
#include <QFile>
#include <QJsonArray>

#include "ProductionFixture.h"
#include "common/StGCollect.h"
#include "docs/DocHeaderFile.h"
#include "model/docs/NkElem.h"
#include "model/goods/BzElem.h"
#include "production/acts/Work.h"
#include "store/records/RecordsGoods.h"
#include "store/TypedFile.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::test {

namespace {

// One act with a cake as its product and one line of flour. f1 marks an act as posted and f2 as
// saved, so each act made here is saved and only some are posted.
QJsonObject act(int n, bool posted) {
  return QJsonObject{{"n", n}, {"d", 1}, {"m", 3}, {"g", 24}, {"hi", 0}, {"hp", 1}, {"f1", posted ? 1 : 0},
                     {"f2", 1}, {"marker", true}, {"product", QJsonObject{{"nn", 1500}, {"kol", 1}, {"name", "Торт"}}},
                     {"lines", QJsonArray{QJsonObject{{"nn", 1011}, {"kol", 1}, {"cz", 2}, {"name", "Мука"}}}}};
}

Baz cardAt(qint64 rec) {
  TypedFile<Baz> baza(fileTable().baza);
  baza.open();
  const Baz b = baza.read(rec);
  baza.close();
  return b;
}

// Account rows of a card lie together in the b_kcc file, starting at uk(), so account 0 is row
// uk() and account 1 the next. The row is read first and written back, which keeps its other
// fields.
void setStock(qint64 rec, int account, double kol, double reserve, int box1) {
  const Baz b = cardAt(rec);
  TypedFile<Kcc> kcc(fileTable().b_kcc);
  kcc.open();
  Kcc k = kcc.read(b.uk() + account);
  k.setKol(kol);
  k.setR_kol(reserve);
  k.setBox1(box1);
  kcc.write(b.uk() + account, k);
  kcc.close();
}

}  // namespace

class ActChecks : public ProductionFile {
 protected:
  void SetUp() override {
    ProductionFile::SetUp();
    // The place in the array is the record number used below: 0 is an empty card, 1 the flour with
    // 10 on account 0, 2 the cake with 5 on account 1.
    QJsonArray stock{card(0, "", 0, 0, {}), card(1011, "Мука", 2, 3, {{"0", 10}}),
                     card(1500, "Торт", 2, 50, {{"1", 5}})};
    writeStore(QJsonObject{{"stock", stock}, {"works", QJsonArray{act(1, false), act(2, false), act(5, true)}}});
  }
  // The editor with one line of the card at rec, quantity kol, price czg,
  // and the cake as its product.
  void oneLine(TWork& w, qint64 rec, double kol, double czg, int box1 = 0) {
    // RedNew comes first to begin a new act, and the product and line are then put into it. The
    // body is emptied before the insert, so the line is always BodyItem(0).
    w.RedNew();
    Prihod_2 p = TNkElem::Create04(cardAt(2), 1, 0, 0, 0, 0, 1).tl;
    p.setCen(50);
    w.SetProduct(p);
    w.StGBody().FreeAll();
    w.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create04(cardAt(rec), kol, czg, box1, 0, 0, 1)));
  }
};

TEST_F(ActChecks, NumbersNextFreeAndTheRewriteRules) {
  TWork w(QStringLiteral("FormWork"));
  oneLine(w, 1, 1, 3);
  // The highest number in the store is 5, that of the posted act, so a new act gets 6.
  EXPECT_EQ(w.zw.n(), 6);
  // Taken numbers: the next is 6 (it starts at 5), a free one 3.
  for (const auto& [choice, want] : {std::pair{21, 6}, std::pair{22, 3}}) {
    oneLine(w, 1, 1, 3);
    // Number 2 belongs to an act that is not posted, so the save has to ask and may offer to
    // rewrite it.
    ASSERT_TRUE(w.EditNumExit(QStringLiteral("2")));
    const int c = choice;
    bool offered = false;
    // Stands in for the save dialog. It is told whether rewriting may be offered and returns the
    // choice: 1 rewrites, 21 takes the next number, 22 the first free one, and with 2 the act
    // stays unsaved.
    w.chooseSave = [c, &offered](bool rewrite) {
      offered = rewrite;
      return c;
    };
    w.SaveClick();
    EXPECT_TRUE(offered);
    EXPECT_EQ(w.zw.n(), want);
  }
  // A posted act is never overwritten; StopEdit keeps a new act off, and so
  // does access control without right 62.
  struct Case {
    int nom;
    bool redNew, stopEdit, videoS;
  };
  for (const Case& k : {Case{5, false, false, false}, Case{1, true, true, false}, Case{1, false, false, true}}) {
    oneLine(w, 1, 1, 3);
    w.EditNumExit(QString::number(k.nom));
    w.FRedNew = k.redNew;
    globals().StopEdit = k.stopEdit;
    globals().FlagVideoS = k.videoS;
    // Starts as true, so the check below fails if the dialog is never asked as well as when it
    // offers rewriting.
    bool offered = true;
    w.chooseSave = [&offered](bool rewrite) {
      offered = rewrite;
      return 2;
    };
    w.Save();
    EXPECT_FALSE(offered) << k.nom;
    EXPECT_FALSE(w.zw.f2());
    globals().StopEdit = globals().FlagVideoS = false;
  }
  // Rewriting act 2: two runs of lines, the old header negative, the new one
  // found by its number.
  oneLine(w, 1, 2, 3);
  w.EditNumExit(QStringLiteral("2"));
  w.FRedNew = false;
  w.chooseSave = [](bool) { return 1; };
  w.Save();
  const QJsonArray acts = oracle()["acts"].toArray();
  // Three acts from SetUp, the two saved above as 6 and 3, and the rewritten one at the end. The
  // refused saves added nothing. The old act 2 keeps its place and its line with quantity 1, only
  // its number is negative.
  ASSERT_EQ(acts.size(), 6);
  EXPECT_EQ(acts[1].toObject()["n"].toInt(), -2);
  EXPECT_EQ(acts[5].toObject()["n"].toInt(), 2);
  EXPECT_EQ(acts[5].toObject()["lines"].toArray()[0].toObject()["kol"].toDouble(), 2);
  EXPECT_EQ(acts[1].toObject()["lines"].toArray()[0].toObject()["kol"].toDouble(), 1);
  int32_t pos = -1;
  EXPECT_EQ(w.OptiFind(2, pos), 5);
  // A deleted last header gives 1.
  NegateDocHeader<Work_1>(fileTable().wz_a, 5);
  // This holds although act 6 still stands earlier in the file.
  EXPECT_EQ(w.LastNom(), 1);
}

TEST_F(ActChecks, TheChecksFindWhatIsWrongAndNothingMoves) {
  struct Case {
    const char* what;
    double kol, czg, cz;
    int box1;
    bool rez, control, passes;
    QString text;
  };
  const QString shortText = QStringLiteral("* Недостаточне количество товара на учетном счете !");
  const std::vector<Case> cases{
      {"plain", 4, 3, 2, 0, false, true, true, {}},
      {"short", 12, 3, 2, 0, false, true, false, shortText},
      {"reserved", 4, 3, 2, 0, true, true, false, shortText},
      {"reserve off", 4, 3, 2, 0, false, true, true, {}},
      {"containers", 4, 3, 2, 2, false, true, false, QStringLiteral("* Количество тары меньше нуля !")},
      {"accounting below zero", 4, -1, 2, 0, false, true, false, QStringLiteral("* Учетная цена меньше нуля !")},
      {"below purchase", 4, 1, 2, 0, false, true, false, QStringLiteral("* Учетная цена меньше закупочной !")},
      {"purchase below zero", 4, 0, -1, 0, false, true, false, QStringLiteral("* Закупочная цена меньше нуля !")},
      {"control off", 4, -1, 2, 0, false, false, true, {}},
  };
  // Flour: 10 in stock, 7 of them reserved, 1 container. So 12 is short at once, 4 is short only
  // when reserves count, as 10 - 7 = 3, and 2 containers would leave -1.
  setStock(1, 0, 10, 7, 1);
  for (const Case& k : cases) {
    globals().ControlRez = k.rez;
    globals().FlagControl = k.control;
    TWork w(QStringLiteral("FormWork"));
    oneLine(w, 1, k.kol, k.czg, k.box1);
    // oneLine has no parameter for the purchase price, so the line is copied, changed and put
    // back.
    Prihod_2 t = w.BodyItem(0)->tl;
    t.setCz(k.cz);
    w.BodyItem(0)->tl = t;
    w.chooseSave = [](bool) { return 22; };
    w.SaveClick();
    // Saving accepts a faulty act; the checks run only at posting.
    ASSERT_TRUE(w.zw.f2()) << k.what;
    // Forgets the boxes of the save, so that said() below finds only what the posting reports.
    boxes.rec.clear();
    w.WorkClick();
    EXPECT_EQ(w.zw.f1(), k.passes) << k.what;
    if (!k.text.isEmpty()) {
      EXPECT_TRUE(w.ErrorList.contains(k.text)) << k.what;
    }
    if (!k.passes) {
      EXPECT_TRUE(said(QStringLiteral("В приемо-сдаточном акте ошибки."))) << k.what;
    }
    // A second click takes the posting back, so every case starts from the same stock of 10.
    if (k.passes) w.WorkClick();  // back as it was
    EXPECT_EQ(stockOf(oracle(), 1, 0), 10) << k.what;
  }
  globals().ControlRez = false;
  globals().FlagControl = true;

  // Two cards of the line's goods: the repeated code, and nothing posted.
  writeStore(QJsonObject{{"stock", QJsonArray{card(0, "", 0, 0, {}), card(1011, "Мука", 2, 3, {{"0", 10}}),
                                              card(1011, "Мука", 2, 3, {{"0", 10}}), card(1500, "Торт", 2, 50, {})}}});
  // Code 1011 is now on two cards, and posting must refuse because the line's goods are no longer
  // clear.
  TWork w(QStringLiteral("FormWork"));
  oneLine(w, 1, 1, 3);
  w.chooseSave = [](bool) { return 22; };
  w.SaveClick();
  w.WorkClick();
  EXPECT_FALSE(w.zw.f1());
  EXPECT_TRUE(w.ErrorList.contains(QStringLiteral(
      "* Повторяющийся код товара ! Воспользуйтесь пунктом меню \"Сервис/Проверка и восстановление базы данных\"")));
  EXPECT_EQ(stockOf(oracle(), 1, 0), 10);
}

TEST_F(ActChecks, AHeaderLostBeforeItsPostingIsLoggedAndMovesNothing) {
  TWork w(QStringLiteral("FormWork"));
  oneLine(w, 1, 4, 3);
  w.SaveClick();
  ASSERT_TRUE(w.zw.f2());
  // SetUp wrote headers 0 to 2, so the act just saved is header 3, the one made negative below.
  // Its number is kept to be looked up in the log.
  const int32_t n = w.zw.n();
  // Another workstation's compaction took the header away meanwhile.
  NegateDocHeader<Work_1>(fileTable().wz_a, 3);
  w.WorkClick();
  EXPECT_TRUE(said(QStringLiteral("Системный сбой при записи документа !")));
  // Neither side may move: the flour stays at 10 and the cake at 5.
  EXPECT_EQ(stockOf(oracle(), 1, 0), 10);
  EXPECT_EQ(stockOf(oracle(), 2, 1), 5);
  const QString log = QString::fromUtf8(readFile(globals().DirCommon + "/FEvents.txt"));
  EXPECT_TRUE(log.contains(QString::number(n))) << log.toStdString();
}

TEST_F(ActChecks, AStoreThatCannotBeWrittenLeavesTheActUnsavedAndTheLockFree) {
  TWork w(QStringLiteral("FormWork"));
  oneLine(w, 1, 1, 3);
  // The lines file is no file any more: its opening fails.
  QFile::remove(fileTable().wt_a.path);
  // A folder under the file's name makes the opening fail without any change of access rights.
  ASSERT_TRUE(QDir().mkdir(fileTable().wt_a.path));
  w.SaveClick();
  EXPECT_FALSE(w.zw.f2());
  EXPECT_TRUE(said(QStringLiteral("Системная ошибка при записи документа !")));
  // Depth 0 means that the failed save gave back each lock it took; one still held would keep the
  // store closed to later writes.
  EXPECT_EQ(flatStoreLockDepth(), 0);
}

}  // namespace lmw::test
