// Last receipt dates and receipt organisations of the stock list's rows.
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <cmath>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/text/StrUtils.h"
#include "db/dm/Docs.h"
#include "db/dm/Journals.h"
#include "db/dm/Reports.h"
#include "db/docs/KeptHeadLines.h"
#include "goods/price/PriceBuild.h"
#include "model/clients/KlientLookup.h"
#include "platform/fb/Query.h"
#include "platform/fb/Transaction.h"
#include "platform/fs/Path.h"
#include "store/FileTable.h"
#include "store/records/RecordsDocs.h"
#include "store/TypedFile.h"

namespace lmw::goods {

namespace {

// The rows of each goods code (whole part), in list order; the dates kept
// apart from the rows, so that a build of compact rows shares the reading.
class DateIndex {
 public:
  DateIndex(const std::vector<double>& codes, std::vector<TDateTime>& dates) : dates_(dates) {
    for (int i = 0; i < static_cast<int>(codes.size()); ++i)
      byCode_[static_cast<qint64>(std::trunc(codes[i]))].push_back(i);
  }
  void update(double code, TDateTime d) {
    auto it = byCode_.constFind(static_cast<qint64>(std::trunc(code)));
    if (it == byCode_.constEnd()) return;
    for (int i : *it)
      if (dates_[i] < d) dates_[i] = d;
  }

 private:
  std::vector<TDateTime>& dates_;
  QHash<qint64, std::vector<int>> byCode_;
};

// The rows' codes and dates out, and the dates back once found.
template <class Fill>
void withDates(std::vector<TListPrice>& rows, const Fill& fill) {
  std::vector<double> codes(rows.size());
  std::vector<TDateTime> dates(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    codes[i] = rows[i].model();
    dates[i] = rows[i].DatLastPr();
  }
  fill(codes, dates);
  for (size_t i = 0; i < rows.size(); ++i)
    if (dates[i] != rows[i].DatLastPr()) rows[i].setDatLastPr(dates[i]);
}

template <class H>
bool counts(const H& h) {
  return h.n() >= 1 && h.f2() && h.f1();
}

// A transfer into an account of the list account's name from one of another
// name: accounts are compared by name.
bool intoAccount(const Vdok_1& h, const std::array<QString, 101>& names, int sh) {
  const int hp = h.hp(), hi = h.hi();
  if (hp < 0 || hp > 100 || hi < 0 || hi > 100) return false;
  return names[hp] == names[sh] && names[hi] != names[hp];
}

void readReceipts(const QString& headers, const QString& lines, DateIndex& idx) {
  TypedFile<Prihod_1> z(headers);
  TypedFile<Prihod_2> t(lines);
  z.open();
  t.open();
  const qint64 n = z.count();
  for (qint64 i = 0; i < n; ++i) {
    const Prihod_1 h = z.read(i);
    if (!counts(h)) continue;
    const TDateTime d = EncodeDateSafe(h.d(), h.m(), h.g());
    for (int32_t p = h.bp() + 1; p <= h.ep(); ++p) idx.update(t.read(p).nn(), d);
  }
  t.close();
  z.close();
}

}  // namespace

void TPriceBuild::LoadLastPrhDates(std::vector<TListPrice>& rows) {
  if (!conds.CBoxLastPr) return;
  withDates(rows, [this](const std::vector<double>& codes, std::vector<TDateTime>& dates) {
    lastPrhDatesFile(codes, dates);
  });
}

void TPriceBuild::lastPrhDatesFile(const std::vector<double>& codes, std::vector<TDateTime>& dates) {
  if (!conds.CBoxLastPr) return;
  DateIndex idx(codes, dates);
  readReceipts(fileTable().pz_a.path, fileTable().pt_a.path, idx);
  const QString arh = fs::resolveNoCase(fs::joinPath(globals().DirBase, QStringLiteral("\\pr_arhiv")));
  if (QFileInfo(arh).isDir()) {
    const QStringList subs = QDir(arh).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& s : subs) {
      const QString z = fs::resolveNoCase(arh + "/" + s + "/pz_a.dat");
      const QString t = fs::resolveNoCase(arh + "/" + s + "/pt_a.dat");
      if (QFileInfo::exists(z) && QFileInfo::exists(t)) readReceipts(z, t, idx);
    }
  }
  const int sh = zm.sh;
  if (sh < 0 || sh > 100) return;
  TypedFile<Vdok_1> z(fileTable().vz_a);
  TypedFile<Prihod_2> t(fileTable().vt_a);
  z.open();
  t.open();
  const qint64 n = z.count();
  for (qint64 i = 0; i < n; ++i) {
    const Vdok_1 h = z.read(i);
    if (!counts(h) || !intoAccount(h, ShName, sh)) continue;
    const TDateTime d = EncodeDateSafe(h.d(), h.m(), h.g());
    for (int32_t p = h.bp() + 1; p <= h.ep(); ++p) idx.update(t.read(p).nn(), d);
  }
  t.close();
  z.close();
}

