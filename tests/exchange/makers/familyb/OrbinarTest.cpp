// The Орбинар report from the embedded database against the reference and
// xmllint; its archive made by the real 7za and mailed to a loopback
// server; the merge of day rows against the literal pairwise merge.
#include <gtest/gtest.h>

#include <QDir>
#include <algorithm>
#include <QJsonArray>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>

#include "base/text/CellTexts.h"
#include "exchange/makers/engine/MakerReport.h"
#include "exchange/makers/engine/StockDays.h"
#include "exchange/makers/familyb/OrbinarSet.h"
#include "platform/SmtpLoopback.h"
#include "platform/fb/Query.h"
#include "platform/sys/Clock.h"
#include "support/HeapBlocks.h"
#include "TravelEnv.h"

namespace lmw::maker {
namespace orbinar_test {

class OrbinarSql : public test::TravelSqlFixture {
 protected:
  QString file(const QString& name) const { return QString::fromUtf8(test::readFile(env->exp + QLatin1Char('/') + name)); }
};

MakerRun orbinarRun(const test::TravelSqlFixture& f, MakerRun r) {
  r.settings.values[QStringLiteral("Nom")] = QStringLiteral(" D-9 ");
  r.settings.values[QStringLiteral("Name")] = QStringLiteral(" Дистрибьютор & сын ");
  (void)f;
  return r;
}

QByteArray unzipped(const QString& zip, const QString& entry) {
  QProcess p;
  p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, entry});
  if (!p.waitForFinished(30000) || p.exitCode() != 0) return "<unzip failed>";
  return p.readAllStandardOutput();
}

QStringList unzipNames(const QString& zip) {
  QProcess p;
  p.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), zip});
  if (!p.waitForFinished(30000) || p.exitCode() != 0) return {QStringLiteral("<unzip failed>")};
  return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

bool xmllintTakes(const QString& path) {
  QProcess p;
  p.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path});
  return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

