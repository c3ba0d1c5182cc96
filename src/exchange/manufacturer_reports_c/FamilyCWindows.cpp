#include "exchange/manufacturer_reports_c/FamilyCWindows.h"

namespace lmw::maker {

namespace {
using C = MakerControl;
// A switch of the page that the settings do not keep.
C box(const char* name, const char* label) { return {C::Check, name, name, label, "", false, false, false, true}; }
}  // namespace

const std::vector<MakerWindowRow> kMakerWindowsC = {
    // The universal report: settings loaded on show; its switches start
    // cleared at each opening (the regular-report job drives them too).
    {"TFormRepSaleK2", "Отчет о продажах (универсальный)", false, "Kvirt.ini", "Kvirt", "K2", false, {}, nullptr,
     nullptr, false, false, true, true, MakerPeriod::Today, false, true, true, "text, tables and DBF",
     MakerSender::None, MakerSet::K2,
     {{C::Groups, "Grup", "CLBoxGr", "", ""}, box("CBoxCen12", "Замена цен продажи (12)"),
      box("CBoxUC", "Замена цен продажи (уч.цена)"), {C::Edit, "ControlCen", "EdControlCen", "", ""},
      box("CBoxUseMg", "Использовать менеджера из карточки клиента (при наличии)"),
      box("CBoxShort", "Краткая форма отчета"), box("CBoxCluster", "Использовать товарные группы и кластеры"),
      box("CBoxOneDat", "Замена дат на первое число месяца"), box("CBoxOborot", "Кроме покупателей с оборотом меньше"),
      {C::Edit, "EdOborot", "EdOborot", "", "", false, false, false, true},
      box("CBoxLargon", "Дополнительные коды Ларгон"), box("CBoxMP", "Количество в МП")}},
    {"TFormRepSaleTessor", "Отчет о продажах (Tessor)", false, "Tessor.ini", "Tessor", "Tsr", false, {}, nullptr,
     nullptr, false, false, true, true, MakerPeriod::Today, false, true, true, "text and table", MakerSender::None,
     MakerSet::Tessor,
     {{C::Groups, "Grup", "CLBoxGr", "", ""}, {C::Edit, "CodeF", "EdCodeF", "Коды филиалов", "", true},
      box("CBoxFirst", "Использовать первую группу клиентов"),
      {C::Edit, "EdDopProc", "EdDopProc", "Доп.цены (% наценки)", "0", false, false, false, true}}},
    // Filvan's window has no settings of its own: the base's conditions only.
    {"TFormRepSaleFilvan", "Отчет о продажах (Фильван)", false, "Filvan.ini", "Filvan", "Fvn", false, {}, nullptr,
     nullptr, false, false, false, false, MakerPeriod::Keep, false, true, false, "text and table",
     MakerSender::None, MakerSet::Filvan, {}},
    // Norvel's settings buttons are hidden: the group choice lives with the
    // window; the supplier is chosen anew after each showing.
    {"TFormRepNorvel", "Отчет о продажах (Норвел)", false, "Norvel.ini", "Norvel", "NV", false, {}, nullptr,
     nullptr, false, false, false, false, MakerPeriod::Keep, false, true, false, "text and table",
     MakerSender::None, MakerSet::NorvelSale,
     {{C::Groups, "Grup", "CLBoxGr", "", ""}, box("CBoxSelKl", "Только товары выбранного поставщика"),
      {C::Edit, "KodPst", "EdKodPst", "", "-1", false, false, false, true}}},
};

const MakerWindowRow* FindMakerWindowC(const QString& className) {
  for (const MakerWindowRow& row : kMakerWindowsC)
    if (className == QLatin1String(row.className)) return &row;
  return nullptr;
}

}  // namespace lmw::maker
