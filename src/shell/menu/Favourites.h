#pragma once
// The favourites menu of each operator: which leaves of the menus
// "&Отчеты", "&Аналитика" and "&Управление" it holds and in what order,
// kept in "menu.ini" of the COMMON folder under "Оператор" + the operator's
// code, one key per item (its component name) with its position from 0.
#include <QList>
#include <QString>
#include <vector>

#include "shell/menu/MenuTree.h"

namespace lmw::shell {

struct FavouriteItem {
  QString name, caption;
  int tag = -1;  // the stored position, -1 when not a favourite
};

// The visible leaves (caption not "-") of the three menus, walked through
// their visible direct sub-items and every level below.
QList<FavouriteItem> FavouriteCandidates(const std::vector<MenuNode>& menus);

struct FavouriteChoice {
  QList<FavouriteItem> main;       // not chosen, sorted by caption
  QList<FavouriteItem> favourites;  // chosen, by stored position
};
// Raises on errors of the settings file.
FavouriteChoice ReadFavourites(const QList<FavouriteItem>& candidates, int32_t operCode);
// Replaces the operator's section by the favourites with positions 0, 1, 2...;
// raises std::runtime_error when the file cannot be written.
void WriteFavourites(const QList<FavouriteItem>& favourites, int32_t operCode);

}  // namespace lmw::shell