void TPriceBuild::LoadLastPrhDatesSQL(std::vector<TListPrice>& rows) {
  if (!conds.CBoxLastPr) return;
  withDates(rows, [this](const std::vector<double>& codes, std::vector<TDateTime>& dates) {
    lastPrhDatesSQL(codes, dates);
  });
}

void TPriceBuild::lastPrhDatesSQL(const std::vector<double>& codes, std::vector<TDateTime>& dates) {
  DateIndex idx(codes, dates);
  TDmReports& dm = DataModReports();
  auto opened = [](fb::Query* q) {
    try {
      if (q && !q->isOpen()) q->open();
    } catch (...) {
      return static_cast<fb::Query*>(nullptr);
    }
    return q;
  };
  // The documents that count, then all their lines in one statement of the
  // same transaction, not one a document: the latest date is the same in any
  // order.
  // The dates are kept by goods code alone.
  static const TlColumnSet kCodes = {"NN"};
  auto addLine = [&idx](TDateTime d, const Prihod_2& t) { idx.update(t.nn(), d); };
  if (progress) progress(40);
  // A source that fails midway adds no further dates; the build goes on.
  try {
    forEachPostedReceiptLine(kCodes, addLine);
  } catch (const std::exception&) {
  }
  if (progress) progress(50);
  try {
    if (fb::Query* a = opened(DataModJournals().SelectRepArhPrh())) {
      while (!a->eof()) {
        idx.update(a->asInt("NN"), a->asDateTime("PZ_DAT"));
        a->next();
      }
      a->close();
    }
  } catch (const std::exception&) {
  }
  const int sh = zm.sh;
  if (sh < 0 || sh > 100) return;
  if (progress) progress(55);
  // A transfer into the account comes from another one.
  try {
    forEachKeptHeadLine<TDateTime>(
        dm.SelectRepVnkAllNoBuf(), QStringLiteral("VZ_ID"),
        [&](const fb::Query& z) -> std::optional<TDateTime> {
          const Vdok_1 h = TDmDocs::FieldsToZagVnk(z);
          if (!counts(h) || !intoAccount(h, ShName, sh)) return std::nullopt;
          return EncodeDateSafe(h.d(), h.m(), h.g());
        },
        kCodes, [&](fb::Transaction& T, const TlColumnSet& c) { return dm.SelectRepVnkTlAllTrans(T, false, c); },
        [&](int32_t, const TDateTime& d, const Prihod_2& t) { addLine(d, t); });
  } catch (const std::exception&) {
  }
}

void TPriceBuild::LoadOrgPrh(const std::vector<TListPrice>& rows) {
  fb::Query* used = nullptr;
  for (const TListPrice& r : rows) {
    const QString key = TrimStrMode(r.name(), 5);
    if (ListOrgPrh.contains(key)) continue;
    QString text;
    fb::Query* q = DataModReports().SelectOrgPrh(key);
    if (q) {
      try {
        if (!q->isOpen()) q->open();
        used = q;
        while (!q->eof()) {
          text += NameOrg(q->asInt("KLIENT_ORGCODE") - 100) + QLatin1Char(';');
          q->next();
        }
        q->close(false);
      } catch (...) {
      }
    }
    ListOrgPrh.insert(key, text.left(255));
  }
  if (used && used->transaction() && used->transaction()->active()) used->transaction()->commit();
}

QString TPriceBuild::GetOrgPrh(const QString& name) const { return ListOrgPrh.value(TrimStrMode(name, 5)); }

}  // namespace lmw::goods