TEST_F(OrbinarSql, TheReportEqualsTheReference) {
  MakerRun r = orbinarRun(*this, run("TFormRepSaleOrbinar"));
  RunMakerReport(r);
  QJsonObject a = sqlArgs("orbinar");
  a[QStringLiteral("nom")] = QStringLiteral(" D-9 ");
  a[QStringLiteral("name")] = QStringLiteral(" Дистрибьютор & сын ");
  const QMap<QString, QByteArray> ref = test::travelReference(a);
  ASSERT_EQ(ref.size(), 1);
  const QString xml = file(QStringLiteral("report.xml"));
  EXPECT_EQ(xml.toStdString(), QString::fromUtf8(ref["report.xml"]).toStdString());
  EXPECT_TRUE(xmllintTakes(env->exp + QStringLiteral("/report.xml")));
  EXPECT_TRUE(xml.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<OrbinarReport>\r\n\t<Document_Header>")));
  EXPECT_TRUE(xml.contains(QStringLiteral("<Distib_Name>Дистрибьютор &amp; сын</Distib_Name>")));
  EXPECT_TRUE(xml.contains(QStringLiteral("<Date_beg>2026-10-31</Date_beg>\r\n\t\t<Date_end>2026-12-14</Date_end>")));
  // Two codes of one manufacturer's code: one row a day.
  EXPECT_EQ(xml.count(QStringLiteral("<Goods_id>OR-1</Goods_id>")), 45 + 4);  // 45 rests, 4 sales
  EXPECT_EQ(xml.count(QStringLiteral("<Rests_Item>")), 3 * 45);
  // 5 and -2 of a tea in one invoice: one sales row of 3.
  EXPECT_TRUE(xml.contains(QStringLiteral("<doc_number>50</doc_number>\r\n\t\t\t\t<doc_Date>2026-12-07</doc_Date>\r\n"
                                          "\t\t\t\t<Goods_id>OR-1</Goods_id>\r\n\t\t\t\t<quantity>3.000</quantity>")));
  // A client without INN is neither a sale nor a client; two sharing an INN once.
  EXPECT_FALSE(xml.contains(QStringLiteral("Павильон без ИНН")));
  EXPECT_EQ(xml.count(QStringLiteral("<Cl_id>7701000001</Cl_id>")), 4 + 1 + 1);
  EXPECT_TRUE(xml.contains(QStringLiteral("<Cl_name>Магазин у дома</Cl_name>")));
  EXPECT_FALSE(xml.contains(QStringLiteral("<Cl_name>Киоск")));
  // Agents: the fixed one and the client groups, a nameless one as "нет".
  EXPECT_TRUE(xml.contains(QStringLiteral("<TA_id>320</TA_id>\r\n\t\t\t\t<Ta_name>нет</Ta_name>")));
  EXPECT_TRUE(xml.contains(QStringLiteral("<Agents_Summary>\r\n\t\t\t<TotalLines>4</TotalLines>")));
  EXPECT_EQ(r.written, QStringList{env->exp + QStringLiteral("/report.xml")});
}

// The agents are the groups of the agent codes with their names, read at
// once: the run's statements do not grow with the groups.
TEST_F(OrbinarSql, TheAgentsComeFromOneReadOfTheGroups) {
  auto ran = [&] {
    MakerRun r = orbinarRun(*this, run("TFormRepSaleOrbinar"));
    const long long before = fb::Query::statementsRun();
    RunMakerReport(r);
    return fb::Query::statementsRun() - before;
  };
  const long long first = ran();
  for (int code : {401, 402, 460})
    exec(QStringLiteral("INSERT INTO KLIENT (KLIENT_KOD, KLIENT_TYPE_ID, KLIENT_NAME) VALUES (%1, 3, ' Агент %1 ')").arg(code));
  const long long second = ran();
  EXPECT_LT(first, 350) << "not a statement for each of the 350 agent codes";
  EXPECT_EQ(second, first);
  const QString xml = file(QStringLiteral("report.xml"));
  EXPECT_TRUE(xml.contains(QStringLiteral("<TA_id>401</TA_id>\r\n\t\t\t\t<Ta_name>Агент 401</Ta_name>")));
  EXPECT_TRUE(xml.contains(QStringLiteral("<TA_id>402</TA_id>\r\n\t\t\t\t<Ta_name>Агент 402</Ta_name>")));
  EXPECT_FALSE(xml.contains(QStringLiteral("Агент 460")));  // past the agent codes
}

TEST_F(OrbinarSql, TheArchiveOfThisRunIsMailedWithAFreshBodyEachTime) {
  test::LoopbackSmtp server(QStringLiteral("shop"), QStringLiteral("s3cret"));
  test::setMailAccount(server.port());
  globals().ShortDateFormat = QStringLiteral("dd.MM.yy");
  // A stale archive with another entry: not added to, not mailed.
  QDir().mkpath(env->exp);
  test::writeFile(env->exp + QStringLiteral("/old.txt"), "old");
  QProcess zip;
  zip.start(QStringLiteral("7za"), {QStringLiteral("a"), QStringLiteral("-tzip"), env->exp + QStringLiteral("/report.zip"),
                                    env->exp + QStringLiteral("/old.txt")});
  ASSERT_TRUE(zip.waitForFinished(30000));
  MakerRun r = orbinarRun(*this, run("TFormRepSaleOrbinar"));
  r.settings.values[QStringLiteral("SendMail")] = QStringLiteral(" boss@orbinar.ru ");
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    RunMakerReport(r);
    EXPECT_TRUE(r.sendError.isEmpty()) << r.sendError.toStdString();
    const QString zipPath = env->exp + QStringLiteral("/report.zip");
    EXPECT_EQ(unzipNames(zipPath), QStringList{QStringLiteral("report.xml")});
    EXPECT_EQ(unzipped(zipPath, QStringLiteral("report.xml")), test::readFile(env->exp + QStringLiteral("/report.xml")));
    ASSERT_EQ(server.messages().size(), size_t(pass + 1));
    const QJsonObject m = server.messages()[pass];
    EXPECT_EQ(m[QStringLiteral("subject")].toString(), QStringLiteral("#D-9#"));
    const QStringList body =
        m[QStringLiteral("body")].toString().trimmed().split(QRegularExpression(QStringLiteral("\r?\n")));
    EXPECT_EQ(body.size(), 5);  // built anew for each mail
    EXPECT_EQ(body.value(4), QStringLiteral("31.10.26 - 15.12.26"));
    const QJsonArray att = m[QStringLiteral("attachments")].toArray();
    ASSERT_EQ(att.size(), 1);
    EXPECT_EQ(att[0].toObject()[QStringLiteral("name")].toString(), QStringLiteral("report.zip"));
    EXPECT_EQ(QByteArray::fromBase64(att[0].toObject()[QStringLiteral("b64")].toString().toLatin1()),
              test::readFile(zipPath));
  }
}

