/*
 * Collects the menu leaves an operator may choose from, then splits them by the positions stored
 * in the settings file or writes new positions there. The menu tree comes from an installed
 * source, so this code needs no window. Reading and writing both go through one cached settings
 * object that is reloaded on each use.
 */
#include "shell/menu/Favourites.h"

#include <algorithm>
#include <stdexcept>

#include "platform/ini/IniFile.h"
#include "store/FileTable.h"

namespace lmw::shell {

namespace {

MenuTreeSource& source() {
  static MenuTreeSource s;
  return s;
}

void walk(const MenuNode& n, QList<FavouriteItem>& out) {
  if (!n.children.empty()) {
    for (const MenuNode& c : n.children) walk(c, out);
    return;
  }
  // Only the leaf's own visible flag is tested here; a hidden submenu further up the walk does not
  // exclude its leaves.
  if (n.visible && n.caption != QLatin1String("-")) out.push_back({n.name, n.caption, -1});
}

QString section(int32_t operCode) { return QStringLiteral("Оператор") + QString::number(operCode); }

ini::IniFile& menuIni() {
  StoreFile& f = fileTable().iniMenu;
  if (!f.ini) f.ini = std::make_shared<ini::IniFile>(f.path);
  f.ini->reload();  // another workstation's operator may have saved since
  return *f.ini;
}

}  // namespace

void setMainMenuTree(MenuTreeSource s) { source() = std::move(s); }
// With no source installed the list is empty, as calling an empty std::function would throw.
std::vector<MenuNode> MainMenuTree() { return source() ? source()() : std::vector<MenuNode>{}; }

QList<FavouriteItem> FavouriteCandidates(const std::vector<MenuNode>& menus) {
  QList<FavouriteItem> out;
  for (const MenuNode& m : menus) {
    if (!m.visible || (m.caption != u"&Отчеты" && m.caption != u"&Аналитика" && m.caption != u"&Управление"))
      continue;
    for (const MenuNode& sub : m.children)
      if (sub.visible) walk(sub, out);
  }
  return out;
}

FavouriteChoice ReadFavourites(const QList<FavouriteItem>& candidates, int32_t operCode) {
  FavouriteChoice c;
  const ini::IniFile& f = menuIni();
  for (FavouriteItem it : candidates) {
    // A missing key reads as -1, which sends the item to the main list.
    it.tag = f.readInteger(section(operCode), it.name, -1);
    (it.tag >= 0 ? c.favourites : c.main).push_back(it);
  }
  std::stable_sort(c.main.begin(), c.main.end(),
                   [](const FavouriteItem& a, const FavouriteItem& b) { return a.caption < b.caption; });
  // Exchange sort by position: tags 2,0,1 become 0,2,1 and then 0,1,2.
  for (int i = 0; i < c.favourites.size(); ++i)
    for (int j = i + 1; j < c.favourites.size(); ++j)
      if (c.favourites[j].tag < c.favourites[i].tag) c.favourites.swapItemsAt(i, j);
  return c;
}

void WriteFavourites(const QList<FavouriteItem>& favourites, int32_t operCode) {
  ini::IniFile& f = menuIni();
  QList<ini::IniFile::Entry> entries;
  for (int i = 0; i < favourites.size(); ++i)
    entries.push_back({section(operCode), favourites[i].name, QString::number(i)});
  // Erasing first drops the keys of items no longer chosen; with an empty list the erase is the
  // whole job.
  if (!f.eraseSection(section(operCode)) || (!entries.isEmpty() && !f.writeStrings(entries)))
    throw std::runtime_error("Ошибка записи файла: " + f.fileName().toStdString());
}

}  // namespace lmw::shell
