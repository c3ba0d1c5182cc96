#pragma once
// The production steps of the main road, each done through its window.
#include <QString>

namespace lmw::shell {
class TMainF;
}

namespace lmw::test {

class Walk;

// Настройка › configuration (2): "Приемо-сдаточные акты" switched on for
// the next start.
void SwitchOnActs(Walk& walk, shell::TMainF& m);
// Документы › Приемо-сдаточные акты: a new act from the default account to
// the second default one, the product chosen in the goods picker with its
// quantity, the raw material's quantity typed in the goods list; saved and
// posted. Gives the act's text view.
QString ProductionAct(Walk& walk, shell::TMainF& m, const QString& product, const QString& qty,
                      const QString& material, const QString& materialQty);

}  // namespace lmw::test