TEST_F(OrbinarSql, WithoutARecipientTheArchiveIsMadeAndNothingIsSent) {
  MakerRun r = orbinarRun(*this, run("TFormRepSaleOrbinar"));
  RunMakerReport(r);
  EXPECT_TRUE(r.sendError.isEmpty());
  EXPECT_TRUE(QFileInfo::exists(env->exp + QStringLiteral("/report.zip")));
}

TEST(OrbinarSet, TheFileModeRefusesTheRun) {
  test::TravelEnv t;
  MakerRun r = t.run("TFormRepSaleOrbinar");
  EXPECT_THROW(RunMakerReport(r), std::runtime_error);
  EXPECT_FALSE(QFileInfo::exists(t.exp() + QStringLiteral("/report.xml")));
}

// The pairwise merge as first written: every later row of an earlier one's
// Name5 and day adds into it.
void literalMerge(std::vector<TRecMarvik>& rows) {
  for (size_t i = 0; i < rows.size(); ++i)
    for (size_t j = i + 1; j < rows.size(); ++j)
      if (!rows[i].FlagDel && !rows[j].FlagDel && rows[i].Name5 == rows[j].Name5 && rows[i].Dat == rows[j].Dat) {
        rows[i].Kol += rows[j].Kol;
        rows[i].KolPlus += rows[j].KolPlus;
        rows[i].KolMinus += rows[j].KolMinus;
        rows[j].FlagDel = true;
      }
  std::erase_if(rows, [](const TRecMarvik& r) { return r.FlagDel; });
}

// Row r as the accumulator hands a day row over (its name r's Name).
StockDayRow dayRowOf(const TRecMarvik& r) {
  return {r.Code,     r.Dat,      r.Kol,     r.Sum,  r.KolPlus, r.SumPlus,
          r.KolMinus, r.SumMinus, r.ProcNDS, r.Mip2, r.Name.isNull() ? nullptr : &r.Name};
}

// Day row r through the merge's step for a code's rows: the kept row,
// nullptr when it merged into an earlier one.
TRecMarvik* addRow(RestsByName5& m, const StockDayRow& r, const QString& name5) {
  size_t kept = 0;
  TRecMarvik* k = m.add(&r, 1, name5, kept);
  return kept ? k : nullptr;
}

// The merged rows b are those of the literal merge a, figure for figure.
void expectRows(const std::vector<TRecMarvik>& a, const std::vector<TRecMarvik>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "row " << i);
    EXPECT_EQ(a[i].Code, b[i].Code);
    EXPECT_EQ(a[i].Name5, b[i].Name5);
    EXPECT_EQ(a[i].Dat, b[i].Dat);
    EXPECT_EQ(a[i].Kol, b[i].Kol);
    EXPECT_EQ(a[i].KolPlus, b[i].KolPlus);
    EXPECT_EQ(a[i].KolMinus, b[i].KolMinus);
    EXPECT_EQ(a[i].Mip2, b[i].Mip2);
  }
}

