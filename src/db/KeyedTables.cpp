// Small keyed tables: client-group tags, key-value data for reports, sales
// plans, feature-use statistics and representatives' pay.
#include <QHash>
#include <QSet>
#include <algorithm>
#include <set>

#include "base/Globals.h"
#include "db/DataModSide.h"
#include "db/dm/Clients.h"
#include "db/dm/Options.h"
#include "db/dm/SalesForce.h"
#include "db/docs/DocMappers.h"
#include "db/TableRecords.h"
#include "model/RecStr.h"
#include "platform/sys/Clock.h"

namespace lmw {

// ---- Client group tags: SQL mode only ----

namespace {
void tagParams(fb::Query& q, int32_t CodeTag, int32_t Code) {
  q.addLine(QStringLiteral("SELECT * FROM KLIENT_TAG "));
  q.addLine(QStringLiteral("WHERE (CODE = :_CODE)AND(CODE_TAG = :_CODE_TAG) "));
  q.setInt(QStringLiteral("_CODE"), Code);
  q.setInt(QStringLiteral("_CODE_TAG"), CodeTag);
}
QString tagText(fb::Query& q) { return q.asText(QStringLiteral("TAG")).left(255); }
}  // namespace

QString TDmClients::SelectKlTag(int32_t CodeTag, int32_t Code) {
  if (!dataModStorage().KeepsTables()) return {};
  return readValue("SelectKlTag", QueryLoad2, QString(), [&](fb::Query& q) { tagParams(q, CodeTag, Code); }, tagText);
}

QString TDmClients::SelectKlTag(int32_t CodeTag, int32_t Code, fb::Transaction& T) {
  if (!dataModStorage().KeepsTables()) return {};
  return readValueIn("SelectKlTag", QueryLoad11, T, QString(), [&](fb::Query& q) { tagParams(q, CodeTag, Code); },
                     tagText);
}

QString TDmClients::SelectGrKlTag(int32_t CodeTag, int32_t Code) {
  if (!dataModStorage().KeepsTables()) return {};
  return readValue("SelectGrKlTag", QueryLoad2, QString(), [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT t.* FROM KLIENT_TAG t, KLIENT k "));
    q.addLine(QStringLiteral("WHERE (t.CODE = k.KLIENT_GRKOD)AND(k.KLIENT_KOD = :_CODE)AND(t.CODE_TAG = :_CODE_TAG) "));
    q.setInt(QStringLiteral("_CODE"), Code);
    q.setInt(QStringLiteral("_CODE_TAG"), CodeTag);
  }, tagText);
}

std::map<int32_t, QString> TDmClients::SelectKlTagsOf(int32_t CodeTag) {
  return selectCodeTexts("SelectKlTagsOf", QueryLoad2,
                         QStringLiteral("SELECT CODE, TAG FROM KLIENT_TAG WHERE (CODE_TAG = :_CODE_TAG) "),
                         QStringLiteral("_CODE_TAG"), CodeTag);
}

std::vector<QString> TDmClients::SelectGroupTagsOf(int32_t CodeTag, int32_t From, int32_t To) {
  std::vector<QString> out;
  if (!dataModStorage().KeepsTables()) return out;
  const std::set<int32_t> groups = SelectKlCodes(3);
  const std::map<int32_t, QString> tags = SelectKlTagsOf(CodeTag);
  for (auto it = groups.lower_bound(From); it != groups.end() && *it <= To; ++it) {
    const auto tag = tags.find(*it);
    if (tag != tags.end()) out.push_back(tag->second);
  }
  return out;
}

std::vector<std::pair<QString, QString>> TDmClients::SelectGroupTagPairs(int32_t CodeTag1, int32_t CodeTag2,
                                                                         int32_t From, int32_t To) {
  std::vector<std::pair<QString, QString>> out;
  if (!dataModStorage().KeepsTables()) return out;
  const std::set<int32_t> groups = SelectKlCodes(3);
  const std::map<int32_t, QString> first = SelectKlTagsOf(CodeTag1), second = SelectKlTagsOf(CodeTag2);
  for (auto it = groups.lower_bound(From); it != groups.end() && *it <= To; ++it) {
    const auto t1 = first.find(*it);
    if (t1 == first.end()) continue;
    const auto t2 = second.find(*it);
    out.emplace_back(t1->second, t2 == second.end() ? QString() : t2->second);
  }
  return out;
}

void TDmClients::SelectKlTagList(std::map<QString, TRecTreeKl>& L) {
  if (!dataModStorage().KeepsTables()) return;
  readRows("SelectKlTagList", QueryLoad12, [](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT KLIENT_KOD, KLIENT_NAME "));
    q.addLine(QStringLiteral("FROM KLIENT "));
    q.addLine(QStringLiteral("WHERE KLIENT_TYPE_ID = 3 "));
  }, [&](fb::Query& q) {
    const int32_t code = q.asInt(QStringLiteral("KLIENT_KOD"));
    const QString tag1 = SelectKlTag(1, code);
    const QString tag2 = SelectKlTag(2, code);
    const QString level1 = QStringLiteral("=1=") + tag1;
    const QString level2 = level1 + QStringLiteral("=2=") + tag2;
    TRecTreeKl group{QString::number(code), level2, q.asText(QStringLiteral("KLIENT_NAME")), code, 3};
    L[group.ID] = group;
    if (!L.count(level2)) {
      L[level2] = TRecTreeKl{level2, level1, tag2, -1, 2};
      if (!L.count(level1)) L[level1] = TRecTreeKl{level1, QString(), tag1, -1, 1};
    }
  });
}

void TDmClients::SelectKlTags(std::map<QString, TRecTag>& L) {
  if (!dataModStorage().KeepsTables()) return;
  readRows("SelectKlTags", QueryLoad12, [](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT k.KLIENT_KOD, t.CODE_TAG, t.TAG "));
    q.addLine(QStringLiteral("FROM KLIENT k, KLIENT_TAG t "));
    q.addLine(QStringLiteral("WHERE (k.KLIENT_TYPE_ID = 3)AND(k.KLIENT_KOD = t.CODE) "));
  }, [&](fb::Query& q) {
    const TRecTag t = TRecTag::CreateNew(q.asInt(QStringLiteral("CODE_TAG")), q.asInt(QStringLiteral("KLIENT_KOD")),
                                         q.asText(QStringLiteral("TAG")));
    L[QStringLiteral("%1#%2").arg(t.TagCode).arg(t.KlCode)] = t;
  });
}

void TDmClients::UpdateKlTag(int32_t CodeTag, int32_t Code, const QString& NewTag) {
  if (!dataModStorage().KeepsTables()) return;
  writeCommit("UpdateKlTag", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO KLIENT_TAG ( CODE, CODE_TAG, TAG )"));
    q.addLine(QStringLiteral("VALUES ( :_CODE, :_CODE_TAG, :_TAG ) "));
    q.addLine(QStringLiteral("MATCHING ( CODE, CODE_TAG ) ;"));
    q.setInt(QStringLiteral("_CODE"), Code);
    q.setInt(QStringLiteral("_CODE_TAG"), CodeTag);
    q.setText(QStringLiteral("_TAG"), NewTag.left(250));
  });
}

