#pragma once
// The line tools of the cash-mode invoice window: "Изменить количество",
// "Контроль набора по штрих-кодам" with its button, and the "Б" button of
// the defects journal.

class QToolButton;

namespace lmw {

class TFormNaklNal;

void SetupNalLineTools(TFormNaklNal& w);

}  // namespace lmw
