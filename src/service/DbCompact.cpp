/*
 * Turns the ticked clean-up items into deletions by the goods data module and logs each pass in
 * the caller's memo, which must outlive this object. A pass writes its title, deletes, then
 * reports the count the deletion returned.
 */
#include "service/DbCompact.h"

#include "db/dm/Goods.h"

namespace lmw {

const std::array<const char*, 7>& TDadezBDSQLCore::Items() {
  // The order is fixed: Run tests its flags by these same indexes.
  static const std::array<const char*, 7> items{
      "Удаление пустых позиций в текущих остатках",
      "Удаление всех позиций с нулевым количеством",
      "Удаление кроме последней позиции",
      "Удаление кроме последней позиции у поставщика",
      "Удаление кроме позиции с максимальной ценой",
      "Удаление старых позиций",
      "Удаление старых позиций (старше 6 месяцев)",
  };
  return items;
}

void TDadezBDSQLCore::Run(const std::array<bool, 7>& checked) {
  if (checked[1]) DelZeroPos();
  if (checked[2]) DelZeroPosNotLast();
  if (checked[5]) DelOldPos(0);
  if (checked[6]) DelOldPos(6);
}

void TDadezBDSQLCore::title(const QString& t) { memo_ << QString() << t << QString(); }

void TDadezBDSQLCore::done(int removed) {
  memo_ << QStringLiteral("* Удалено %1 позиций").arg(removed) << QString() << QStringLiteral("*** Удаление завершено");
}

void TDadezBDSQLCore::DelZeroPos() {
  title(QStringLiteral("*** Удаление всех позиций с нулевым количеством в текущих остатках"));
  // The deletion runs before done is entered, so if it throws, the memo keeps the title without a
  // closing line.
  done(DataModGoods().DelFreePos({}));
}

void TDadezBDSQLCore::DelZeroPosNotLast() {
  title(QStringLiteral("*** Удаление всех позиций с нулевым количеством кроме последней в текущих остатках"));
  done(DataModGoods().DelFreePosNotLast());
}

void TDadezBDSQLCore::DelOldPos(int Months) {
  title(QStringLiteral("*** Удаление старых позиций в текущих остатках"));
  QStringList used;
  // Zero is a mode, not an age: it takes the list from LoadAllModel, while 6 passes six months to
  // LoadNewModel.
  if (Months == 0) {
    DataModGoods().LoadAllModel(used);
    memo_.append(QStringLiteral("* Количество уникальных позиций %1").arg(used.size()));
  } else {
    DataModGoods().LoadNewModel(used, Months);
    memo_.append(QStringLiteral("* Количество новых позиций %1").arg(used.size()));
  }
  // An empty list makes this the same call as in DelZeroPos.
  done(DataModGoods().DelFreePos(used));
}

}  // namespace lmw
