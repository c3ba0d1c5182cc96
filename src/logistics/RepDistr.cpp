/*
 * Lists the branches, reads one branch's clients from the database into plain records and turns
 * each record into text cells. The TRepDistr methods reach the data through logisticsStorage();
 * the row walk here belongs to the database storage. Titles and Cells share one layout of eleven
 * columns, so a change to one needs the same change in the other.
 */
#include "logistics/RepDistr.h"

#include "db/QueryWalk.h"
#include "db/dm/Clients.h"
#include "db/dm/Journals.h"
#include "logistics/LogisticsStorageImpl.h"
#include "store/NamedLists.h"

namespace lmw {

QStringList SqlLogisticsStorage::branches() {
  // A tag of blanks is skipped and a repeated one is listed once; the kept tags are not trimmed.
  QStringList out;
  // The groups' branch tags at once, not two statements a code.
  for (const QString& tag : DataModClients().SelectGroupTagsOf(1, 101, 450))
    if (!tag.trimmed().isEmpty() && !out.contains(tag)) out << tag;
  out.sort();
  return out;
}

void SqlLogisticsStorage::loadDistr(const QString& branch, std::vector<TRecKlDistr>& rows) {
  forEachRow(DataModJournals().SelectRepDistr(branch), nullptr, [&](fb::Query& q) {
    TRecKlDistr r;
    r.Kod = q.asInt(QStringLiteral("KLIENT_KOD"));
    r.GrKod = q.asInt(QStringLiteral("KLIENT_GRKOD"));
    r.Name = q.asText(QStringLiteral("KLIENT_NAME"));
    r.Adres = q.asText(QStringLiteral("KLIENT_ADRESS"));
    r.CarCode = q.asInt(QStringLiteral("KLIENT_CARCODE"));
    // The day number is part of the column name, 0..6, and day 0 lands under the Monday title.
    for (int i = 0; i < 7; ++i) r.FlagDayR[size_t(i)] = q.asInt(QStringLiteral("KLIENT_FLAGDAYR%1").arg(i)) == 1;
    rows.push_back(r);
  });
}

QStringList TRepDistr::Branches() { return logisticsStorage().branches(); }

std::vector<TRecKlDistr> TRepDistr::Load(const QString& branch) {
  std::vector<TRecKlDistr> rows;
  logisticsStorage().loadDistr(branch, rows);
  return rows;
}

QStringList TRepDistr::Titles() {
  return {QStringLiteral("Код"), QStringLiteral("Наименование"), QStringLiteral("Экспедитор"), QStringLiteral("Пн"),
          QStringLiteral("Вт"),  QStringLiteral("Ср"),           QStringLiteral("Чт"),         QStringLiteral("Пт"),
          QStringLiteral("Сб"),  QStringLiteral("Вс"),           QStringLiteral("Адрес")};
}

QStringList TRepDistr::Cells(const TRecKlDistr& r) {
  // Code 1 reads entry 0 of the names; a code outside 1..200 gives an empty cell, so the day
  // columns stay in place.
  QStringList c{QString::number(r.Kod), r.Name,
                r.CarCode >= 1 && r.CarCode <= 200 ? namedLists().CarNames[size_t(r.CarCode - 1)].Name() : QString()};
  for (bool d : r.FlagDayR) c << (d ? QStringLiteral(" *") : QString());
  c << r.Adres;
  return c;
}

}  // namespace lmw
