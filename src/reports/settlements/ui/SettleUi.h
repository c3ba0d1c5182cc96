#pragma once
// What the settlement windows share: the currency choice of the report
// base, the progress window of a run, and the settlement card opened
// modally on a client.
#include <QString>
#include <cstdint>
#include <functional>

class QGroupBox;
class QWidget;

namespace lmw::reports {

class TFormRepStandart;
struct RepGrid;

// The run's print file into the print page and its grid into the grid page.
void ShowSettleViews(TFormRepStandart& w, const QString& printFN, const RepGrid& grid);

// The checked item of a radio group (0 when none is checked), and checking one.
int RadioIndex(QGroupBox* box);
void SetRadioIndex(QGroupBox* box, int index);
// A run's progress hook over the progress window: shown at the first stage,
// hidden at -1.
std::function<void(int stage, int percent)> SettleProgress(QWidget* owner);
// "Карточка взаиморасчетов" of the client, modal, the report client put back
// after it closes.
void OpenMoveKlModal(QWidget* owner, int32_t kod);

}  // namespace lmw::reports
