/*
 * Serves the windows' SQL-mode requests by handing them to the data module and copying its find
 * selections into plain vectors of rows. The log, name lock and option calls pass straight
 * through. For the find selections the module supplies a query, which readAll opens, walks and
 * closes under the module's error guard, so the caller receives finished rows and no cursor.
 * InstallDataModServices ties this in at start-up: it registers one service object and fills the
 * SQL hooks, turning the counters' failure values into exceptions.
 */
#include "db/DataModServices.h"

#include <stdexcept>

#include "store/SqlHooks.h"

#include "db/DataMod.h"
#include "platform/fb/Query.h"
#include "store/records/RecordsLogs.h"

namespace lmw {

void DataModServices::InsertFLog(const TLog& rec) {
  dm_.InsertFLog(rec.DT(), rec.OperCode(), rec.WorkP(), rec.Code(), rec.Prim());
}
void DataModServices::InsertFMenuLog(const QString& mName, const QString& mCaption) {
  dm_.InsertFMenuLog(mName, mCaption);
}
int DataModServices::BlockName(const QString& selName, const QString& info) { return dm_.BlockName(selName, info); }
void DataModServices::UnBlockName() { dm_.UnBlockName(); }
void DataModServices::UnBlockName(const QString& selName) { dm_.UnBlockName(selName); }
void DataModServices::StartR11() { dm_.StartR11(); }
int DataModServices::OptIniReadInteger(const QString& sec, const QString& id, int def) {
  // The read names TransR11 as its transaction, while the write below passes none and leaves that
  // choice to the module.
  return dm_.OptIniReadInteger(sec, id, def, &dm_.TransR11);
}
void DataModServices::OptIniWriteInteger(const QString& sec, const QString& id, int val) {
  dm_.OptIniWriteInteger(sec, id, val);
}
void DataModServices::CommitR11() { dm_.CommitR11(); }

namespace {

// Reads a handed query to its end; a failure on the way keeps the rows read.
template <class Row, class Read>
std::vector<Row> readAll(TDataMod& dm, const char* method, fb::Query* q, Read read) {
  std::vector<Row> rows;
  // A null query gives an empty list, the same as a selection without rows.
  if (!q) return rows;
  dm.guardedVoid(method, [&] {
    q->open();
    for (; !q->eof(); q->next()) rows.push_back(read(*q));
    q->close(true);
  });
  return rows;
}

std::vector<FindDocRow> docRows(TDataMod& dm, const char* method, fb::Query* q, const char* a, const char* b,
                                const char* n, const char* dat) {
  // The four column names are parameters because the tables name their fields differently;
  // whatever they are called, they land in N, A, B and Dat.
  return readAll<FindDocRow>(dm, method, q, [&](const fb::Query& r) {
    FindDocRow row;
    row.N = r.asInt(QLatin1String(n));
    row.A = r.asInt(QLatin1String(a));
    row.B = r.asInt(QLatin1String(b));
    row.Dat = r.asDateTime(QLatin1String(dat));
    return row;
  });
}

}  // namespace

std::vector<FindNklRow> DataModServices::SelectRepNklForFind(int docN, TDateTime datB, TDateTime datE, int shCode) {
  // The module's own call runs before readAll's guard begins; that guard covers the open, the walk
  // and the close.
  return readAll<FindNklRow>(dm_, "SelectRepNklForFind", dm_.SelectRepNklForFind(docN, datB, datE, shCode),
                             [](const fb::Query& r) {
                               FindNklRow row;
                               row.N = r.asInt(QStringLiteral("NZ_N"));
                               row.DopDayN = r.asInt(QStringLiteral("NZ_DOP_DAY_N"));
                               row.DopSfN = r.asInt(QStringLiteral("NZ_DOP_SF_N"));
                               row.DopNa = r.asInt(QStringLiteral("NZ_DOP_NA"));
                               row.DopN = r.asInt(QStringLiteral("NZ_DOP_N"));
                               row.H = r.asInt(QStringLiteral("NZ_H"));
                               row.Kod = r.asInt(QStringLiteral("NZ_KOD"));
                               row.Dat = r.asDateTime(QStringLiteral("NZ_DAT"));
                               row.Prim = r.asText(QStringLiteral("NZ_PRIM"));
                               row.Prim2 = r.asText(QStringLiteral("NZ_PRIM2"));
                               return row;
                             });
}

std::vector<FindDocRow> DataModServices::SelectRepPrhForFind() {
  return docRows(dm_, "SelectRepPrhForFind", dm_.SelectRepPrhForFind(), "PZ_H", "PZ_K_P", "PZ_N", "PZ_DAT");
}
std::vector<FindDocRow> DataModServices::SelectRepRePrForFind() {
  return docRows(dm_, "SelectRepRePrForFind", dm_.SelectRepRePrForFind(), "PZ_H", "PZ_K_P", "PZ_N", "PZ_DAT");
}
std::vector<FindDocRow> DataModServices::SelectRepVnkForFind() {
  // Here A and B take the columns VZ_HI and VZ_HP, where the two PZ selections above put PZ_H and
  // PZ_K_P.
  return docRows(dm_, "SelectRepVnkForFind", dm_.SelectRepVnkForFind(), "VZ_HI", "VZ_HP", "VZ_N", "VZ_DAT");
}

void InstallDataModServices() {
  // The object is static because setSqlServices is given its address, which must stay valid after
  // this function returns.
  static DataModServices services(DataMod());
  setSqlServices(&services);
  // The common procedures' own calls into the data module.
  sqlHooks().SetLastN = [](int ind, int32_t value) {
    // The hook returns no value, so an exception is how its caller learns that the counter was not
    // set.
    if (!DataMod().SetLastN(ind, value)) throw std::runtime_error("document counter not set");
  };
  // 0 is the counter's failure, never a goods number to hand out.
  sqlHooks().Get_l_nn = [](int32_t step) {
    const int32_t v = DataMod().Get_l_nn(step);
    // The test applies to a positive step: step 1 with result 0 throws, while step 0 with result 0
    // hands the 0 back.
    if (step > 0 && v <= 0) throw std::runtime_error("goods number counter not read");
    return v;
  };
  sqlHooks().InsertWarn = [](const TWarn& rec) { DataMod().InsertWarn(rec); };
  sqlHooks().SelectSerialBuf = [](int32_t nn, TDateTime datPr, TDateTime dat) {
    // The hook takes datPr before dat and the module takes them the other way round. Both are
    // TDateTime, so the compiler would not notice a wrong order.
    return DataMod().SelectSerialBuf(nn, dat, datPr);
  };
}

}  // namespace lmw
