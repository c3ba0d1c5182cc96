// Loading and saving the named lists (methods of the data module).
#include "db/NamedLists.h"

#include "db/dm/Options.h"
#include "platform/fb/Error.h"

namespace lmw {

GroupExtras& GroupLongNamesAndParents() {
  static GroupExtras extras;
  return extras;
}

namespace {

template <class Entry>
void setInitial(Entry& entry, int i) {
  entry = Entry{};
  entry.setKod(static_cast<uint8_t>(i));
  entry.setNom(i == 1 ? 1 : -1);
}

}  // namespace

TGrupNameA TDmOptions::ListLoad(int32_t TypeID, bool FlagCluster) {
  TGrupNameA a;
  GroupExtras& extras = GroupLongNamesAndParents();
  for (int i = 1; i <= kListEntries; ++i) {
    setInitial(a[i], i);
    if (FlagCluster) {
      extras.parentCode(i) = 0;
      setInitial(extras.longName(i), i);
    }
  }
  guardedVoid("ListLoad", [&] {
    ConnectDB();
    fb::Query& q = QueryLoad;
    resetQuery(q);
    q.addLine(QStringLiteral("SELECT * FROM LIST WHERE (LIST_TYPE_ID = %1) ;").arg(TypeID));
    q.open();
    for (; !q.eof(); q.next()) {
      const int32_t kod = q.asInt(QStringLiteral("LIST_KOD"));
      // The entry number is a byte: a value beyond it is a broken row, and
      // the load ends there with what it has.
      if (kod < 0 || kod > 255) throw fb::Error(QStringLiteral("LIST_KOD %1 вне диапазона").arg(kod));
      if (kod < 1 || kod > kListEntries) continue;
      const int32_t nom = q.asInt(QStringLiteral("LIST_NOM"));
      const QString name = q.asText(QStringLiteral("LIST_NAME"));
      TGrupName& e = a[kod];
      e.setKod(static_cast<uint8_t>(kod));
      e.setNom(nom);
      e.setName(name);
      if (FlagCluster) {
        extras.parentCode(kod) = q.asInt(QStringLiteral("LIST_PARENT_KOD"));
        TGrupNameLong& l = extras.longName(kod);
        l.setKod(static_cast<uint8_t>(kod));
        l.setNom(nom);
        l.setName(name);
      }
    }
    q.close(true);
  });
  return a;
}

bool TDmOptions::ListSave(int32_t TypeID, const TGrupNameA& A, bool FlagCluster) {
  GroupExtras& extras = GroupLongNamesAndParents();
  return guardedVoid("ListSave", [&] {
    ConnectDB();
    fb::Query& q = QuerySave;
    resetQuery(q);
    // A new database has no rows for most lists: the missing ones are made
    // first, in the same transaction, else the names typed would be lost
    // without a word.
    q.addLine(QStringLiteral("INSERT INTO LIST (LIST_TYPE_ID, LIST_KOD, LIST_NOM, LIST_FLAGA, LIST_PARENT_KOD, "
                             "LIST_NAME) SELECT %1, :_KOD, 0, 0, 0, '' FROM RDB$DATABASE WHERE NOT EXISTS "
                             "(SELECT 1 FROM LIST WHERE (LIST_TYPE_ID = %1)AND(LIST_KOD = :_KOD)) ;")
                  .arg(TypeID));
    for (int i = 1; i <= kListEntries; ++i) {
      q.setInt(QStringLiteral("_KOD"), i);
      q.execute();
    }
    resetQuery(q);
    // The names travel as parameters; one statement serves all 200 entries
    // and the transaction is committed once at the end. The trade districts
    // have no transfer that makes their rows, so theirs are made here.
    if (TypeID == kListTradeDistricts) {
      q.addLine(
          QStringLiteral("UPDATE OR INSERT INTO LIST (LIST_TYPE_ID, LIST_KOD, LIST_NOM, LIST_FLAGA, "
                         "LIST_PARENT_KOD, LIST_NAME) "));
      q.addLine(QStringLiteral("VALUES (%1, :_KOD, :_NOM, :_FLAGA, 0, :_NAME) MATCHING (LIST_TYPE_ID, LIST_KOD) ;")
                    .arg(TypeID));
    } else {
      q.addLine(QStringLiteral("UPDATE LIST SET LIST_NOM = :_NOM, LIST_FLAGA = :_FLAGA") +
                (FlagCluster ? QStringLiteral(", LIST_PARENT_KOD = :_PARENT_KOD") : QString()) +
                QStringLiteral(", LIST_NAME = :_NAME "));
      q.addLine(QStringLiteral("WHERE (LIST_TYPE_ID = %1)AND(LIST_KOD = :_KOD) ;").arg(TypeID));
    }
    for (int i = 1; i <= kListEntries; ++i) {
      const int32_t nom = A[i].Nom();
      q.setInt(QStringLiteral("_NOM"), nom);
      q.setInt(QStringLiteral("_FLAGA"), nom >= 1 ? 1 : 0);
      if (FlagCluster) q.setInt(QStringLiteral("_PARENT_KOD"), extras.parentCode(i));
      q.setText(QStringLiteral("_NAME"), FlagCluster ? extras.longName(i).Name() : A[i].Name());
      q.setInt(QStringLiteral("_KOD"), i);
      q.execute();
    }
    TransW.commit();
  });
}

}  // namespace lmw
