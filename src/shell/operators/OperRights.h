#pragma once
// The current operator's rights as the shell's windows test them, read from
// the operator list: with [System] VideoS off no rights are in force.
#include <span>

namespace lmw::shell {

// The administrator's main right (0x20000), tested without a message.
bool CurrentOperIsAdmin();
// Extra right N ("1" at position N of the extra-rights text), no message.
bool CurrentOperDopRight(int n);

// What a right guards, whatever the path to it (a main menu item, a popup
// item, a button, a key): every path to a deed asks here, so a right cannot
// guard one path and leave its neighbours open.
enum class Deed {
  ChangePrice,  // a line's sale price in a sales invoice, typed or computed
  WriteMoney,   // a money record
  PlanMoney,    // a planned money record
  DeleteDocs,   // the deletion of stored data
  ServiceMenu,
  Configure,    // the program's configuration
  Export,       // the export and import of primary documents
  RepairStock,  // the current stock rewritten from the movements
};
struct DeedRow {
  Deed deed;
  const char16_t* name;
  std::span<const int> rights;  // any one of them lets the deed
};
std::span<const DeedRow> DeedRows();
std::span<const int> DeedRights(Deed d);
// Whether the current operator may do the deed, asked silently.
bool MayDo(Deed d);
// The same; a refusal says "У Вас отсутствуют права доступа.".
bool AskDeed(Deed d);

}  // namespace lmw::shell
