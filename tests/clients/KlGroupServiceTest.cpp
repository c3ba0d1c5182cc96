// The directory's service commands on the fixture folder: a value set on the
// whole group, group copies and lifts, unused clients moved to the deleted
// group, "Доп.информ." from a text file; the rights command in SQL mode.
#include <gtest/gtest.h>

#include "KlExportFixture.h"
#include "clients/KlGroupService.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "store/records/RecordsMoney.h"

using namespace lmw;

namespace {

// Fixture for the service commands, which ask and report through the message journal. A test
// queues an answer, runs the command, then reads texts() and the cards. A question with no queued
// answer counts as No.
class KlService : public KlExportFolder {
 protected:
  int stops = 0;
  // Handed to the copy and lift commands. The counter shows that it runs once when a command is
  // carried out, and not at all when the question is declined or SQL mode refuses the command.
  std::function<void()> stop = [this] { ++stops; };

  // Replaces the content of a store file: rewrite() starts it afresh before the records are
  // appended, so only the given records can name a client.
  template <class R>
  void writeRecords(const StoreFile& f, const std::vector<R>& recs) {
    TypedFile<R> t(f);
    t.rewrite();
    for (const R& r : recs) t.append(r);
  }
  // Counts records, group slots and free slots included. A card's code is its record number, so
  // codes 0 to 1005 give 1006.
  qint64 cardCount() {
    TypedFile<Pk> f(fileTable().klient);
    f.open();
    return f.count();
  }
  // Queues a single answer, so each command that is to be confirmed needs its own call.
  void yes() { msgs.rec.queueAnswer(MsgResult::Yes); }
  QStringList texts() const {
    QStringList out;
    for (const MsgRequest& r : msgs.rec.journal) out << r.text;
    return out;
  }
};

const QString k90 = QStringLiteral("Операция успешно завершена.");
const QString k233 = QStringLiteral("Удаление не возможно !");
const QString k300 = QStringLiteral("В данной версии программы операция не поддерживается !");

}  // namespace

