#pragma once
// The family C sales report windows that add to the engine's window: the
// universal report's DBF export for ЗЛМ and its build for the regular
// reports, Filvan's page without settings, Norvel's supplier choice; and
// the income and expense report of the firm Мирвалы.
class QWidget;

namespace lmw::shell {
class WindowRegistry;
}

namespace lmw::maker {

class TFormMakerReport;

void registerFamilyCSalesWindows(shell::WindowRegistry& r);
// "Экспорт в DBF (для ЗЛМ)": the rows of the window's last run into
// "ZQX.dbf" of the folder of a file the operator picks.
void ExportK2Dbf(TFormMakerReport* w);

}  // namespace lmw::maker
