#include "shell/operators/OperRights.h"

#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "model/journals/OperList.h"

namespace lmw::shell {

bool CurrentOperIsAdmin() { return !globals().FlagVideoS || operList().IsRight(kAdminRight, false); }

bool CurrentOperDopRight(int n) { return !globals().FlagVideoS || operList().IsDopRight(n, false); }

namespace {
// Writing money needs the money journal's full access, a plan the planned
// journal's; their view-only rights (46, 47) open the journals but write
// nothing.
constexpr int kPrice[] = {40}, kMoney[] = {6}, kPlan[] = {7}, kDelete[] = {27}, kService[] = {92}, kConfig[] = {24},
              kExport[] = {51}, kRepair[] = {57};
constexpr DeedRow kDeeds[] = {
    {Deed::ChangePrice, u"изменение цен в расходных накладных", kPrice},
    {Deed::WriteMoney, u"запись операций с деньгами", kMoney},
    {Deed::PlanMoney, u"запись плановых операций с деньгами", kPlan},
    {Deed::DeleteDocs, u"удаление данных", kDelete},
    {Deed::ServiceMenu, u"сервис", kService},
    {Deed::Configure, u"настройка конфигурации", kConfig},
    {Deed::Export, u"экспорт и импорт первичных документов", kExport},
    {Deed::RepairStock, u"восстановление текущих остатков", kRepair},
};
}  // namespace

std::span<const DeedRow> DeedRows() { return kDeeds; }

std::span<const int> DeedRights(Deed d) {
  for (const DeedRow& r : kDeeds)
    if (r.deed == d) return r.rights;
  return {};
}

bool MayDo(Deed d) {
  for (int code : DeedRights(d))
    if (CurrentOperDopRight(code)) return true;
  return false;
}

bool AskDeed(Deed d) {
  if (MayDo(d)) return true;
  ShowMessCode(201);
  return false;
}

}  // namespace lmw::shell
