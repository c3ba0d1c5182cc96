#pragma once
// The shared boxes of the program: two yes-or-no questions, an information
// box, an error box and the catalogue of fixed messages addressed by code, so
// that one situation reads the same everywhere. All of them go through
// ShowMessage.
#include <QString>
#include <cstdint>
#include <span>

#include "base/messages/MessageBox.h"

namespace lmw {

struct MessageEntry {
  int32_t code;
  const char16_t* text;
  const char16_t* caption;
  MsgIcon icon;
};

// The whole catalogue, in ascending code order.
std::span<const MessageEntry> MessageCatalog();
// The entry of a code, or nullptr when the catalogue has none.
const MessageEntry* FindMessage(int32_t code);

// "Вопрос", question icon, Yes and No with Yes as default; true for Yes.
bool MesQuestion(const QString& text);
// "Вопрос", warning icon, Yes and No with No as default; true for Yes.
bool MesQuestionWarn(const QString& text);
// "Сообщение", information icon, OK.
void MesInfo(const QString& text);
// "Сообщение", error icon, OK.
void MesError(const QString& text);
// Shows the catalogue entry of the code with one OK button; a code without an
// entry shows an empty box captioned "Сообщение !" without an icon. Returns
// the button pressed as a dialog result (1 = OK).
int32_t ShowMessCode(int32_t code);

}  // namespace lmw
