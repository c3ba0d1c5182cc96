#pragma once
// The Зелмарк-М window: the family's window of its row with the two
// transfer buttons of the exchange server beside the settings' buttons.
namespace lmw::shell {
class WindowRegistry;
}

namespace lmw::maker {

class TFormMakerReport;

// "Отправить данные на сервер" and "Получить данные с  сервера".
void AddZqxButtons(TFormMakerReport* w);
// Registers TFormRepSaleZQX over its table row's registration.
void registerZqxWindow(shell::WindowRegistry& r);

}  // namespace lmw::maker
