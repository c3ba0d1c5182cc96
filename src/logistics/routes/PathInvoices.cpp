/*
 * Finds the invoices named in a route sheet's number list and prepares them for the screen and for
 * printing. Load takes the rows from the active storage, adds buyer and team names and sorts them;
 * the cells and the share memo are then made from the loaded rows alone. The number list is one
 * string with a semicolon on both sides of each number. FilterPrintList narrows a loaded list in
 * place.
 */
#include "logistics/routes/PathInvoices.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "base/Dates.h"
#include "base/NumberText.h"
#include "db/QueryWalk.h"
#include "db/dm/Docs.h"
#include "db/dm/Journals.h"
#include "db/dm/Options.h"
#include "logistics/LogisticsStorageImpl.h"
#include "model/clients/KlientLookup.h"
#include "store/Documents.h"
#include "store/records/RecordsClient.h"
#include "store/TypedFile.h"

namespace lmw {

namespace {

// The semicolons are part of the search: in ;12;345; the number 345 is found, but 34 and 45 are
// not. The text must therefore begin and end with a semicolon, or its first and last numbers are
// missed.
bool invoiceListed(const QString& text, int32_t n) {
  return text.contains(QLatin1Char(';') + QString::number(n) + QLatin1Char(';'));
}

// The team is read from the card whose code GrupOfKl returns for the client, not from the client's
// own code directly.
QString buyerTeam(int32_t kod) {
  Pk card;
  AttrKS(GrupOfKl(kod), card);
  return card.okkod02().trimmed();
}

}  // namespace

void FileLogisticsStorage::loadSheetInvoices(const QString& text, std::vector<TZagNkl>& rows) {
  withInvoiceFiles([&](TypedFile<Naklad_1>& hz, TypedFile<Prihod_2>& tl) {
    const qint64 count = hz.count();
    for (qint64 i = 0; i < count; ++i) {
      const Naklad_1 z = hz.read(i);
      if (z.n() <= 0 || !invoiceListed(text, z.n())) continue;
      // A line of 10 units with czg 12 and cz 10 adds 120 to sum, 100 to sumZ and 20 to nac.
      double sum = 0, sumZ = 0, nac = 0;
      for (const Prihod_2& t : ReadDocumentLines(tl, z)) {
        sum += t.kol() * t.czg();
        sumZ += t.kol() * t.cz();
        nac += t.kol() * (t.czg() - t.cz());
      }
      rows.push_back(TZagNkl::CreateNew(z, static_cast<int32_t>(i), sum, sumZ, nac, QString(), QString()));
    }
  });
}

void SqlLogisticsStorage::loadSheetInvoices(const QString& text, std::vector<TZagNkl>& rows) {
  forEachRow(DataModJournals().SelectRepNklAll(text), nullptr, [&](fb::Query& q) {
    const double sum = TDmDocs::FieldsToCzg(q), sumZ = TDmDocs::FieldsToCz(q);
    // A database row has no file position, so 0 goes where the file version passes the header's
    // index. The difference sum - sumZ equals the nac that version adds up line by line, apart
    // from rounding.
    rows.push_back(TZagNkl::CreateNew(TDmDocs::FieldsToZagNkl(q), 0, sum, sumZ, sum - sumZ, QString(), QString()));
  });
}

// In file mode the answer is empty for any code and key, so the dr_org and dr_adres fields of the
// prints stay blank.
QString FileLogisticsStorage::infoText(int32_t, const QString&) { return {}; }

QString SqlLogisticsStorage::infoText(int32_t code, const QString& key) {
  return DataModOptions().SelectInfoValString(code, key);
}

void TPathInvoices::Load(const QString& text) {
  Items.clear();
  logisticsStorage().loadSheetInvoices(text, Items);
  for (TZagNkl& z : Items) {
    // Both texts are cut to 50 characters here. District later reads the cut name, so a district
    // standing beyond that length does not reach the shares.
    z.StPl = NameKl(z.Rec.kod(), false).left(50);
    z.StSd = buyerTeam(z.Rec.kod()).left(50);
  }
  std::stable_sort(Items.begin(), Items.end(), [](const TZagNkl& a, const TZagNkl& b) {
    const TDateTime da = a.GetDocDat(), db = b.GetDocDat();
    if (da != db) return da < db;
    return a.Rec.n() < b.Rec.n();
  });
}

QString TPathInvoices::Header(int col) {
  static const char* const h[] = {"", "Номер", "Дата", "    Покупатель", "Сумма(зак.)", "Сумма(нац.)", "Команда"};
  return col >= 0 && col < 7 ? QString::fromUtf8(h[col]) : QString();
}

QString TPathInvoices::ItemCell(const TZagNkl& z, int col, size_t row) {
  switch (col) {
    case 0: return QString::number(row + 1);
    case 1: return QString::number(z.Rec.n()).rightJustified(5);
    case 2: return DateToShortStr(z.GetDocDat());
    case 3: return z.StPl;
    case 4: return FmtNumN(15, 2, z.SumZ);
    case 5: return FmtNumN(15, 2, z.SumNac);
    case 6: return z.StSd;
    default: return {};
  }
}

QString TPathInvoices::District(const QString& name) {
  // A name without three blanks in a row has an empty district, and ShareLines gathers such buyers
  // under an empty heading.
  const qsizetype at = name.indexOf(QStringLiteral("   "));
  return at < 0 ? QString() : name.mid(at).trimmed();
}

QString ShareMoneyText(double v) {
  // The sign is taken off first so that it cannot count as a digit before the point. 1234.5
  // becomes 1234.50 and then 1 234.50, while 999.00 gets no blank. One blank at most is inserted.
  QString t = QString::number(std::fabs(v), 'f', 2);
  const qsizetype point = t.indexOf(QLatin1Char('.'));
  if (point > 3) t.insert(point - 3, QLatin1Char(' '));
  // A value that rounds to zero keeps no sign.
  return v < 0 && t != QLatin1String("0.00") ? QLatin1Char('-') + t : t;
}

QString ShareProcText(double v) { return QString::number(v, 'f', 1); }

QStringList TPathInvoices::ShareLines() const {
  double total = 0;
  for (const TZagNkl& z : Items) total += z.SumZ;
  QStringList out{QStringLiteral("Всего - ") + ShareMoneyText(total), QString()};
  // A zero total has no shares, and going on would divide by it.
  if (total == 0) return out;
  const auto shares = [&](auto keyOf) {
    // Distinct texts without regard to letter case; the first one met stands
    // for them, and each sums the invoices of exactly its text.
    std::map<QString, QString> names;
    // emplace leaves an existing key alone, which is how the first spelling is kept.
    for (const TZagNkl& z : Items) names.emplace(keyOf(z).toLower(), keyOf(z));
    std::vector<QString> keys;
    for (const auto& [low, name] : names) keys.push_back(name);
    std::stable_sort(keys.begin(), keys.end(), [](const QString& a, const QString& b) {
      return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    for (const QString& k : keys) {
      double s = 0;
      // If Север with 60 comes before север with 40, one line is listed, showing 60 and 60.0%. The
      // percentages therefore need not add up to 100.
      for (const TZagNkl& z : Items)
        if (keyOf(z) == k) s += z.SumZ;
      out << k + QStringLiteral(" __ ") + ShareMoneyText(s) + QStringLiteral(" __ ") + ShareProcText(s * 100 / total) +
                 QLatin1Char('%');
    }
  };
  shares([](const TZagNkl& z) { return z.StSd; });
  out << QString();
  shares([](const TZagNkl& z) { return District(z.StPl); });
  return out;
}

void FilterPrintList(std::vector<TZagNkl>& items, int32_t orgClientCode, int32_t docType) {
  std::erase_if(items, [&](const TZagNkl& z) {
    // Client code 103 keeps the invoices whose org_code is 2. An invoice has to pass both tests to
    // stay.
    if (orgClientCode != 1000 && z.Rec.org_code() != orgClientCode - 101) return true;
    return docType != -1 && z.Rec.prov() != docType;
  });
}

}  // namespace lmw