// ---- Key-value data: a row holds the last typed value only ----

namespace {

template <class R, class Read>
R infoVal(TDmOptions& dm, const char* method, int32_t Kod, const QString& Key, R neutral, Read read) {
  return dm.readValue(method, dm.QueryLoad2, neutral, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT * FROM INFO_VAL "));
    q.addLine(QStringLiteral("WHERE (INFO_KOD = :_KOD)AND(INFO_KEY = :_KEY) "));
    q.setInt(QStringLiteral("_KOD"), Kod);
    q.setText(QStringLiteral("_KEY"), Key);
  }, read);
}

struct InfoValue {
  int32_t count = 0;
  double sum = 0;
  TDateTime dat = 0;  // the zero date 30.12.1899
  QString st;
  bool hasSt = false;
};

void putInfoVal(TDataModCore& dm, const char* method, int32_t Kod, const QString& Key, const InfoValue& v) {
  dm.writeCommit(method, dm.QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO INFO_VAL ( INFO_KOD, INFO_KEY, INFO_COUNT, INFO_SUM, INFO_DAT, "
                             "INFO_ST )"));
    q.addLine(QStringLiteral("VALUES ( :_INFO_KOD, :_INFO_KEY, :_INFO_COUNT, :_INFO_SUM, :_INFO_DAT, :_INFO_ST ) "));
    q.addLine(QStringLiteral("MATCHING ( INFO_KOD, INFO_KEY ) ;"));
    q.setInt(QStringLiteral("_INFO_KOD"), Kod);
    q.setText(QStringLiteral("_INFO_KEY"), Key.left(250));
    q.setInt(QStringLiteral("_INFO_COUNT"), v.count);
    q.setText(QStringLiteral("_INFO_SUM"), decimalText(v.sum));
    q.setDate(QStringLiteral("_INFO_DAT"), v.dat);
    if (v.hasSt)
      q.setText(QStringLiteral("_INFO_ST"), v.st.left(250));
    else
      q.setNull(QStringLiteral("_INFO_ST"));
  });
}

}  // namespace