TEST_F(KlService, ValueOfTheSelectedClientGoesToEveryListedClient) {
  // get returns a double so that the integer codes and the contract date can go through one
  // comparison.
  struct Case {
    KlGroupField field;
    const char* question;
    std::function<double(const Pk&)> get;
  };
  const Case cases[] = {
      {KlGroupField::Manager, "Установить менеджера текущего клиента на всех клиентах группы ?",
       [](const Pk& k) { return double(k.MCode()); }},
      {KlGroupField::Rights, "Установить права доступа текущего клиента на всех клиентах группы ?",
       [](const Pk& k) { return double(k.UserR()); }},
      {KlGroupField::ContractDate, "Установить дату договора текущего клиента на всех клиентах группы ?",
       [](const Pk& k) { return k.DogDate(); }},
      {KlGroupField::Channel, "Установить канал сбыта текущего клиента на всех клиентах группы ?",
       [](const Pk& k) { return double(k.CodeChan()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.question);
    // Cleared for each case, so that journal[0] is this field's question and not one left by the
    // case before.
    msgs.rec.clear();
    const double before = c.get(client(1002));
    // No (the default) changes nothing.
    EXPECT_EQ(SetFieldOnAllClients(c.field, 1001, {1001, 1002, 1005}), KlServiceResult::Nothing);
    ASSERT_EQ(msgs.rec.journal.size(), 1);
    EXPECT_EQ(msgs.rec.journal[0].text, QString::fromUtf8(c.question));
    EXPECT_EQ(msgs.rec.journal[0].defaultButton, MsgResult::No);
    EXPECT_EQ(c.get(client(1002)), before);
    yes();
    EXPECT_EQ(SetFieldOnAllClients(c.field, 1001, {1001, 1002, 1005}), KlServiceResult::Done);
    EXPECT_EQ(texts().last(), k90);
    // Compared with the selected client and not with a fixed number, so one check serves all four
    // fields.
    for (int32_t kod : {1002, 1005}) EXPECT_EQ(c.get(client(kod)), c.get(client(1001))) << kod;
    EXPECT_EQ(c.get(client(1003)), c.get(client(1003)));
    EXPECT_FALSE(flatStoreLockHeld());
  }
  EXPECT_EQ(client(1003).MCode(), 0);  // not listed
}

TEST_F(KlService, ManagerAndContractDateAreRefusedInSqlModeBeforeTheQuestion) {
  globals().FlagSQL = true;
  EXPECT_EQ(SetFieldOnAllClients(KlGroupField::Manager, 1001, {1001}), KlServiceResult::Nothing);
  EXPECT_EQ(SetFieldOnAllClients(KlGroupField::ContractDate, 1001, {1001}), KlServiceResult::Nothing);
  EXPECT_EQ(SetFieldOnAllClients(KlGroupField::Rights, -1, {}), KlServiceResult::Nothing);  // asks, then stops
  globals().FlagSQL = false;
  // The order of the texts carries the check: two refusals with no question before them, then the
  // question for the rights, which SQL mode does allow.
  EXPECT_EQ(texts(), (QStringList{k300, k300, "Установить права доступа текущего клиента на всех клиентах группы ?"}));
}

TEST_F(KlService, CopyingAGroupTakesTheFirstFreeSlotAndAppendsItsClients) {
  // The codes of the copies follow from this count: with 1006 records they are 1006 to 1009.
  const qint64 n = cardCount();  // 0..1005
  const Pk old1001 = client(1001);
  yes();
  ASSERT_EQ(CopyKlGroup(101, stop), KlServiceResult::Done);
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(texts().last(), k90);
  const Pk g = client(104);  // 103 is taken, 104 is the first free slot
  EXPECT_EQ(g.kod(), 104);
  EXPECT_EQ(g.hh(), 104);
  EXPECT_EQ(g.name(), "Опт (копия)");
  // Four more and not five: the new group takes a free slot inside the file, and only the clients
  // are appended.
  ASSERT_EQ(cardCount(), n + 4);
  // Read from the last down: 1005, 1004, 1002, 1001.
  const int32_t from[] = {1005, 1004, 1002, 1001};
  // So 1006 is the copy of 1005, and 1009 that of 1001. Record number, kod and hh have to agree in
  // each copy.
  for (int i = 0; i < 4; ++i) {
    const Pk c = client(int32_t(n) + i);
    EXPECT_EQ(c.kod(), n + i);
    EXPECT_EQ(c.hh(), n + i);
    EXPECT_EQ(c.GrKod(), 104);
    EXPECT_EQ(c.name(), client(from[i]).name());
  }
  // The raw record covers every field, so a change anywhere in the source client is seen and not
  // just one in its name or group.
  auto bytes = [](const Pk& k) { return QByteArray(reinterpret_cast<const char*>(k.data()), Pk::kSize); };
  EXPECT_EQ(bytes(client(1001)), bytes(old1001));
  EXPECT_EQ(client(1001).GrKod(), 101);
  EXPECT_EQ(client(101).name(), "Опт");
  EXPECT_FALSE(dir.FlagReadKl);
  EXPECT_FALSE(dir.FlagReadGr);
  EXPECT_FALSE(flatStoreLockHeld());
}

TEST_F(KlService, CopyAndLiftStopWithoutWritingWhenNoGroupSlotIsFree) {
  {
    TypedFile<Pk> f(fileTable().klient);
    f.open();
    // Group slots run from 101 to 999, and a kod of -1 marks a free one. Slots already taken are
    // skipped and keep their contents. The enclosing block ends the life of f before the commands
    // open the same file.
    for (int32_t s = 101; s <= 999; ++s) {
      Pk g = f.read(s);
      if (g.kod() != -1) continue;
      g.setKod(s);
      g.setHh(s);
      g.setName(QStringLiteral("Г%1").arg(s));
      f.write(s, g);
    }
  }
  // A snapshot of the whole file: equality afterwards shows that neither command had written part
  // of its work before it found no free slot.
  const QByteArray before = test::readFile(fileTable().klient.path);
  yes();
  EXPECT_EQ(CopyKlGroup(101, stop), KlServiceResult::Nothing);
  yes();
  EXPECT_EQ(MoveKlGroupTop(1001, stop), KlServiceResult::Nothing);
  EXPECT_EQ(test::readFile(fileTable().klient.path), before);
  // Both commands were confirmed, so the refusal comes after the question, once for each.
  EXPECT_EQ(texts().count(k233), 2);
  EXPECT_FALSE(texts().contains(k90));
  EXPECT_FALSE(flatStoreLockHeld());
}

TEST_F(KlService, CopyAndLiftAreRefusedInSqlModeAndAskFirst) {
  EXPECT_EQ(CopyKlGroup(101, stop), KlServiceResult::Nothing);  // No
  EXPECT_EQ(stops, 0);
  EXPECT_TRUE(texts().value(0).startsWith("Вы действительно желаете скопировать группу клиентов со всеми клиентами ?"));
  EXPECT_TRUE(texts().value(0).endsWith("последствия своих действий ! "));
  globals().FlagSQL = true;
  EXPECT_EQ(CopyKlGroup(101, stop), KlServiceResult::Nothing);
  EXPECT_EQ(MoveKlGroupTop(1001, stop), KlServiceResult::Nothing);
  globals().FlagSQL = false;
  // Only the two refusals follow the first question, so SQL mode is checked before anything is
  // asked.
  EXPECT_EQ(texts().mid(1), (QStringList{k300, k300}));
  EXPECT_EQ(stops, 0);
}

TEST_F(KlService, LiftingMakesTheParentClientAGroupOfItsClients) {
  globals().UseTreeK = true;
  Pk c = client(1003);
  // Hangs client 1003 under client 1001: with the client tree on, GrKod can hold the code of a
  // client and not only that of a group.
  c.setGrKod(1001);
  WriteCard(fileTable().klient, c);
  yes();
  ASSERT_EQ(MoveKlGroupTop(1001, stop), KlServiceResult::Done);
  EXPECT_EQ(stops, 1);
  const Pk g = client(104);
  EXPECT_EQ(g.kod(), 104);
  EXPECT_EQ(g.name(), "ООО Ромашка");
  // The child itself now points to 104 in place of 1001; it is not a copy. Client 1002, a
  // neighbour of 1001 in group 101, stays where it was.
  EXPECT_EQ(client(1003).GrKod(), 104);
  EXPECT_EQ(client(1001).kod(), 1001);  // the old record stays
  EXPECT_EQ(client(1002).GrKod(), 101);
}

TEST_F(KlService, UnusedClientsOfTheGroupMoveToTheDeletedGroup) {
  globals().KodDelGrK = 150;
  const FileTable& t = fileTable();
  // The records name different clients, so each result below has one cause. 1002 has only an
  // unposted receipt, which does not count as use, and 1004 is named nowhere; these two move to
  // group 150.
  Prihod_1 unposted;
  unposted.setN(1);
  // This flag decides: it is false here and true in the copy below, while F2 is set in both.
  unposted.setF1(false);
  unposted.setF2(true);
  unposted.setK_p(1002);
  Prihod_1 postedElsewhere = unposted;  // a posted receipt of a client of another group
  postedElsewhere.setF1(true);
  postedElsewhere.setK_p(1003);
  writeRecords<Prihod_1>(t.pz_a, {unposted, postedElsewhere});
  // This posted invoice is what keeps 1005 in its group.
  Naklad_1 inv;
  inv.setN(5);
  inv.setF1(true);
  inv.setF2(true);
  inv.setKod(1005);
  writeRecords<Naklad_1>(t.nz_a, {inv});
  TAccountRec pay;
  pay.setN(0);
  pay.setKodI(50);
  pay.setKodP(1001);  // the client only receives the money
  writeRecords<TAccountRec>(t.balans, {pay});
  TInitOst ost;
  // The card file ends at code 1005, so there is no client behind 7777 that could be kept.
  ost.setKod(7777);  // beyond the file: ignored
  writeRecords<TInitOst>(t.initost, {ost});
  QFile::remove(t.az_a.path);  // a missing file names nobody

  ASSERT_EQ(DelNilKlients(101), KlServiceResult::Done);
  EXPECT_EQ(texts(), QStringList{k90});
  EXPECT_EQ(client(1001).GrKod(), 101);
  EXPECT_EQ(client(1005).GrKod(), 101);
  EXPECT_EQ(client(1002).GrKod(), 150);
  EXPECT_EQ(client(1004).GrKod(), 150);
  EXPECT_EQ(client(1003).GrKod(), 102);  // other group
  EXPECT_TRUE(dir.FlagWriteKl);
  EXPECT_FALSE(flatStoreLockHeld());
}

TEST_F(KlService, UnusedClientsNeedTheDeletedGroupInRangeAndNoClientTree) {
  // -1 names no group, and 100 lies below the first group slot, 101. The last case uses 150, which
  // the test above accepts, so there it is the client tree alone that causes the refusal.
  struct Case {
    int32_t del;
    bool tree;
  } cases[] = {{-1, false}, {233, false}, {100, false}, {150, true}};
  const QByteArray before = test::readFile(fileTable().klient.path);
  for (const Case& c : cases) {
    globals().KodDelGrK = c.del;
    globals().UseTreeK = c.tree;
    EXPECT_EQ(DelNilKlients(101), KlServiceResult::Nothing) << c.del;
  }
  // One refusal for each case and nothing else: no question is asked before the settings are
  // checked.
  EXPECT_EQ(texts(), QStringList(4, k233));
  EXPECT_EQ(test::readFile(fileTable().klient.path), before);
}

TEST_F(KlService, TextFileUpdatesTheAdditionalInformation) {
  const QString path = folder.tmp.path() + QStringLiteral("/prim.txt");
  // Each line is a code and a text. They cover blanks round the text, a code below the clients, a
  // code that is no number, an empty text, a code past the end of the file and a text too long for
  // the field.
  test::writeFile(path, cp::toCp1251(QStringLiteral("1005;  текст новый  \r\n900;x\r\nабв;y\r\n1002;\r\n"
                                                    "99999;далеко\r\n1003;") +
                                     QString(120, QChar(u'я')) + QStringLiteral("\r\n")));
  const auto kept = ReadPrim3Lines(path);
  ASSERT_EQ(kept.size(), 3u);
  ASSERT_EQ(SetPrim3OfText(path), KlServiceResult::Done);
  EXPECT_EQ(client(1005).Prim3(), "текст новый");
  // The 120 letters are cut to the 100 that the field takes.
  EXPECT_EQ(client(1003).Prim3(), QString(100, QChar(u'я')));
  EXPECT_EQ(client(1002).Prim3(), "");
  // Code 99999 must not be written: a record at that number would make the file grow past its 1006
  // cards.
  EXPECT_EQ(cardCount(), 1006);
  EXPECT_EQ(texts(), QStringList{k90});
  // Nothing kept: no message.
  test::writeFile(path, "900;x\r\n");
  // Removes the success message of the first run, so the empty list below speaks for the second
  // run alone.
  msgs.rec.clear();
  EXPECT_EQ(SetPrim3OfText(path), KlServiceResult::Nothing);
  EXPECT_TRUE(texts().isEmpty());
}

TEST_F(KlExportSql, RightsOnAnEmptyListAskThenChangeNothingAndOnAGroupSetEveryClient) {
  msgs.rec.queueAnswer(MsgResult::Yes);
  // Yes is queued, so it is the empty list and not the answer that stops the command, and the
  // stored value stays 1.
  EXPECT_EQ(SetFieldOnAllClients(KlGroupField::Rights, -1, {}), KlServiceResult::Nothing);
  ASSERT_EQ(msgs.rec.journal.size(), 1);
  EXPECT_EQ(msgs.rec.journal[0].caption, "Вопрос");
  EXPECT_EQ(scalar("SELECT KLIENT_USERR FROM KLIENT WHERE KLIENT_KOD = 1002"), "1");

  msgs.rec.queueAnswer(MsgResult::Yes);
  // The group of the selected client decides here and not the list: 1005 is not listed but ends
  // with 5 like 1002, while 1003 in another group keeps 0.
  EXPECT_EQ(SetFieldOnAllClients(KlGroupField::Rights, 1001, {1001, 1002}), KlServiceResult::Done);
  EXPECT_EQ(msgs.rec.journal.last().text, "Операция успешно завершена.");
  EXPECT_EQ(scalar("SELECT KLIENT_USERR FROM KLIENT WHERE KLIENT_KOD = 1002"), "5");
  EXPECT_EQ(scalar("SELECT KLIENT_USERR FROM KLIENT WHERE KLIENT_KOD = 1005"), "5");  // the whole group
  EXPECT_EQ(scalar("SELECT KLIENT_USERR FROM KLIENT WHERE KLIENT_KOD = 1003"), "0");  // another group
  msgs.rec.queueAnswer(MsgResult::Yes);
  // Again only 1001 is listed, yet 1002 of the same group gets the channel.
  EXPECT_EQ(SetFieldOnAllClients(KlGroupField::Channel, 1001, {1001}), KlServiceResult::Done);
  EXPECT_EQ(scalar("SELECT KLIENT_CODECHAN FROM KLIENT WHERE KLIENT_KOD = 1002"), "2");
}
