#pragma once
// The directory window's export, handheld, GPS and service commands: the
// pop-up items "Печать списка", "Импорт/экспорт", "Работа с КПК" and
// "Сервис", the coordinate fields' menu and keys, and the map button.
#include <QString>
#include <functional>

class QAction;
class QPushButton;
class QWidget;

namespace lmw {

class TFormKlient;

// Where the GPS commands take the service's settings from: "Global.ini"
// unless a test installs its own.
struct GpsSettings;
std::function<GpsSettings()>& klGpsSettingsSource();

// Adds the commands to the window (once, from its constructor).
void InstallKlExportMenu(TFormKlient* w);
// Sets which of the added items are visible and enabled for the view, the
// rights and the keys; runs each time the pop-up menu opens.
void UpdateKlExportMenu(TFormKlient* w);
// An added item of the window by its text (tests and the menu rules).
QAction* KlExportAction(TFormKlient* w, const QString& text);
QPushButton* KlMapButton(TFormKlient* w);

}  // namespace lmw