int32_t TDmOptions::SelectInfoValInt(int32_t Kod, const QString& Key) {
  return infoVal(*this, "SelectInfoValInt", Kod, Key, int32_t(0),
                 [](fb::Query& q) { return q.asInt(QStringLiteral("INFO_COUNT")); });
}
double TDmOptions::SelectInfoValFloat(int32_t Kod, const QString& Key) {
  return infoVal(*this, "SelectInfoValFloat", Kod, Key, 0.0,
                 [](fb::Query& q) { return q.asDouble(QStringLiteral("INFO_SUM")); });
}
TDateTime TDmOptions::SelectInfoValDT(int32_t Kod, const QString& Key) {
  return infoVal(*this, "SelectInfoValDT", Kod, Key, TDateTime(0),
                 [](fb::Query& q) { return q.asDateTime(QStringLiteral("INFO_DAT")); });
}
QString TDmOptions::SelectInfoValString(int32_t Kod, const QString& Key) {
  return infoVal(*this, "SelectInfoValString", Kod, Key, QString(),
                 [](fb::Query& q) { return q.asText(QStringLiteral("INFO_ST")).left(255); });
}

int TDmOptions::SelectInfoValStrings(int32_t Kod, const QStringList& Keys,
                                      const std::function<void(const QString&, const QString&)>& found) {
  // Each key once, in the order first asked; a key leaves once its first
  // row is told, as one key's read takes the first.
  QSet<QString> asked;
  QStringList order;
  asked.reserve(Keys.size());
  for (const QString& key : Keys)
    if (!asked.contains(key)) {
      asked.insert(key);
      order << key;
    }
  if (asked.isEmpty()) return 0;
  auto take = [&](const QString& key, const QString& value) {
    const auto it = asked.constFind(key);
    if (it == asked.constEnd()) return;
    found(*it, value.left(255));
    asked.erase(it);
  };
  // The kind's rows counted up to a few for each key asked, walking its
  // index entries in order so that the count stops there on a kind far
  // larger than the run (a plain index read would first gather every row
  // of the kind). A kind within that count is read whole in one
  // statement: cheaper than the keys' own matches once a run names most of
  // it.
  const qsizetype limit = kInfoValRowsPerKey * asked.size();
  const int64_t rows = readValue("SelectInfoValStrings", QueryLoad2, int64_t(-1), [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT COUNT(*) FROM (SELECT FIRST (:_N) 1 AS ONE FROM INFO_VAL "));
    q.addLine(QStringLiteral("WHERE (INFO_KOD = :_KOD) ORDER BY INFO_KOD, INFO_KEY) "));
    q.setInt(QStringLiteral("_N"), limit + 1);
    q.setInt(QStringLiteral("_KOD"), Kod);
  }, [](fb::Query& q) { return q.asInt64At(0); });
  if (rows < 0) return -1;
  int statements = 1;
  if (rows <= limit) {
    // In the order the rows are stored, as one key's read meets them.
    if (!readRows("SelectInfoValStrings", QueryLoad2, [&](fb::Query& q) {
          q.addLine(QStringLiteral("SELECT INFO_KEY, INFO_ST FROM INFO_VAL WHERE (INFO_KOD = :_KOD) "));
          q.setInt(QStringLiteral("_KOD"), Kod);
        }, [&](fb::Query& q) { take(q.asTextAt(0), q.asTextAt(1)); }))
      return -1;
    return statements + 1;  // a key not met has no row
  }
  // Else the keys, a few dozen a statement: a statement of many keys
  // costs more a key than one of a few (its text and its parameters grow
  // with them).
  constexpr qsizetype kBatch = 32;
  for (qsizetype from = 0; from < order.size(); from += kBatch) {
    const qsizetype n = std::min(kBatch, order.size() - from);
    const bool ok = readRows("SelectInfoValStrings", QueryLoad2, [&](fb::Query& q) {
      // Each key a whole match of the table's index: an IN list would be
      // tested against every row of the kind.
      QString where;
      for (qsizetype i = 0; i < n; ++i)
        where += (i ? QStringLiteral(" OR ") : QString()) + QStringLiteral("((INFO_KOD = :_KOD)AND(INFO_KEY = :_K%1))").arg(i);
      q.addLine(QStringLiteral("SELECT INFO_KEY, INFO_ST FROM INFO_VAL "));
      q.addLine(QStringLiteral("WHERE ") + where);
      q.setInt(QStringLiteral("_KOD"), Kod);
      for (qsizetype i = 0; i < n; ++i) q.setText(QStringLiteral("_K") + QString::number(i), order[from + i]);
    }, [&](fb::Query& q) { take(q.asTextAt(0), q.asTextAt(1)); });
    if (!ok) return -1;
    ++statements;
  }
  return statements;
}

void TDmOptions::UpdateInfoValFloat(int32_t Kod, const QString& Key, double NewVal) {
  InfoValue v;
  v.sum = NewVal;
  putInfoVal(*this, "UpdateInfoValFloat", Kod, Key, v);
}
void TDmOptions::UpdateInfoValDT(int32_t Kod, const QString& Key, TDateTime NewVal) {
  InfoValue v;
  v.dat = NewVal;
  putInfoVal(*this, "UpdateInfoValDT", Kod, Key, v);
}
void TDmOptions::UpdateInfoVal(int32_t Kod, const QString& Key, int32_t NewVal) {
  InfoValue v;
  v.count = NewVal;
  putInfoVal(*this, "UpdateInfoVal", Kod, Key, v);
}
void TDmOptions::UpdateInfoVal(int32_t Kod, const QString& Key, const QString& NewVal) {
  InfoValue v;
  v.st = NewVal;
  v.hasSt = true;
  putInfoVal(*this, "UpdateInfoVal", Kod, Key, v);
}

// ---- Sales plans ----

void TDmSalesForce::InsertPlanFakt(const TRecPF& Rec, int32_t Code) {
  writeCommit("InsertPlanFakt", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO PLFAK ( STCODE, PLANSUM, CODE )"));
    q.addLine(QStringLiteral("VALUES ( :_STCODE, :_PLANSUM, :_CODE ) "));
    q.addLine(QStringLiteral("MATCHING ( STCODE,CODE ) ;"));
    q.setText(QStringLiteral("_STCODE"), Rec.StCode.left(250));
    q.setText(QStringLiteral("_PLANSUM"), decimalText(Rec.PlanSum));
    q.setInt(QStringLiteral("_CODE"), Code);
  });
}

