#pragma once
// The tables behind the two configuration dialogs: one table per page, each
// control with the setting it shows and saves, how its text converts, the
// value a text that is no number gives, and whether a value below 0 is
// shown empty. The dialogs build their controls from the tables and hand
// every conversion to the functions here, which need no display.
#include <QString>
#include <QStringList>
#include <functional>
#include <span>
#include <vector>

#include "shell/ConfigKeys.h"

namespace lmw::shell {

enum class OptType {
  Check,  // a check box of a boolean
  Int,    // a whole number
  Real,   // a number ("," or "."); Decimals1 shows it with one decimal
  Text,   // up to 255 characters
  Index,  // a list: the item's index (+ indexOffset)
  Codes,  // a list of codes as text
};

enum OptFlag : unsigned {
  NonNeg = 1,          // below 0 gives the invalid value
  EmptyBelowZero = 2,  // shown empty below 0
  Decimals1 = 4,       // shown with one decimal
  KeepOnInvalid = 8,   // a text that is no number keeps the value
  Strict = 16,         // a text that is no number stops the save
  Trim = 32,           // shown and saved trimmed
  Masked = 64,         // a password
  ClientCode = 128,    // must name a client (else the invalid value)
  Account100 = 256,    // 0..100 (else the invalid value)
  AccountKS = 512,     // 0..the store format's accounts (else the invalid value)
  FocusBack = 1024,    // leaving it with no number returns the focus
  BoolIndex = 2048,    // an Index over a boolean (item 1 is true)
  Sealed = 4096,       // held sealed with the installation key: shown opened
};

struct OptEntry {
  const char* group;  // the group box ("" for none)
  QString caption;
  const char* name;  // the control's object name
  cfg::Field field;
  OptType type = OptType::Check;
  double invalid = 0;  // what a text that is no number gives
  unsigned flags = 0;
  QStringList items;    // of an Index
  int indexOffset = 0;  // stored index = item index + offset
  const char* beside = nullptr;  // the check box it stands beside and that enables it
};

struct OptPage {
  const char* name;
  QString caption;
  std::vector<OptEntry> entries;
};

// The pages of "Настройка конфигурации программы" and of "Конфигурация программы".
const std::vector<OptPage>& OptionsPages();
const std::vector<OptPage>& OptionsSpecPages();
const OptEntry* FindOptEntry(const std::vector<OptPage>& pages, const QString& name);

// The text a field shows for its setting in memory.
QString OptShowText(const OptEntry& e);
bool OptShowBool(const OptEntry& e);
int OptShowIndex(const OptEntry& e);
// Whether a text converts (a number field); text fields always do.
bool OptTextValid(const OptEntry& e, const QString& text);
// Takes a field's text, a box's state or a list's index into the setting,
// with the table's defaults and checks.
void OptTakeText(const OptEntry& e, const QString& text);
void OptTakeBool(const OptEntry& e, bool on);
void OptTakeIndex(const OptEntry& e, int index);

// A client code: at least 1001 and named in the counterparty directory
// (not the placeholder "Все").
bool TestKlCode(int code);

// "Lucida Console  10": the font name, then the size right-aligned in four.
QString FontLabel(const QString& name, int size);
// Called when the options change the printing font: the text printing takes
// the new size as its default (the printing subsystem installs it; unset:
// nothing follows).
std::function<void(int size)>& printFontSizeChanged();
// The caption of the [Service] UseMip2 box by the modifications.
QString UseMip2Caption();

}  // namespace lmw::shell
