// The hidden corrections from their menu items: each changes exactly its
// named fields of its files (every other byte stays), the conditional ones
// only the records that meet the condition, SQL mode refuses, the two with
// input take it or end silently, and a run stopped at any step of putting
// its files in place leaves the old or the new files, so the rate
// conversion rerun never multiplies a card twice.
#include <gtest/gtest.h>

#include <QFile>
#include <map>
#include <set>

#include "ServiceFixture.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "platform/sys/Clock.h"
#include "service/Corrections.h"
#include "service/ui/ServiceHooks.h"
#include "shell/menu/MainMenu.h"
#include "shell/WindowRegistry.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordsMoney.h"
#include "store/lock/FileSetSwap.h"
#include "store/lock/FlatLockBackend.h"
#include "support/OtherStation.h"
#include "support/StoreFixture.h"
#include "support/TestUtil.h"

namespace lmw {
namespace {

using namespace svctest;

// A half-open stretch of bytes within one record: {303, 6} covers offsets 303 to 308.
struct Range {
  int off, len;
};

// Fills the files with records whose fields are mostly not at the value a correction sets, since a
// correction that rewrites the same bytes would go unnoticed. The comparison is made against the
// bytes kept in before.
class Corrections : public ::testing::Test {
 protected:
  test::StoreFolder folder{3};
  const FileTable& ft = fileTable();
  sys::ScopedManualTime now{QDateTime(QDate(2026, 12, 14), QTime(9, 0))};
  ScopedRecordingPresenter boxes;
  std::map<QString, QByteArray> before;