TEST(OrbinarSet, TheMergeAsRowsComeEqualsTheLiteralOneOnRandomRows) {
  QRandomGenerator g(20261214);
  for (int round = 0; round < 50; ++round) {
    std::vector<TRecMarvik> rows;
    const int n = int(g.bounded(1, 200));
    for (int i = 0; i < n; ++i) {
      TRecMarvik r;
      r.Code = int(g.bounded(1000, 1040));
      // Every other round spreads the days far apart, past a table of days.
      r.Dat = 46000 + g.bounded(0, 6) * (round % 2 == 0 ? 1 : 100000);
      r.Name5 = QStringLiteral("N%1").arg(g.bounded(0, 8));
      if (g.bounded(0, 5) == 0) r.Name5 += QLatin1Char(' ');  // not trimmed: another code
      // Sums of sevenths: a merge adding in another order gives other figures.
      r.Kol = (g.bounded(0, 100) - 50) / 7.0;
      r.Mip2 = i;  // the kept row is the first of its pair
      r.KolPlus = g.bounded(0, 10);
      r.KolMinus = g.bounded(0, 10);
      rows.push_back(r);
    }
    std::vector<TRecMarvik> a = rows;
    literalMerge(a);
    // The table of days over all the days, over a part of them (the rest in
    // the hash) and over none; the names given as the rows' own, as equal
    // texts of their own, and as the row before's where they are equal.
    struct Way {
      int64_t firstDay, span;
      int names;
    };
    for (const Way w : {Way{46000, 6, 0}, Way{46002, 3, 1}, Way{0, 0, 2}}) {
      RestsByName5 merged(w.firstDay, w.span);
      QString before;
      for (const TRecMarvik& r : rows) {
        TRecMarvik* kept = nullptr;
        if (w.names == 0) {
          kept = addRow(merged, dayRowOf(r), r.Name5);
        } else {
          TRecMarvik bare = r;
          bare.Name5 = QStringLiteral("elsewhere");
          bare.Mip2 = 0;
          const QString own(r.Name5.constData(), r.Name5.size());
          if (w.names == 2 && before == own) {
            kept = addRow(merged, dayRowOf(bare), before);
          } else {
            kept = addRow(merged, dayRowOf(bare), own);
            before = own;
          }
          // What the caller finishes on a kept row stays on it.
          if (kept) kept->Mip2 = r.Mip2;
        }
        if (kept) {
          EXPECT_EQ(kept->Name5, r.Name5);
        }
      }
      SCOPED_TRACE(testing::Message() << w.firstDay << " " << w.span);
      expectRows(a, merged.take());
    }
    // The rows cut into parts at random places, each part merged on its
    // own: pairs begun in an earlier part (names of every part meet in
    // others) take the later rows' figures in their order.
    for (const int parts : {1, 2, 3, 7}) {
      std::vector<size_t> cut{0, rows.size()};
      for (int p = 1; p < parts; ++p) cut.push_back(size_t(g.bounded(int(rows.size()) + 1)));
      std::sort(cut.begin(), cut.end());
      std::vector<size_t> most;
      for (size_t p = 0; p + 1 < cut.size(); ++p) most.push_back(cut[p + 1] - cut[p]);
      for (const int64_t span : {6, 0}) {
        RestsByName5Parts merged(46000, span);
        merged.begin(most);
        for (size_t p = 0; p + 1 < cut.size(); ++p)
          for (size_t i = cut[p]; i < cut[p + 1]; ++i) {
            TRecMarvik bare = rows[i];
            bare.Mip2 = 0;
            if (TRecMarvik* kept = addRow(merged.part(int(p)), dayRowOf(bare), rows[i].Name5)) kept->Mip2 = rows[i].Mip2;
          }
        const MergedRests b = merged.take();
        std::vector<TRecMarvik> c;
        b.forEach([&](const TRecMarvik& r) { c.push_back(r); });
        EXPECT_EQ(b.size(), c.size());
        SCOPED_TRACE(testing::Message() << "round " << round << " parts " << parts << " span " << span);
        expectRows(a, c);
      }
    }
  }
}

