#pragma once
// The "Импорт" submenu of the sales invoice's goods menu and its "Экспорт"
// submenu of the line menu.
class QMenu;

namespace lmw {

class TFormNakl;

struct NaklExchangeMenus {
  QMenu *MenuImport = nullptr, *MenuGroupExport = nullptr;
};
NaklExchangeMenus AddNaklExchangeMenus(TFormNakl& w, QMenu* PMSale, QMenu* PMCen);

}  // namespace lmw