  static Prihod_2 richLine() {
    Prihod_2 t = line(5, 3, 2, 4);
    t.setCbut(9);
    t.setOrg_code(5);
    t.setBox1(1);
    t.setBox2(2);
    t.setBox3(3);
    t.setFbox(true);
    t.setOpt2(7);
    t.setOpt2_n(8);
    t.setName2(QStringLiteral("Сертификат 1234567"));
    // Written straight into the record after setName2, which would otherwise overwrite it. 640 is
    // where the name's storage starts in a document line; in a card it is 612.
    t.data()[640 + 3] = 0;  // a #0 inside the name
    return t;
  }
  // The two prices, 3.333 and 4.444, have three decimals so that the conversion's rounding shows.
  // subGr varies by card because one correction depends on its value.
  static Baz richCard(double model, int subGr) {
    Baz b = card(model, 3.333, 4.444);
    b.setCbut(1);
    b.setOrg_code(5);
    b.setPrv(3);
    for (int i = 1; i <= 7; ++i) b.setSnac(i, 10 + i);
    b.setSub_gr(static_cast<uint8_t>(subGr));
    b.setFbox(true);
    b.setDt_pr(0);
    b.setMip2(2.5);
    b.setSek(2);
    b.setOpt2(7);
    b.setName2(QStringLiteral("Сертификат 7654321"));
    b.data()[612 + 2] = 0;
    return b;
  }
  void SetUp() override {
    globals().CurKurs = 2;
    // Sub-groups 0 and 150 stand on either side of the facet correction's condition: 0 is to be
    // changed, 150 is to stay.
    writeCards(ft.baza, ft.b_kcc, {{Baz{}, {}}, {richCard(5, 0), {{1, 4}}}, {richCard(6, 150), {}}});
    writeCards(ft.initbaza, ft.initb_kc, {{Baz{}, {}}, {richCard(5, 250), {{2, 1}}}});
    for (const StoreFile* f : {&ft.b_kcc, &ft.initb_kc}) {
      TypedFile<Kcc> k(*f);
      k.open();
      Kcc c = k.read(1);
      c.setBox1(4);
      c.setR_box3(2);
      k.write(1, c);
    }
    Doc sale{.n = 1, .d = 10, .m = 6, .g = 26, .f3 = true, .lines = {richLine()}};
    // The second sale has no lines and a later date, 20 June against 10 June, which gives the
    // deletion by date one document to keep and one to mark.
    writeDocs<Naklad_1>(ft.nz_a, ft.nt_a, {Doc{.n = 0}, sale, Doc{.n = 2, .d = 20, .m = 6, .g = 26}});
    // These header fields are not part of the Doc description, so they are written into the
    // finished records afterwards.
    for (int i : {1, 2}) {  // code_tt, FirstOper, day number, organisation
      TypedFile<Naklad_1> z(ft.nz_a);
      z.open();
      Naklad_1 h = z.read(i);
      h.setCode_tt(9);
      h.setOper(4);
      h.setN_day(5);
      h.setOrg_code(5);
      z.write(i, h);
    }
    writeDocs<Prihod_1>(ft.pz_a, ft.pt_a, {Doc{.n = 0}, Doc{.n = 1, .d = 10, .m = 6, .g = 26, .lines = {richLine()}}});
    {
      TypedFile<Prihod_1> z(ft.pz_a);
      z.open();
      Prihod_1 h = z.read(1);
      h.setOrg_code(5);
      z.write(1, h);
    }
    writeDocs<Vdok_1>(ft.vz_a, ft.vt_a, {});
    writeDocs<Prihod_1>(ft.az_a, ft.at_a, {});
    // The act carries its product line inside its own header, so the line's field offsets are
    // shifted by kW in the table below.
    writeDocs<Work_1>(ft.wz_a, ft.wt_a, {Doc{.n = 0}, Doc{.n = 1, .product = richLine()}});
    TypedFile<TAccountRec> j(ft.balans);
    j.rewrite();
    j.append(TAccountRec{});
    // Code 0 stands on the first side in record 1, on neither in record 2 and on the second side
    // in record 3, so a search by code has to look at both sides.
    for (auto [kodI, kodP] : {std::pair{0, 1001}, {2, 1001}, {1002, 0}}) {
      TAccountRec r;
      r.setN(static_cast<int32_t>(j.count()));
      r.setKodI(kodI);
      r.setKodP(kodP);
      r.setSum(10);
      j.append(r);
    }
    installServiceHooks();
    // Must come after all the writing above, since these bytes are both the base of each
    // comparison and what the tests put back.
    for (const StoreFile* f : files()) before[f->path] = test::readFile(f->path);
  }
  // The input hook is global and would otherwise carry one test's answer into the next.
  void TearDown() override { correctionInput() = {}; }
  std::vector<const StoreFile*> files() const {
    return {&ft.baza, &ft.initbaza, &ft.b_kcc, &ft.initb_kc, &ft.nz_a, &ft.nt_a, &ft.pz_a,
            &ft.pt_a, &ft.wz_a, &ft.balans};
  }
  // yes is the number of questions answered with Yes, queued before the click because they are
  // asked while it runs. With 0 the questions get their default answer.
  void click(const char* item, int yes = 1) {
    for (int i = 0; i < yes; ++i) boxes.rec.queueAnswer(MsgResult::Yes);
    shell::TMainMenu menu(nullptr, shell::windowRegistry());
    menu.Click(QLatin1String(item));
  }
  // The changed bytes of a file, as offsets within its records.
  std::set<int> changed(const StoreFile& f, int size) {
    const QByteArray now = test::readFile(f.path), was = before[f.path];
    EXPECT_EQ(now.size(), was.size()) << f.path.toStdString();
    std::set<int> out;
    // Folds all records of a file onto one, so a change in any record counts under its field's
    // offset: byte 1219 of a file with records of 935 bytes gives 284. If the sizes differ, the
    // common part is compared and the check above reports the difference.
    for (int i = 0; i < std::min(now.size(), was.size()); ++i)
      if (now[i] != was[i]) out.insert(i % size);
    return out;
  }
  static bool within(int off, const std::vector<Range>& ranges) {
    for (const Range& r : ranges)
      if (off >= r.off && off < r.off + r.len) return true;
    return false;
  }
};

// A file named here must also be in files(): for an unknown path before would give an empty array
// and the size check would fail.
struct FileChange {
  StoreFile FileTable::*file;
  int size;
  std::vector<Range> fields;  // empty: the file stays as it was
};

struct Case {
  const char* item;
  int questions;
  std::vector<FileChange> files;
};

constexpr int kW = 77;  // the act's own line inside its header

TEST_F(Corrections, EachCorrectionChangesExactlyItsFields) {
  const std::vector<Range> none;
  // Offsets are those of the stored records. A range says where bytes may change, not that all of
  // them must; for a file with ranges at least one changed byte is required.
  const std::vector<Case> cases = {
      {"MenuSetBuhCen", 1,
       {{&FileTable::nt_a, 1218, {{303, 6}}}, {&FileTable::pt_a, 1218, {{303, 6}}},
        {&FileTable::wz_a, 1308, {{kW + 303, 6}}}, {&FileTable::baza, 935, {{284, 6}}},
        {&FileTable::initbaza, 935, {{284, 6}}}}},
      {"MenuConvVKR", 1, {{&FileTable::baza, 935, {{14, 6}, {26, 6}}}, {&FileTable::initbaza, 935, {{14, 6}, {26, 6}}}}},
      {"MenuControlNilOfName", 1,
       {{&FileTable::baza, 935, {{612, 121}}}, {&FileTable::nt_a, 1218, {{640, 121}}},
        {&FileTable::pt_a, 1218, {{640, 121}}}, {&FileTable::nz_a, 370, none}}},
      {"MenuSetOrgCodeToNil", 1,
       {{&FileTable::nz_a, 370, {{153, 4}}}, {&FileTable::pz_a, 160, {{112, 4}}},
        {&FileTable::wz_a, 1308, {{kW + 572, 4}}}, {&FileTable::nt_a, 1218, {{572, 4}}},
        {&FileTable::baza, 935, {{555, 4}}}}},
      {"MenuSetCodeTTToNil", 1, {{&FileTable::nz_a, 370, {{2, 4}}}, {&FileTable::baza, 935, none}}},
      {"MenuSetFirstOperToNil", 1, {{&FileTable::nz_a, 370, {{0, 2}}}}},
      {"MenuMoveSert", 1,
       {{&FileTable::nt_a, 1218, {{81, 157}, {561, 11}}}, {&FileTable::baza, 935, {{119, 157}, {544, 11}}}}},
      {"MenuSetBoxToNil", 1,
       {{&FileTable::nt_a, 1218, {{291, 12}, {367, 1}}}, {&FileTable::baza, 935, {{348, 1}}},
        {&FileTable::b_kcc, 42, {{12, 12}, {30, 12}}}, {&FileTable::initb_kc, 42, {{12, 12}, {30, 12}}}}},
      {"MenuSetPrvToNil", 1, {{&FileTable::baza, 935, {{281, 1}}}, {&FileTable::initbaza, 935, none}}},
      {"MenuSetMaxSale100", 1, {{&FileTable::baza, 935, {{296, 6}}}}},
      {"MenuSetDutySale0", 1, {{&FileTable::baza, 935, {{302, 6}}}}},
      {"MenuSetFacet", 1, {{&FileTable::baza, 935, {{473, 1}}}}},
      {"MenuSetDopCenToNil", 1, {{&FileTable::baza, 935, {{308, 18}}}}},
      {"MenuSetNDay", 1, {{&FileTable::nz_a, 370, {{358, 4}}}}},
      {"MenuDelRezerv", 1, {{&FileTable::nz_a, 370, {{72, 1}}}}},
      {"MenuSet_dt_pr", 1, {{&FileTable::baza, 935, {{332, 4}, {276, 4}}}}},  // record 0 has neither
      {"MenuSet_mip2_and_mip6", 1, {{&FileTable::baza, 935, {{418, 6}, {896, 6}, {908, 6}}}}},
      {"MenuOpr2ToNil", 1,
       {{&FileTable::nt_a, 1218, {{449, 6}, {461, 6}}}, {&FileTable::baza, 935, {{442, 6}}},
        {&FileTable::initbaza, 935, {{442, 6}}}}},
  };
  for (const Case& c : cases) {
    // Every correction starts from the same bytes, so the differences found belong to it alone and
    // the order of the table does not matter.
    for (const StoreFile* f : files()) test::writeFile(f->path, before[f->path]);
    boxes.rec.clear();
    click(c.item, c.questions);
    ASSERT_FALSE(boxes.rec.journal.isEmpty()) << c.item;
    const bool silent = QLatin1String(c.item) == QLatin1String("MenuMoveSert");  // ends without a message
    // For the silent correction the last box is its question, so the closing message must be
    // absent there and present for all the others.
    EXPECT_EQ(boxes.rec.journal.last().text == "Операция успешно завершена.", !silent) << c.item;
    for (const FileChange& fc : c.files) {
      const StoreFile& f = ft.*(fc.file);
      const std::set<int> diff = changed(f, fc.size);
      EXPECT_EQ(diff.empty(), fc.fields.empty()) << c.item << " " << f.path.toStdString();
      for (int off : diff) EXPECT_TRUE(within(off, fc.fields)) << c.item << " " << f.path.toStdString() << " @" << off;
    }
  }
}

TEST_F(Corrections, TheValuesAreTheNamedOnes) {
  // Each run puts new files in place: read them afresh.
  const auto goods = [&](int i) {
    TypedFile<Baz> b(ft.baza);
    b.open();
    return b.read(i);
  };
  // The corrections run one after another on the same files without a reset, so each check sees
  // the results of the earlier ones. The rate of 2 comes from SetUp: 4.444 × 2 = 8.888, rounded to
  // 8.89.
  click("MenuConvVKR");
  EXPECT_NEAR(goods(1).z_c(), 6.67, 1e-9);  // 3.333 × 2 rounded to 2 decimals
  EXPECT_NEAR(goods(1).p_c(), 8.89, 1e-9);
  click("MenuSetFacet");
  EXPECT_EQ(goods(1).sub_gr(), 1);    // 0 becomes 1
  EXPECT_EQ(goods(2).sub_gr(), 150);  // 1..200 stays
  click("MenuMoveSert");
  EXPECT_EQ(goods(1).name7(), "Сертификат");
  EXPECT_EQ(goods(1).name2(), "");
  click("MenuSet_mip2_and_mip6");
  // The 2.5 that richCard stored in mip2 is now found in mip61, while mip2 itself becomes 1.
  EXPECT_DOUBLE_EQ(goods(1).mip61(), 2.5);
  EXPECT_DOUBLE_EQ(goods(1).mip2(), 1);  // weighed goods (sek 2)
  click("MenuControlNilOfName");
  // The name already reads as empty after the move above, so the check looks at the raw byte that
  // held the zero.
  EXPECT_EQ(goods(1).data()[612 + 2], ' ');
}

TEST_F(Corrections, SqlModeRefusesAndNoAnswersNothing) {
  click("MenuSetPrvToNil", 0);  // No is the default
  EXPECT_EQ(test::readFile(ft.baza.path), before[ft.baza.path]);
  globals().FlagSQL = true;
  boxes.rec.clear();
  // A Yes is queued here as well, so it is the mode and not the answer that keeps the file
  // unchanged.
  click("MenuSet_dt_pr");
  EXPECT_EQ(boxes.rec.journal.last().text, "В данной версии программы операция не поддерживается !");
  EXPECT_EQ(test::readFile(ft.baza.path), before[ft.baza.path]);
}

TEST_F(Corrections, TheMoneyOfACodeGoesAfterItsCodeIsGiven) {
  correctionInput() = [](const QString& caption, const QString&) {
    EXPECT_EQ(caption, "Ввод номера счета");
    return QStringLiteral("0");
  };
  // Two answers: the first question comes before the code is entered, the second after it.
  click("MenuDelPaySelCode", 2);
  TypedFile<TAccountRec> j(ft.balans);
  j.open();
  // A deleted operation keeps its place and has its number negated, 1 to -1 and 3 to -3.
  EXPECT_EQ(j.read(1).n(), -1);  // KodI 0
  EXPECT_EQ(j.read(2).n(), 2);
  EXPECT_EQ(j.read(3).n(), -3);  // KodP 0
  EXPECT_EQ(j.read(0).n(), 0);   // record 0 untouched
  // Text that is no code ends silently.
  correctionInput() = [](const QString&, const QString&) { return QStringLiteral("abc"); };
  // Taken afresh, because the first run has already changed the journal and before no longer
  // describes it.
  const QByteArray was = test::readFile(ft.balans.path);
  boxes.rec.clear();
  click("MenuDelPaySelCode", 2);
  EXPECT_EQ(test::readFile(ft.balans.path), was);
  // Only the first question was shown; the run ended at the input and the second answer was not
  // used.
  EXPECT_EQ(boxes.rec.journal.size(), 1);
}

TEST_F(Corrections, DocumentsFromADateAreMarkedDeletedTheirLinesStay) {
  correctionInput() = [](const QString&, const QString&) { return QStringLiteral("20.06.26"); };
  click("MenuDelDocBegin", 2);
  // The date is entered with a two-digit year and confirmed with four digits, so the question
  // shows how it was understood.
  EXPECT_EQ(boxes.rec.journal.at(1).text, "Все документы начиная с 20.06.2026 будут безвозвратно удалены. Продолжить ?");
  TypedFile<Naklad_1> z(ft.nz_a);
  z.open();
  EXPECT_EQ(z.read(1).n(), 1);   // 10.06 stays
  EXPECT_EQ(z.read(2).n(), -2);  // 20.06: the start date itself goes
  EXPECT_EQ(test::readFile(ft.nt_a.path), before[ft.nt_a.path]);
  // An unreadable date changes nothing and shows nothing more.
  correctionInput() = [](const QString&, const QString&) { return QStringLiteral("31.13.26"); };
  const QByteArray was = test::readFile(ft.nz_a.path);
  boxes.rec.clear();
  click("MenuDelDocBegin", 2);
  EXPECT_EQ(boxes.rec.journal.size(), 1);
  EXPECT_EQ(test::readFile(ft.nz_a.path), was);
}

TEST_F(Corrections, AConversionStoppedAtAnyStepIsAppliedOnceWhenRerun) {
  for (int stop = FileSetSwap::Synced; stop <= FileSetSwap::Done; ++stop) {
    // Both price files go back to the old rate before each round; otherwise a later round would
    // start from prices already converted.
    for (const StoreFile* f : files()) test::writeFile(f->path, before[f->path]);
    ASSERT_EQ(stoppedAt(stop, [&] { click("MenuConvVKR"); }), 3) << stop;
    {
      FlatStoreLocker lock(FlatLockRead);  // finishes the interrupted set
    }
    TypedFile<Baz> b(ft.baza), ib(ft.initbaza);
    b.open();
    ib.open();
    const double z = b.read(1).z_c(), iz = ib.read(1).z_c();
    // Both cards started with the same 3.333, so equal prices mean that the two files are on the
    // same side of the conversion. A mixed set would show 3.333 against 6.67.
    EXPECT_EQ(z, iz) << "both files old or both new, step " << stop;
    // Both files are closed first, since the rerun replaces them with new ones.
    b.close();
    ib.close();
    // Only old files are converted again. Had the new ones been in place and converted once more,
    // the price would be 13.34 instead of 6.67.
    if (std::abs(z - 3.333) < 1e-9) click("MenuConvVKR");  // the old files: run again
    TypedFile<Baz> again(ft.baza);
    again.open();
    EXPECT_NEAR(again.read(1).z_c(), 6.67, 1e-9) << stop;
  }
}

TEST_F(Corrections, ASecondWorkstationWaitsForTheCorrectionAndThenSeesItsResult) {
  globals().FlagNetWork = true;
  FlatStoreFileLock lock;
  setFlatStoreLockBackend(&lock);
  test::OtherStation other("LMW_CORRECTION_FOLDER", folder.base());
  bool started = false;
  FileSetSwap::setStepHook([&](int step) {
    // Synced is reached while the correction holds the store lock and the old files are still in
    // place. The flag keeps a further pass through this step from starting a second reader.
    if (started || step != FileSetSwap::Synced) return;
    started = true;
    ASSERT_TRUE(flatStoreLockHeld());
    ASSERT_NO_FATAL_FAILURE(other.startWaiting("DISABLED_CorrectionReader"));
    // The reader's answer must not have arrived yet, because it is still waiting for the lock held
    // here.
    ASSERT_NO_FATAL_FAILURE(other.keptWaiting("priority 0"));
  });
  click("MenuSetPrvToNil");
  // The hook refers to local variables of this test and must be gone before they are.
  FileSetSwap::setStepHook({});
  EXPECT_TRUE(started);
  EXPECT_EQ(flatStoreLockDepth(), 0);
  // The lock is free now, so the reader goes on. It must report the corrected priority 0; the old
  // files would have given 3.
  ASSERT_NO_FATAL_FAILURE(other.finishes("priority 0"));
  // The backend is a pointer to the local lock above and has to be withdrawn before that goes out
  // of scope.
  setFlatStoreLockBackend(nullptr);
}

// The other station's half of the test before it. The DISABLED_ prefix keeps it out of an ordinary
// run; startWaiting is given its name to run it.
TEST(DISABLED_CorrectionReader, ReadsThePriority) {
  test::OtherStationSide side("LMW_CORRECTION_FOLDER", 3);
  ASSERT_TRUE(side.ok());
  int prv = -1;
  {
    // This is where the reader waits while the correction is at work. The card is read under the
    // lock, and the answer is sent only after the lock is released.
    FlatStoreLocker hold(FlatLockRead);
    TypedFile<Baz> b(fileTable().baza);
    b.open();
    prv = b.read(1).prv();
  }
  side.done(QStringLiteral("priority %1").arg(prv).toUtf8().constData());
}

}  // namespace
}  // namespace lmw
