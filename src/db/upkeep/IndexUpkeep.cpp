// Index switching around bulk loads, the rebuild of every index, and the
// merge of goods batches that were stored twice under one batch key.
#include <QHash>
#include <QLocale>

#include "db/dm/Service.h"

namespace lmw {

namespace {

// A null list switches the log off, so the callers need no test of their own.
void logLine(QStringList* L, const QString& s) {
  if (L) L->append(s);
}

// The columns that make two batches one in the eyes of the posting.
const char* const kBatchKey[] = {"BAZA_PS",   "BAZA_MODEL",      "BAZA_P_C",       "BAZA_Z_C",        "BAZA_DAT_R",
                                 "BAZA_CBUT", "BAZA_DT_PR",      "BAZA_SEK",       "BAZA_OPT",        "BAZA_OPT2",
                                 "BAZA_ORG_CODE", "BAZA_SIZE_CODE", "BAZA_COLOR_CODE", "BAZA_OPT3",    "BAZA_OPT4",
                                 "BAZA_LX",   "BAZA_LY",         "BAZA_LZ"};

// Fills q and leaves the opening to the caller. Each row stands for one group of equal batches, so
// a goods code comes back several times when it has several such groups. One column list serves
// both SELECT and GROUP BY, because a plain column may be selected beside COUNT only if it is
// grouped. GROUP BY also puts NULLs together, which the key text in CorrectDbl has to match.
void duplicateQuery(fb::Query& q) {
  QStringList cols;
  for (const char* c : kBatchKey) cols << QStringLiteral("a.") + QLatin1String(c);
  const QString list = cols.join(QStringLiteral(", "));
  TDataModCore::resetQuery(q);
  q.addLine(QStringLiteral("SELECT COUNT(a.BAZA_MODEL) AS C, ") + list);
  q.addLine(QStringLiteral("FROM BAZA a "));
  q.addLine(QStringLiteral("GROUP BY ") + list);
  q.addLine(QStringLiteral("HAVING COUNT(a.BAZA_MODEL) > 1 "));
  q.addLine(QStringLiteral("ORDER BY C DESC "));
}

// A failed script leaves no transaction open behind it.
void runScriptM(TDmService& dm) {
  try {
    dm.ScriptM.execute();
    if (dm.TransW2.active()) dm.TransW2.commit();
  } catch (...) {
    if (dm.TransW2.active()) dm.TransW2.rollback();
    // Passed on so that the caller learns of it: AlterIndex lets it through, while ReActivIndex
    // turns it into a "Fail." line.
    throw;
  }
}

// Fifteen significant digits hide the binary tail of a sum: 0.1 + 0.2 is logged as 0.3.
QString shortest(double v) { return QString::number(v, 'g', 15); }

// The inside of an IN list: {7, 9} gives 7,9. An empty list would leave IN (), which is no valid
// SQL; CorrectDbl passes groups of at least two.
QString idList(const std::vector<int32_t>& ids) {
  QStringList s;
  for (int32_t id : ids) s << QString::number(id);
  return s.join(QLatin1Char(','));
}

}  // namespace

const QStringList& TDmService::bulkIndices() {
  static const QStringList names = {
      "IND_BALANS_DNOM",    "IND_BALANS_KODI",    "IND_BALANS_KODP",     "IND_BALANS_DAT", "IND_BALANS_FT_DNOM",
      "IND_BALANS_FT_KODI", "IND_BALANS_FT_KODP", "IND_BALANS_FT_DAT",   "IND_PZ_N",       "IND_PZ_DAT",
      "IND_PZ_K_P",         "IND_PZ_H",           "IND_AZ_N",            "IND_AZ_DAT",     "IND_AZ_K_P",
      "IND_AZ_H",           "IND_VZ_N",           "IND_VZ_DAT",          "IND_VZ_HP",      "IND_VZ_HI",
      "IND_NZ_N",           "IND_NZ_DAT",         "IND_NZ_H",            "IND_NZ_KOD",     "IND_PT_NN",
      "IND_ATL_NN",         "IND_VT_NN",          "IND_NT_NN",           "IND_KLIENT_KOD", "IND_KLIENT_GRKOD",
      "IND_INIT_BAZA_MODEL", "IND_BAZA_MODEL",    "IND_INIT_DOLG"};
  return names;
}

// Puts the whole list into one script with one commit. A call with false has to be followed by one
// with true, on the error path as well, since an inactive index is neither maintained nor used by
// queries. Activation builds the index from the rows then present, which spares its upkeep for
// each loaded row.
void TDmService::AlterIndex(bool FlagOn) {
  ConnectDB();
  ScriptM.clear();
  for (const QString& name : bulkIndices())
    ScriptM.add(QStringLiteral("ALTER INDEX ") + name + (FlagOn ? QStringLiteral(" ACTIVE ;") : QStringLiteral(" INACTIVE ;")));
  runScriptM(*this);
}

// Each index gets its own script and commit, so one that cannot be built is logged and the rest
// still get their turn. Reading the names is not guarded: a failure there is thrown to the caller.
// ACTIVE rebuilds an index even when it is active already.
void TDmService::ReActivIndex(QStringList* L) {
  logLine(L, QStringLiteral("Старт .... "));
  ConnectDB();
  QStringList names;
  fb::Query& q = QueryLoad5;
  resetQuery(q);
  q.addLine(QStringLiteral("SELECT RDB$INDEX_NAME AS NAME FROM RDB$INDICES WHERE RDB$RELATION_NAME NOT LIKE 'RDB%' "));
  try {
    q.open();
    // The names are copied out and the cursor closed before the first ALTER INDEX, so the list of
    // indices is not being read while it changes.
    for (; !q.eof(); q.next()) names << q.asText(QStringLiteral("NAME"));
    q.close(true);
  } catch (...) {
    q.close(false);
    throw;
  }
  for (int i = 0; i < names.size(); ++i) {
    logLine(L, QString::number(i + 1) + QStringLiteral(".  ") + names[i]);
    const bool ok = guardedVoid("ReActivIndex", [&] {
      ScriptM.clear();
      ScriptM.add(QStringLiteral("ALTER INDEX ") + names[i] + QStringLiteral(" ACTIVE ;"));
      runScriptM(*this);
    });
    logLine(L, ok ? QStringLiteral("Ok.") : QStringLiteral("Fail."));
  }
  logLine(L, QStringLiteral("Завершено."));
}

// Changes nothing. A goods code is listed once per duplicate group, and a log without its closing
// line means the read failed.
void TDmService::SelectDbl(QStringList* L) {
  logLine(L, QStringLiteral("Старт .... "));
  const bool ok = guardedVoid("SelectDbl", [&] {
    ConnectDB();
    fb::Query& q = QueryLoad5;
    duplicateQuery(q);
    q.open();
    for (; !q.eof(); q.next())
      logLine(L, QString::number(q.asInt(QStringLiteral("BAZA_MODEL"))) + QStringLiteral(" кол-во дубликатов = ") +
                     QString::number(q.asInt(QStringLiteral("C"))));
    q.close(true);
  }, &QueryLoad5);
  if (ok) logLine(L, QStringLiteral("Завершено."));
}

// Only the batches of a duplicate group take part: other batches of the
// same goods code (another price, another key) keep their own stock.
void TDmService::CorrectDbl(QStringList* L) {
  logLine(L, QStringLiteral("Старт .... "));
  // Everything is read first and merged afterwards, one transaction per group. A failure ends the
  // run: groups committed before it stay merged, and those after it are not touched.
  const bool ok = guardedVoid("CorrectDbl", [&] {
    ConnectDB();
    // The goods codes of the groups, then each code's batches grouped by
    // their key as the server renders it.
    std::vector<int32_t> models;
    {
      fb::Query& q = QueryLoad5;
      duplicateQuery(q);
      q.open();
      for (; !q.eof(); q.next()) {
        const int32_t m = q.asInt(QStringLiteral("BAZA_MODEL"));
        // A code with two duplicate groups comes twice from the query; taken twice, its batches
        // would also be merged twice.
        if (std::find(models.begin(), models.end(), m) == models.end()) models.push_back(m);
      }
      q.close(true);
    }
    std::vector<std::pair<int32_t, std::vector<int32_t>>> groups;
    for (int32_t m : models) {
      fb::Query& q = QueryLoad6;
      resetQuery(q);
      QStringList cols;
      for (const char* c : kBatchKey) cols << QLatin1String(c);
      q.addLine(QStringLiteral("SELECT BAZA_ID, ") + cols.join(QStringLiteral(", ")) +
                QStringLiteral(" FROM BAZA WHERE BAZA_MODEL = %1 ORDER BY BAZA_ID").arg(m));
      q.open();
      // Maps a key text to its place in byKey. A place stays valid while byKey grows, whereas a
      // pointer to an element would not.
      QHash<QString, int> at;
      std::vector<std::vector<int32_t>> byKey;
      for (; !q.eof(); q.next()) {
        // NULL gets a mark of its own, so it equals another NULL but neither an empty text nor a
        // zero.
        QString key;
        for (const char* c : kBatchKey) {
          const QString n = QLatin1String(c);
          // The dates by their day count: their text has a two-digit year.
          if (q.isNull(n))
            key += QStringLiteral("\x01");
          else if (n == QLatin1String("BAZA_DAT_R") || n == QLatin1String("BAZA_DT_PR"))
            key += QString::number(q.asDateTime(n), 'g', 17);
          else
            key += q.asText(n);
          // The end mark keeps neighbouring columns apart: 1 and 23 would otherwise give the same
          // key as 12 and 3.
          key += QLatin1Char('\x02');
        }
        auto it = at.find(key);
        if (it == at.end()) {
          it = at.insert(key, static_cast<int>(byKey.size()));
          byKey.emplace_back();
        }
        byKey[*it].push_back(q.asInt(QStringLiteral("BAZA_ID")));
      }
      q.close(true);
      // The query above fetched all batches of the code; those alone under their key drop out
      // here.
      for (auto& ids : byKey)
        if (ids.size() > 1) groups.emplace_back(m, std::move(ids));
    }

    for (const auto& [model, ids] : groups) {
      const QString code = QString::number(model);
      fb::Transaction t(DataBase, fb::TransOptions::write());
      fb::Query w(DataBase, &t);
      // May be asked for every id of the group, because the procedure keeps a batch that still has
      // stock. It runs before the sums to thin the group out and after them to take the batches
      // they emptied.
      auto removeEmpty = [&] {
        for (int32_t id : ids) {
          logLine(L, QStringLiteral(" * ") + code + QStringLiteral(" * ") + QString::number(id));
          resetQuery(w);
          w.addLine(QStringLiteral("EXECUTE PROCEDURE DEL_BAZA (%1) ").arg(id));
          w.execute();
        }
      };
      try {
        logLine(L, code);
        removeEmpty();
        logLine(L, QStringLiteral("Первый этап - Ok."));

        logLine(L, code);
        // Reads inside t, so it no longer sees the batches removed a moment ago in the same
        // transaction.
        fb::Query r(DataBase, &t);
        resetQuery(r);
        r.addLine(QStringLiteral("SELECT k.KCC_H, SUM(k.KCC_KOL) AS KOL, COUNT(*) AS C "));
        r.addLine(QStringLiteral("FROM BAZA b, KCC k "));
        r.addLine(QStringLiteral("WHERE (b.BAZA_ID=k.KCC_ID)AND(b.BAZA_ID IN (%1)) ").arg(idList(ids)));
        r.addLine(QStringLiteral("GROUP BY k.KCC_H "));
        // An account held by a single batch needs no gathering.
        r.addLine(QStringLiteral("HAVING COUNT(*) > 1 "));
        r.open();
        // The sums are set aside first because r is used again below for the holders of each
        // account.
        std::vector<std::pair<int32_t, double>> sums;
        for (; !r.eof(); r.next()) {
          const int32_t h = r.asInt(QStringLiteral("KCC_H"));
          const double kol = r.asDouble(QStringLiteral("KOL"));
          logLine(L, QStringLiteral(" *Код товара ") + code + QStringLiteral(" *Учетный счет ") + QString::number(h) +
                         QStringLiteral(" *Кол-во ") + shortest(kol) + QStringLiteral(" *Кол-во строк ") +
                         QString::number(r.asInt(QStringLiteral("C"))));
          sums.emplace_back(h, kol);
        }
        r.close(false);
        for (const auto& [h, kol] : sums) {
          resetQuery(r);
          r.addLine(QStringLiteral("SELECT k.KCC_ID FROM BAZA b, KCC k "));
          r.addLine(QStringLiteral("WHERE (b.BAZA_ID=k.KCC_ID)AND(b.BAZA_ID IN (%1))AND(k.KCC_H = %2) ORDER BY k.KCC_ID")
                        .arg(idList(ids))
                        .arg(h));
          r.open();
          std::vector<int32_t> holders;
          for (; !r.eof(); r.next()) holders.push_back(r.asInt(QStringLiteral("KCC_ID")));
          r.close(false);
          // The holder with the lowest id takes the whole sum and the others get zero. If batches
          // 7 and 9 hold 5 and 3 under one account, 7 ends with 8 and 9 with 0, so the account's
          // total is unchanged.
          for (size_t i = 0; i < holders.size(); ++i) {
            resetQuery(w);
            w.addLine(QStringLiteral("UPDATE KCC SET KCC_KOL = :_KOL WHERE (KCC_ID = %1)AND(KCC_H = %2) ;")
                          .arg(holders[i])
                          .arg(h));
            w.setDouble(QStringLiteral("_KOL"), i == 0 ? kol : 0.0);
            w.execute();
          }
        }
        logLine(L, QStringLiteral("Второй этап - Ok."));

        logLine(L, code);
        removeEmpty();
        logLine(L, QStringLiteral("Третий этап - Ok."));
        // Both queries work inside t and are let go before it ends.
        w.release();
        r.release();
        t.commit();
      } catch (...) {
        w.release();
        // Undoes all three stages of this group, so stock already gathered on one batch is not
        // left half moved.
        if (t.active()) t.rollback();
        throw;
      }
    }
  });
  if (ok) logLine(L, QStringLiteral("Завершено."));
}

}  // namespace lmw