TRecPF TDmSalesForce::SelectPlanFakt(const QString& StCode, int32_t Code) {
  return readValue("SelectPlanFakt", QueryLoad10, TRecPF{}, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT * FROM PLFAK "));
    q.addLine(QStringLiteral("WHERE (STCODE = :_STCODE)AND(CODE = :_CODE) "));
    q.setText(QStringLiteral("_STCODE"), StCode);
    q.setInt(QStringLiteral("_CODE"), Code);
  }, [](fb::Query& q) {
    return TRecPF{q.asText(QStringLiteral("STCODE")).left(255), q.asDouble(QStringLiteral("PLANSUM"))};
  });
}

fb::Query* TDmSalesForce::SelectPlanFakt1000(const QString& StCode) {
  return prepared("SelectPlanFakt1000", QueryLoad10, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT * FROM PLFAK "));
    q.addLine(QStringLiteral("WHERE (STCODE = :_STCODE)AND(CODE >= 1000)AND(CODE < 2000) "));
    q.setText(QStringLiteral("_STCODE"), StCode);
  });
}

fb::Query* TDmSalesForce::SelectPlanFakt2000(const QString& StCode) {
  return prepared("SelectPlanFakt2000", QueryLoad10, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT * FROM PLFAK "));
    q.addLine(QStringLiteral("WHERE (STCODE = :_STCODE)AND(CODE >= 2000) "));
    q.setText(QStringLiteral("_STCODE"), StCode);
  });
}

void TDmSalesForce::DeletePlanFakt1000(const QString& StCode, int32_t Code) {
  writeCommit("DeletePlanFakt1000", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("DELETE FROM PLFAK "));
    q.addLine(QStringLiteral("WHERE (STCODE = :_STCODE)AND(CODE = :_CODE) "));
    q.setText(QStringLiteral("_STCODE"), StCode);
    q.setInt(QStringLiteral("_CODE"), Code);
  });
}