// Three parts whose names meet only where the first two touch: the merge
// adds to part 0's rows the two rows of part 1 that belong to them and
// looks at none of part 1's other figures, though that part shares a name.
TEST(OrbinarSet, AMergeInPartsFollowsOnlyTheRowsOfPairsBegunEarlier) {
  auto row = [](const char* name, int day, double kol) {
    TRecMarvik r;
    r.Code = 1000;
    r.Dat = 46000 + day;
    r.Name5 = QString::fromLatin1(name);
    r.Kol = kol;
    r.KolPlus = 1;
    return r;
  };
  const std::vector<std::vector<TRecMarvik>> parts{
      {row("A", 0, 1), row("A", 1, 2), row("B", 0, 3), row("B", 1, 4)},
      // B's two rows go to part 0's; C's second code merges within the part.
      {row("B", 0, 10), row("B", 1, 20), row("C", 0, 5), row("C", 1, 6), row("C", 0, 7), row("C", 1, 8)},
      {row("D", 0, 9), row("D", 1, 9)}};
  RestsByName5Parts merged(46000, 2);
  merged.begin({4, 6, 2});
  for (size_t p = 0; p < parts.size(); ++p)
    for (const TRecMarvik& r : parts[p]) addRow(merged.part(int(p)), dayRowOf(r), r.Name5);
  const MergedRests out = merged.take();
  EXPECT_EQ(merged.addendsFollowed(), 2u);
  // Each part's names looked up once: A, B; B, C; D.
  EXPECT_EQ(merged.namesLookedUp(), 5u);
  // By hand: A 1, 2; B 3 + 10, 4 + 20; C 5 + 7, 6 + 8; D 9, 9.
  std::vector<std::pair<QString, double>> got;
  out.forEach([&](const TRecMarvik& r) { got.emplace_back(r.Name5, r.Kol); });
  const std::vector<std::pair<QString, double>> want{{"A", 1}, {"A", 2}, {"B", 13}, {"B", 24},
                                                     {"C", 12}, {"C", 14}, {"D", 9}, {"D", 9}};
  EXPECT_EQ(got, want);
}

// A code's day row from day 46000 on: its closing, incoming and outgoing
// quantities.
TRecMarvik dayRow(int code, int day, double kol, double plus, double minus) {
  TRecMarvik r;
  r.Code = code;
  r.Dat = 46000 + day;
  r.Kol = kol;
  r.KolPlus = plus;
  r.KolMinus = minus;
  return r;
}

TEST(OrbinarSet, ACodesOwnCopyOfTheNameBeforeIsComparedAsTextOnce) {
  // As the report hands them over: each code's rows under its own copy of
  // its card's name, two codes of one name, then another name. The second
  // code's name is told equal to the first's once, not at each of its rows.
  auto row = [](int code, int day, double kol) { return dayRow(code, day, kol, kol / 4, 0); };
  const QString a1 = QStringLiteral("A"), a2(a1.constData(), a1.size()), b = QStringLiteral("B");
  ASSERT_NE(a1.constData(), a2.constData());
  RestsByName5 merged(46000, 3);
  for (int day = 0; day < 3; ++day) addRow(merged, dayRowOf(row(1000, day, 1 + day)), a1);
  for (int day = 0; day < 3; ++day) EXPECT_EQ(addRow(merged, dayRowOf(row(1001, day, 10 * (1 + day))), a2), nullptr) << day;
  for (int day = 0; day < 3; ++day) EXPECT_NE(addRow(merged, dayRowOf(row(1002, day, 100)), b), nullptr) << day;
  EXPECT_EQ(merged.namesCompared(), 1u);
  const std::vector<TRecMarvik> out = merged.take();
  ASSERT_EQ(out.size(), 6u);
  for (int day = 0; day < 3; ++day) {
    EXPECT_EQ(out[size_t(day)].Name5, a1);
    EXPECT_EQ(out[size_t(day)].Kol, 11.0 * (1 + day)) << day;
    EXPECT_EQ(out[size_t(day)].KolPlus, (1.0 + day) / 4 + 10.0 * (1 + day) / 4) << day;
    EXPECT_EQ(out[size_t(day) + 3].Name5, b);
  }
}

