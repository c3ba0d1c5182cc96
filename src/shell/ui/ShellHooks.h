#pragma once
// The main window's menu steps and the report preview's mail and export
// buttons, wired by the shell; the menu the first show's steps set up is the
// one the main window's menu builder made.

namespace lmw::shell {

class TMainMenu;

// The main menu built for the main window (nullptr before it is built).
TMainMenu*& installedMainMenu();
// The first show's menu steps ("SetMenu", "SetBestMenu", ...) on installedMainMenu().
void installMenuSteps();
// The preview's mail button and export folder; the system's printers. Runs
// after the configuration is read.
void installReportPreviewHooks();

}  // namespace lmw::shell