void TDmSalesForce::CopyPlanFakt(const QString& SelStCode, const QString& OldSt, const QString& NewSt) {
  // A plan key holds one sum per code: rows the target has already stay.
  writeCommit("CopyPlanFakt", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("INSERT INTO PLFAK (STCODE, PLANSUM, CODE) "));
    q.addLine(QStringLiteral("SELECT REPLACE(a.STCODE, :_OLDST, :_NEWST) AS STCODE, a.PLANSUM, a.CODE  "));
    q.addLine(QStringLiteral("FROM PLFAK a "));
    q.addLine(QStringLiteral("WHERE (a.STCODE = :_STCODE)AND(a.CODE >= 1000) "));
    q.addLine(QStringLiteral("AND NOT EXISTS (SELECT 1 FROM PLFAK b "));
    q.addLine(QStringLiteral("WHERE (b.STCODE = REPLACE(a.STCODE, :_OLDST, :_NEWST))AND(b.CODE = a.CODE)) "));
    q.setText(QStringLiteral("_STCODE"), SelStCode);
    q.setText(QStringLiteral("_OLDST"), OldSt);
    q.setText(QStringLiteral("_NEWST"), NewSt);
  });
}

// ---- Feature-use statistics and representatives' pay ----

void TDmOptions::SetStat(int32_t Code, int32_t CodeInfo) {
  writeCommit("SetStat", QuerySaveLog, [&](fb::Query& q) {
    q.addLine(QStringLiteral("INSERT INTO STAT ( DT, OPERCODE, CODE, CODEINFO )"));
    q.addLine(QStringLiteral("VALUES ( :_DT, :_OPERCODE, :_CODE, :_CODEINFO ) ;"));
    q.setTimestamp(QStringLiteral("_DT"), fromQDateTime(sys::clock().now()));
    q.setInt(QStringLiteral("_OPERCODE"), globals().CurOperCode);
    q.setInt(QStringLiteral("_CODE"), Code);
    q.setInt(QStringLiteral("_CODEINFO"), CodeInfo);
  });
}

void TDmOptions::SelectStat(std::map<QString, TStatRec>& L, bool FlagTest) {
  readRows("SelectStat", QueryLoad2, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT CODE, CODEINFO, COUNT(*) AS C "));
    q.addLine(QStringLiteral("FROM STAT "));
    q.addLine(FlagTest ? QStringLiteral("WHERE (CODE > 1) ") : QStringLiteral("WHERE (OPERCODE > 0) AND (CODE > 1) "));
    q.addLine(QStringLiteral("GROUP BY CODE, CODEINFO "));
    q.addLine(QStringLiteral("ORDER BY CODE, CODEINFO "));
  }, [&](fb::Query& q) {
    const auto it = L.find(QString::number(q.asInt(QStringLiteral("CODE"))));
    if (it == L.end()) return;
    if (q.asInt(QStringLiteral("CODEINFO")) != 0)
      it->second.Count2 = q.asInt(QStringLiteral("C"));
    else
      it->second.Count1 = q.asInt(QStringLiteral("C"));
  });
}

double TDmOptions::SelectZPTorg(int32_t Kod, TDateTime Dat) {
  return readValue("SelectZPTorg", QueryLoad2, 0.0, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT * FROM ZPTORG "));
    q.addLine(QStringLiteral("WHERE (KOD = :_KOD)AND(DAT = :_DAT) "));
    q.setInt(QStringLiteral("_KOD"), Kod);
    q.setDate(QStringLiteral("_DAT"), Dat);
  }, [](fb::Query& q) { return q.asDouble(QStringLiteral("ZPSUM")); });
}

void TDmOptions::UpdateZPTorg(int32_t Kod, double ZPSum, TDateTime Dat) {
  writeCommit("UpdateZPTorg", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO ZPTORG ( KOD, ZPSUM, DAT )"));
    q.addLine(QStringLiteral("VALUES ( :_KOD, :_ZPSUM, :_DAT ) "));
    q.addLine(QStringLiteral("MATCHING ( KOD, DAT ) ;"));
    q.setInt(QStringLiteral("_KOD"), Kod);
    q.setText(QStringLiteral("_ZPSUM"), decimalText(ZPSum));
    q.setDate(QStringLiteral("_DAT"), Dat);
  });
}

}  // namespace lmw