// Most names have one goods code: their pairs have one row in a part, and
// the part keeps no figures of them beside the kept row, even where an
// earlier part began the pair; a pair of two codes keeps its rows' own.
TEST(OrbinarSet, APartKeepsRowFiguresOnlyForPairsOfSeveralRows) {
  auto row = [](int code, int day, double kol) { return dayRow(code, day, kol, 0, 1); };
  struct In {
    TRecMarvik r;
    const char* name;
  };
  const std::vector<std::vector<In>> parts{
      // A of two codes: the first part keeps no figures even so (no
      // earlier part can have begun a pair).
      {{row(1000, 0, 1), "A"},
       {row(1000, 1, 2), "A"},
       {row(1001, 0, 0.1), "B"},
       {row(1001, 1, 0.3), "B"},
       {row(1009, 0, 4), "A"}},
      // B again (begun in part 0), C alone, D of two codes.
      {{row(1002, 0, 0.2), "B"},
       {row(1002, 1, 0.6), "B"},
       {row(1003, 0, 5), "C"},
       {row(1004, 0, 7), "D"},
       {row(1004, 1, 8), "D"},
       {row(1005, 0, 9), "D"},
       {row(1005, 1, 10), "D"}},
      {{row(1006, 0, 3), "E"}}};
  RestsByName5Parts merged(46000, 2);
  merged.begin({5, 7, 1});
  RestsByName5 literal(46000, 2);
  for (size_t p = 0; p < parts.size(); ++p)
    for (const In& in : parts[p]) {
      addRow(merged.part(int(p)), dayRowOf(in.r), QString::fromLatin1(in.name));
      addRow(literal, dayRowOf(in.r), QString::fromLatin1(in.name));
    }
  EXPECT_EQ(merged.part(0).addendsKept(), 0u);
  EXPECT_EQ(merged.part(1).addendsKept(), 4u) << "D's two days, two rows each";
  EXPECT_EQ(merged.part(2).addendsKept(), 0u);
  const MergedRests out = merged.take();
  EXPECT_EQ(merged.addendsFollowed(), 2u) << "B's two rows of part 1";
  const std::vector<TRecMarvik> want = literal.take();
  // By hand: A 1 + 4, 2; B 0.1 + 0.2, 0.3 + 0.6; C 5; D 7 + 9, 8 + 10; E 3.
  const std::vector<double> kol{5, 2, 0.1 + 0.2, 0.3 + 0.6, 5, 16, 18, 3};
  ASSERT_EQ(out.size(), kol.size());
  ASSERT_EQ(want.size(), kol.size());
  size_t i = 0;
  out.forEach([&](const TRecMarvik& r) {
    EXPECT_EQ(r.Kol, kol[i]) << i;
    EXPECT_EQ(r.Kol, want[i].Kol) << i;
    EXPECT_EQ(r.KolMinus, want[i].KolMinus) << i;
    EXPECT_EQ(r.Name5, want[i].Name5) << i;
    ++i;
  });
}

// Copies of a text made with one step of its count hold a reference each:
// the text is shared while any copy lives and its own again once all are
// gone; what a copy's place held before is let go of; a text of no block
// (null, a literal) is copied as it is.
TEST(OrbinarSet, SharedCopiesOfATextHoldAReferenceEach) {
  const QString literal = QStringLiteral("литерал");
  const struct {
    const char* what;
    QString text;
  } cases[] = {{"of a block", QStringLiteral("M") + QString::number(4711)}, {"null", QString()}, {"literal", literal}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QString before = QStringLiteral("прежний ") + QString::number(1);
    std::vector<QString> out(5);
    out[2] = before;  // a place holding another text
    ASSERT_FALSE(before.isDetached());
    ShareText(c.text, out.size(), [&](size_t i) -> QString& { return out[i]; });
    EXPECT_TRUE(before.isDetached()) << "the place's text before is let go of";
    for (const QString& t : out) {
      EXPECT_EQ(t, c.text);
      EXPECT_EQ(t.isNull(), c.text.isNull());
      EXPECT_EQ(t.constData(), c.text.constData());
    }
    if (c.text.data_ptr().d) {
      EXPECT_FALSE(c.text.isDetached());
      out.resize(1);
      EXPECT_FALSE(c.text.isDetached()) << "one copy left";
      out.clear();
      EXPECT_TRUE(c.text.isDetached()) << "every copy's reference given back";
    }
  }
  QString none = QStringLiteral("N") + QString::number(2);
  ShareText(none, 0, [](size_t) -> QString& { std::abort(); });
  EXPECT_TRUE(none.isDetached());
}

// The kept rows of a code take its name as shared copies: the name is its
// own again once the merge and its rows are gone.
TEST(OrbinarSet, TheKeptRowsNamesGoWithTheRows) {
  const QString name = QStringLiteral("M") + QString::number(17);
  {
    RestsByName5Parts merged(46000, 3);
    merged.begin({6, 6});
    for (int p = 0; p < 2; ++p) {
      std::vector<StockDayRow> rows;
      for (int day = 0; day < 3; ++day)
        rows.push_back({1000 + p, double(46000 + day), 1.0 + p, 0, 0, 0, 0, 0, 0, 0, nullptr});
      size_t kept = 0;
      TRecMarvik* k = merged.part(p).add(rows.data(), rows.size(), name, kept);
      EXPECT_EQ(kept, 3u);
      for (size_t i = 0; i < kept; ++i) EXPECT_EQ(k[i].Name5.constData(), name.constData()) << p << " " << i;
    }
    const MergedRests out = merged.take();
    ASSERT_EQ(out.size(), 3u) << "part 1's rows merged into part 0's";
    out.forEach([&](const TRecMarvik& r) {
      EXPECT_EQ(r.Name5, name);
      EXPECT_EQ(r.Kol, 3.0);
    });
    EXPECT_FALSE(name.isDetached());
  }
  EXPECT_TRUE(name.isDetached());
}

// Parts of thousands of names, every fifth met again in the next part: the
// merge keeps where it met each name in a few heap blocks, not one a name,
// and its rows are the literal merge's.
TEST(OrbinarSet, AMergeOfThousandsOfNamesKeepsTheirPlacesInAFewBlocks) {
  constexpr int kNames = 3000;
  RestsByName5Parts merged(46000, 2);
  merged.begin({2 * kNames, 2 * kNames, 2 * kNames});
  RestsByName5 literal(46000, 2);
  for (int p = 0; p < 3; ++p)
    for (int i = 0; i < kNames; ++i)
      for (int day = 0; day < 2; ++day) {
        TRecMarvik r;
        r.Code = 1000 + i;
        r.Dat = 46000 + day;
        r.Kol = p * 10 + day + 0.5;
        const int of = i % 5 == 0 && p > 0 ? p - 1 : p;
        const QString name = QStringLiteral("P%1-%2").arg(of).arg(i);
        addRow(merged.part(p), dayRowOf(r), name);
        addRow(literal, dayRowOf(r), name);
      }
  MergedRests out;
  const long blocks = test::heap::blocksOf([&] { out = merged.take(); });
  EXPECT_LT(blocks, 1000) << "one block a name would be " << 3 * kNames;
  const std::vector<TRecMarvik> want = literal.take();
  ASSERT_EQ(out.size(), want.size());
  size_t i = 0;
  out.forEach([&](const TRecMarvik& r) {
    EXPECT_EQ(r.Name5, want[i].Name5) << i;
    EXPECT_EQ(r.Kol, want[i].Kol) << i;
    ++i;
  });
}

TEST(OrbinarSet, ManyMergedRowsAreLetGoOfInTheirParts) {
  // Three parts of distinct names: every row kept. Many rows go in their
  // parts at once, a few on the owner's thread; either way none is left.
  for (const int perPart : {10, 6000}) {
    RestsByName5Parts merged(46000, 2);
    merged.begin({size_t(perPart), size_t(perPart), size_t(perPart)});
    for (int p = 0; p < 3; ++p)
      for (int i = 0; i < perPart; ++i) {
        TRecMarvik r;
        r.Code = 1000 + i;
        r.Dat = 46000 + i % 2;
        r.Kol = 1;
        r.Name = QStringLiteral("вес %1").arg(i);
        const QString name = QStringLiteral("P%1-%2").arg(p).arg(i / 2);
        addRow(merged.part(p), dayRowOf(r), name);
      }
    MergedRests out = merged.take();
    ASSERT_EQ(out.size(), size_t(3 * perPart));
    out.clear();
    EXPECT_EQ(out.partsFreed(), perPart > 1000 ? 3 : 0) << perPart;
    EXPECT_EQ(out.size(), 0u);
    size_t left = 0;
    out.forEach([&](const TRecMarvik&) { ++left; });
    EXPECT_EQ(left, 0u);
  }
}

}  // namespace orbinar_test
}  // namespace lmw::maker
